// The one model of a video console that its remote control and the pages share, row by row:
// a value written on either side is the same value with one notice, a console that comes
// starts from a new model's values (the application's selection stays), a console that leaves
// takes its values with it (the model goes back to a new model's, with one notice) and cuts the
// pages' command slots (not the notices' or the last-group commands'), button states start
// from their defaults, and a remote control that is gone leaves no slot on the model.

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{
    using Model = QuenlorInfo;

    /** One linked property: how to reach it, two distinct values, and its signal. */
    struct PropertyRow
    {
        const char* name;
        std::function<void (Model&, int which)> setValue;   // which: 1 or 2
        std::function<bool (Model&, Model&)> equal;
        std::function<sigslot::connection (Model&, std::function<void()>)> observe;
        std::function<size_t (Model&)> slotCount;
    };

    template <typename T>
    PropertyRow row (const char* name, std::function<Property<T>&(Model&)> member, T first, T second)
    {
        return { name,
                 [member, first, second] (Model& m, int which) { member (m).set (which == 1 ? first : second); },
                 [member] (Model& a, Model& b) { return member (a).get() == member (b).get(); },
                 [member] (Model& m, std::function<void()> seen) { return member (m).changed.connect ([seen] (const T&) { seen(); }); },
                 [member] (Model& m) { return member (m).changed.slot_count(); } };
    }

#define ROW(type, path, a, b) row<type> ( \
    #path, [] (Model& m) -> Property<type>& { return m.path; }, a, b)

    using namespace QuenlorTypes;
    using Strings = std::pair<juce::String, juce::String>;
    using AccessPoints = std::vector<WifiAccessPoint>;
    using PipMap = std::map<int, PipLayoutElement>;
    using MetaMap = std::unordered_map<juce::String, juce::var>;
    using NdiMap = std::map<juce::String, std::vector<juce::String>>;

    std::vector<PropertyRow> linkedRows()
    {
        QuenlorTypes::DHCPInfo dhcp;
        dhcp.mode = 1;
        dhcp.address = "10.0.0.9";
        PipMap pip { { 0, { 1, "2" } } };
        MetaMap meta { { "duration", 12 } };
        NdiMap ndi { { "cam", { "10.0.0.1" } } };
        AccessPoints someAccessPoints { WifiAccessPoint { "net", true, false, 0.5f } };

        return {
            ROW (eButtonMode, uiButtonMode, eButtonMode (1), eButtonMode (2)),
            ROW (juce::String, menuSelected, "audio", "video"),
            ROW (int, programCurrent, 3, 4),
            ROW (juce::String, showFile, "a.vlzx", "b.vlzx"),
            ROW (TransitionStatusInfo, sceneTransitionStatus, (TransitionStatusInfo { 1, 2, 3, 4 }), (TransitionStatusInfo { 4, 3, 2, 1 })),
            ROW (Strings, activeTimes, Strings ("00:00:01", "x"), Strings ("00:00:02", "y")),
            ROW (bool, liveEnabled, true, false),
            ROW (QuenlorInfo::LockType, targetLocked, QuenlorInfo::LockType (1), QuenlorInfo::LockType (2)),
            ROW (juce::String, deviceSettings.deviceName, "Desk", "Booth"),
            ROW (UsbRoleType, deviceSettings.usb1Role, UsbRoleType (1), UsbRoleType (2)),
            ROW (juce::Time, deviceSettings.timeDateTime, juce::Time (1000000), juce::Time (2000000)),
            ROW (int, deviceSettings.timeZone, 3, 4),
            ROW (int, deviceSettings.pipLayout.pipLayoutType, 1, 2),
            ROW (PipMap, deviceSettings.pipLayout.pipLayouts, pip, {}),
            ROW (OutputMixSelection, audioSettings.outputMixSelections[12], OutputMixSelection (3), OutputMixSelection (4)),
            ROW (std::uint64_t, audioSettings.scenesAudioMasks[6], 0x21, 0x42),
            ROW (std::uint64_t, audioSettings.inputsAudioMasks[5], 0x21, 0x42),
            ROW (std::string, audioSources[32].name, "Guest", "Host"),
            ROW (float, audioSources[3].submixes[13].level, -6.0f, -12.0f),
            ROW (float, audioSources[5].processing.hpf.slope, 18.0f, 24.0f),
            ROW (float, audioSources[5].processing.panning.panR, 20.0f, 30.0f),
            ROW (bool, audioSources[5].wireless.pad, true, false),
            ROW (bool, audioSources[5].usbHosting.hfboost, true, false),
            ROW (bool, videoInputs[5].lumaMatteMode, true, false),
            ROW (int, scenes[6].layers[9].ptzPreset, 2, 3),
            ROW (juce::Colour, scenes[0].borderColour, juce::Colours::red, juce::Colours::blue),
            ROW (bool, mediaFiles[6].trimSendHold, true, false),
            ROW (MediaPlayMode, mediaFiles[2].nextSceneType, (MediaPlayMode { 3, 2 }), (MediaPlayMode { 1, 0 })),
            ROW (bool, overlays[6].transformSendHold, true, false),
            ROW (float, masterZazorudaz.gain, 5.0f, 6.0f),
            ROW (QuenlorInfo::DHCPInfo, dhcpInfo, dhcp, {}),
            ROW (AccessPoints, wifiAccessPoints, someAccessPoints, {}),
            ROW (std::uint64_t, mediaStorage.usedBytes, 100, 200),
            ROW (bool, recordingsStorage.present, true, false),
            ROW (std::uint64_t, autoSwitching.items[12].linksMask, 5, 6),
            ROW (StreamQuality, streamList.streams[24].bitRate, StreamQuality (2), StreamQuality (3)),
            ROW (bool, streamList.streamFixedQuality, true, false),
            ROW (bool, unsavedScene, true, false),
            ROW (LogoJustification, logoPosition, LogoJustification (1), LogoJustification (2)),
            ROW (juce::String, ndiReceiver.groupNames, "g1", "g2"),
            ROW (MetaMap, mediaMetaData, meta, {}),
            ROW (bool, ndiSources[3].ptz.move[7], true, false),
            ROW (int, ndiSources[3].ptz.ptzLastKnownPreset, 4, 5),
            ROW (NdiMap, ndiStreams, ndi, {}),
            ROW (juce::String, ndiSender.multicastTTL, "32", "16"),
            ROW (juce::String, ndiGeneral.bridgeEncryptionKey, "k1", "k2"),
        };
    }

    /** What the console writes for itself beside the shared rows. */
    std::vector<PropertyRow> consoleOwnRows()
    {
        return {
            ROW (TransitionMode, transitionMode, TransitionMode (1), TransitionMode (2)),
            ROW (juce::String, showList, "a", "b"),
            ROW (WifiOpMode, wifiOpMode, WifiOpMode (0), WifiOpMode (2)),
            ROW (juce::String, scratchScene.name, "scratch", "other"),
            ROW (juce::String, pipLayoutsText, "<a/>", "<b/>"),
            ROW (juce::String, auxText, "x", "y"),
            ROW (int, flagValuePairs[0].value, 1, 2),
            ROW (juce::String, usbTetherInfo, "u", "v"),
        };
    }
#undef ROW

    size_t totalSlots (Model& m, const std::vector<PropertyRow>& rows)
    {
        size_t n = 0;

        for (const auto& r : rows)
            n += r.slotCount (m);

        return n;
    }
}

