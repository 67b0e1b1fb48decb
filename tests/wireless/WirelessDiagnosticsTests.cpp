#include "engine/FirmwareVersionTable.h"
#include "engine/jobs/WLumo2Checker.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "wireless/WirelessDiagnosticsPanels.h"
#include "wireless/WirelessDiagnosticsWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace wirelessDiagnosticsTests
{
    using namespace std::chrono_literals;
    using testsupport::runMessageLoopUntil;
    using DiagStep = WirelessDiagnosticsComponent::ModeType;

    /** The wizard as the main component builds it, on the engine of a simulated bus. */
    struct DiagnosticsRig
    {
        DiagnosticsRig()
        {
            const auto required = peers::ShellOnSimulatedBus::requiredFirmware;
            auto rows = makeStartupFirmwareVersionRows (required, required, required);

            for (std::uint16_t productId : { 31, 45, 46, 86, 88, 99, 101 })
                rows.push_back ({ productId, FirmwareVersion { 0, 0, 0 } });

            resetFirmwareVersionTable (rows);
            shell.start();
            window = std::make_unique<WirelessDiagnosticsWindow> (*shell.engine->hidDevices, WirelessHandle { shell.session() }, *shell.engine->wirelessChecker,
                                                                  firmwareUpdateRequested);
            holder.setBounds (0, 0, 800, 600);
            intake = window->isOpen.changed.connect ([this] (bool open) { shell.session().deviceIntakePaused.set (open); });
            updateRequests = firmwareUpdateRequested.connect ([this] { ++updateRequestCount; });
        }

        ~DiagnosticsRig()
        {
            window.reset();
            units.clear();
        }

        static void click (juce::Button& button)
        {
            button.triggerClick();
            testsupport::drainMessageLoop();
        }

        peers::SimulatedWireless& plug (std::uint16_t productId, const juce::String& serial)
        {
            units.push_back (std::make_unique<peers::SimulatedWireless> (shell.bus, peers::SimulatedWireless::Options { productId, serial }));
            units.back()->setRfid (0x12345678);
            scan();
            return *units.back();
        }

        void scan()
        {
            shell.engine->hidDevices->scanDevices();
            testsupport::drainMessageLoop();
        }

        int idOf (const peers::SimulatedWireless& unit) const
        {
            const auto& spec = unit.getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        void open()
        {
            window->show (holder);
            testsupport::drainMessageLoop();
        }

        WirelessDiagnosticsComponent& wizard() { return window->getContent(); }
        WirelessDiagnosticsComponent::WaitForDevicePanel& waitPanel() { return wizard().getWaitForDevicePanel(); }
        WirelessDiagnosticsComponent::IntegrityCheckPanel& checkPanel() { return wizard().getIntegrityCheckPanel(); }
        DiagStep mode() { return wizard().mode.get(); }

        /** Opens the wizard and goes to the wait step with nothing plugged. */
        void toWaitStep()
        {
            open();
            click (wizard().getPromptPanel().readyButton);
            ASSERT_EQ (mode(), DiagStep::WaitForDevice);
        }

        /** Plugs one unit in at the wait step and presses Begin. */
        peers::SimulatedWireless& plugAndBegin (std::uint16_t productId, const juce::String& serial)
        {
            auto& unit = plug (productId, serial);
            EXPECT_TRUE (runMessageLoopUntil ([&] { return waitPanel().beginButton.isVisible(); }, 30s));
            click (waitPanel().beginButton);
            return unit;
        }

        bool reaches (DiagStep wanted, std::chrono::milliseconds timeout = 15s)
        {
            return runMessageLoopUntil ([&] { return mode() == wanted; }, timeout);
        }

        void snapshot (const juce::String& name) { testsupport::renderToPng (wizard(), "wireless-diagnostics-" + name + ".png"); }

        peers::ShellOnSimulatedBus shell;
        sigslot::signal_st<> firmwareUpdateRequested;
        int updateRequestCount = 0;
        juce::Component holder;
        std::vector<std::unique_ptr<peers::SimulatedWireless>> units;
        std::unique_ptr<WirelessDiagnosticsWindow> window;
        sigslot::scoped_connection intake, updateRequests;
    };

    DiagnosticsRecord recordOf (juce::int64 start, const juce::String& name, std::optional<juce::StringArray> firmware,
                                std::optional<juce::StringArray> settings, std::optional<juce::StringArray> buttons)
    {
        DiagnosticsRecord r;
        r.startTime = start;
        r.deviceName = name;
        r.firmwareIssues = std::move (firmware);
        r.settingsIssues = std::move (settings);
        r.buttonIssues = std::move (buttons);
        return r;
    }

    const juce::StringArray none;

    /** Presses the button that the running test asks for, as the user would: released, then
        held. The checker counts the press as soon as it sees it held, and may turn the unit's
        report off before the button is let go, so only the press itself must arrive. */
    bool pressWhenAsked (peers::SimulatedWireless& unit, int buttonType)
    {
        if (! runMessageLoopUntil ([&] { return unit.isButtonReportOn(); }, 5s))
            return false;

        // The report carries a mask; the checker names the button by its bit.
        const auto bit = WLumo2Checker::buttonBitFor (unit.getSpec().productId, WLumo2Checker::EnableButtonBridge + buttonType);
        const auto mask = (std::uint8_t) (1u << bit);
        runMessageLoopUntil ([] { return false; }, 50ms);

        if (! unit.pressButtons (0))
            return false;

        runMessageLoopUntil ([] { return false; }, 50ms);
        const bool pressed = unit.pressButtons (mask);
        runMessageLoopUntil ([] { return false; }, 50ms);
        unit.pressButtons (0);
        return pressed;
    }

    /** Through both integrity checks of a unit, stopping each so the test runs quickly. */
    void skipIntegrity (DiagnosticsRig& rig)
    {
        rig.click (rig.checkPanel().stopButton);
        ASSERT_TRUE (rig.reaches (DiagStep::SettingsCheck, 3s));
        rig.click (rig.checkPanel().stopButton);
        ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest, 3s));
    }

    /** Skips every button the test asks for, which ends at the report. */
    void skipButtons (DiagnosticsRig& rig, peers::SimulatedWireless& unit)
    {
        while (rig.mode() == DiagStep::ButtonTest)
        {
            auto& buttons = rig.wizard().getButtonTestPanel();
            const auto before = buttons.currentButton.get();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return unit.isButtonReportOn(); }, 30s));
            rig.click (buttons.skipButton);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return buttons.currentButton.get() != before || rig.mode() != DiagStep::ButtonTest; }, 30s));
        }

        ASSERT_EQ (rig.mode(), DiagStep::Report);
    }

    /** From the wait step through one unit's checks to the report, stopping both checks and
        skipping every button, so that each check still starts and stamps the unit's record. */
    void testQuicklyToTheReport (DiagnosticsRig& rig, peers::SimulatedWireless& unit)
    {
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().beginButton.isVisible(); }, 30s));
        rig.click (rig.waitPanel().beginButton);
        ASSERT_EQ (rig.wizard().currentDeviceId.get(), rig.idOf (unit));
        skipIntegrity (rig);
        skipButtons (rig, unit);
    }

    std::vector<juce::String> reportRows (DiagnosticsRig& rig)
    {
        std::vector<juce::String> rows;

        for (const auto& item : rig.wizard().getReportPanel().getItems())
            rows.push_back (item->text);

        return rows;
    }
}

