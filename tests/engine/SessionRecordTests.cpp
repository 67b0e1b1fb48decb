#include "devices/CommsTargeteable.h"
#include "devices/endpoints/CommsInputDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/WirelessHandle.h"
#include "peers/SimulatedHid.h"
#include "support/PropertyEmissions.h"
#include "support/SessionOnSimulatedBus.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    /** The defaults a new record shows in every processing record of both console mirrors. */
    void expectFreshProcessing (const ChannelState& p, const std::string& where)
    {
        SCOPED_TRACE (where);
        EXPECT_EQ (p.depth.get(), 0);
        EXPECT_FALSE (p.processingOn.get());
        EXPECT_EQ (p.compressor.get().mode, 0);
        EXPECT_FALSE (p.hpf.on.get());
        EXPECT_EQ (p.hpf.frequency.get(), 70.0f);
        EXPECT_EQ (p.hpf.slope.get(), 12.0f);
        EXPECT_EQ (p.eq.lowShelf.get(), 100.0f);
        EXPECT_EQ (p.eq.lowQ.get(), 0.3f);
        EXPECT_EQ (p.eq.midBell.get(), 400.0f);
        EXPECT_EQ (p.eq.midQ.get(), 0.5f);
        EXPECT_EQ (p.eq.highBell.get(), 10000.0f);
        EXPECT_EQ (p.eq.highQ.get(), 0.3f);
        EXPECT_EQ (p.deesser.threshold.get(), -20.0f);
        EXPECT_EQ (p.deesser.release.get(), 210.0f);
        EXPECT_EQ (p.deesser.frequency.get(), 5000.0f);
        EXPECT_EQ (p.panning.pan.get(), 50.0f);
        EXPECT_EQ (p.panning.panR.get(), 100.0f);
    }

    void expectFreshChannel (const SourceState& c, const std::string& where)
    {
        SCOPED_TRACE (where);
        EXPECT_EQ (c.mixLevelWithAnchor.get(), 0.0f);
        EXPECT_FALSE (c.inputPower.get());
        EXPECT_EQ (c.inputMicrophoneType.get(), 0);
        EXPECT_EQ (c.usbHostOnUsb2.get(), 65535);
    }

    void expectFreshRecord (BaseSessionInfo& r)
    {
        EXPECT_TRUE (r.isFree());
        EXPECT_FALSE (r.connected.get());
        EXPECT_TRUE (r.name.get().isEmpty());
        const FirmwareVersion unread { 0xff, 0xff, 0xff };
        EXPECT_EQ (r.firmwareVersion, unread);
        EXPECT_EQ (r.device, nullptr);

        for (const auto& v : r.microphone.endpointVolume)
        {
            EXPECT_EQ (v.step.get(), 1.0f);
            EXPECT_EQ (v.maximum.get(), 0.0f);
            EXPECT_FALSE (v.available.get());
        }

        EXPECT_EQ (r.microphone.aphexFx[1].noiseGate.get(), NoiseGateParams {});

        const auto& w = r.wireless;
        EXPECT_EQ (w.ledBrightness.get(), 223);
        EXPECT_EQ (w.gainAssistMode.get(), 2);
        EXPECT_EQ (w.micGain.get(), 20);
        EXPECT_TRUE (w.outputModeAvailable.get());
        EXPECT_TRUE (w.dropoutMarkers.get());
        EXPECT_EQ (w.massStorageState.get(), massStorageIdle);
        EXPECT_FALSE (w.storageSwitchPending);

        EXPECT_EQ (r.console.transferMode.get(), transferModeNone);
        EXPECT_EQ (r.console.usbHostOnUsb2.get(), 0);

        for (size_t i = 0; i < r.mixer.channels.size(); ++i)
            expectFreshChannel (r.mixer.channels[i], "mixer channel " + std::to_string (i));

        expectFreshChannel (r.mixer.hostedChannel, "mixer hosted channel");
        expectFreshChannel (r.streamer.hostedChannel, "streamer hosted channel");

        for (size_t i = 0; i < r.mixer.processing.size(); ++i)
            expectFreshProcessing (r.mixer.processing[i], "mixer processing " + std::to_string (i));

        for (size_t i = 0; i < r.streamer.processing.size(); ++i)
            expectFreshProcessing (r.streamer.processing[i], "streamer processing " + std::to_string (i));

        expectFreshProcessing (r.mixer.extraProcessing, "mixer extra processing");
        expectFreshProcessing (r.streamer.extraProcessing, "streamer extra processing");

        EXPECT_EQ (r.streamer.connectedMicrophoneType.get(), wirelessMicrophoneNone);
        EXPECT_EQ (r.streamer.transmitterTrelvo.get(), 2);
        EXPECT_EQ (r.streamer.buses[6].level.get(), 0);

        EXPECT_EQ (r.video.getQuenlorInfo().frameRate.value, 30);
        EXPECT_EQ (r.video.getQuenlorInfo().ndiGeneral.bridgePort.value, "5990");
        EXPECT_EQ (r.video.transportType.get(), 3);
        EXPECT_EQ (r.video.boardModel.get(), 3);
        EXPECT_FALSE (r.video.oscLinkUp.get());
    }

    /** Logs its own destruction under a name. */
    template <typename Base>
    struct Logged : public Base
    {
        template <typename... Args>
        Logged (std::vector<std::string>& l, std::string n, Args&&... args)
            : Base (std::forward<Args> (args)...),
              log (l),
              name (std::move (n)) {}

        ~Logged() override { log.push_back (name); }

        std::vector<std::string>& log;
        std::string name;
    };

    struct Model : public CommsTargeteable
    {
    };
}

