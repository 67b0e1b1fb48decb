#include "app/Translations.h"
#include "app/windows/FactoryResetWindow.h"
#include "app/windows/FirmwareUpdateJobs.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "engine/jobs/WirelessJobs.h"
#include "peers/FakeStorage.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedWireless.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "support/OpenAlerts.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "transport/hid/HidModels.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "updates/GenericFirmwareUpdater.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace factoryResetWindowTests
{
    using namespace std::chrono_literals;
    using testsupport::runMessageLoopUntil;
    using UpdaterState = FirmwareUpdater::State;
    using Flow = FactoryResetComponent::State;

    /** What the device updaters of a test do: each update ends after a while with the given
        outcome; `whenDone` runs first (a unit that comes back as another product). Whether the
        update was asked to flash every part is noted as it starts. */
    struct UpdateScript
    {
        UpdaterState outcome = UpdaterState::Succeeded;
        int durationMs = 300;
        std::function<void()> whenDone;
        /** Products that no updater serves. */
        std::vector<std::uint16_t> unserved;
        /** The update fails before it starts (its firmware could not be had). */
        bool failsBeforeStart = false;

        int starts = 0;
        std::vector<bool> fullAtStart;
    };

    /** Starts as soon as it is given its device, as an update that needs no download does. */
    class ScriptedUpdater : public FirmwareUpdater,
                            private juce::Timer
    {
    public:
        explicit ScriptedUpdater (std::shared_ptr<UpdateScript> s) : FirmwareUpdater (nullptr), script (std::move (s))
        {
            deviceId.changed.connect ([this] (int id) {
                if (id == -1)
                    return;

                if (! script->failsBeforeStart)
                    firmwareReady();
                else
                    juce::MessageManager::callAsync ([weak = juce::WeakReference<ScriptedUpdater> (this)] {
                        if (weak.get() != nullptr)
                            weak->finished (State::Failed);
                    });
            });
        }

        void startUpdate() override
        {
            ++script->starts;
            script->fullAtStart.push_back (full);
            stateChanged (State::Starting);
            target.set ("Updating firmware");
            progress.set (0.5);

            // The updater's own timer: an update still running when the test ends leaves nothing behind.
            startTimer (script->durationMs);
        }

        void timerCallback() override
        {
            stopTimer();
            const auto s = script;

            if (s->whenDone)
                s->whenDone();

            finished (s->outcome);
        }

        void prepareFirmware (int) override {}
        void forceFullUpdate() override { full = true; }

    private:
        std::shared_ptr<UpdateScript> script;
        bool full = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (ScriptedUpdater)
    };

    /** The window as the main component builds it, on the engine of a simulated bus whose
        device updates follow a script. */
    struct ResetRig
    {
        ResetRig()
        {
            // The products of these tests are admitted besides the consoles, at any firmware.
            const auto required = peers::ShellOnSimulatedBus::requiredFirmware;
            auto rows = makeStartupFirmwareVersionRows (required, required, required);

            for (std::uint16_t productId : { 30, 45, 46, 86, 0x33, 0x03, 0x4A, 101 })
                rows.push_back ({ productId, FirmwareVersion { 0, 0, 0 } });

            resetFirmwareVersionTable (rows);
            loadTranslations ("en");

            shell.adjustEngine = [s = script] (CorvaneEngine::Options& o) {
                o.adjustFirmwareUpdater = [s] (GenericFirmwareUpdaterOptions& u) {
                    u.modelUpdaterFactory = [s] (const FirmwareDeviceInfo& info, FirmwareDevices*, juce::TimeSliceThread*,
                                                 FirmwareDataOTA*) -> std::unique_ptr<FirmwareUpdater> {
                        if (std::find (s->unserved.begin(), s->unserved.end(), info.productId) != s->unserved.end())
                            return nullptr;

                        return std::make_unique<ScriptedUpdater> (s);
                    };
                };
            };
        }

        ~ResetRig()
        {
            window.reset();
            units.clear();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        /** A click, as the user makes it: delivered through the message loop. */
        static void click (juce::Button& button)
        {
            button.triggerClick();
            testsupport::drainMessageLoop();
        }

        void start()
        {
            shell.start();
            window = std::make_unique<FactoryResetWindow> (*shell.engine->hidDevices, *shell.engine->wirelessFactoryResetter,
                                                           *shell.engine->firmwareUpdater, shell.session());
            holder.setBounds (0, 0, 800, 600);
            // As the main component does: arrivals wait while the window works on a device.
            intake = window->isOpen.changed.connect ([this] (bool open) { shell.session().deviceIntakePaused.set (open); });
        }

        peers::SimulatedWireless& plugWireless (std::uint16_t productId, const juce::String& serial)
        {
            units.push_back (std::make_unique<peers::SimulatedWireless> (shell.bus, peers::SimulatedWireless::Options { productId, serial }));
            scan();
            return *units.back();
        }

        std::shared_ptr<peers::SimulatedHidDevice> plugPlain (std::uint16_t productId, const juce::String& serial)
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = productId;
            spec.serialNumber = serial;
            auto d = shell.bus->plug (spec);
            scan();
            return d;
        }

        /** Starts, shows the window and plugs a Talvo USB in alone. */
        std::unique_ptr<peers::SimulatedUsbMicrophone> offerTalvo()
        {
            start();
            show();
            auto mic = std::make_unique<peers::SimulatedUsbMicrophone> (*shell.bus, 0x4A, std::array<int, 3> { 1, 2, 3 }, "TALVO1");
            scan();
            return mic;
        }

        void scan()
        {
            if (shell.engine != nullptr)
                shell.engine->hidDevices->scanDevices();

            testsupport::drainMessageLoop();
        }

        void show()
        {
            window->show (holder);
            testsupport::drainMessageLoop();
        }

        FactoryResetComponent& content() { return window->getContent(); }
        int state() { return (int) content().state.get(); }

        /** Factory Reset, then I'm Sure. */
        void confirm()
        {
            ASSERT_EQ (state(), Flow::offerReset);
            click (content().getResetButton());
            ASSERT_EQ (state(), Flow::confirmReset);
            click (content().getSureButton());
        }

        bool reaches (int wanted, std::chrono::milliseconds timeout = 30s)
        {
            return runMessageLoopUntil ([&] { return state() == wanted; }, timeout);
        }

        /** Waits until the flow has ended, complete or failed, and gives the state it is in:
            a flow that fails says so at once, not at the end of a wait for its completion. */
        int ends (std::chrono::milliseconds timeout = 60s)
        {
            runMessageLoopUntil ([&] { return state() == Flow::complete || state() == Flow::failed; }, timeout);
            return state();
        }

        std::shared_ptr<UpdateScript> script = std::make_shared<UpdateScript>();
        peers::ShellOnSimulatedBus shell;
        juce::Component holder;
        std::vector<std::unique_ptr<peers::SimulatedWireless>> units;
        std::unique_ptr<FactoryResetWindow> window;
        sigslot::scoped_connection intake;
    };
}