using namespace wirelessDiagnosticsTests;

TEST (WirelessDiagnostics, DisplayNamesBySuffixAndEmptyWhenTheUnitIsGone)
{
    struct Case
    {
        std::uint16_t productId;
        const char* expected;
    };

    for (const auto& c : { Case { 46, "Unit RX" }, Case { 31, "Unit RX" }, Case { 45, "Unit TX" }, Case { 99, "Unit" }, Case { 101, "Unit" } })
    {
        HidDeviceInfo info;
        info.productId = c.productId;
        info.name = "Unit";
        EXPECT_EQ (getDiagnosticsDeviceName (info), juce::String (c.expected)) << c.productId;
    }

    EXPECT_TRUE (getDiagnosticsDeviceName (std::nullopt).isEmpty());
}

TEST (WirelessDiagnostics, CandidatesSkipOtherProductsAndSarnUnitsInTheirCase)
{
    DiagnosticsRig rig;
    auto& receiver = rig.plug (46, "R1");
    auto& sarn = rig.plug (88, "S1");
    rig.plug (101, "H1");
    auto& devices = *rig.shell.engine->hidDevices;

    const auto sarnId = rig.idOf (sarn);
    auto candidates = getWirelessDiagnosticsDevices (devices, WirelessHandle { rig.shell.session() });
    EXPECT_NE (std::find (candidates.begin(), candidates.end(), sarnId), candidates.end());
    EXPECT_EQ (candidates.size(), 2u);

    testsupport::settleDevices (rig.shell.session());
    auto& inCase = rig.shell.session().getWirelessState (makeDeviceUID (*devices.getDeviceInfo (sarnId), sarnId)).inChargeCase;
    inCase.set (true);
    candidates = getWirelessDiagnosticsDevices (devices, WirelessHandle { rig.shell.session() });
    inCase.set (false);
    EXPECT_EQ (candidates, std::vector<int> { rig.idOf (receiver) });
}