TEST (MirrorBinding, PropertyRowsAreOneValueForTheConsoleAndThePagesWithOneNotice)
{
    for (const auto& r : linkedRows())
    {
        SCOPED_TRACE (r.name);
        auto model = std::make_unique<Model>();
        r.setValue (*model, 1);
        int notices = 0;
        sigslot::scoped_connection a = r.observe (*model, [&] { ++notices; });

        {
            QuenlorOscRemoteControl remote (model.get());
            ASSERT_EQ (&remote.model, model.get()) << "the remote control works on the model it is given";
            EXPECT_TRUE (r.equal (remote.model, *model));
            notices = 0;   // what the remote control's own set-up writes (a stream's quality) is not counted

            r.setValue (remote.model, 2);   // the console reports a value
            EXPECT_EQ (notices, 1);

            notices = 0;
            r.setValue (*model, 1);   // a page writes the model
            EXPECT_EQ (notices, 1);
            EXPECT_TRUE (r.equal (remote.model, *model));
        }

        // The console has left: the value the page shows goes back to a new model's, once, and
        // only where it differed.
        const auto fresh = std::make_unique<Model>();

        for (const auto which : { 1, 2 })
        {
            r.setValue (*model, which);
            const auto differed = ! r.equal (*model, *fresh);
            notices = 0;
            model->releaseConsole();
            EXPECT_TRUE (r.equal (*model, *fresh)) << "no page shows the console that left";
            EXPECT_EQ (notices, differed ? 1 : 0);
        }

        // The page's own listener stays on the model for the next console.
        notices = 0;
        r.setValue (*model, 1);
        r.setValue (*model, 2);
        EXPECT_GE (notices, 1);
    }
}