using namespace factoryResetWindowTests;

TEST (FactoryResetWindow, TheFlowFollowsHowManyDevicesArePlugged)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ResetRig r;
    auto& tx = r.plugWireless (45, "T1");
    r.start();
    r.show();

    // A device already there must be unplugged first, so that the one reset is chosen.
    EXPECT_EQ (r.state(), Flow::unplugAll);
    EXPECT_TRUE (r.window->isOpen.get());
    EXPECT_TRUE (r.content().getCancelButton().isVisible());
    EXPECT_FALSE (r.content().getResetButton().isVisible());
    testsupport::renderToPng (*r.window, "factory-reset-0-unplug.png");

    tx.unplug();
    r.scan();
    EXPECT_EQ (r.state(), Flow::connectDevice);
    EXPECT_TRUE (r.content().getResetButton().isVisible());
    EXPECT_FALSE (r.content().getResetButton().isEnabled());

    tx.replug();
    r.scan();
    EXPECT_EQ (r.state(), Flow::offerReset);
    EXPECT_TRUE (r.content().getResetButton().isEnabled());
    EXPECT_EQ (r.content().getDeviceNameLabel().getText(), "Wireless LUMO II");
    EXPECT_EQ (r.content().getVersionLabel().getText(), "Version 2.5.0");
    testsupport::renderToPng (*r.window, "factory-reset-2-offer.png");

    r.click (r.content().getResetButton());
    EXPECT_EQ (r.state(), Flow::confirmReset);
    EXPECT_TRUE (r.content().getSureButton().isVisible());
    testsupport::renderToPng (*r.window, "factory-reset-3-confirm.png");

    // A second device sends the flow back to the start; the maker's hub never counts.
    auto hub = r.plugPlain (101, "H1");
    EXPECT_EQ (r.state(), Flow::confirmReset);
    auto& other = r.plugWireless (46, "R1");
    EXPECT_EQ (r.state(), Flow::unplugAll);
    other.unplug();
    tx.unplug();
    r.scan();
    EXPECT_EQ (r.state(), Flow::connectDevice);
    EXPECT_EQ (r.content().countDevices(), 0);

    r.click (r.content().getCancelButton());
    EXPECT_FALSE (r.window->isOpen.get());
    EXPECT_FALSE (r.window->isOnDesktop());

    // Opened again with the hub alone: nothing to unplug.
    r.show();
    EXPECT_EQ (r.state(), Flow::connectDevice);
}

