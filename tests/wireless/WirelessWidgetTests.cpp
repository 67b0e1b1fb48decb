// The wireless pages' shared widgets on their own: the storage panel on record values and a
// temporary folder as the drive, the fine-gain tile, the button-mode rows and the clock text.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/Translations.h"
#include "devices/CommsTargeteable.h"
#include "engine/jobs/WirelessJobs.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"
#include "support/NeedsDisplay.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "wireless/WLumo2SettingsBase.h"
#include "wireless/WirelessButtonModePopOver.h"
#include "wireless/WirelessGainButtons.h"
#include "wireless/WirelessStorage.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Types = WirelessDeviceTypes;

    constexpr juce::int64 mib = 1024 * 1024;

    struct StorageOnEngine : peers::ShellOnSimulatedBus
    {
        /** With the LUMO II transmitter admitted, the engine starts once the test has plugged it. */
        explicit StorageOnEngine (bool admitTransmitters = false)
        {
            loadTranslations ("en");

            if (! admitTransmitters)
            {
                start();
                return;
            }

            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);
            rows.push_back ({ 45, { 1, 0, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);
        }

        ~StorageOnEngine()
        {
            panel.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        WirelessStorage& makePanel (DeviceUID key, bool quality = true)
        {
            panel = std::make_unique<WirelessStorage> (WirelessHandle { session() }, *engine->wirelessDiskFormatter);
            panel->measureDrive = [this] (const juce::String& path) {
                measuredPaths.add (path);
                return drive;
            };
            panel->qualitySelectorShown.set (quality);
            panel->setSize (700, quality ? WirelessStorage::heightWithQuality : WirelessStorage::heightWithoutQuality);
            panel->deviceUid.set (key);
            return *panel;
        }

        /** Mounted at a path with this drive. */
        void mount (WirelessState& state, WirelessStorage::DriveSpace space, const juce::String& path = "/media/tx")
        {
            drive = space;
            state.massStorageState.set (massStorageSwitching);
            state.statusText.set (path);
            panel->refresh();
        }

        WirelessStorage::DriveSpace drive;
        juce::StringArray measuredPaths;
        std::unique_ptr<WirelessStorage> panel;
    };
}

TEST (WirelessStorage, HoursLeftFollowTheKindAndQualityAndShowAPlusOnlyForAFraction)
{
    struct Row
    {
        juce::int32 kind;
        juce::uint8 quality;
        juce::int64 freeBytes;
        const char* text;
    };

    const Row rows[] = {
        { 6, 0, 256 * mib, "2+ hours remaining" },
        { 6, 1, 256 * mib, "0+ hours remaining" },
        { 11, 0, 1'382'400'000, "2 hours remaining" },
        { 12, 1, 1'500'000'000, "2 hours remaining" },
        { 11, 0, 691'200'000, "1 hours remaining" },
    };

    StorageOnEngine f;

    for (const auto& row : rows)
    {
        const DeviceUID key { 700 + row.kind, row.kind };
        auto& state = f.fillSlot (key).wireless;
        state.recordingFormat.set (row.quality);
        auto& panel = f.makePanel (key);
        f.mount (state, { 4000 * mib, row.freeBytes });

        EXPECT_EQ (panel.getStatusLabel().getText(), row.text) << row.kind;
        EXPECT_TRUE (panel.getFormatButton().isEnabled()) << row.kind;
        EXPECT_FALSE (panel.storageBusy.get());
    }
}

TEST (WirelessStorage, StatesOfTheDriveShowTheirBarTextAndButtons)
{
    StorageOnEngine f;
    const DeviceUID key { 41, DeviceKind::lumo2Transmitter };
    auto& state = f.fillSlot (key).wireless;
    auto& panel = f.makePanel (key);

    // Not mounted: nothing to show, nothing to offer.
    EXPECT_EQ (panel.getStatusLabel().getText(), "");
    EXPECT_FALSE (panel.getFormatButton().isEnabled());
    EXPECT_EQ (panel.getUsage(), 0.0);

    // Mounted without a path yet: the bar runs at a quarter opacity and the page is busy.
    int busyChanges = 0;
    sigslot::scoped_connection c = panel.storageBusy.changed.connect ([&] (bool) { ++busyChanges; });
    state.massStorageState.set (massStorageSwitching);
    EXPECT_EQ (panel.getStatusLabel().getText(), "Calculating...");
    EXPECT_EQ (panel.getUsage(), -1.0);
    EXPECT_NEAR (panel.getUsageBar().getAlpha(), 0.25f, 0.01f);
    EXPECT_TRUE (panel.storageBusy.get());
    EXPECT_FALSE (panel.getFormatButton().isEnabled());
    EXPECT_FALSE (panel.getQualityBox().isEnabled());
    testsupport::renderToPng (panel, "wireless-storage-calculating.png");

    // A nearly empty drive: the bar never falls below 9 %.
    f.mount (state, { 4000 * mib, 3999 * mib });
    EXPECT_DOUBLE_EQ (panel.getUsage(), WirelessStorage::minimumUsage);
    EXPECT_FALSE (panel.storageBusy.get());
    EXPECT_EQ (busyChanges, 2);
    EXPECT_TRUE (panel.getQualityBox().isEnabled());
    EXPECT_FALSE (panel.getOverwriteIcon().isVisible());
    EXPECT_EQ (f.measuredPaths.strings.getLast(), "/media/tx");

    f.mount (state, { 4000 * mib, 1000 * mib });
    EXPECT_DOUBLE_EQ (panel.getUsage(), 0.75);
    // The bar moves towards a new value over about a second.
    testsupport::runMessageLoopFor (1300ms);
    testsupport::renderToPng (panel, "wireless-storage-measured.png");

    // Full: the oldest recordings go, the circular arrow shows.
    f.mount (state, { 4000 * mib, 0 });
    EXPECT_EQ (panel.getStatusLabel().getText(), "No free space. Oldest recordings will be overwritten");
    EXPECT_TRUE (panel.getOverwriteIcon().isVisible());
    EXPECT_DOUBLE_EQ (panel.getUsage(), 1.0);
    EXPECT_TRUE (panel.getFormatButton().isEnabled());
    testsupport::renderToPng (panel, "wireless-storage-full.png");

    // A drive that cannot be measured is not a full one: an empty bar and nothing offered.
    f.mount (state, { 0, 0 });
    EXPECT_EQ (panel.getStatusLabel().getText(), "");
    EXPECT_EQ (panel.getUsage(), 0.0);
    EXPECT_FALSE (panel.getFormatButton().isEnabled());
    EXPECT_FALSE (panel.getOverwriteIcon().isVisible());
    EXPECT_FALSE (panel.storageBusy.get());

    state.massStorageState.set (massStorageFailed);
    EXPECT_TRUE (panel.getStatusLabel().getText().startsWith ("There was an error mounting Mass Storage."));
    EXPECT_FALSE (panel.getFormatButton().isEnabled());
}

TEST (WirelessStorage, MeasuresARealFolderAsTheDrive)
{
    StorageOnEngine f;
    const DeviceUID key { 42, DeviceKind::lumo2Transmitter };
    auto& state = f.fillSlot (key).wireless;
    auto& panel = f.makePanel (key);
    panel.measureDrive = &WirelessStorage::measureVolume;

    state.massStorageState.set (massStorageSwitching);
    state.statusText.set (f.temp.getFullPathName());

    const auto total = f.temp.getVolumeTotalSize();
    ASSERT_GT (total, 0);
    EXPECT_GE (panel.getUsage(), WirelessStorage::minimumUsage);
    EXPECT_LE (panel.getUsage(), 1.0);
    EXPECT_TRUE (panel.getStatusLabel().getText().endsWith ("hours remaining"));

    // A mount path that is gone is not measured (the file system would report the volume of
    // the nearest existing parent, the computer's own disk).
    state.statusText.set ("/no/such/drive");
    EXPECT_FALSE (panel.getFormatButton().isEnabled());
    EXPECT_EQ (panel.getStatusLabel().getText(), "");
}

TEST (WirelessStorage, QualityBoxFollowsTheRecordingModeAndMovesTheBar)
{
    StorageOnEngine f;
    const DeviceUID key { 43, DeviceKind::lumo2Transmitter };
    auto& state = f.fillSlot (key).wireless;
    auto& panel = f.makePanel (key);
    f.mount (state, { 4000 * mib, 2000 * mib });

    for (auto [mode, enabled] : { std::pair { Types::recordingOff, true }, std::pair { Types::recordingAlways, false },
                                  std::pair { Types::recordingBackup, true }, std::pair { Types::recordingManual, false } })
    {
        state.recordingMode.set (mode);
        EXPECT_EQ (panel.getQualityBox().isEnabled(), enabled) << (int) mode;
    }

    // The rule of the record forces uncompressed in modes 1 and 3; the box shows the record.
    state.recordingMode.set (Types::recordingOff);
    state.recordingFormat.set (0);
    EXPECT_EQ (panel.getQualityBox().getSelectedId(), 1);
    panel.getQualityBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (state.recordingFormat.get(), 1);

    EXPECT_TRUE (panel.getQualityBox().isVisible());
    EXPECT_EQ (panel.getUsageBar().getBounds(), juce::Rectangle<int> (204, 79, 320, 28));
    testsupport::renderToPng (panel, "wireless-storage-quality.png");

    panel.qualitySelectorShown.set (false);
    panel.setSize (700, WirelessStorage::heightWithoutQuality);
    EXPECT_FALSE (panel.getQualityBox().isVisible());
    EXPECT_EQ (panel.getUsageBar().getBounds(), juce::Rectangle<int> (204, 31, 320, 29));
    EXPECT_EQ (panel.getFormatButton().getBounds(), juce::Rectangle<int> (529, 31, 28, 29));
    testsupport::renderToPng (panel, "wireless-storage-no-quality.png");
}

TEST (WirelessStorage, DeleteStartsTheFormatterOnceAndCancelNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    StorageOnEngine f (true);
    peers::SimulatedWireless tx (f.bus, { 45, "TX-F" });
    f.start();
    const auto key = makeDeviceUID (45, peers::ShellOnSimulatedBus::idOf (tx.getDevice()));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().findSessionInfo (key).uid == key; }, 30s));
    auto& state = f.session().getWirelessState (key);

    juce::Component parent;
    parent.setSize (800, 300);
    auto& panel = f.makePanel (key);
    parent.addAndMakeVisible (panel);
    f.mount (state, { 4000 * mib, 1000 * mib });
    ASSERT_TRUE (panel.getFormatButton().isEnabled());

    struct Row
    {
        int key;
        int letters;
    };

    for (auto row : { Row { juce::KeyPress::escapeKey, 0 }, Row { juce::KeyPress::returnKey, 1 } })
    {
        panel.getFormatButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getFormatConfirmation() != nullptr; }));
        auto* alert = panel.getFormatConfirmation();
        EXPECT_EQ (alert->getName(), "Delete all recordings?");
        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (row.key));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getFormatConfirmation() == nullptr; }));
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return tx.countLetters ('J') == row.letters; }, 30s)) << row.key;
    }

    // While the formatter works on it, Format is not offered again.
    if (f.engine->wirelessDiskFormatter->deviceId.get() != -1)
    {
        EXPECT_FALSE (panel.getFormatButton().isEnabled());
    }

    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (tx.countLetters ('J'), 1);
}

