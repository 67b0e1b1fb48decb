#include "devices/videoconsole/model/QuenlorInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** One model for the whole suite: it is large, and these tests only read its defaults. */
    const QuenlorInfo& freshModel()
    {
        static const auto model = std::make_unique<QuenlorInfo>();
        return *model;
    }
}

TEST (QuenlorInfoDefaults, TopLevelMembersStartWithTheConsoleDefaults)
{
    const auto& m = freshModel();

    EXPECT_EQ (m.version, 11);
    EXPECT_EQ (m.frameRate.value, 30);
    EXPECT_EQ (m.transition.value, 1);
    EXPECT_EQ (m.transitionTime.value, 100);
    EXPECT_EQ (m.hdmiOut1.value, 1);
    EXPECT_EQ (m.hdmiOut2.value, 1);
    EXPECT_EQ (m.usbOut1.value, 1);
    EXPECT_EQ (m.ndiSender.multicastIP.value, "239.255.0.0");
    EXPECT_EQ (m.ndiSender.multicastNetmask.value, "255.255.0.0");
    EXPECT_EQ (m.ndiSender.multicastTTL.value, "64");
    EXPECT_EQ (m.ndiSender.bitrate.value, 1);
    EXPECT_EQ (m.ndiSender.outputType.value, 0);
    EXPECT_EQ (m.ndiGeneral.bridgePort.value, "5990");
    EXPECT_EQ (m.masterAudioDelayDisplayUnit.value, 1);
    EXPECT_EQ (m.programCurrent.value, -1);
    EXPECT_EQ (m.previewCurrent.value, -1);
    EXPECT_EQ (m.auxIndex.value, -1);
    EXPECT_EQ (m.wifiOpMode.value, 1);
    EXPECT_EQ (m.sceneTransitionStatus.value, (QuenlorInfo::TransitionStatusInfo { -1, -1, 0, 0 }));
    EXPECT_EQ (m.dhcpInfo.value, QuenlorInfo::DHCPInfo());
    EXPECT_EQ (m.autoSwitching.version, 1);
    EXPECT_EQ (m.autoSwitching.minHold.value, 1);
    EXPECT_EQ (m.audioSettings.version, 9);
    EXPECT_EQ (m.developer.version, 2);
    EXPECT_EQ (m.ndiGeneral.version, 1);
    EXPECT_FALSE (m.streamList.streamClearInProgress.value);
    EXPECT_EQ (m.streamList.streamQuality.value, 1);

    const auto& z = m.masterZazorudaz;
    EXPECT_FALSE (z.on.value);
    EXPECT_EQ (z.threshold.value, -20.0f);
    EXPECT_EQ (z.ratio.value, 2.0f);
    EXPECT_EQ (z.attack.value, 1.0f);
    EXPECT_EQ (z.release.value, 20.0f);
    EXPECT_EQ (z.gain.value, 2.0f);

    const auto& d = m.deviceSettings;
    EXPECT_EQ (d.fan.value, 127);
    EXPECT_EQ (d.timeDateTime.value, juce::Time());
    EXPECT_FALSE (d.time24H.value);
    EXPECT_EQ (d.timeZone.value, 0);
    EXPECT_EQ (d.brightness.value, 0.0f);
    EXPECT_EQ (d.pipLayout.pipLayoutType.value, 0);
    EXPECT_TRUE (d.pipLayout.pipLayouts.value.empty());
    EXPECT_TRUE (m.pipLayoutsText.value.isEmpty());
}

TEST (QuenlorInfoDefaults, RecordArraysStartWithTheirRecordDefaults)
{
    const auto& m = freshModel();

    for (size_t i = 0; i < m.videoInputs.size(); ++i)
        EXPECT_EQ (m.videoInputs[i].index.value, (int) i);

    for (size_t i = 0; i < m.audioSources.size(); ++i)
    {
        EXPECT_EQ (m.audioSources[i].index.value, (int) i);
        EXPECT_EQ (m.audioSources[i].version, 2);
    }

    for (auto& s : m.streamList.streams)
        EXPECT_TRUE (s.id.value == -1 && s.bitRate.value == 1 && ! s.enabled.value);

    for (auto& item : m.autoSwitching.items)
        EXPECT_TRUE (item.priority.value == 1 && item.linksMask.value == 0 && ! item.enabled.value);

    for (auto& pair : m.flagValuePairs)
        EXPECT_TRUE (! pair.flag.value && pair.value.value == 0);

    for (auto& b : m.buttons)
        EXPECT_TRUE (b.colour.value == 0 && ! b.pressed.value && ! b.flash.value);

    for (auto* scene : { &m.scenes[0], &m.scenes[6], &m.scratchScene })
    {
        EXPECT_EQ (scene->layout.value, -1);
        EXPECT_EQ (scene->borderSize.value, 2);
        EXPECT_EQ (scene->borderColour.value, juce::Colour (44, 44, 44));
        EXPECT_EQ (scene->borderColour.value.getAlpha(), 255);
        EXPECT_EQ (scene->cornerRadius.value, 0.0f);

        for (auto& layer : scene->layers)
        {
            EXPECT_EQ (layer.index.value, -1);
            EXPECT_EQ (layer.ptzPreset.value, -1);
            EXPECT_EQ (layer.transform.value, QuenlorInfo::TransformInfo());
            EXPECT_EQ (layer.source.value, MultiLayerSource());
        }
    }

    for (auto& media : m.mediaFiles)
    {
        EXPECT_EQ (media.mediaInStart.value, 0.0f);
        EXPECT_EQ (media.mediaInEnd.value, 0.0f);
        EXPECT_EQ (media.mediaOutStart.value, 1.0f);
        EXPECT_EQ (media.mediaOutEnd.value, 1.0f);
        EXPECT_EQ (media.pressMode.value, NimboPad::toggle);
        EXPECT_EQ (media.nextSceneType.value, MediaPlayMode());
    }

    for (auto& overlay : m.overlays)
    {
        EXPECT_TRUE (overlay.fadeEnable.value);
        EXPECT_EQ (overlay.fadeMs.value, 500);
        EXPECT_EQ (overlay.transform.value, QuenlorInfo::TransformInfo());
    }

    for (auto& ndi : m.ndiSources)
    {
        const auto& ptz = ndi.ptz;
        EXPECT_EQ (ndi.version, 2);
        EXPECT_EQ (ptz.ptzWBMode.value, 3);
        EXPECT_TRUE (ptz.ptzExpAuto.value);
        EXPECT_EQ (ptz.ptzLastKnownPreset.value, -1);
        EXPECT_EQ (ptz.ptzFocus.value, 0.0f);

        for (auto* level : { &ptz.ptzZoomSpeed, &ptz.ptzWBRed, &ptz.ptzWBlue, &ptz.ptzExpIris, &ptz.ptzExpGain,
                             &ptz.ptzExpShutterSpeed, &ptz.ptzPanTiltSpeed })
            EXPECT_EQ (level->value, 0.5f);

        for (auto& direction : ptz.move)
            EXPECT_FALSE (direction.value);
    }
}