TEST (FactoryResetWindow, AWirelessUnitIsFlashedWholeThenResetUnderItsNewIdentity)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ResetRig r;
    r.start();
    r.show();
    auto& old = r.plugWireless (30, "L30");
    ASSERT_EQ (r.state(), Flow::offerReset);

    // The unit comes back from its update as product 45 with the same serial number.
    peers::SimulatedWireless* returned = nullptr;
    r.script->durationMs = 600;
    r.script->whenDone = [&] {
        old.unplug();
        r.units.push_back (std::make_unique<peers::SimulatedWireless> (r.shell.bus, peers::SimulatedWireless::Options { 45, "L30" }));
        returned = r.units.back().get();
        r.scan();
    };

    r.confirm();
    EXPECT_EQ (r.state(), Flow::updatingFirmware);
    EXPECT_TRUE (r.window->isBusy.get());
    EXPECT_EQ (r.content().getProgressTitleLabel().getText(), "Firmware Update");
    testsupport::drainMessageLoop();
    EXPECT_EQ (r.content().getStatusLabel().getText(), "Updating firmware");
    testsupport::renderToPng (*r.window, "factory-reset-4-updating.png");

    ASSERT_TRUE (r.reaches (Flow::resettingWireless));
    EXPECT_EQ (r.script->fullAtStart, (std::vector<bool> { true }));
    auto& job = *r.shell.engine->wirelessFactoryResetter;
    EXPECT_EQ (job.deviceId.get(), hashDeviceIdentity (getHidVendorIds().maker, 45, "L30"));
    EXPECT_EQ (job.getKind(), DeviceKind::lumo2Transmitter);

    ASSERT_EQ (r.ends(), Flow::complete);
    ASSERT_NE (returned, nullptr);
    EXPECT_EQ (returned->countLetters ('J'), 1);
    EXPECT_EQ (old.countLetters ('J'), 0);
    EXPECT_FALSE (r.window->isBusy.get());
    EXPECT_TRUE (r.content().getDoneButton().isVisible());
    EXPECT_EQ (r.content().getMessage().getText(), "Factory Reset complete.");
    testsupport::renderToPng (*r.window, "factory-reset-7-complete.png");

    r.click (r.content().getDoneButton());
    EXPECT_FALSE (r.window->isOpen.get());
}

TEST (FactoryResetWindow, ASarnTransmitterGetsItsOwnResetAfterItsUpdate)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ResetRig r;
    r.start();
    r.show();
    auto& unit = r.plugWireless (86, "S86");
    ASSERT_EQ (r.state(), Flow::offerReset);

    r.confirm();
    ASSERT_TRUE (r.reaches (Flow::resettingWireless));
    const auto resetBegan = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (r.shell.engine->wirelessFactoryResetter->getKind(), DeviceKind::sarnTransmitter);
    ASSERT_EQ (r.ends(), Flow::complete);

    // What reached the unit since the reset began: its model's list, in order, and nothing
    // else (the session's questions of whether it needs an update come before).
    const auto& steps = WLumo2FactoryResetter::stepsFor (DeviceKind::sarnTransmitter);
    auto packets = unit.getPackets();
    ASSERT_GE (packets.size(), steps.size());
    packets.erase (packets.begin(), packets.end() - (std::ptrdiff_t) steps.size());

    for (size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ (packets[i].reportId, steps[i].reportId) << i;
        EXPECT_TRUE (std::equal (steps[i].data.begin(), steps[i].data.begin() + std::min<size_t> (steps[i].length, steps[i].data.size()),
                                 packets[i].bytes.begin()))
            << i;
    }

    EXPECT_GE (packets.front().timeMs, resetBegan);
    EXPECT_EQ (unit.countLetters ('J'), 1);
}