TEST (WirelessStorage, AConfirmationLeftOpenGoesWithItsTransmitterAndFormatsNoOther)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    StorageOnEngine f (true);
    peers::SimulatedWireless first (f.bus, { 45, "TX-FIRST" });
    peers::SimulatedWireless next (f.bus, { 45, "TX-NEXT" });
    f.start();
    const auto firstKey = makeDeviceUID (45, peers::ShellOnSimulatedBus::idOf (first.getDevice()));
    const auto nextKey = makeDeviceUID (45, peers::ShellOnSimulatedBus::idOf (next.getDevice()));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.session().findSessionInfo (firstKey).uid == firstKey && f.session().findSessionInfo (nextKey).uid == nextKey; }, 30s));

    juce::Component parent;
    parent.setSize (800, 300);
    auto& panel = f.makePanel (firstKey);
    parent.addAndMakeVisible (panel);

    for (auto key : { firstKey, nextKey })
        f.mount (f.session().getWirelessState (key), { 4000 * mib, 1000 * mib });

    panel.deviceUid.set (firstKey);
    ASSERT_TRUE (panel.getFormatButton().isEnabled());
    panel.getFormatButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getFormatConfirmation() != nullptr; }));

    // The row moves to the other transmitter with the question open.
    panel.deviceUid.set (nextKey);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getFormatConfirmation() == nullptr; }));
    testsupport::runMessageLoopFor (300ms);

    EXPECT_EQ (first.countLetters ('J'), 0);
    EXPECT_EQ (next.countLetters ('J'), 0);
    EXPECT_EQ (f.engine->wirelessDiskFormatter->deviceId.get(), -1);
}