TEST (WirelessDiagnostics, PromptWarningAndReopening)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.open();
    EXPECT_TRUE (rig.wizard().getPromptPanel().isVisible());
    EXPECT_EQ (rig.wizard().getBounds().getHeight(), 350);
    EXPECT_EQ (rig.window->getHeight(), 350 + WirelessDiagnosticsWindow::titleBarHeight + rig.window->getBorderThickness().getTopAndBottom());
    EXPECT_TRUE (rig.window->isAlwaysOnTop());
    rig.snapshot ("prompt");
    testsupport::renderToPng (*rig.window, "wireless-diagnostics-window.png");

    rig.click (rig.wizard().getPromptPanel().notAllButton);
    EXPECT_EQ (rig.mode(), DiagStep::Warning);
    EXPECT_TRUE (rig.wizard().getWarningPanel().isVisible());
    EXPECT_FALSE (rig.wizard().getPromptPanel().isVisible());
    rig.snapshot ("warning");

    rig.click (rig.wizard().getWarningPanel().goBackButton);
    EXPECT_EQ (rig.mode(), DiagStep::Prompt);

    rig.click (rig.wizard().getPromptPanel().notAllButton);
    rig.click (rig.wizard().getWarningPanel().exitButton);
    EXPECT_FALSE (rig.window->isOpen.get());
    EXPECT_FALSE (rig.window->isOnDesktop());

    rig.open();
    EXPECT_EQ (rig.mode(), DiagStep::Prompt);
    EXPECT_TRUE (rig.wizard().results.empty());

    // The same step again re-activates nothing: the wait step keeps its display.
    rig.click (rig.wizard().getPromptPanel().readyButton);
    int activations = 0;
    sigslot::scoped_connection watch = rig.waitPanel().active.changed.connect ([&] (bool) { ++activations; });
    rig.wizard().mode.set (DiagStep::WaitForDevice);
    EXPECT_EQ (activations, 0);
}

TEST (WirelessDiagnostics, WaitStepAsksForExactlyOneFreshlyPluggedUnit)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    auto& first = rig.plug (46, "R1");
    rig.toWaitStep();
    auto& panel = rig.waitPanel();

    EXPECT_EQ (panel.message, "Please disconnect all ZORV wireless devices from your computer");
    EXPECT_FALSE (panel.beginButton.isVisible());

    first.unplug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.message == "Connect one RX or TX unit to begin"; }, 30s));
    rig.snapshot ("wait-connect");

    first.replug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.beginButton.isVisible(); }, 30s));
    EXPECT_TRUE (panel.message.isEmpty());
    EXPECT_TRUE (panel.unitName.endsWith (" RX"));
    EXPECT_EQ (panel.firmwareLine, "2.5.0");
    EXPECT_NE (panel.getPicture(), nullptr);
    rig.snapshot ("wait-unit");

    auto& second = rig.plug (45, "T2");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! panel.beginButton.isVisible(); }, 30s));
    EXPECT_EQ (panel.message, "Please disconnect all ZORV wireless devices from your computer");

    // The list was empty once since the step began, so the first unit shows again.
    second.unplug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.beginButton.isVisible(); }, 30s));

    rig.click (panel.cancelButton);
    EXPECT_FALSE (rig.window->isOpen.get());
}

TEST (WirelessDiagnostics, AUnitNeedingAnUpdateOffersTheUpdateWindow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    rig.plug (31, "R0");
    auto& panel = rig.waitPanel();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.updateButton.isVisible(); }, 30s));
    EXPECT_FALSE (panel.beginButton.isVisible());
    EXPECT_EQ (panel.firmwareLine, "A firmware update is required to continue the diagnostic process.");
    rig.snapshot ("wait-update");

    rig.click (panel.updateButton);
    EXPECT_FALSE (rig.window->isOpen.get());
    EXPECT_EQ (rig.updateRequestCount, 1);
}