TEST (FactoryResetWindow, TheUpdatersOutcomeDecidesTheEndForOtherDevices)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        const char* what;
        std::uint16_t productId;
        UpdaterState outcome;
        bool served;
        int end;
        bool failsBeforeStart = false;
    };

    const Case cases[] = {
        { "a Bensa-100 whose update succeeds", 0x33, UpdaterState::Succeeded, true, Flow::complete },
        { "a Bensa-100 whose update fails", 0x33, UpdaterState::Failed, true, Flow::failed },
        { "a Bensa-100 whose update fails before it starts", 0x33, UpdaterState::Failed, true, Flow::failed, true },
        { "a device that no updater serves", 0x03, UpdaterState::Succeeded, false, Flow::failed },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetRig r;
        r.script->outcome = c.outcome;
        r.script->failsBeforeStart = c.failsBeforeStart;

        if (! c.served)
            r.script->unserved = { c.productId };

        r.start();
        r.show();
        auto device = r.plugPlain (c.productId, "U1");
        r.shell.session().excludedDeviceIds.set ({ peers::ShellOnSimulatedBus::idOf (device), 77 });

        r.confirm();
        ASSERT_TRUE (r.reaches (c.end));
        EXPECT_FALSE (r.window->isBusy.get());
        EXPECT_EQ (r.script->fullAtStart, c.served && ! c.failsBeforeStart ? std::vector<bool> { true } : std::vector<bool> {});

        // A completed reset lets the session take the device again.
        const auto expectedExcluded = c.end == Flow::complete ? std::vector<int> { 77 }
                                                              : std::vector<int> { peers::ShellOnSimulatedBus::idOf (device), 77 };
        EXPECT_EQ (r.shell.session().excludedDeviceIds.get(), expectedExcluded);

        EXPECT_EQ (r.content().getMessage().getText(),
                   c.end == Flow::failed ? "There was an error during factory reset." : "Factory Reset complete.");
    }
}

TEST (FactoryResetWindow, TheSharedResetJobMovesTheWindowOnlyForItsOwnRun)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ResetRig r;
    r.script->durationMs = 8000;
    r.start();
    r.show();
    auto& unit = r.plugWireless (45, "T1");
    unit.setRefused ({ 0x03 });   // every run fails at its first step
    auto& job = *r.shell.engine->wirelessFactoryResetter;
    int ends = 0;
    job.finished.connect ([&] (int) { ++ends; });

    const auto runJobElsewhere = [&] {
        job.deviceId.set (peers::ShellOnSimulatedBus::idOf (unit.getDevice()));
        job.start();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ends > 0; }, 30s));
        ends = 0;
        testsupport::drainMessageLoop();
    };

    // Another window's run while this one waits for the user.
    runJobElsewhere();
    EXPECT_EQ (r.state(), Flow::offerReset);
    EXPECT_FALSE (r.window->isBusy.get());

    // And one while this window's update runs.
    r.confirm();
    ASSERT_EQ (r.state(), Flow::updatingFirmware);
    runJobElsewhere();
    EXPECT_EQ (r.state(), Flow::updatingFirmware);
    EXPECT_TRUE (r.window->isBusy.get());

    // Asked for again meanwhile, the window comes forward without starting over.
    r.show();
    EXPECT_EQ (r.state(), Flow::updatingFirmware);
}