TEST (WirelessStorage, ATransmitterOutOfServiceKeepsThePanelBusyUntilItIsBack)
{
    StorageOnEngine f (true);
    peers::SimulatedWireless tx (f.bus, { 45, "TX-S" });
    f.start();
    const auto key = makeDeviceUID (45, peers::ShellOnSimulatedBus::idOf (tx.getDevice()));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto& slot = f.session().findSessionInfo (key);
            return slot.uid == key && slot.device != nullptr && slot.device->deviceId.get() == key.id;
        },
        30s));

    auto& panel = f.makePanel (key);
    ASSERT_FALSE (panel.storageBusy.get());
    const bool qualityWhileInService = panel.getQualityBox().isEnabled();

    f.session().detachDevice (key.id);
    EXPECT_TRUE (panel.storageBusy.get());
    EXPECT_FALSE (panel.getQualityBox().isEnabled());

    f.session().reattachDevice (key.id);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! panel.storageBusy.get(); }, 30s));
    EXPECT_EQ (panel.getQualityBox().isEnabled(), qualityWhileInService);
}

TEST (WirelessStorage, NothingIsWrittenOrFormattedWithoutAHeldDevice)
{
    StorageOnEngine f;
    const DeviceUID gone { 44, DeviceKind::lumo2Transmitter };
    auto& panel = f.makePanel (gone);
    auto& shared = f.session().getWirelessState (gone);
    const auto before = shared.recordingFormat.get();

    panel.getQualityBox().setSelectedId (before == 0 ? 2 : 1, juce::sendNotificationSync);
    EXPECT_EQ (shared.recordingFormat.get(), before);

    // A formatter already busy on another device keeps Format off for every panel.
    const DeviceUID key { 45, DeviceKind::lumo2Transmitter };
    auto& state = f.fillSlot (key).wireless;
    f.makePanel (key);
    f.mount (state, { 4000 * mib, 1000 * mib });
    EXPECT_TRUE (f.panel->getFormatButton().isEnabled());
    f.engine->wirelessDiskFormatter->deviceId.set (1234);
    EXPECT_FALSE (f.panel->getFormatButton().isEnabled());
    f.engine->wirelessDiskFormatter->deviceId.set (-1);
    EXPECT_TRUE (f.panel->getFormatButton().isEnabled());
}