TEST (WirelessDiagnostics, TheWaitStepAsksALateOrSilentUnitWithoutHoldingTheWindow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        const char* what;
        bool answers, needsUpdate;
    };

    for (const auto& c : { Case { "late, current", true, false }, Case { "late, needing an update", true, true },
                           Case { "silent", false, false } })
    {
        SCOPED_TRACE (c.what);
        DiagnosticsRig rig;
        rig.toWaitStep();
        auto& panel = rig.waitPanel();

        rig.units.push_back (std::make_unique<peers::SimulatedWireless> (rig.shell.bus, peers::SimulatedWireless::Options { 86, "LATE1" }));
        auto& unit = *rig.units.back();
        unit.setUpdateNeeded (c.needsUpdate);
        unit.setAnswerDelay (500);
        unit.setAnswering (c.answers);

        testsupport::MessageThreadWatch watch;
        rig.scan();

        // The unit shows at once; what it needs comes when it has answered.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.unitName.isNotEmpty(); }, 30s));
        EXPECT_EQ (panel.firmwareLine, WirelessDiagnosticsComponent::WaitForDevicePanel::checkingFirmwareText);
        EXPECT_FALSE (panel.beginButton.isVisible() || panel.updateButton.isVisible());

        auto& shown = c.needsUpdate ? panel.updateButton : panel.beginButton;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return shown.isVisible(); }, 30s));
        EXPECT_EQ (panel.firmwareLine, c.needsUpdate ? juce::String ("A firmware update is required to continue the diagnostic process.")
                                                     : juce::String ("2.5.0"));
        runMessageLoopUntil ([] { return false; }, 50ms);
        EXPECT_LT (watch.longestWaitMs(), 200.0);

        if (! c.answers)
            continue;

        // An answer for a unit no longer shown alone changes nothing.
        unit.unplug();
        rig.scan();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.message == "Connect one RX or TX unit to begin"; }, 30s));
        unit.replug();
        rig.scan();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.unitName.isNotEmpty(); }, 30s));
        rig.plug (45, "OTHER");
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.message == "Please disconnect all ZORV wireless devices from your computer"; }, 30s));
        runMessageLoopUntil ([] { return false; }, 2500ms);
        EXPECT_FALSE (panel.beginButton.isVisible() || panel.updateButton.isVisible());
        EXPECT_TRUE (panel.firmwareLine.isEmpty());
    }
}

TEST (WirelessDiagnostics, IntegrityChecksStoreTheirIssuesAndMoveOn)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plug (46, "R1");
    unit.setRfid (0xFFFF0000);
    unit.setRfidFixed (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().beginButton.isVisible(); }, 30s));
    EXPECT_FALSE (rig.checkPanel().isProgressShown());
    rig.click (rig.waitPanel().beginButton);

    const auto id = rig.idOf (unit);
    EXPECT_EQ (rig.wizard().currentDeviceId.get(), id);
    EXPECT_EQ (rig.mode(), DiagStep::FirmwareCheck);
    EXPECT_TRUE (rig.checkPanel().isFirmwareIconLit());
    EXPECT_EQ (rig.checkPanel().statusText, "Checking firmware integrity...");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.checkPanel().isProgressShown(); }, 30s));
    runMessageLoopUntil ([] { return false; }, 1500ms);
    rig.snapshot ("firmware-check");

    ASSERT_TRUE (rig.reaches (DiagStep::SettingsCheck));
    EXPECT_TRUE (rig.checkPanel().isSettingsIconLit());
    EXPECT_FALSE (rig.checkPanel().isFirmwareIconLit());
    EXPECT_EQ (rig.checkPanel().statusText, "Checking memory and settings...");

    ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest));
    const auto& record = rig.wizard().results.at (id);
    ASSERT_TRUE (record.firmwareIssues.has_value());
    EXPECT_TRUE (record.firmwareIssues->isEmpty());
    ASSERT_TRUE (record.settingsIssues.has_value());
    EXPECT_EQ (*record.settingsIssues, juce::StringArray { "Invalid RFID." });
    EXPECT_FALSE (record.buttonIssues.has_value());
    EXPECT_TRUE (record.deviceName.endsWith (" RX"));
    EXPECT_GT (record.startTime, 0);
    bool f = true, s = false, b = true;
    EXPECT_TRUE (record.getIssueFlags (f, s, b));
    EXPECT_FALSE (f);
    EXPECT_TRUE (s);
    EXPECT_FALSE (b);

    // Its report row: firmware clean, settings with an issue, buttons all skipped.
    skipButtons (rig, unit);
    ASSERT_EQ (rig.wizard().getReportPanel().getItems().size(), 1u);
    const auto& row = *rig.wizard().getReportPanel().getItems().front();
    EXPECT_EQ (row.firmwareColour, juce::Colour (0xff10cc00));
    EXPECT_EQ (row.settingsColour, juce::Colour (0xffff9900));
    EXPECT_EQ (row.buttonColour, juce::Colour (0xff8d8d8d));
}

TEST (WirelessDiagnostics, StopSkipsOnlyTheRunningCheck)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    ASSERT_EQ (rig.mode(), DiagStep::FirmwareCheck);

    rig.click (rig.checkPanel().stopButton);
    ASSERT_TRUE (rig.reaches (DiagStep::SettingsCheck, 3s));
    EXPECT_FALSE (rig.wizard().results.at (rig.idOf (unit)).firmwareIssues.has_value());

    rig.click (rig.checkPanel().stopButton);
    ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest, 3s));
    EXPECT_FALSE (rig.wizard().results.at (rig.idOf (unit)).settingsIssues.has_value());
}