TEST (FactoryResetWindow, AMicrophoneBackFromItsUpdateGetsItsFactorySettingsOrTheResetFails)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    for (const bool comesBack : { true, false })
    {
        SCOPED_TRACE (comesBack ? "back in time" : "never back");
        ResetRig r;
        auto mic = r.offerTalvo();
        ASSERT_EQ (r.state(), Flow::offerReset);
        const auto key = makeDeviceUID (0x4A, mic->getDeviceId());
        ASSERT_EQ (key.kind, DeviceKind::talvoUsb);

        // While the window is open the microphone is kept out of the session; the reset lets
        // it in again once the update is over.
        EXPECT_TRUE (r.shell.session().findDeviceSessionInfo (key).isFree());

        if (! comesBack)
            r.script->whenDone = [&] {
                mic->unplug();
                r.scan();
            };

        // What the record holds as the window reports the reset complete.
        struct Written
        {
            float level = 0;
            int highPass = -1;
            std::vector<int> voice;
            bool compressorDefault = false, bigBottomDefault = false;
        };

        std::optional<Written> written;
        sigslot::scoped_connection watch = r.content().state.changed.connect ([&] (Flow t) {
            if (t != Flow::complete)
                return;

            auto& record = r.shell.session().findDeviceSessionInfo (key);
            const auto& v = record.microphone.depthSparklePunch;
            Property<CompressorParams> compressor { record.microphone.aphexFx[0].compressor.get() };
            applyDefaultCompressorParams (compressor, 0x4A);
            Property<BigBottomParams> bigBottom { record.microphone.aphexFx[0].bigBottom.get() };
            applyDefaultBigBottomParams (bigBottom, 0x4A);
            written = Written { record.microphone.endpointVolume[0].level.get(),
                                (int) record.microphone.highPassFilter[0].get(),
                                { v.depth.get(), v.sparkle.get(), v.punch.get(), v.advancedProcessing.get(), v.processingOn.get() },
                                compressor.get() == record.microphone.aphexFx[0].compressor.get(),
                                bigBottom.get() == record.microphone.aphexFx[0].bigBottom.get() };
        });

        r.confirm();
        ASSERT_TRUE (r.reaches (Flow::updatingFirmware));
        EXPECT_TRUE (r.shell.session().deviceIntakePaused.get());

        if (! comesBack)
        {
            const auto waitStart = juce::Time::getMillisecondCounterHiRes();
            ASSERT_EQ (r.ends(), Flow::failed);
            EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - waitStart, (double) FactoryResetComponent::microphoneWaitMs);
            continue;
        }

        ASSERT_EQ (r.ends(), Flow::complete);
        EXPECT_FALSE (r.shell.session().deviceIntakePaused.get());

        EXPECT_FALSE (r.shell.session().findDeviceSessionInfo (key).isFree());
        ASSERT_TRUE (written.has_value());
        EXPECT_EQ (written->level, 50.0f);
        EXPECT_EQ (written->highPass, 0);
        EXPECT_EQ (written->voice, (std::vector<int> { 75, 80, 70, 0, 1 }));
        EXPECT_TRUE (written->compressorDefault);
        EXPECT_TRUE (written->bigBottomDefault);
    }
}

TEST (FactoryResetWindow, AMicrophonesLateFirstReadDoesNotUndoItsFactorySettings)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // The microphone comes back from its update holding other values, and what its model first
    // reads of it is answered only once the window has taken it back: that read must not land
    // over the factory values the window gives it.
    ResetRig r;
    auto mic = r.offerTalvo();
    ASSERT_EQ (r.state(), Flow::offerReset);
    const auto key = makeDeviceUID (0x4A, mic->getDeviceId());

    r.script->whenDone = [&] {
        mic->setSetting (1, 1);

        for (int i = 0; i < 3; ++i)
            mic->setVoiceControl (i, (std::uint8_t) (10 + i));

        mic->holdAnswers();
    };

    // The window hears of the update's end before this (it listened first), so the answers go
    // once it has handled the microphone's return, whatever the machine's speed.
    sigslot::scoped_connection release = r.shell.engine->firmwareUpdater->finished.connect ([&] (UpdaterState) { mic->releaseAnswers(); });

    r.confirm();
    ASSERT_EQ (r.ends(), Flow::complete);
    ASSERT_TRUE (testsupport::settleDevices (r.shell.session(), 60s));

    auto& record = r.shell.session().findDeviceSessionInfo (key);
    const auto& v = record.microphone.depthSparklePunch;
    EXPECT_EQ ((int) record.microphone.highPassFilter[0].get(), 0);
    EXPECT_EQ ((std::vector<int> { v.depth.get(), v.sparkle.get(), v.punch.get() }), (std::vector<int> { 75, 80, 70 }));
    EXPECT_EQ (mic->getSetting (1), 0);
    EXPECT_EQ ((std::vector<int> { mic->getVoiceControl (0), mic->getVoiceControl (1), mic->getVoiceControl (2) }), (std::vector<int> { 75, 80, 70 }));
}