TEST (SessionRecord, FreshSlotsAndEveryDefaultRecordShowTheDefaults)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    for (int i = 0; i < Session::slotCount; ++i)
    {
        SCOPED_TRACE ("slot " + std::to_string (i));
        expectFreshRecord (s.session->getSlot (i));
        EXPECT_NE (s.session->getSlot (i).inputDevices[0], nullptr);
        EXPECT_NE (s.session->getSlot (i).inputDevices[1], nullptr);
    }

    const DeviceUID absent { 12345, 1 };
    SCOPED_TRACE ("default records");
    expectFreshRecord (s.session->findSessionInfo (absent));
    expectFreshRecord (s.session->findDeviceSessionInfo (absent));
    EXPECT_EQ (s.session->findSessionInfo (absent).inputDevices[0], nullptr);
    EXPECT_EQ (s.session->getMiscSystem (absent).connectedMicrophoneType.get(), wirelessMicrophoneNone);
    EXPECT_EQ (s.session->getMiscSystem (absent).transmitterTrelvo.get(), 2);
    EXPECT_EQ (s.session->getConsoleState (absent).mountedVolumePath.get(), juce::String());
    EXPECT_EQ (s.session->getWirelessState (absent).ledBrightness.get(), 223);
    expectFreshProcessing (s.session->getConsoleMixer (absent).processing[8], "default mixer");
}