TEST (WirelessDiagnostics, BeginWithoutASingleUnitRecordsUnderNoDeviceAndSparesTheEarlierRow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& first = rig.plugAndBegin (46, "R1");
    const auto firstId = rig.idOf (first);
    rig.click (rig.checkPanel().stopButton);
    ASSERT_TRUE (rig.reaches (DiagStep::SettingsCheck, 3s));
    rig.click (rig.checkPanel().stopButton);
    ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest, 3s));
    const auto before = rig.wizard().results.at (firstId);

    // Back to the wait step with the first unit still there and a second one added: the
    // pick finds two units when Begin is pressed.
    rig.wizard().mode.set (DiagStep::WaitForDevice);
    first.unplug();
    rig.scan();
    first.replug();
    rig.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().beginButton.isVisible(); }, 30s));
    rig.plug (45, "T2");
    rig.wizard().mode.set (DiagStep::FirmwareCheck);

    EXPECT_EQ (rig.wizard().currentDeviceId.get(), -1);
    ASSERT_TRUE (rig.reaches (DiagStep::Report, 5s));
    ASSERT_TRUE (rig.wizard().results.at (-1).firmwareIssues.has_value());
    EXPECT_TRUE (rig.wizard().results.at (-1).firmwareIssues->contains ("Device not connected."));
    const auto& after = rig.wizard().results.at (firstId);
    EXPECT_EQ (after.startTime, before.startTime);
    EXPECT_EQ (after.firmwareIssues.has_value(), before.firmwareIssues.has_value());
}

TEST (WirelessDiagnostics, ClosingDuringACheckStopsTheChecker)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    rig.plugAndBegin (46, "R1");
    ASSERT_EQ (rig.mode(), DiagStep::FirmwareCheck);
    auto& checker = *rig.shell.engine->wirelessChecker;
    ASSERT_NE (checker.deviceId.get(), -1);

    rig.window->close();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return checker.deviceId.get() == -1; }, 30s));
    EXPECT_FALSE (rig.checkPanel().active.get());

    rig.open();
    EXPECT_EQ (rig.mode(), DiagStep::Prompt);
    EXPECT_TRUE (rig.wizard().results.empty());
    EXPECT_EQ (rig.wizard().currentDeviceId.get(), -1);
}