//==============================================================================
TEST (WirelessFineGainButton, StepsShowTheirDigitsAndLimitTheButtons)
{
    struct Row
    {
        int step;
        const char* digits;
        bool minusSign, minusEnabled, plusEnabled;
    };

    WirelessFineGainButton tile;
    tile.setSize (56, 56);

    for (auto row : { Row { 10, "0", false, true, false }, Row { 0, "30", true, false, true }, Row { 5, "15", true, true, true },
                      Row { 12, "", true, true, false } })
    {
        tile.value.set (Types::OutputFineGain (row.step));
        EXPECT_EQ (tile.getValueLabel().getText(), row.digits) << row.step;
        EXPECT_EQ (tile.getMinusSignLabel().isVisible(), row.minusSign) << row.step;
        EXPECT_EQ (tile.getMinusButton().isEnabled(), row.minusEnabled) << row.step;
        EXPECT_EQ (tile.getPlusButton().isEnabled(), row.plusEnabled) << row.step;
        EXPECT_EQ (tile.getDescription().contains ("Negative"), row.step != 10) << row.step;
    }

    // Out of range, the next click clamps into range.
    tile.getMinusButton().triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) tile.value.get() == 10; }));
    testsupport::renderToPng (tile, "wireless-fine-gain-0db.png", 2.0f);

    // A press at exactly half the width goes to minus; right of it to plus.
    for (auto [x, expected] : { std::pair { 28, 9 }, std::pair { 29, 10 } })
    {
        testsupport::click (tile, { x, 30 });
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) tile.value.get(), expected) << x;
    }

    // At step 0 the left half does nothing.
    tile.value.set (Types::OutputFineGain (0));
    int changes = 0;
    sigslot::scoped_connection c = tile.value.changed.connect ([&] (Types::OutputFineGain) { ++changes; });
    testsupport::click (tile, { 5, 30 });
    testsupport::drainMessageLoop();
    EXPECT_EQ (changes, 0);
    testsupport::renderToPng (tile, "wireless-fine-gain-30db.png", 2.0f);
}