TEST (MirrorBinding, AConsoleThatComesOrLeavesLeavesANewModelsValuesAndTheSelectionStays)
{
    auto rows = linkedRows();

    for (auto& r : consoleOwnRows())
        rows.push_back (r);

    const auto fresh = std::make_unique<Model>();
    const std::pair<const char*, std::function<void (Model&)>> operations[] = {
        { "a console comes", [] (Model& m) { m.resetConsoleState(); } },
        { "a console leaves", [] (Model& m) { m.releaseConsole(); } },
    };

    for (const auto& [when, operation] : operations)
    {
        for (const auto& r : rows)
        {
            SCOPED_TRACE (std::string (when) + ": " + r.name);
            auto model = std::make_unique<Model>();
            r.setValue (*model, 1);
            r.setValue (*model, 2);

            if (r.equal (*model, *fresh))
                r.setValue (*model, 1);

            int notices = 0;
            sigslot::scoped_connection c = r.observe (*model, [&] { ++notices; });
            operation (*model);
            EXPECT_TRUE (r.equal (*model, *fresh));
            EXPECT_EQ (notices, 1);
        }

        SCOPED_TRACE (when);
        auto model = std::make_unique<Model>();
        model->selectedItem.set (3);
        operation (*model);
        EXPECT_EQ (model->selectedItem.get(), 3) << "the application's own selection";
    }
}

TEST (MirrorBinding, AConsoleThatLeavesCutsThePagesCommandSlotsButNotTheNoticesOrTheLastGroupOnes)
{
    struct EventRow
    {
        const char* name;
        std::function<sigslot::connection (Model&, std::function<void()>)> observe;   // group 0
        std::function<void (Model&)> emit;
        bool command;
        bool lastGroup;
    };

#define EVENT(path, args, toDevice, last)                                                                                                                    \
    EventRow                                                                                                                                                 \
    {                                                                                                                                                        \
#path, [](Model & m, std::function <void()> f) { return m.path.connect ([f] (auto&&...) { f(); }); }, [](Model & m) { m.path args; }, toDevice, last \
    }

    const std::vector<EventRow> rows {
        EVENT (logsPrepare, (), true, false),
        EVENT (deviceSettings.timeGet, (), true, false),
        EVENT (deviceSettings.pipLayout.pipLayoutElementEdit, (std::pair (1, PipLayoutElement { 2, "3" })), true, false),
        EVENT (wifiScan, (), true, false),
        EVENT (streamList.addStream, (), true, false),
        EVENT (audioSources[0].link, (), true, false),
        EVENT (addCustomScene, (3), true, false),
        EVENT (moveScene, (std::pair (1, 2)), true, false),
        EVENT (assignMediaFile, (std::pair (1, juce::String ("clip.mp4"))), true, false),
        EVENT (assignOverlay, (std::pair (2, MultiLayerSource (1, 0, {}))), true, false),
        EVENT (wifiConnect, (std::pair (juce::String ("net"), juce::String ("pw"))), true, false),
        EVENT (btUnpair, (), true, false),
        EVENT (streamList.deleteStream, (4), true, false),
        EVENT (developer.loadShow, (juce::String ("Tuesday")), true, false),
        EVENT (audioSources[20].reset, (), true, false),
        EVENT (scenes[6].moveLayer, (std::pair (1, 2)), true, false),
        EVENT (wifiAuxSignal, (), false, false),
        EVENT (wifiScanComplete, (), false, false),
        EVENT (factoryReset, (), true, true),
        EVENT (mediaStorage.eraseMedia, (), true, true),
        EVENT (recordingsStorage.ejectRecordings, (), true, true),
        EVENT (ndiGeneral.bridgeApply, (), true, true),
        EVENT (ndiSources[3].ptz.ptzWBOneShot, (), true, true),
        EVENT (ndiSources[0].ptz.ptzLoadPreset, (7), true, true),
        EVENT (ndiSources[2].ptz.ptzSavePreset, (1), true, true),
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        auto model = std::make_unique<Model>();
        int heard = 0;
        auto c = r.observe (*model, [&] { ++heard; });

        r.emit (*model);
        EXPECT_EQ (heard, 1) << "once";

        model->releaseConsole();
        heard = 0;
        r.emit (*model);

        // A last-group command and a notice keep the pages' slots; an ordinary command's go.
        EXPECT_EQ (heard == 1, r.lastGroup || ! r.command);
    }
#undef EVENT
}