TEST (WirelessDiagnostics, ReportTextNumbersUnitsByStartAndGroupsIssuesInOrder)
{
    struct Case
    {
        const char* name;
        std::map<int, DiagnosticsRecord> results;
        const char* expected;
    };

    const Case cases[] {
        { "nothing tested", {}, "" },
        { "only stopped or clean checks", { { 5, recordOf (1, "A RX", std::nullopt, none, std::nullopt) } }, "" },
        { "only the third of three, numbered by start time",
          { { 1, recordOf (300, "C TX", juce::StringArray { "Firmware update flag set." }, none, juce::StringArray { "Power Button not detected." }) },
            { 2, recordOf (100, "A RX", none, none, none) },
            { 3, recordOf (200, "B RX", std::nullopt, none, std::nullopt) } },
          "-Device 3 (C TX): Firmware update flag set. Power Button not detected." },
        { "all three groups, firmware then settings then buttons",
          { { 7, recordOf (1, "P RX", juce::StringArray { "Comms failure.", "OTA running." }, juce::StringArray { "Invalid RFID." },
                           juce::StringArray { "Mute Button not detected." }) } },
          "-Device 1 (P RX): Comms failure. OTA running. Invalid RFID. Mute Button not detected." },
        { "two lines, no line feed after the last",
          { { 1, recordOf (1, "A RX", juce::StringArray { "Comms failure." }, none, none) },
            { 2, recordOf (2, "B TX", none, juce::StringArray { "Invalid RFID." }, none) } },
          "-Device 1 (A RX): Comms failure.\n-Device 2 (B TX): Invalid RFID." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WirelessDiagnosticsComponent::DonePanel::buildReportText (c.results), juce::String (c.expected)) << c.name;
}

TEST (WirelessDiagnostics, ReportRowsFollowStartTimesAndScroll)
{
    Property<DiagStep> mode { DiagStep::Report };
    std::map<int, DiagnosticsRecord> results;
    results[1] = recordOf (200, "Later RX", std::nullopt, juce::StringArray { "Invalid RFID." }, none);
    results[9] = recordOf (100, "Earlier TX", juce::StringArray { "Device not connected." }, std::nullopt, std::nullopt);

    WirelessDiagnosticsComponent::ReportPanel panel (mode, results);
    panel.setSize (445, 221);
    panel.active.set (true);

    ASSERT_EQ (panel.getItems().size(), 2u);
    const auto& first = *panel.getItems().front();
    const auto& second = *panel.getItems().back();
    EXPECT_EQ (first.text, "Device 1 (Earlier TX)");
    EXPECT_EQ (second.text, "Device 2 (Later RX)");
    const auto grey = juce::Colour (0xff8d8d8d), green = juce::Colour (0xff10cc00), orange = juce::Colour (0xffff9900);
    EXPECT_EQ (first.firmwareColour, orange);
    EXPECT_EQ (first.settingsColour, grey);
    EXPECT_EQ (first.buttonColour, grey);
    EXPECT_EQ (second.firmwareColour, grey);
    EXPECT_EQ (second.settingsColour, orange);
    EXPECT_EQ (second.buttonColour, green);
    testsupport::renderToPng (panel, "wireless-diagnostics-report-two.png");

    for (int id = 20; id < 23; ++id)
        results[id] = recordOf (300 + id, "More RX", none, none, none);

    panel.active.set (false);
    EXPECT_TRUE (panel.getItems().empty());
    panel.active.set (true);
    ASSERT_EQ (panel.getItems().size(), 5u);
    EXPECT_EQ (panel.getViewport().getHeight(), 85);
    EXPECT_GT (panel.getViewport().getViewedComponent()->getHeight(), 85);
    EXPECT_TRUE (panel.getViewport().canScrollVertically());

    panel.anotherButton.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (mode.get(), DiagStep::WaitForDevice);
}

TEST (WirelessDiagnostics, AFullWalkOfACleanReceiverEndsWithNoIssues)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest, 20s));

    auto& buttons = rig.wizard().getButtonTestPanel();
    EXPECT_TRUE (buttons.unitIsReceiver());
    using B = WirelessDiagnosticsComponent::ButtonTestPanel;

    for (auto b : { B::Power, B::Mute, B::Pair })
    {
        ASSERT_EQ (buttons.currentButton.get(), b);

        if (b == B::Power)
            rig.snapshot ("button-test");

        ASSERT_TRUE (pressWhenAsked (unit, b)) << B::getButtonName (b);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return buttons.currentButton.get() != b || rig.mode() != DiagStep::ButtonTest; }, 30s));
    }

    ASSERT_TRUE (rig.reaches (DiagStep::Report, 3s));
    const auto& record = rig.wizard().results.at (rig.idOf (unit));
    EXPECT_FALSE (record.hasIssues());

    for (const auto* r : { &record.firmwareIssues, &record.settingsIssues, &record.buttonIssues })
        EXPECT_TRUE (r->has_value() && (*r)->isEmpty());

    rig.snapshot ("report");
    rig.click (rig.wizard().getReportPanel().finishedButton);
    ASSERT_EQ (rig.mode(), DiagStep::Done);
    EXPECT_FALSE (rig.wizard().getDonePanel().hasIssuesFound());
    EXPECT_FALSE (rig.wizard().getDonePanel().getEditor().isVisible());
    rig.snapshot ("done-clean");

    // An empty support address opens nothing; Close leaves the wizard.
    rig.click (rig.wizard().getDonePanel().supportButton);
    rig.click (rig.wizard().getDonePanel().closeButton);
    EXPECT_FALSE (rig.window->isOpen.get());
}

TEST (WirelessDiagnostics, ButtonsReportedDeadOrSkippedAndTheSummary)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    skipIntegrity (rig);
    auto& buttons = rig.wizard().getButtonTestPanel();
    using B = WirelessDiagnosticsComponent::ButtonTestPanel;

    // Power skipped, Mute reported dead, Pair skipped.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return unit.isButtonReportOn(); }, 30s));
    rig.click (buttons.skipButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return buttons.currentButton.get() == B::Mute; }, 30s));

    rig.click (buttons.notWorkingButton);
    EXPECT_TRUE (buttons.nothingHappensButton.isVisible());
    EXPECT_FALSE (buttons.skipButton.isVisible());
    rig.snapshot ("button-not-working");
    rig.click (buttons.nothingHappensButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return buttons.currentButton.get() == B::Pair; }, 30s));
    EXPECT_FALSE (buttons.notWorking.get());
    EXPECT_TRUE (buttons.skipButton.isVisible());

    rig.click (buttons.skipButton);
    ASSERT_TRUE (rig.reaches (DiagStep::Report, 3s));
    const auto& record = rig.wizard().results.at (rig.idOf (unit));
    ASSERT_TRUE (record.buttonIssues.has_value());
    EXPECT_EQ (*record.buttonIssues, juce::StringArray { "Mute Button not detected." });

    rig.click (rig.wizard().getReportPanel().finishedButton);
    auto& done = rig.wizard().getDonePanel();
    EXPECT_TRUE (done.hasIssuesFound());
    EXPECT_EQ (done.getEditor().getText(), "-Device 1 (" + record.deviceName + "): Mute Button not detected.");
    rig.snapshot ("done-issues");
}

