// The mirror binding of the video console model, row by row: a property row crosses both
// ways with two notices on the device side and one on the mirror, members left out never
// cross, command events reach the other side once (the last-group ones after every other
// slot), button states start from their defaults, and unbinding leaves every signal with the
// slots it had before.

#include "devices/videoconsole/model/QuenlorInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

    std::vector<PropertyRow> unlinkedRows()
    {
        return {
            ROW (TransitionMode, transitionMode, TransitionMode (1), TransitionMode (2)),
            ROW (juce::String, showList, "a", "b"),
            ROW (WifiOpMode, wifiOpMode, WifiOpMode (0), WifiOpMode (2)),
            ROW (juce::String, scratchScene.name, "scratch", "other"),
            ROW (juce::String, pipLayoutsText, "<a/>", "<b/>"),
            ROW (juce::String, auxText, "x", "y"),
            ROW (int, flagValuePairs[0].value, 1, 2),
            ROW (int, deviceSettings.pipLayout.pipLayoutAux, 1, 2),
            ROW (int, audioSources[0].index, 7, 8),
            ROW (std::string, audioSources[0].txRfId, "tx", "ty"),
            ROW (int, audioSources[0].wireless.spareValue, 1, 2),
            ROW (bool, audioSources[0].processing.hpf.spareFlag1, true, false),
            ROW (juce::String, usbTetherInfo, "u", "v"),
            ROW (bool, streamList.streamClearInProgress, true, false),
            ROW (int, selectedItem, 3, 4),
        };
    }
#undef ROW

    struct Models
    {
        std::unique_ptr<Model> device = std::make_unique<Model>();
        std::unique_ptr<Model> mirror = std::make_unique<Model>();
    };

    size_t totalSlots (Models& m, const std::vector<PropertyRow>& rows)
    {
        size_t n = 0;

        for (const auto& r : rows)
            n += r.slotCount (*m.device) + r.slotCount (*m.mirror);

        return n;
    }
}

TEST (MirrorBinding, PropertyRowsCrossBothWaysWithOneNoticeOnEachSide)
{
    for (const auto& r : linkedRows())
    {
        SCOPED_TRACE (r.name);
        Models m;
        r.setValue (*m.device, 1);
        m.device->bindTo (*m.mirror);
        EXPECT_TRUE (r.equal (*m.device, *m.mirror)) << "the mirror takes the device's value";

        int onDevice = 0, onMirror = 0;
        sigslot::scoped_connection a = r.observe (*m.device, [&] { ++onDevice; });
        sigslot::scoped_connection b = r.observe (*m.mirror, [&] { ++onMirror; });

        r.setValue (*m.device, 2);   // the console reports a value
        EXPECT_EQ (onDevice, 1);
        EXPECT_EQ (onMirror, 1);
        EXPECT_TRUE (r.equal (*m.device, *m.mirror));

        onDevice = onMirror = 0;
        r.setValue (*m.mirror, 1);   // a page writes the mirror
        EXPECT_EQ (onDevice, 1);
        EXPECT_EQ (onMirror, 1);
        EXPECT_TRUE (r.equal (*m.device, *m.mirror));

        m.device->unbindFrom (*m.mirror);
        onDevice = onMirror = 0;
        r.setValue (*m.device, 2);
        EXPECT_EQ (onMirror, 0);
        EXPECT_FALSE (r.equal (*m.device, *m.mirror)) << "the mirror keeps the last value";
        r.setValue (*m.mirror, 2);
        r.setValue (*m.mirror, 1);
        EXPECT_EQ (onDevice, 1);
    }
}

TEST (MirrorBinding, MembersLeftOutNeverCross)
{
    Models m;
    m.device->bindTo (*m.mirror);

    for (const auto& r : unlinkedRows())
    {
        SCOPED_TRACE (r.name);
        int onOther = 0;
        sigslot::scoped_connection c = r.observe (*m.mirror, [&] { ++onOther; });
        r.setValue (*m.device, 1);
        r.setValue (*m.device, 2);
        EXPECT_EQ (onOther, 0);

        sigslot::scoped_connection d = r.observe (*m.device, [&] { ++onOther; });
        r.setValue (*m.mirror, 1);
        EXPECT_EQ (onOther, 1) << "only the mirror's own notice";
    }

    // The requests the device object makes on its own model stay its own.
    int requests = 0;
    m.device->deviceSettings.refresh.connect ([&] { ++requests; });
    m.device->requestShow.connect ([&] { ++requests; });
    m.device->requestPipLayouts.connect ([&] { ++requests; });
    m.mirror->deviceSettings.refresh();
    m.mirror->requestShow();
    m.mirror->requestPipLayouts();
    EXPECT_EQ (requests, 0);
    m.device->unbindFrom (*m.mirror);
}