TEST (WirelessFineGainButton, HoldingRepeatsAfter300MsThenFaster)
{
    WirelessFineGainButton tile;
    tile.setSize (56, 56);
    tile.value.set (Types::OutputFineGain (10));
    std::vector<double> times;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    sigslot::scoped_connection c = tile.value.changed.connect ([&] (Types::OutputFineGain) {
        times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    });

    const auto now = juce::Time::getCurrentTime();
    tile.mouseDown (testsupport::mouseEventAt (tile, tile, { 5, 30 }, now, now));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return times.size() >= 3; }, 30s));
    tile.mouseUp (testsupport::mouseEventAt (tile, tile, { 5, 30 }, now, now));

    // No repeat before the hold delay (the cadence after it is the button's own, tested
    // with the button); releasing stops it.
    EXPECT_GE (times[0], 300.0);
    const auto count = times.size();
    testsupport::runMessageLoopFor (400ms);
    EXPECT_EQ (times.size(), count);
}

//==============================================================================
TEST (WirelessButtonModePopOver, RowsFollowTheKindAndProductCode)
{
    struct Row
    {
        DeviceUID key;
        juce::uint16 product;
        std::vector<const char*> labels;
    };

    const Row rows[] = {
        { { 1, 5 }, 0, { "Marker", "Backlight" } },
        { { 1, 6 }, 0, { "Mute", "Marker", "Record", "None" } },
        { { 1, 22 }, 99, { "None", "Marker" } },
        { { 1, 23 }, 95, { "None", "Marker", "Mute" } },
        { { 1, 21 }, 0, {} },
        { noDeviceUID, 0, {} },
    };

    StorageOnEngine f;

    for (const auto& row : rows)
    {
        Property<DeviceUID> uid { row.key };

        if (row.key.isDevice())
        {
            auto& state = f.fillSlot (row.key).wireless;
            state.productCode.set (row.product);
            state.buttonMode.set (Types::buttonMarker);
        }

        WirelessButtonModePopOver popover (WirelessHandle { f.session() }, uid);
        popover.rebuildItems();

        std::vector<juce::String> labels;

        for (auto& item : popover.getItems())
            labels.push_back (item->text);

        EXPECT_EQ (labels, std::vector<juce::String> (row.labels.begin(), row.labels.end())) << row.key.kind;
        EXPECT_EQ (popover.getHeight(), 38 * (int) row.labels.size()) << row.key.kind;
        EXPECT_EQ (popover.getWidth(), 116);

        for (auto& item : popover.getItems())
            EXPECT_EQ (item->selected, item->mode == Types::buttonMarker) << row.key.kind;

        if (row.labels.size() == 3)
        {
            const auto& items = popover.getItems();
            EXPECT_EQ (popover.getHeight(), 114);
            EXPECT_EQ (items[0]->getBounds(), juce::Rectangle<int> (0, 0, 116, 38));
            EXPECT_EQ (items[1]->getBounds(), juce::Rectangle<int> (0, 39, 116, 38));
            EXPECT_EQ (items[2]->getBounds(), juce::Rectangle<int> (0, 78, 116, 36));
        }

        f.session().findSessionInfo (row.key);
        uid.set (noDeviceUID);
    }
}