TEST (WirelessDiagnostics, SkippingEveryButtonLeavesNoButtonResult)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    skipIntegrity (rig);
    skipButtons (rig, unit);
    ASSERT_FALSE (testing::Test::HasFatalFailure());
    EXPECT_FALSE (rig.wizard().results.at (rig.idOf (unit)).buttonIssues.has_value());
}

TEST (WirelessDiagnostics, AFailedButtonTestEndsAtTheReport)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    skipIntegrity (rig);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return unit.isButtonReportOn(); }, 30s));

    unit.unplug();
    ASSERT_TRUE (rig.reaches (DiagStep::Report, 5s));
    const auto& record = rig.wizard().results.at (rig.idOf (unit));
    ASSERT_TRUE (record.buttonIssues.has_value());
    EXPECT_FALSE (record.buttonIssues->isEmpty());
}

TEST (WirelessDiagnostics, ClosingDuringTheButtonTestTurnsTheUnitsButtonReportOff)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    skipIntegrity (rig);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return unit.isButtonReportOn(); }, 30s));

    rig.window->close();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! unit.isButtonReportOn(); }, 30s));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rig.shell.engine->wirelessChecker->deviceId.get() == -1; }, 30s));
}

TEST (WirelessDiagnostics, ArrowsPointAtEachProductsButtons)
{
    using B = WirelessDiagnosticsComponent::ButtonTestPanel;
    using A = B::Arrow;

    struct Case
    {
        B::ButtonType button;
        bool receiver, is99;
        A arrow;
        juce::Point<int> centre;
    };

    for (const auto& c : { Case { B::Power, true, false, A::down, { 48, 8 } }, Case { B::Power, false, false, A::up, { 48, 89 } },
                           Case { B::Mute, false, true, A::left, { 80, 38 } }, Case { B::Mute, true, false, A::up, { 30, 89 } },
                           Case { B::LeftNavigation, true, false, A::up, { 30, 89 } }, Case { B::Pair, true, false, A::up, { 67, 89 } },
                           Case { B::RightNavigation, true, false, A::up, { 67, 89 } }, Case { B::Record, false, true, A::left, { 80, 33 } },
                           Case { B::Record, false, false, A::down, { 30, 8 } } })
    {
        const auto [arrow, centre] = B::arrowFor (c.button, c.receiver, c.is99);
        EXPECT_EQ (arrow, c.arrow) << B::getButtonName (c.button);
        EXPECT_EQ (centre, c.centre) << B::getButtonName (c.button);
    }
}

TEST (WirelessDiagnostics, UnitsAreRowedByTheirLastCheckAndTheSameUnitAgainKeepsItsRow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;

    // The second unit tested gets the lower device id, so that the rows cannot simply follow
    // the ids.
    juce::String firstSerial = "R1", secondSerial = "T1";
    const auto vendor = getHidVendorIds().maker;

    for (int n = 2; hashDeviceIdentity (vendor, 45, secondSerial) > hashDeviceIdentity (vendor, 46, firstSerial); ++n)
        secondSerial = "T" + juce::String (n);

    rig.toWaitStep();
    auto& receiver = rig.plug (46, firstSerial);
    testQuicklyToTheReport (rig, receiver);
    ASSERT_FALSE (testing::Test::HasFatalFailure());
    ASSERT_EQ (reportRows (rig).size(), 1u);

    // The next unit is taken only once the one just tested has gone.
    rig.click (rig.wizard().getReportPanel().anotherButton);
    ASSERT_EQ (rig.mode(), DiagStep::WaitForDevice);
    EXPECT_EQ (rig.waitPanel().message, "Please disconnect all ZORV wireless devices from your computer");
    receiver.unplug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().message == "Connect one RX or TX unit to begin"; }, 30s));
    auto& transmitter = rig.plug (45, secondSerial);
    ASSERT_LT (rig.idOf (transmitter), rig.idOf (receiver));
    testQuicklyToTheReport (rig, transmitter);
    ASSERT_FALSE (testing::Test::HasFatalFailure());

    const auto receiverName = rig.wizard().results.at (rig.idOf (receiver)).deviceName;
    const auto transmitterName = rig.wizard().results.at (rig.idOf (transmitter)).deviceName;
    EXPECT_EQ (reportRows (rig), (std::vector<juce::String> { "Device 1 (" + receiverName + ")", "Device 2 (" + transmitterName + ")" }));
    rig.snapshot ("report-two-units");

    // The receiver once more, under the same id: its row is updated, and as the unit checked
    // last it now comes second.
    const auto firstStart = rig.wizard().results.at (rig.idOf (receiver)).startTime;
    rig.click (rig.wizard().getReportPanel().anotherButton);
    transmitter.unplug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().message == "Connect one RX or TX unit to begin"; }, 30s));
    receiver.replug();
    testQuicklyToTheReport (rig, receiver);
    ASSERT_FALSE (testing::Test::HasFatalFailure());

    EXPECT_EQ (rig.wizard().results.size(), 2u);
    EXPECT_GT (rig.wizard().results.at (rig.idOf (receiver)).startTime, firstStart);
    EXPECT_EQ (reportRows (rig), (std::vector<juce::String> { "Device 1 (" + transmitterName + ")", "Device 2 (" + receiverName + ")" }));
}