TEST (SessionRecord, MissedLookupsShareOneDefaultAndNoDeviceFindsTheFirstFreeSlot)
{
    testsupport::SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    s.start();
    auto& session = *s.session;

    const DeviceUID absent { 99, 1 }, otherAbsent { 99, 2 };

    auto& record = session.findSessionInfo (absent);
    EXPECT_EQ (&session.findSessionInfo (otherAbsent), &record);
    EXPECT_NE (&session.findDeviceSessionInfo (absent), &record);
    EXPECT_EQ (&session.findDeviceSessionInfo (absent), &session.findDeviceSessionInfo (otherAbsent));
    EXPECT_EQ (&session.getWirelessState (absent), &session.getWirelessState (otherAbsent));
    EXPECT_EQ (&session.getConsoleState (absent), &session.getConsoleState (otherAbsent));
    EXPECT_EQ (&session.getConsoleMixer (absent), &session.getConsoleMixer (otherAbsent));
    EXPECT_EQ (&session.getMiscSystem (absent), &session.getMiscSystem (otherAbsent));
    EXPECT_EQ (&session.findSessionDeviceState (absent), &session.findSessionDeviceState (otherAbsent));
    EXPECT_EQ (&session.getVideoConsoles().findQuenlorInfo (absent), &session.getVideoConsoles().findQuenlorInfo (otherAbsent));
    EXPECT_NE (&session.getVideoConsoles().findQuenlorInfo (absent), &record.video.getQuenlorInfo());

    // A write to a default is seen by every caller that misses.
    session.getConsoleState (absent).mountedVolumePath.set ("/media/pads");
    EXPECT_EQ (session.getConsoleState ({ 5, 3 }).mountedVolumePath.get(), "/media/pads");
    session.getConsoleState (absent).mountedVolumePath.set ({});

    // {-1, 0} is the first free slot; a slot's key finds its own groups.
    EXPECT_EQ (&session.findSessionInfo (noDeviceUID), &session.getSlot (1));
    EXPECT_EQ (&session.findSessionInfo (s.keyOf (console)), &session.getSlot (0));
    EXPECT_EQ (&session.getConsoleMixer (s.keyOf (console)), &session.getSlot (0).mixer);
    EXPECT_EQ (&session.getMiscSystem (s.keyOf (console)), &session.getSlot (0).streamer);
    EXPECT_EQ (&session.findSessionDeviceState (s.keyOf (console)), &session.getSlot (0).volumePath);
    EXPECT_EQ (&session.getVideoConsoles().findQuenlorInfo (s.keyOf (console)), &session.getSlot (0).video.getQuenlorInfo());

    // The id alone does not find a slot: both fields must match.
    EXPECT_EQ (&session.findSessionInfo ({ s.keyOf (console).id, 2 }), &record);
}

TEST (SessionRecord, DeviceRecordLookupFindsSlotsByBothFieldsAndHeldLookupNeverAFreeSlot)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();
    auto& session = *s.session;

    // Slots 0 and 1 taken; the rest free.
    session.connectDevice ({ 7, 30 });
    session.connectDevice ({ 8, 31 });
    auto& fallback = session.findDeviceSessionInfo ({ 999, 30 });

    struct Row
    {
        const char* name;
        DeviceUID key;
        BaseSessionInfo* found;
        BaseSessionInfo* held;
    };

    const Row rows[] = {
        { "a held key", { 7, 30 }, &session.getSlot (0), &session.getSlot (0) },
        { "the second held key", { 8, 31 }, &session.getSlot (1), &session.getSlot (1) },
        { "the no-device key finds the first free slot", noDeviceUID, &session.getSlot (2), nullptr },
        { "the right id of another kind", { 7, 31 }, &fallback, nullptr },
        { "an absent key", { 12, 30 }, &fallback, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (&session.findDeviceSessionInfo (row.key), row.found);
        EXPECT_EQ (&session.findDeviceSessionInfo (row.key), &session.findDeviceSessionInfo (row.key));
        EXPECT_EQ (session.findHeldSessionInfo (row.key), row.held);
    }

    // With every slot taken the no-device key also ends at the default record.
    for (int i = 2; i < Session::slotCount; ++i)
        session.connectDevice ({ 100 + i, 30 });

    EXPECT_EQ (&session.findDeviceSessionInfo (noDeviceUID), &fallback);
    EXPECT_EQ (session.findHeldSessionInfo (noDeviceUID), nullptr);
    EXPECT_EQ (session.findHeldSessionInfo ({ 131, 30 }), &session.getSlot (31));
}

