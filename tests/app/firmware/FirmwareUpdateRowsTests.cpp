#include "devices/wireless/WirelessTestBench.h"
#include "peers/ShellOnSimulatedBus.h"
#include "support/CaseNames.h"
#include "support/GalleryCanvas.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/Snapshot.h"
#include "transport/hid/HidRequestThread.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "updates/GenericFirmwareUpdater.h"
#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Item = FirmwareUpdateComponent::Item;
    using Warning = FirmwareUpdateComponent::WirelessWarning;

    constexpr juce::uint32 pendingRed = 0xffc20000;
    constexpr juce::uint32 attentionOrange = 0xffff9900;
    constexpr juce::uint32 currentGreen = 0xff10c200;

    /** Whether some pixel of the area has nearly that colour (text is anti-aliased). */
    bool hasColour (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
    {
        const juce::Colour wanted (argb);

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);

                if (std::abs (c.getRed() - wanted.getRed()) < 12 && std::abs (c.getGreen() - wanted.getGreen()) < 12
                    && std::abs (c.getBlue() - wanted.getBlue()) < 12)
                    return true;
            }

        return false;
    }

    juce::Image snapshotOf (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** A row on white, as the window's panel shows it. */
    struct RowOnPanel : public juce::Component
    {
        explicit RowOnPanel (Item& r) : row (r)
        {
            setSize (FirmwareUpdateComponent::rowWidth, FirmwareUpdateComponent::rowHeight);
            addAndMakeVisible (row);
            row.setBounds (getLocalBounds());
            setLookAndFeel (&lookAndFeel);
        }

        ~RowOnPanel() override
        {
            setLookAndFeel (nullptr);
            removeAllChildren();
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

        Item& row;
        FirmwareUpdateComponent::LookAndFeel lookAndFeel;
    };

    std::unique_ptr<Item> consoleRow (FirmwareVersion current, FirmwareVersion latest, bool available, int kind = 3)
    {
        auto row = std::make_unique<Item> (DeviceUID { 1001, kind }, "VT2-1", createDeviceDrawable (48), 0, true, 0);
        row->displayName.set ("Velmaro Tarsen II");
        row->currentVersion.set (current);
        row->latestVersion.set (latest);
        row->updateAvailable.set (available);
        row->connected.set (true);
        return row;
    }

    //==============================================================================
    struct VersionCase
    {
        const char* name;
        FirmwareVersion current, latest;
        bool available;
        const char* currentText;
        const char* latestText;
        juce::uint32 colour;
        bool updateShown, tickShown;
    };

    class RowVersionTexts : public ::testing::TestWithParam<VersionCase>
    {
    };

    TEST_P (RowVersionTexts, ShowTheVersionsTheArrowAndTheirColour)
    {
        const auto& c = GetParam();
        auto row = consoleRow (c.current, c.latest, c.available);
        RowOnPanel panel (*row);

        EXPECT_EQ (row->getCurrentVersionText(), c.currentText);
        EXPECT_EQ (row->getLatestVersionText(), c.latestText);
        EXPECT_EQ (row->getUpdateButton().isVisible(), c.updateShown);
        EXPECT_EQ (row->getTick().isVisible(), c.tickShown);

        // The second line (x 68 on, y 32 to 51) carries the version in its colour.
        const auto image = snapshotOf (panel);
        EXPECT_TRUE (hasColour (image, { 68, 32, 38, 19 }, c.colour));

        // The latest version, after the arrow, is black.
        if (juce::String (c.latestText).isNotEmpty())
        {
            EXPECT_TRUE (hasColour (image, { 126, 32, 38, 19 }, 0xff000000));
        }
    }

    const VersionCase versionCases[] = {
        { "DifferentVersionsShowTheArrowInRed", { 2, 0, 9 }, { 2, 1, 1 }, true, "2.0.9", "2.1.1", pendingRed, true, false },
        { "EqualVersionsWithAnUpdateShowABangAndNoArrow", { 2, 1, 0 }, { 2, 1, 0 }, true, "2.1.0!", "", attentionOrange, true, false },
        { "EqualVersionsWithoutAnUpdateAreGreenWithATick", { 2, 1, 1 }, { 2, 1, 1 }, false, "2.1.1", "", currentGreen, false, true },
    };

    INSTANTIATE_TEST_SUITE_P (Rows, RowVersionTexts, ::testing::ValuesIn (versionCases), testsupport::namedCases<VersionCase> ([] (const VersionCase& c) { return juce::String (c.name); }));

    //==============================================================================
    TEST (FirmwareUpdateRow, AJobInProgressShowsItsBarAndMinusOneIsIndeterminate)
    {
        auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
        row->active.set (true);
        row->progress.set (-1.0f);

        EXPECT_TRUE (row->getProgressBar().isVisible());
        EXPECT_FALSE (row->getUpdateButton().isVisible());
        EXPECT_FALSE (row->getTick().isVisible());
        EXPECT_EQ (row->getProgressValue(), -1.0);

        // A transmitter its receiver updates shows no bar of its own.
        row->viaReceiver.set (true);
        EXPECT_FALSE (row->getProgressBar().isVisible());
    }

    TEST (FirmwareUpdateRow, ButtonsAreDisabledWhileTheWindowIsBusy)
    {
        auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
        row->busy.set (true);
        EXPECT_FALSE (row->getUpdateButton().isEnabled());
        EXPECT_FALSE (row->getRetryButton().isEnabled());
        row->busy.set (false);
        EXPECT_TRUE (row->getUpdateButton().isEnabled());
    }

    TEST (FirmwareUpdateRow, RetryAsksForTheEraseConfirmationWhenTheUpdateErases)
    {
        auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
        int updates = 0, erases = 0;
        row->updateRequested.connect ([&] (DeviceUID) { ++updates; });
        row->eraseAndUpdateRequested.connect ([&] (DeviceUID) { ++erases; });

        row->failed.set (true);
        EXPECT_TRUE (row->getRetryButton().isVisible());
        row->getRetryButton().onClick();
        EXPECT_EQ (updates, 1);
        EXPECT_EQ (erases, 0);

        row->needsReset.set (true);
        row->getRetryButton().onClick();
        EXPECT_EQ (updates, 1);
        EXPECT_EQ (erases, 1);
    }

    TEST (FirmwareUpdateRow, AFailedRowSaysSoAndAGoneOneAsksToBePluggedIn)
    {
        auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
        RowOnPanel panel (*row);
        row->failed.set (true);

        EXPECT_TRUE (row->getRetryButton().isVisible());
        EXPECT_TRUE (hasColour (snapshotOf (panel), { 68, 32, 120, 19 }, attentionOrange));

        // Unplugged: no Retry, and the black plug icon at (321, 15).
        row->connected.set (false);
        EXPECT_FALSE (row->getRetryButton().isVisible());
        EXPECT_TRUE (hasColour (snapshotOf (panel), { 321, 15, 10, 34 }, 0xff000000));
    }

    TEST (FirmwareUpdateRow, AnErasingUpdateOffersTheRedUpdateAndBackupButtons)
    {
        auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
        row->needsReset.set (true);
        row->canBackup.set (true);

        EXPECT_FALSE (row->getUpdateButton().isVisible());
        EXPECT_TRUE (row->getEraseUpdateButton().isVisible());
        EXPECT_TRUE (row->getBackupUpdateButton().isVisible());

        row->setBounds (0, 0, FirmwareUpdateComponent::rowWidth, FirmwareUpdateComponent::rowHeight);
        EXPECT_EQ (row->getEraseUpdateButton().getBounds(), juce::Rectangle<int> (273, 16, 70, 33));
        EXPECT_EQ (row->getBackupUpdateButton().getBounds(), juce::Rectangle<int> (348, 16, 100, 33));
        EXPECT_EQ (row->getTick().getBounds(), juce::Rectangle<int> (415, 16, 33, 33));
        EXPECT_EQ (row->getProgressBar().getBounds(), juce::Rectangle<int> (303, 22, 150, 20));
    }

    TEST (FirmwareUpdateRow, AVideoConsoleWhoseChannelIsItsOwnVersionShowsNoArrow)
    {
        FirmwareUpdateComponent::ItemWithBuildN row ({ 7, 32 }, "QL-1", createProductBannerDrawable (true));
        row.currentBuildText.set ("1.3.0.5");
        row.latestBuildText.set ("1.3.0.5");
        row.updateAvailable.set (false);
        EXPECT_EQ (row.getCurrentVersionText(), "1.3.0.5");
        EXPECT_EQ (row.getLatestVersionText(), "");
        EXPECT_TRUE (row.getTick().isVisible());

        // An offer: its text after the arrow wins over the base row's own version texts.
        row.latestBuildText.set ("1.3.0.6");
        row.updateAvailable.set (true);
        EXPECT_EQ (row.getCurrentVersionText(), "1.3.0.5");
        EXPECT_EQ (row.getLatestVersionText(), "1.3.0.6");
        EXPECT_TRUE (row.getUpdateButton().isVisible());
    }

    TEST (FirmwareUpdateRow, ATransmitterRowIsIndentedWithTheWirelessIcon)
    {
        FirmwareUpdateComponent::ItemWireless transmitter ({ 5, 22 }, createDeviceDrawable (48), 105);
        transmitter.displayName.set ("Transmitter");
        RowOnPanel indented (transmitter);
        auto plain = consoleRow ({ 1, 0, 0 }, { 1, 0, 0 }, false);
        plain->displayName.set ("Transmitter");
        RowOnPanel flat (*plain);

        EXPECT_EQ (transmitter.getIndent(), 45);
        EXPECT_TRUE (transmitter.isUpdatable());

        const auto a = snapshotOf (indented);
        const auto b = snapshotOf (flat);

        // The first ink of a row: the picture at x 15, or the wireless icon at x 30 with the
        // picture moved to x 60.
        auto firstInk = [] (const juce::Image& image) {
            for (int x = 0; x < image.getWidth(); ++x)
                for (int y = 10; y < image.getHeight(); ++y)
                    if (image.getPixelAt (x, y).getBrightness() < 0.9f)
                        return x;

            return -1;
        };

        EXPECT_GE (firstInk (b), 15);
        EXPECT_LT (firstInk (b), 30);
        EXPECT_GE (firstInk (a), 30);
        EXPECT_TRUE (hasColour (a, { 30, 25, 15, 15 }, 0xff000000));

        // Only product 105 is updated through its receiver; others must be plugged in.
        FirmwareUpdateComponent::ItemWireless other ({ 5, 23 }, createDeviceDrawable (48), 104);
        EXPECT_FALSE (other.isUpdatable());
    }

    //==============================================================================
    TEST (FirmwareUpdateRow, TheBatteryOfAUnitThatAnswersLateOrNeverIsAskedOffTheMessageThread)
    {
        struct Case
        {
            std::uint16_t product;
            bool answers;
        };

        for (const auto& c : { Case { 86, true }, Case { 86, false }, Case { 99, true }, Case { 99, false } })
        {
            SCOPED_TRACE (juce::String (c.product) + (c.answers ? " late" : " silent"));
            testsupport::WirelessUnitsBench b;
            auto unit = b.plug ({ c.product, "B1" });
            unit->setBattery (4);
            unit->setAnswerDelay (500);
            unit->setAnswering (c.answers);

            HidRequestThread queries ("Battery Questions");
            FirmwareUpdateComponent::ItemWithBattery row (b.devices, queries, makeDeviceUID (c.product, testsupport::WirelessTestBench::idOf (*unit)),
                                                          "B1", nullptr);
            testsupport::MessageThreadWatch watch;
            row.connected.set (true);

            // It settles, is asked, and shows that it is checking until the answer is in.
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row.isAskingBattery(); }, 30s));
            EXPECT_EQ (row.getCheckState(), 1);
            EXPECT_FALSE (row.getTick().isVisible());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row.getCheckState() == 2; }, 30s));
            testsupport::runMessageLoopFor (50ms);
            EXPECT_LT (watch.longestWaitMs(), 200.0);

            // Below 5 % holds the update back; no answer leaves the row as it was.
            EXPECT_EQ (row.batteryLow.get(), c.answers);
        }
    }

    TEST (FirmwareUpdateRow, ABatteryAnswerForAnEarlierCheckIsDropped)
    {
        testsupport::WirelessUnitsBench b;
        auto unit = b.plug ({ 86, "B1" });
        unit->setBattery (4);
        unit->setAnswerDelay (500);

        HidRequestThread queries ("Battery Questions");
        FirmwareUpdateComponent::ItemWithBattery row (b.devices, queries, makeDeviceUID (86, testsupport::WirelessTestBench::idOf (*unit)), "B1",
                                                      nullptr);
        row.connected.set (true);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row.isAskingBattery(); }, 30s));

        // A job starts in the window while the answer is on its way: the check starts again
        // afterwards, and only its own answer counts.
        row.busy.set (true);
        unit->setBattery (60);
        ASSERT_TRUE (queries.waitUntilIdle (5000));
        testsupport::runMessageLoopFor (100ms);
        EXPECT_EQ (row.getCheckState(), 1);
        EXPECT_FALSE (row.batteryLow.get());

        row.busy.set (false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row.getCheckState() == 2; }, 30s));
        EXPECT_FALSE (row.batteryLow.get());
    }

    //==============================================================================
    /** The window's component on the engine of a simulated bus, with rows the test fills. */
    struct WindowOnBus
    {
        WindowOnBus()
        {
            shell.start();
            window = std::make_unique<FirmwareUpdateWindow> (shell.session(), *shell.engine->hidDevices, *shell.engine->firmwareUpdater,
                                                             FirmwareUpdateJob {}, FirmwareUpdateJob {}, nullptr);
            window->open.set (true);
        }

        ~WindowOnBus()
        {
            window.reset();
            shell.engine->firmwareUpdater->deviceId.set (-1);
        }

        FirmwareUpdateComponent& content() { return window->getContent(); }

        Item& add (DeviceUID uid, std::function<void (Item&)> fill = {})
        {
            auto& row = content().addItem (std::make_unique<Item> (uid, "S" + juce::String (uid.id), nullptr, 0, true, 0));
            row.currentVersion.set ({ 1, 0, 0 });
            row.latestVersion.set ({ 1, 1, 0 });
            row.connected.set (true);

            if (fill)
                fill (row);

            content().updateButtons();
            return row;
        }

        peers::ShellOnSimulatedBus shell;
        std::unique_ptr<FirmwareUpdateWindow> window;
    };

    TEST (FirmwareUpdateWindowChoice, UpdateAllQueuesChargingCasesFirstAndLeavesOutWhatMustWait)
    {
        WindowOnBus w;
        w.add ({ 11, 3 });
        w.add ({ 12, 9 });
        w.add ({ 13, 3 }, [] (Item& r) { r.batteryLow.set (true); });
        w.add ({ 14, 3 }, [] (Item& r) { r.needsReset.set (true); });
        w.add ({ 15, 3 }, [] (Item& r) { r.connected.set (false); });
        w.add ({ 16, 3 }, [] (Item& r) {
            r.connected.set (false);
            r.viaReceiver.set (true);
        });
        w.add ({ 17, 9 });
        w.add ({ 18, 3 }, [] (Item& r) { r.latestVersion.set ({ 1, 0, 0 }); });   // nothing to install
        w.add ({ 19, 3 }, [] (Item& r) {                                          // versions equal, but offered
            r.latestVersion.set ({ 1, 0, 0 });
            r.updateAvailable.set (true);
        });
        w.content().addItem (std::make_unique<FirmwareUpdateComponent::ItemWithBattery> (
            *w.shell.engine->hidDevices, w.content().getBatteryQueries(), DeviceUID { 20, 5 }, "W", nullptr));

        w.content().updateAll();

        // The first, a charging case, went to the updater; the rest wait in list order.
        EXPECT_EQ (w.shell.engine->firmwareUpdater->deviceId.get(), 12);
        const std::list<DeviceUID> rest { { 17, 9 }, { 11, 3 }, { 16, 3 }, { 19, 3 } };
        EXPECT_EQ (w.content().getUpdateQueue(), rest);
    }

    TEST (FirmwareUpdateWindowChoice, UpdateAllIsEnabledOnlyForARowThatCanBeUpdatedNow)
    {
        WindowOnBus w;
        auto& row = w.add ({ 11, 3 }, [] (Item& r) { r.batteryLow.set (true); });
        row.updateAvailable.set (true);
        EXPECT_FALSE (w.content().getUpdateAllButton().isEnabled());

        row.batteryLow.set (false);
        EXPECT_TRUE (w.content().getUpdateAllButton().isEnabled());
        EXPECT_TRUE (w.content().getCloseButton().isEnabled());
    }

    TEST (FirmwareUpdateWindowChoice, AWirelessRowAsksThroughTheWarningFirst)
    {
        WindowOnBus w;
        w.add ({ 11, 3 });
        auto& wireless = w.add ({ 21, 5 }, [] (Item& r) { r.updateAvailable.set (true); });
        auto& warning = w.content().getWirelessWarning();

        // "Update All" with a wireless row in the list asks for every device.
        w.content().getUpdateAllButton().triggerClick();
        testsupport::runMessageLoopUntil ([&] { return warning.shown.get(); }, 2s);
        EXPECT_TRUE (warning.isVisible());
        EXPECT_EQ (warning.deviceUid.get(), DeviceUID());
        EXPECT_EQ (w.shell.engine->firmwareUpdater->deviceId.get(), -1);

        // Its own "Update" asks for that device.
        warning.shown.set (false);
        wireless.getUpdateButton().onClick();
        EXPECT_TRUE (warning.shown.get());
        EXPECT_EQ (warning.deviceUid.get(), (DeviceUID { 21, 5 }));

        // Continuing hides the overlay and starts that device.
        warning.buttonClicked (&warning.getReadyButton());
        EXPECT_FALSE (warning.shown.get());
        EXPECT_EQ (w.shell.engine->firmwareUpdater->deviceId.get(), 21);
    }

    TEST (FirmwareUpdateWarning, ShowingAgainStartsOnTheInstructionsAndGoBackEmitsNothing)
    {
        Warning warning;
        warning.setSize (545, 410);
        int continues = 0;
        warning.continueRequested.connect ([&] { ++continues; });

        warning.shown.set (true);
        EXPECT_TRUE (warning.getReadyButton().isVisible());
        EXPECT_TRUE (warning.getNotAllButton().isVisible());

        warning.buttonClicked (&warning.getNotAllButton());
        EXPECT_EQ (warning.mode.get(), Warning::CompatibilityRisk);
        EXPECT_TRUE (warning.getGoBackButton().isVisible());
        EXPECT_FALSE (warning.getReadyButton().isVisible());

        warning.buttonClicked (&warning.getGoBackButton());
        EXPECT_FALSE (warning.shown.get());
        EXPECT_FALSE (warning.isVisible());
        EXPECT_EQ (continues, 0);

        warning.mode.set (Warning::CompatibilityRisk);
        warning.shown.set (true);
        EXPECT_EQ (warning.mode.get(), Warning::Instructions);

        warning.buttonClicked (&warning.getNotAllButton());
        warning.buttonClicked (&warning.getContinueButton());
        EXPECT_EQ (continues, 1);

        EXPECT_EQ (warning.getNotAllButton().getBounds(), juce::Rectangle<int> (39, 355, 467, 39));
        EXPECT_EQ (warning.getReadyButton().getBounds(), juce::Rectangle<int> (39, 310, 467, 39));
    }

    //==============================================================================
    juce::AlertWindow* currentAlert()
    {
        auto* manager = juce::ModalComponentManager::getInstance();
        return manager->getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (0)) : nullptr;
    }

    juce::TextButton* alertButton (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return b;

        return nullptr;
    }

    struct ConfirmCase
    {
        const char* name;
        bool backup;
        int key;
        bool starts;
    };

    class FirmwareUpdateConfirmation : public ::testing::TestWithParam<ConfirmCase>
    {
    };

    TEST_P (FirmwareUpdateConfirmation, ReturnAnswersYesAndEscapeNo)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        const auto& c = GetParam();
        WindowOnBus w;
        w.add ({ 31, 3 }, [] (Item& r) { r.needsReset.set (true); });

        if (c.backup)
            w.content().confirmBackupAndUpdate ({ 31, 3 });
        else
            w.content().confirmEraseAndUpdate ({ 31, 3 });

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return currentAlert() != nullptr; }, 30s));
        auto* alert = currentAlert();
        EXPECT_EQ (alert->getName(), "Are you sure?");
        EXPECT_TRUE (alert->getLookAndFeel().getAlertWindowButtonHeight() == 33);

        auto* yes = alertButton (*alert, "Yes");
        auto* no = alertButton (*alert, "No");
        ASSERT_NE (yes, nullptr);
        ASSERT_NE (no, nullptr);
        EXPECT_EQ (yes->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffc20000));
        EXPECT_EQ (no->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff7a7a7a));
        EXPECT_EQ (yes->getWidth(), 112);
        EXPECT_EQ (no->getWidth(), 112);
        EXPECT_EQ (yes->getHeight(), 33);

        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (c.key));
        testsupport::runMessageLoopUntil ([] { return currentAlert() == nullptr; }, 2s);
        testsupport::drainMessageLoop();

        EXPECT_EQ (w.shell.engine->firmwareUpdater->deviceId.get(), c.starts ? 31 : -1);
    }

    const ConfirmCase confirmCases[] = {
        { "EraseYes", false, juce::KeyPress::returnKey, true },
        { "EraseNo", false, juce::KeyPress::escapeKey, false },
        { "BackupNo", true, juce::KeyPress::escapeKey, false },
        // Without a backup job the update itself starts.
        { "BackupYes", true, juce::KeyPress::returnKey, true },
    };

    INSTANTIATE_TEST_SUITE_P (Dialog, FirmwareUpdateConfirmation, ::testing::ValuesIn (confirmCases), testsupport::namedCases<ConfirmCase> ([] (const ConfirmCase& c) { return juce::String (c.name); }));

    TEST (FirmwareUpdateLookAndFeel, APressedButtonIsATenthDarkerAndADisabledOneHalfSeen)
    {
        FirmwareUpdateComponent::LookAndFeel lookAndFeel;
        juce::TextButton button ("Update");
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, 100, 33);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff5394f6));

        auto centreOf = [&] (bool down) {
            juce::Image image (juce::Image::ARGB, 100, 33, true);
            juce::Graphics g (image);
            lookAndFeel.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), false, down);
            return image.getPixelAt (4, 16);
        };

        EXPECT_EQ (centreOf (false), juce::Colour (0xff5394f6));
        EXPECT_EQ (centreOf (true).getRed(), (juce::uint8) (0x53 / 1.1f));
        EXPECT_EQ (centreOf (true).getBlue(), (juce::uint8) (0xf6 / 1.1f));

        juce::Component parent;
        parent.addAndMakeVisible (button);
        parent.setEnabled (false);
        EXPECT_NEAR (centreOf (false).getFloatAlpha(), 0.5f, 0.01f);
        button.setLookAndFeel (nullptr);
    }

    //==============================================================================
    TEST (FirmwareUpdateGallery, EveryRowStateAndBothOverlayPages)
    {
        testsupport::GalleryCanvas canvas (545, 3000);
        canvas.heading ("Rows");

        struct State
        {
            const char* title;
            std::function<void (Item&)> set;
        };

        const State states[] = {
            { "update offered", [] (Item&) {} },
            { "bang, no arrow", [] (Item& r) { r.latestVersion.set ({ 2, 0, 9 }); } },
            { "current", [] (Item& r) {
                 r.currentVersion.set ({ 2, 1, 1 });
                 r.updateAvailable.set (false);
             } },
            { "working", [] (Item& r) {
                 r.active.set (true);
                 r.progress.set (0.4f);
                 r.statusText.set ("Device");
             } },
            { "indeterminate", [] (Item& r) {
                 r.active.set (true);
                 r.progress.set (-1.0f);
             } },
            { "failed", [] (Item& r) { r.failed.set (true); } },
            { "backup error", [] (Item& r) {
                 r.backupFailed.set (true);
                 r.failed.set (true);
             } },
            { "not connected", [] (Item& r) {
                 r.failed.set (true);
                 r.connected.set (false);
             } },
            { "erase or backup", [] (Item& r) {
                 r.needsReset.set (true);
                 r.canBackup.set (true);
             } },
        };

        for (auto& s : states)
        {
            auto row = consoleRow ({ 2, 0, 9 }, { 2, 1, 1 }, true);
            s.set (*row);
            row->displayName.set (juce::String ("Velmaro Tarsen II: ") + s.title);
            RowOnPanel panel (*row);
            canvas.place (panel, 0, 60);
        }

        peers::ShellOnSimulatedBus shell;
        shell.start();

        {
            HidRequestThread queries ("Battery Questions");
            FirmwareUpdateComponent::ItemWithBattery battery (*shell.engine->hidDevices, queries, { 44, 5 }, "W", createDeviceDrawable (48));
            battery.displayName.set ("Wireless: checking battery");
            battery.currentVersion.set ({ 1, 0, 0 });
            battery.latestVersion.set ({ 1, 1, 0 });
            RowOnPanel panel (battery);
            canvas.place (panel, 0, 60);
        }

        {
            FirmwareUpdateComponent::ItemWireless transmitter ({ 44, 22 }, createDeviceDrawable (48), 104);
            transmitter.displayName.set ("Transmitter (plug it in)");
            transmitter.currentVersion.set ({ 1, 0, 0 });
            transmitter.latestVersion.set ({ 1, 1, 0 });
            transmitter.updateAvailable.set (true);
            RowOnPanel panel (transmitter);
            canvas.place (panel, 0, 60);
        }

        {
            FirmwareUpdateComponent::ItemWithBuildN console ({ 9, 32 }, "QL", createProductBannerDrawable (true));
            console.displayName.set ("Video console");
            console.currentBuildText.set ("1.2.3.1190");
            console.latestBuildText.set ("1.3.0.5");
            console.updateAvailable.set (true);
            RowOnPanel panel (console);
            canvas.place (panel, 0, 60);
        }

        FirmwareUpdateComponent::LookAndFeel lookAndFeel;

        for (auto page : { Warning::Instructions, Warning::CompatibilityRisk })
        {
            canvas.heading (page == Warning::Instructions ? "Warning: instructions" : "Warning: compatibility risk");
            Warning warning;
            warning.setLookAndFeel (&lookAndFeel);
            warning.setSize (545, 410);
            warning.shown.set (true);
            warning.mode.set (page);
            canvas.place (warning, 0, 410);
            warning.setLookAndFeel (nullptr);
        }

        EXPECT_TRUE (testsupport::writePng (canvas.getUsedImage(), "firmware-update-gallery.png").existsAsFile());
    }
}