TEST (WirelessDiagnostics, AUnitLeavingAsItsCheckStartsIsRecordedWithoutAName)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;
    rig.toWaitStep();
    auto& unit = rig.plug (46, "R1");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.waitPanel().beginButton.isVisible(); }, 30s));

    // Gone between the pick and the panel's reading of its information.
    bool first = true;
    sigslot::scoped_connection leave = rig.shell.engine->wirelessChecker->started.connect ([&] {
        if (std::exchange (first, false))
        {
            unit.unplug();
            rig.shell.engine->hidDevices->scanDevices();
        }
    });

    rig.click (rig.waitPanel().beginButton);
    ASSERT_TRUE (rig.reaches (DiagStep::Report, 5s));
    const auto& record = rig.wizard().results.at (rig.idOf (unit));
    EXPECT_TRUE (record.deviceName.isEmpty());
    ASSERT_TRUE (record.firmwareIssues.has_value());
    // Whether the check finds it gone before asking, or asks and hears nothing, is timing.
    EXPECT_TRUE (record.firmwareIssues->contains ("Device not connected.") || record.firmwareIssues->contains ("Comms failure."))
        << record.firmwareIssues->joinIntoString ("|");
    EXPECT_FALSE (record.settingsIssues.has_value());
    EXPECT_EQ (reportRows (rig), std::vector<juce::String> { "Device 1 ()" });
}

TEST (WirelessDiagnostics, TheSidebarGoingToAnotherUnitMidCheckLeavesTheRunOnItsOwnUnitToItsReport)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DiagnosticsRig rig;

    // A device the session holds that the wizard does not test (it asks for every wireless
    // unit but the one to be unplugged), which the sidebar can go to while the wizard works.
    auto& other = rig.plug (101, "H-OTHER");
    auto& devices = *rig.shell.engine->hidDevices;
    const auto otherId = rig.idOf (other);
    ASSERT_TRUE (devices.getDeviceInfo (otherId).has_value());
    const auto otherKey = makeDeviceUID (*devices.getDeviceInfo (otherId), otherId);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.shell.session().findSessionInfo (otherKey).uid == otherKey; }, 30s));

    rig.toWaitStep();
    auto& unit = rig.plugAndBegin (46, "R1");
    ASSERT_TRUE (runMessageLoopUntil ([&] { const auto m = rig.mode(); return m == DiagStep::FirmwareCheck || m == DiagStep::SettingsCheck || m == DiagStep::ButtonTest; }, 30s));
    const auto checked = rig.wizard().currentDeviceId.get();
    EXPECT_EQ (checked, rig.idOf (unit));
    other.clearPackets();

    // Mid-check the sidebar selects the other receiver: the wizard keeps its own unit.
    rig.shell.engine->selectedDevice.set (otherKey);
    testsupport::drainMessageLoop();
    EXPECT_EQ (rig.wizard().currentDeviceId.get(), checked);
    ASSERT_TRUE (rig.reaches (DiagStep::ButtonTest, 30s));

    auto& buttons = rig.wizard().getButtonTestPanel();
    using B = WirelessDiagnosticsComponent::ButtonTestPanel;

    for (auto b : { B::Power, B::Mute, B::Pair })
    {
        ASSERT_EQ (buttons.currentButton.get(), b);
        ASSERT_TRUE (pressWhenAsked (unit, b)) << B::getButtonName (b);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return buttons.currentButton.get() != b || rig.mode() != DiagStep::ButtonTest; }, 30s));
    }

    // It ends as it would have without the switch: a clean report for its unit alone, and
    // the other device was never asked for a button report.
    ASSERT_TRUE (rig.reaches (DiagStep::Report, 30s));
    ASSERT_EQ (rig.wizard().results.count (rig.idOf (unit)), 1u);
    EXPECT_FALSE (rig.wizard().results.at (rig.idOf (unit)).hasIssues());
    EXPECT_EQ (rig.wizard().results.count (otherId), 0u);
    EXPECT_FALSE (other.isButtonReportOn());
    EXPECT_EQ (rig.shell.engine->selectedDevice.get(), otherKey);
}