TEST (FactoryResetWindow, TheUpdateWindowBacksUpUpdatesAndResetsATransmitterItsTableRowMarks)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ResetRig r;

    // The transmitter's row asks for a reset below 3.0.0; the unit runs 2.5.0.
    auto rows = getFirmwareVersionTable();

    for (auto& row : rows)
        if (row.productId == 45)
        {
            row.spareVersion = FirmwareVersion { 3, 0, 0 };
            row.spareFlag = true;
        }

    resetFirmwareVersionTable (rows);

    // Its storage, found by its serial number read as hexadecimal.
    peers::FakeRemovableDrives drives;
    RemovableVolumes::setSystem (drives.volumes);
    auto drive = drives.mount ("tx", 2, "0000-0A1B");
    ASSERT_TRUE (drive.getChildFile ("REC/take1.wav").create());
    ASSERT_TRUE (drive.getChildFile ("REC/take1.wav").replaceWithText ("audio"));
    const auto desktop = testsupport::createUniqueTempFolder ("reset-backup-desktop");

    r.start();
    auto& engine = *r.shell.engine;
    engine.wirelessBackUp->desktopFolder = desktop;
    engine.wirelessBackUp->storagePause = 50;
    engine.wirelessBackUp->driveWait = 400;
    auto& unit = r.plugWireless (45, "A1B");

    // Built as the main component builds it.
    FirmwareUpdateWindow window (r.shell.session(), *engine.hidDevices, *engine.firmwareUpdater, makeBackUpJob (*engine.wirelessBackUp),
                                 makeFactoryResetJob (*engine.wirelessFactoryResetter), nullptr);
    window.show (r.holder);
    testsupport::drainMessageLoop();

    const auto id = peers::ShellOnSimulatedBus::idOf (unit.getDevice());
    const auto uid = makeDeviceUID (45, id);
    auto* row = window.getContent().findItem (uid);
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->needsReset.get());
    EXPECT_TRUE (row->canBackup.get());
    EXPECT_TRUE (row->updateAvailable.get());

    std::vector<juce::String> order;
    std::vector<sigslot::scoped_connection> watches;
    watches.emplace_back (engine.wirelessBackUp->finished.connect ([&] (int s) { order.push_back ("backup " + juce::String (s)); }));
    watches.emplace_back (engine.firmwareUpdater->finished.connect ([&] (UpdaterState s) { order.push_back ("update " + juce::String ((int) s)); }));
    watches.emplace_back (engine.wirelessFactoryResetter->finished.connect ([&] (int s) { order.push_back ("reset " + juce::String (s)); }));

    window.getContent().confirmBackupAndUpdate (uid);
    ASSERT_TRUE (runMessageLoopUntil ([] { return testsupport::currentAlert() != nullptr; }, 30s));
    ASSERT_TRUE (testsupport::pressAlertButton ("Yes"));

    ASSERT_TRUE (runMessageLoopUntil ([&] { return order.size() == 3; }, 30s)) << order.size();
    EXPECT_EQ (order, (std::vector<juce::String> { "backup " + juce::String (WLumo2BackUp::Done),
                                                   "update " + juce::String ((int) UpdaterState::Succeeded),
                                                   "reset " + juce::String (WLumo2FactoryResetter::Done) }));
    EXPECT_EQ (r.script->fullAtStart.size(), 1u);

    // The recordings were copied first, and the unit got its whole reset list, ending in "J".
    const auto folders = desktop.findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (folders.size(), 1);
    EXPECT_EQ (folders[0].getChildFile ("REC/take1.wav").loadFileAsString(), "audio");
    EXPECT_EQ (unit.countLetters ('J'), 1);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! window.busy.get(); }, 30s));
    row = window.getContent().findItem (uid);
    ASSERT_NE (row, nullptr);
    EXPECT_FALSE (row->failed.get());
    EXPECT_FALSE (row->active.get());

    RemovableVolumes::setSystem (nullptr);
    desktop.deleteRecursively();
}