TEST (SessionRecord, EachHandleGivesItsFamilysRecordOfTheHeldSlotAndNothingToWriteElsewhere)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();
    auto& session = *s.session;
    session.connectDevice ({ 7, 30 });

    const MicrophoneHandle microphones (session);
    const WirelessHandle wireless (session);
    const DeviceUID absent { 12, 30 };
    auto& missed = session.findSessionInfo (absent);

    struct Row
    {
        const char* name;
        DeviceUID key;
        BaseSessionInfo* held;
    };

    // The no-device key would find a free slot: no handle gives it for writing.
    const Row rows[] = {
        { "a held key", { 7, 30 }, &session.getSlot (0) },
        { "the no-device key", noDeviceUID, nullptr },
        { "an absent key", absent, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (microphones.heldRecordOf (row.key), row.held != nullptr ? &row.held->microphone : nullptr);
        EXPECT_EQ (microphones.holds (row.key), row.held != nullptr);
        EXPECT_EQ (wireless.heldStateOf (row.key), row.held != nullptr ? &row.held->wireless : nullptr);
        EXPECT_EQ (wireless.heldHighPassOf (row.key), row.held != nullptr ? &row.held->microphone.highPassFilter[0] : nullptr);
        EXPECT_EQ (wireless.holds (row.key), row.held != nullptr);
    }

    // Reading follows the slot, and a key no slot holds reads the defaults: the wireless
    // pages the session's shared one, the microphone pages one of their own.
    EXPECT_EQ (&microphones.recordOf ({ 7, 30 }), &session.getSlot (0).microphone);
    EXPECT_EQ (&wireless.identityOf ({ 7, 30 }), static_cast<SlotIdentity*> (&session.getSlot (0)));
    EXPECT_EQ (&wireless.identityOf (absent), static_cast<SlotIdentity*> (&missed));
    EXPECT_EQ (&microphones.recordOf (absent), &session.findDeviceSessionInfo (absent).microphone);
    EXPECT_NE (&microphones.recordOf (absent), &missed.microphone);
}

TEST (SessionRecord, PendingTransmittersEmitOnlyForADifferentList)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();
    auto& pending = s.session->getTransmitters().pendingTransmitters;
    testsupport::PropertyEmissions<std::vector<DeviceUID>> emitted (pending);

    pending.set ({ { 7, 22 }, { 7, 23 } });
    pending.set ({ { 7, 22 }, { 7, 23 } });
    EXPECT_EQ (emitted.count(), 1);

    pending.set ({ { 7, 23 }, { 7, 22 } });
    EXPECT_EQ (emitted.count(), 2);

    pending.set ({ { 7, 23 }, { 8, 22 } });
    pending.set ({ { 7, 23 }, { 8, 23 } });
    pending.set ({ { 7, 23 } });
    EXPECT_EQ (emitted.count(), 5);
    EXPECT_EQ (emitted.values.back(), (std::vector<DeviceUID> { { 7, 23 } }));
}

TEST (SessionRecord, DestroysSecondInputDeviceThenFirstThenModel)
{
    auto bus = peers::SimulatedHidBus::create();
    HidDevices devices (bus->createBackend());
    std::vector<std::string> log;

    {
        auto record = std::make_unique<BaseSessionInfo>();
        record->device = std::make_unique<Logged<Model>> (log, "model");
        record->inputDevices[0] = std::make_unique<Logged<CommsInputDevice>> (log, "first input", devices);
        record->inputDevices[1] = std::make_unique<Logged<CommsInputDevice>> (log, "second input", devices);
    }

    EXPECT_EQ (log, (std::vector<std::string> { "second input", "first input", "model" }));

    // A record without a model deletes only its input devices.
    log.clear();

    {
        auto record = std::make_unique<BaseSessionInfo>();
        record->inputDevices[0] = std::make_unique<Logged<CommsInputDevice>> (log, "first input", devices);
        record->inputDevices[1] = std::make_unique<Logged<CommsInputDevice>> (log, "second input", devices);
    }

    EXPECT_EQ (log, (std::vector<std::string> { "second input", "first input" }));

    // Replacing the model deletes the previous one first.
    log.clear();
    BaseSessionInfo record;
    record.setDevice (std::make_unique<Logged<Model>> (log, "old"));
    record.setDevice (std::make_unique<Logged<Model>> (log, "new"));
    EXPECT_EQ (log, (std::vector<std::string> { "old" }));
}
