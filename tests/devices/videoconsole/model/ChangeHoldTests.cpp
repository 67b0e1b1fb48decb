#include "devices/videoconsole/model/QuenlorInfo.h"
#include "support/EmissionLog.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using testsupport::EmissionLog;

namespace
{
    void watchHolds (EmissionLog& log, QuenlorInfo::VideoInput& input)
    {
        log.watchSignal (input.keyHold->changed, "keyHold");
        log.watchSignal (input.chromaHold->changed, "chromaHold");
        log.watchSignal (input.lumaHold->changed, "lumaHold");
    }
}

TEST (ChangeHolds, SettingAnObservedMemberAnnouncesItsGroupAtOnceAndOthersNot)
{
    QuenlorInfo::VideoInput input;
    EmissionLog log;
    watchHolds (log, input);

    input.keyMode.set (QuenlorInfo::KeyModeType::keyModeChroma);
    EXPECT_EQ (log.entries, (std::vector<std::string> { "keyHold" }));

    // The key group's other members are copied with it but do not feed the hold.
    log.entries.clear();
    input.keyBypass.set (true);
    input.keyAdvanced.set (true);
    input.name.set ("Camera");
    EXPECT_TRUE (log.entries.empty());

    input.chromaBoxInvert.set (false);
    input.lumaMatteMode.set (true);
    input.lumaBoxGain.set (0.5f);
    EXPECT_EQ (log.entries, (std::vector<std::string> { "chromaHold", "lumaHold", "lumaHold" }));
}

TEST (ChangeHolds, IdenticalVideoInputAssignmentAnnouncesEachGroupOnceAndNoProperty)
{
    QuenlorInfo::VideoInput target, source;
    EmissionLog log;
    watchHolds (log, target);
    log.watch (target.keyMode, "keyMode");
    log.watch (target.chromaA, "chromaA");
    log.watch (target.name, "name");

    target = source;
    EXPECT_EQ (log.entries, (std::vector<std::string> { "lumaHold", "chromaHold", "keyHold" }));
}

TEST (ChangeHolds, AChangedMemberSignalsAtOnceAndTheGroupsAfterTheWholeAssignment)
{
    QuenlorInfo::VideoInput target, source;
    source.keyAdvanced.set (true);
    source.chromaA.set (std::numeric_limits<float>::quiet_NaN());
    target.chromaA.set (std::numeric_limits<float>::quiet_NaN());

    EmissionLog log;
    watchHolds (log, target);
    log.watch (target.keyAdvanced, "keyAdvanced");
    log.watch (target.chromaA, "chromaA");

    target = source;

    // keyHold is announced although nothing it observes changed; a NaN always counts as a
    // change, so chromaA signals although both hold NaN.
    EXPECT_EQ (log.entries, (std::vector<std::string> { "keyAdvanced~", "keyAdvanced", "chromaA~", "chromaA",
                                                        "lumaHold", "chromaHold", "keyHold" }));
}

TEST (ChangeHolds, SceneAssignmentAnnouncesLayersThenAppearance)
{
    QuenlorInfo::SceneInfo target, source;
    EmissionLog log;
    log.watchSignal (target.layerHold->changed, "layerHold");
    log.watchSignal (target.appearanceHold->changed, "appearanceHold");
    log.watch (target.name, "name");
    log.watch (target.layers[3].index, "layer3.index");
    log.watch (target.layers[3].transform, "layer3.transform");

    target = source;
    EXPECT_EQ (log.entries, (std::vector<std::string> { "layerHold", "appearanceHold" }));

    log.entries.clear();
    source.layers[3].index.set (3);
    target = source;
    EXPECT_EQ (log.entries, (std::vector<std::string> { "layer3.index~", "layer3.index", "layerHold", "appearanceHold" }));

    // Outside an assignment a layer's transform feeds only the appearance group (whose slot
    // was connected before this log's).
    log.entries.clear();
    target.layers[3].transform.set ({});
    auto moved = target.layers[3].transform.value;
    moved.target = { 10, 10, 100, 100 };
    target.layers[3].transform.set (moved);
    EXPECT_EQ (log.entries, (std::vector<std::string> { "layer3.transform~", "appearanceHold", "layer3.transform" }));
}