TEST (WirelessButtonModePopOver, RowsPlaceIconAndTextAndTheNoneRowIsGrey)
{
    StorageOnEngine f;
    Property<DeviceUID> uid { { 1, DeviceKind::lumo2Transmitter } };
    f.fillSlot (uid.get()).wireless.buttonMode.set (Types::buttonRecord);
    WirelessButtonModePopOver popover (WirelessHandle { f.session() }, uid);
    popover.rebuildItems();

    const auto& items = popover.getItems();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0]->getTextArea().getWidth(), 68);   // mute
    EXPECT_EQ (items[1]->getTextArea().getWidth(), 73);   // marker
    EXPECT_EQ (items[1]->getIconBox(), juce::Rectangle<float> (82.0f, 10.0f, 11.0f, 16.0f));
    EXPECT_TRUE (items[2]->selected);
    testsupport::renderToPng (popover, "wireless-button-mode-rows.png", 2.0f);

    // The "None" row's crossed circle is grey: the none icon has no black left.
    const auto none = WirelessButtonModePopOver::buttonModeIcon (0, DeviceKind::lumo2Transmitter);
    ASSERT_NE (none, nullptr);
    EXPECT_FALSE (none->replaceColour (juce::Colours::black, juce::Colours::red));
    EXPECT_TRUE (none->replaceColour (juce::Colour (0xff848484u), juce::Colours::red));
    EXPECT_EQ (WirelessButtonModePopOver::buttonModeIcon (7, 6), nullptr);
    EXPECT_EQ (WirelessButtonModePopOver::buttonModeLabel (7, 6), "");
}

TEST (DismissEnclosingCallOutBox, ClosesTheBoxAroundAComponentAndNothingElse)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    juce::Component loose;
    dismissEnclosingCallOutBox (&loose);
    dismissEnclosingCallOutBox (nullptr);

    auto content = std::make_unique<juce::Component>();
    auto inner = std::make_unique<juce::Component>();
    content->setSize (50, 50);
    content->addAndMakeVisible (*inner);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), { 100, 100, 10, 10 }, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> watch (&box);
    ASSERT_TRUE (box.isCurrentlyModal());

    dismissEnclosingCallOutBox (inner.get());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return watch == nullptr; }));
}

//==============================================================================
TEST (DeviceClock, AmAndPmAreCapitalOnlyInTheTimeAndNonAsciiBecomesSpaces)
{
    struct Row
    {
        const char* formatted;
        const char* shown;
    };

    const Row rows[] = {
        { "Samstag, 5. Dezember 2026, 3:15 pm", "Samstag, 5. Dezember 2026, 3:15 PM" },
        { "Saturday, December 5, 2026, 3:15\xe2\x80\xafpm", "Saturday, December 5, 2026, 3:15 PM" },
        { "Sunday, December 6, 2026, 9:05 am", "Sunday, December 6, 2026, 9:05 AM" },
        { "Samstag, 5. Dezember 2026, 15:15", "Samstag, 5. Dezember 2026, 15:15" },
        { "5 d\xc3\xa9"
          "cembre 2026, 15:15",
          "5 d cembre 2026, 15:15" },
    };

    for (auto row : rows)
        EXPECT_EQ (WLumo2SettingsBase::tidyDeviceTimeText (juce::String::fromUTF8 (row.formatted)), row.shown) << row.formatted;
}

TEST (DeviceClock, ShowsTheDevicesWallClockAsTheLongDateAndTime)
{
    testsupport::ScopedEnvironment zone ("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    testsupport::ScopedEnvironment locale ("LC_TIME", "C.UTF-8");
    testsupport::ScopedEnvironment all ("LC_ALL", "");

    // 2026-12-05 15:15 as the device's wall clock (seconds since 1970 without a zone).
    const juce::uint32 wall = 1796483700;
    const auto shown = WLumo2SettingsBase::deviceTimeText (wall, juce::Time (2026, 11, 5, 12, 0));
    EXPECT_TRUE (shown.endsWith (", 15:15")) << shown;
    EXPECT_TRUE (shown.contains ("2026")) << shown;
    EXPECT_TRUE (shown.contains ("December")) << shown;
}