TEST (QuenlorInfoDefaults, AVideoInputStartsUnnumberedWithAGreenKey)
{
    const QuenlorInfo::VideoInput input;
    EXPECT_EQ (input.version, 1);
    EXPECT_EQ (input.index.value, -1);
    EXPECT_EQ (input.type.value, -1);
    EXPECT_EQ (input.keyMode.value, QuenlorInfo::KeyModeType::keyModeNone);
    EXPECT_EQ (input.keyColour.value, 0x00ff00u);
    EXPECT_TRUE (input.chromaBoxInvert.value);
    EXPECT_EQ (input.chromaHue.value, 3.92699f);
    EXPECT_EQ (input.chromaKeyGain.value, 12.0f);
    EXPECT_EQ (input.lumaBoxEdgeWidth.value, 1.0f);
}

TEST (QuenlorInfoDefaults, ResettingGroupsBringsBackTheirDefaults)
{
    auto m = std::make_unique<QuenlorInfo>();

    m->ndiSender.multicastTTL.set ("1");
    m->ndiSender.outputType.set (QuenlorInfo::VideoOutputType (2));
    m->ndiReceiver.groupNames.set ("studio");
    m->ndiGeneral.bridgeName.set ("bridge");
    m->overlays[2].fadeMs.set (20);
    m->ndiSources[1].ptz.ptzFocus.set (0.9f);
    m->ndiSources[1].nameAndAddress.set ({ "cam", "10.0.0.9" });
    m->videoInputs[4].keyMode.set (QuenlorInfo::KeyModeType::keyModeLuma);

    m->ndiSender.resetToDefaults();
    m->ndiReceiver.resetToDefaults();
    m->ndiGeneral.resetToDefaults();
    m->overlays[2].resetToDefaults();
    m->ndiSources[1].resetToDefaults();
    m->videoInputs[4].resetToDefaults();

    EXPECT_EQ (m->ndiSender.multicastTTL.value, "64");
    EXPECT_EQ (m->ndiSender.outputType.value, 0);
    EXPECT_TRUE (m->ndiReceiver.groupNames.value.isEmpty());
    EXPECT_TRUE (m->ndiGeneral.bridgeName.value.isEmpty());
    EXPECT_EQ (m->overlays[2].fadeMs.value, 500);
    EXPECT_EQ (m->ndiSources[1].ptz.ptzFocus.value, 0.0f);
    EXPECT_TRUE (m->ndiSources[1].nameAndAddress.value.first.isEmpty());
    EXPECT_EQ (m->videoInputs[4].keyMode.value, QuenlorInfo::KeyModeType::keyModeNone);

    // A video input's reset brings back its defaults, and so its unnumbered index too.
    EXPECT_EQ (m->videoInputs[4].index.value, -1);

    m->mediaStorage.name.set ("uSD");
    m->mediaStorage.present.set (true);
    m->mediaStorage.totalBytes.set (1u << 30);
    m->mediaStorage.clear();
    EXPECT_FALSE (m->mediaStorage.present.value);
    EXPECT_TRUE (m->mediaStorage.name.value.isEmpty());
    EXPECT_EQ (m->mediaStorage.totalBytes.value, 0u);
}

TEST (QuenlorInfoLifetime, ThirtyFourModelsAreBuiltAndDestroyed)
{
    // The session's 32 mirrors, the default model and one console's own, together.
    std::vector<std::unique_ptr<QuenlorInfo>> models;

    for (int i = 0; i < 34; ++i)
        models.push_back (std::make_unique<QuenlorInfo>());

    int notices = 0;
    models[5]->videoInputs[2].chromaHold->changed.connect ([&] { ++notices; });
    models[5]->videoInputs[2].chromaA.set (0.5f);
    EXPECT_EQ (notices, 1);

    models.clear();
}