TEST (MirrorBinding, ButtonStatesStartFromTheirDefaultsWhenAConsoleComesAndWhenItLeaves)
{
    auto model = std::make_unique<Model>();
    model->buttons[9].colour.set (3);
    model->buttons[9].pressed.set (true);
    model->buttons[10].flash.set (true);

    juce::StringArray seen;
    model->buttons[9].colour.changed.connect ([&] (int v) { seen.add ("colour " + juce::String (v)); });
    model->buttons[9].pressed.changed.connect ([&] (bool v) { seen.add ("pressed " + juce::String ((int) v)); });

    model->resetConsoleState();
    EXPECT_EQ (seen, juce::StringArray ({ "colour 0", "pressed 0" }));
    EXPECT_FALSE (model->buttons[10].flash.get());

    model->buttons[9].colour.set (3);
    seen.clear();
    model->releaseConsole();
    EXPECT_EQ (seen, juce::StringArray ("colour 0"));

    for (const auto& b : model->buttons)
        EXPECT_TRUE (b.colour.get() == 0 && ! b.pressed.get() && ! b.flash.get());
}

TEST (MirrorBinding, SlotCountsReturnToTheirBaselineOnceTheRemoteControlIsGone)
{
    auto model = std::make_unique<Model>();
    const auto rows = linkedRows();
    const auto baseline = totalSlots (*model, rows);
    const auto eventsBaseline = model->factoryReset.slot_count() + model->logsPrepare.slot_count() + model->wifiScan.slot_count()
                              + model->ndiGeneral.bridgeApply.slot_count();

    {
        QuenlorOscRemoteControl remote (model.get());
        EXPECT_GT (model->factoryReset.slot_count() + model->wifiScan.slot_count(), eventsBaseline) << "the console's commands are heard";
    }

    EXPECT_EQ (totalSlots (*model, rows), baseline);
    EXPECT_EQ (model->factoryReset.slot_count() + model->logsPrepare.slot_count() + model->wifiScan.slot_count()
                   + model->ndiGeneral.bridgeApply.slot_count(),
               eventsBaseline);

    // A second console takes over the same model once it has been reset.
    model->showName.set ("First show");
    model->resetConsoleState();
    QuenlorOscRemoteControl other (model.get());
    other.model.showName.set ("Second show");
    EXPECT_EQ (model->showName.get(), "Second show");
}

TEST (MirrorBinding, NotANumberNotifiesOnce)
{
    auto model = std::make_unique<Model>();
    QuenlorOscRemoteControl remote (model.get());
    int notices = 0;
    model->masterZazorudaz.threshold.changed.connect ([&] (float) { ++notices; });
    remote.model.masterZazorudaz.threshold.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (notices, 1);
    EXPECT_TRUE (std::isnan (model->masterZazorudaz.threshold.get()));
}