TEST (MirrorBinding, CommandEventsReachTheOtherSideOnceAndLastGroupOnesAfterEveryOtherSlot)
{
    struct EventRow
    {
        const char* name;
        std::function<sigslot::connection (Model&, std::function<void()>)> observe;   // group 0
        std::function<void (Model&)> emit;
        bool mirrorToDevice;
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
        Models m;
        auto& from = r.mirrorToDevice ? *m.mirror : *m.device;
        auto& to = r.mirrorToDevice ? *m.device : *m.mirror;
        m.device->bindTo (*m.mirror);

        juce::StringArray order;
        auto c1 = r.observe (to, [&] { order.add ("arrived"); });
        auto c2 = r.observe (from, [&] { order.add ("own slot"); });   // connected after the link

        r.emit (from);
        EXPECT_EQ (order, r.lastGroup ? juce::StringArray ({ "own slot", "arrived" }) : juce::StringArray ({ "arrived", "own slot" }))
            << "an ordinary link was connected first; a last-group one runs last whatever the order";

        r.emit (to);
        EXPECT_EQ (order.size(), 3) << "nothing comes back";

        m.device->unbindFrom (*m.mirror);
        order.clear();
        r.emit (from);
        EXPECT_FALSE (order.contains ("arrived"));

        // A last-group cut leaves the mirror's ordinary slots; an ordinary one clears them all.
        EXPECT_EQ (order.contains ("own slot"), r.lastGroup) << order.joinIntoString (",");
    }
#undef EVENT
}

TEST (MirrorBinding, ButtonStatesStartFromTheirDefaultsOnBindAndOnUnbind)
{
    Models m;
    m.mirror->buttons[9].colour.set (3);
    m.mirror->buttons[9].pressed.set (true);
    m.device->buttons[9].colour.set (3);
    m.device->buttons[10].flash.set (true);

    juce::StringArray seen;
    m.mirror->buttons[9].colour.changed.connect ([&] (int v) { seen.add ("colour " + juce::String (v)); });
    m.mirror->buttons[9].pressed.changed.connect ([&] (bool v) { seen.add ("pressed " + juce::String ((int) v)); });

    m.device->bindTo (*m.mirror);
    EXPECT_EQ (seen, juce::StringArray ({ "colour 0", "pressed 0", "colour 3" })) << "reset first, then the device's values";
    EXPECT_TRUE (m.mirror->buttons[10].flash.get());

    seen.clear();
    m.device->unbindFrom (*m.mirror);
    EXPECT_EQ (seen, juce::StringArray ("colour 0"));

    for (const auto& b : m.mirror->buttons)
        EXPECT_TRUE (b.colour.get() == 0 && ! b.pressed.get() && ! b.flash.get());
}

TEST (MirrorBinding, SlotCountsReturnToTheirBaselineAndASecondBindAddsNothing)
{
    Models m;
    const auto rows = linkedRows();
    const auto baseline = totalSlots (m, rows);
    const auto mirrorEventsBaseline = m.mirror->factoryReset.slot_count() + m.mirror->logsPrepare.slot_count()
                                    + m.device->wifiScanComplete.slot_count();

    m.device->bindTo (*m.mirror);
    const auto bound = totalSlots (m, rows);
    EXPECT_EQ (bound, baseline + 2 * rows.size());

    m.device->bindTo (*m.mirror);
    EXPECT_EQ (totalSlots (m, rows), bound);
    EXPECT_EQ (m.mirror->factoryReset.slot_count(), 1u);

    m.device->unbindFrom (*m.mirror);
    EXPECT_EQ (totalSlots (m, rows), baseline);
    EXPECT_EQ (m.mirror->factoryReset.slot_count() + m.mirror->logsPrepare.slot_count() + m.device->wifiScanComplete.slot_count(),
               mirrorEventsBaseline);

    // A fresh device takes over the same mirror, which takes every value that differs.
    Model other;
    other.showName.set ("Second show");
    other.bindTo (*m.mirror);
    EXPECT_EQ (m.mirror->showName.get(), "Second show");
    other.unbindFrom (*m.mirror);
}

TEST (MirrorBinding, NotANumberStopsAfterOneCrossing)
{
    Models m;
    m.device->bindTo (*m.mirror);
    int onMirror = 0;
    m.mirror->masterZazorudaz.threshold.changed.connect ([&] (float) { ++onMirror; });
    m.device->masterZazorudaz.threshold.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (onMirror, 1);
    EXPECT_TRUE (std::isnan (m.mirror->masterZazorudaz.threshold.get()));
    m.device->unbindFrom (*m.mirror);
}