TEST (ChangeHolds, SingleHoldRecordsAnnounceOncePerAssignment)
{
    QuenlorInfo::MediaFileInfo media, otherMedia;
    QuenlorInfo::OverlayInfo overlay, otherOverlay;
    QuenlorInfo::NDISenderInfo sender, otherSender;
    EmissionLog log;
    log.watchSignal (media.hold->changed, "media");
    log.watchSignal (overlay.hold->changed, "overlay");
    log.watchSignal (sender.hold->changed, "sender");

    otherMedia.filePath.set ("/media/a.mp4");
    otherMedia.nextSceneType.set ({ 3, 2 });
    otherOverlay.source.set (MultiLayerSource (1, 2, {}));
    otherOverlay.fadeMs.set (100);
    otherSender.multicastIP.set ("239.1.1.1");
    otherSender.multicastTTL.set ("8");

    media = otherMedia;
    overlay = otherOverlay;
    sender = otherSender;
    EXPECT_EQ (log.entries, (std::vector<std::string> { "media", "overlay", "sender" }));

    // Directly, each observed member announces at once; a member outside the group does not.
    log.entries.clear();
    media.mediaInEnd.set (0.5f);
    sender.outputType.set (QuenlorInfo::VideoOutputType (2));
    sender.connection.set (QuenlorInfo::NDIConnectionType (3));
    overlay.fadeEnable.set (false);
    EXPECT_EQ (log.entries, (std::vector<std::string> { "sender" }));
}

TEST (ChangeHolds, AHoldLeftByAnExceptionUnblocksAndAnnouncesOnce)
{
    HoldableOnChange holder;
    Property<int> observed { 0 };
    connectToHold (holder, observed);

    int announced = 0;
    holder.changed.connect ([&] { ++announced; });

    EXPECT_THROW (
        {
            const auto scope = holder.hold();
            observed.set (1);
            observed.set (2);
            EXPECT_TRUE (holder.changed.blocked());
            throw std::runtime_error ("store failed");
        },
        std::runtime_error);

    EXPECT_EQ (announced, 1);
    EXPECT_FALSE (holder.changed.blocked());

    observed.set (3);
    EXPECT_EQ (announced, 2);
}

TEST (ChangeHolds, ASlotThrowingDuringAnUnwindIsDroppedNotFatal)
{
    HoldableOnChange holder;
    holder.changed.connect ([] { throw std::logic_error ("slot"); });

    EXPECT_THROW (
        {
            const auto scope = holder.hold();
            throw std::runtime_error ("store failed");
        },
        std::runtime_error);

    EXPECT_FALSE (holder.changed.blocked());
}

TEST (ChangeHolds, CopiesOwnTheirHolds)
{
    QuenlorInfo::VideoInput original;
    original.keyMode.set (QuenlorInfo::KeyModeType::keyModeLuma);
    original.lumaKeyGain.set (4.0f);

    EmissionLog originalLog;
    watchHolds (originalLog, original);
    originalLog.watch (original.keyMode, "keyMode");

    QuenlorInfo::VideoInput copy (original);
    EXPECT_EQ (copy.keyMode.value, QuenlorInfo::KeyModeType::keyModeLuma);
    EXPECT_EQ (copy.lumaKeyGain.value, 4.0f);
    EXPECT_NE (copy.keyHold, original.keyHold);
    EXPECT_NE (copy.chromaHold, original.chromaHold);
    EXPECT_NE (copy.lumaHold, original.lumaHold);

    EmissionLog copyLog;
    watchHolds (copyLog, copy);
    copy.keyMode.set (QuenlorInfo::KeyModeType::keyModeNone);
    copy.chromaHue.set (1.0f);
    copy.lumaLift.set (0.1f);

    EXPECT_EQ (copyLog.entries, (std::vector<std::string> { "keyHold", "chromaHold", "lumaHold" }));
    EXPECT_TRUE (originalLog.entries.empty());

    // The same for the show records: a copied scene, overlay and slot feed only their own.
    QuenlorInfo::SceneInfo scene;
    QuenlorInfo::OverlayInfo overlay;
    EmissionLog sceneLog;
    sceneLog.watchSignal (scene.layerHold->changed, "layerHold");
    sceneLog.watchSignal (overlay.hold->changed, "overlay");
    sceneLog.watch (overlay.name, "overlay.name");

    QuenlorInfo::SceneInfo sceneCopy (scene);
    QuenlorInfo::OverlayInfo overlayCopy (overlay);
    sceneCopy.layers[0].index.set (0);
    overlayCopy.source.set (MultiLayerSource (3, 0, "/a.png"));
    overlayCopy.name.set ("logo");
    EXPECT_TRUE (sceneLog.entries.empty());
    EXPECT_EQ (overlayCopy.name.changed.slot_count(), 0u);
}
