#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WDravik.h"
#include "devices/wireless/WPeska.h"
#include "devices/wireless/WSarn.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::runMessageLoopUntil;
using testsupport::SessionOnSimulatedBus;
using Types = WirelessDeviceTypes;

namespace
{
    /** Firmware rows that admit the PESKA, Dravik, Vantorel II and Quillet units (and the SARN
        receiver) at any version, process-wide while it lives. */
    struct WirelessLineRows
    {
        WirelessLineRows()
        {
            std::vector<FirmwareVersionEntry> rows;

            for (std::uint16_t p : { 61, 68, 70, 88, 99, 105, 106, 110, 112, 125, 129 })
                rows.push_back ({ p, {}, {}, {}, false });

            resetFirmwareVersionTable (rows);
        }

        ~WirelessLineRows() { resetFirmwareVersionTable ({}); }
    };

    /** A session on the simulated bus with the units a test plugs in (plug them, set their
        registers, then start). */
    struct WirelessLineSession : SessionOnSimulatedBus
    {
        ~WirelessLineSession()
        {
            session.reset();
            units.clear();
        }

        peers::SimulatedWireless& unit (std::uint16_t productId, const juce::String& serial, bool secondVendor = false)
        {
            units.push_back (std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { productId, serial, { 1, 2, 0 }, secondVendor }));
            return *units.back();
        }

        BaseSessionInfo::UID key (const peers::SimulatedWireless& peer) const
        {
            const auto& spec = peer.getSpec();
            return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
        }

        BaseSessionInfo& record (const peers::SimulatedWireless& peer) { return session->findSessionInfo (key (peer)); }

        /** Waits until both transmitter slots behind the receiver are held. */
        bool transmittersHeld (const peers::SimulatedWireless& receiver)
        {
            const auto id = key (receiver).id;
            return runMessageLoopUntil (
                [&] {
                    return session->findHeldSessionInfo ({ id, DeviceKind::firstTransmitterThroughReceiver }) != nullptr
                        && session->findHeldSessionInfo ({ id, DeviceKind::secondTransmitterThroughReceiver }) != nullptr;
                },
                std::chrono::seconds (5));
        }

        WirelessLineRows rows;
        std::vector<std::unique_ptr<peers::SimulatedWireless>> units;
    };

    template <typename Model>
    bool holds (const BaseSessionInfo& record)
    {
        return dynamic_cast<Model*> (record.device.get()) != nullptr;
    }
}

TEST (SessionWirelessLines, EachUnitGetsItsKindAndModel)
{
    WirelessLineSession s;

    struct Row
    {
        peers::SimulatedWireless* unit;
        juce::int32 kind;
        std::function<bool (const BaseSessionInfo&)> model;
    };

    const Row rows[] = {
        { &s.unit (70, "P-RX"), DeviceKind::peskaReceiver, holds<WPeskaRx> },
        { &s.unit (68, "P-TX"), DeviceKind::peskaTransmitter, holds<WPeskaTx> },
        { &s.unit (99, "Q-1"), DeviceKind::quillet, holds<Quillet> },
        { &s.unit (61, "Q-2", true), DeviceKind::torvenTransmitter, holds<Quillet> },
        { &s.unit (106, "D-RX"), DeviceKind::dravikReceiver, holds<WDravikRx> },
        { &s.unit (105, "D-TX"), DeviceKind::dravikTransmitter, holds<WDravikTx> },
        { &s.unit (125, "D-RX2"), DeviceKind::dravikCameraReceiver, holds<WDravikRx> },
        { &s.unit (129, "D-RX3"), DeviceKind::dravikCameraReceiver2, holds<WDravikRx> },
        { &s.unit (112, "V-RX"), DeviceKind::vantorelReceiver, holds<VantorelIIRx> },
        { &s.unit (110, "V-TX"), DeviceKind::vantorelTransmitter, holds<VantorelIITx> },
    };

    s.start();

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.unit->getSpec().productId);
        ASSERT_EQ (s.key (*row.unit).kind, row.kind);
        auto& record = s.record (*row.unit);
        ASSERT_TRUE (record.connected.get());
        EXPECT_TRUE (row.model (record));
        EXPECT_TRUE (static_cast<WirelessDevice&> (*record.device).active.get());
    }

    // Kinds 17 and 18 have the second output gain, kind 15 not.
    for (auto [serial, second] : { std::pair { "D-RX", false }, std::pair { "D-RX2", true }, std::pair { "D-RX3", true } })
    {
        auto it = std::find_if (s.units.begin(), s.units.end(), [serial = juce::String (serial)] (auto& u) { return u->getSpec().serialNumber == serial; });
        EXPECT_EQ (dynamic_cast<WDravikRx&> (*s.record (**it).device).hasSecondOutputGain, second) << serial;
    }

    // Kind 16 joins nothing and leaves cleanly.
    auto& dravikTx = *rows[5].unit;
    dravikTx.unplug();
    s.scan();
    EXPECT_FALSE (s.record (dravikTx).connected.get());
}

TEST (SessionWirelessLines, APeskaReceiversRecordFollowsItsModel)
{
    WirelessLineSession s;
    auto& rx = s.unit (70, "P-RX");
    rx.setRegister (24, { 2 });
    rx.setRegister (25, { 0 });
    rx.setRegister (18, { 1 });
    rx.setRegister (17, { Types::ledsMid });
    rx.setRegister (21, { 5, 3 });
    s.start();
    auto& w = s.record (rx).wireless;

    EXPECT_EQ (w.receiverMic.get(), 1);
    EXPECT_TRUE (w.outputModeAvailable.get());
    EXPECT_EQ (w.pairingState[0].get(), Types::paired);
    EXPECT_EQ (w.ledBrightness.get(), Types::ledsMid);
    EXPECT_EQ ((int) w.gainAssistMode.get(), 5);

    // The page switches the receiver's microphone off: split is gone, merged goes out.
    rx.clearPackets();
    w.receiverMic.set (0);
    s.settle();
    EXPECT_FALSE (w.outputModeAvailable.get());
    EXPECT_EQ (w.outputMode.get(), 1);
    EXPECT_EQ (rx.getByte (18), 0);
    EXPECT_EQ (rx.getByte (6), 1);
}

TEST (SessionWirelessLines, TransmittersBehindPeskaAndDravikReceiversHoldSlots)
{
    WirelessLineSession s;
    auto& peska = s.unit (70, "P-RX");
    peska.setRegister (15, { 'T', 'x', 'A' });
    peska.setRegister (16, { 'T', 'x', 'B' });
    peska.setTransmitter (0, peers::SimulatedWireless::transmitterInContact (68, 4242, { 1, 2, 3 }));
    peska.setTransmitter (1, peers::SimulatedWireless::transmitterInContact (68, 77, { 1, 2, 4 }));
    auto& dravik = s.unit (106, "D-RX");
    dravik.setTransmitter (0, peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 3, 0 }));
    dravik.setTransmitter (1, peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 3, 1 }));
    s.start();

    ASSERT_TRUE (s.transmittersHeld (peska));
    ASSERT_TRUE (s.transmittersHeld (dravik));

    struct Row
    {
        BaseSessionInfo::UID key;
        const char* serial;
        FirmwareVersion firmware;
        std::uint16_t product;
    };

    const auto p = s.key (peska).id, d = s.key (dravik).id;

    for (auto& row : { Row { { p, DeviceKind::firstTransmitterThroughReceiver }, "4242", { 1, 2, 3 }, 68 },
                       Row { { p, DeviceKind::secondTransmitterThroughReceiver }, "77", { 1, 2, 4 }, 68 },
                       Row { { d, DeviceKind::firstTransmitterThroughReceiver }, "FFFFFFFF", { 1, 3, 0 }, 105 },
                       Row { { d, DeviceKind::secondTransmitterThroughReceiver }, "FFFFFFFF", { 1, 3, 1 }, 105 } })
    {
        SCOPED_TRACE (row.serial);
        auto& record = s.session->findSessionInfo (row.key);
        ASSERT_TRUE (record.connected.get());
        EXPECT_EQ (record.serialNumber, row.serial);
        EXPECT_EQ (record.firmwareVersion, row.firmware);
        EXPECT_EQ (record.wireless.productCode.get(), row.product);
        EXPECT_EQ (record.wireless.batteryLevel.get(), 50);
    }

    // The Dravik receiver's pairing states follow its transmitters' links.
    auto& w = s.record (dravik).wireless;
    EXPECT_EQ (w.pairingState[0].get(), Types::paired);
    EXPECT_EQ (w.pairingState[1].get(), Types::paired);
    dravik.setTransmitter (1, {});
    EXPECT_TRUE (runMessageLoopUntil ([&] { return w.pairingState[1].get() == Types::notPaired; }, std::chrono::seconds (30)));
    EXPECT_TRUE (runMessageLoopUntil (
        [&] { return s.session->findHeldSessionInfo ({ d, DeviceKind::secondTransmitterThroughReceiver }) == nullptr; }, std::chrono::seconds (30)));
}

TEST (SessionWirelessLines, ADravikRecordsCoarseGainIsCommandSixtyTwo)
{
    WirelessLineSession s;
    auto& rx = s.unit (125, "D-RX2");
    rx.setRegister (62, { 16 });
    rx.setRegister (65, { 12 });
    rx.setRegister (20, { 1 });
    s.start();
    auto& w = s.record (rx).wireless;
    auto& model = dynamic_cast<WDravikRx&> (*s.record (rx).device);
    model.active.set (false);

    // The record ends with the model's output gain, not the receiver base's coarse gain.
    EXPECT_EQ ((int) w.coarseGain[0].get(), 2);
    EXPECT_EQ ((int) w.coarseGain[1].get(), 1);
    EXPECT_EQ (w.routing.get(), Types::Merged);

    // A page's change force-sets both model gains; only command 62 goes out, once.
    s.settle();
    rx.clearPackets();
    int coarseChanges = 0, outputChanges = 0;
    sigslot::scoped_connection c1 = model.coarseGain.changed.connect ([&] (auto) { ++coarseChanges; });
    sigslot::scoped_connection c2 = model.outputGain.changed.connect ([&] (auto) { ++outputChanges; });
    w.coarseGain[0].set (Types::CoarseGain (1));
    s.settle();
    EXPECT_EQ (coarseChanges, 1);
    EXPECT_EQ (outputChanges, 1);
    EXPECT_EQ ((int) model.coarseGain.get(), 1);
    EXPECT_EQ (rx.countWrites (62), 1);
    EXPECT_EQ (rx.getByte (62), 14);
    EXPECT_EQ (rx.countWrites (5), 0);

    rx.clearPackets();
    w.coarseGain[1].set (Types::CoarseGain (2));
    w.routing.set (Types::Safety);
    s.settle();
    EXPECT_EQ (rx.getByte (65), 18);
    EXPECT_EQ (rx.getByte (20), 2);
}

TEST (SessionWirelessLines, AQuilletsRecordHoldsItsThreeSettingsAndItsHighPassFilter)
{
    WirelessLineSession s;
    auto& own = s.unit (99, "Q-1");
    own.setRegister (11, { 3, 4, 5 });
    own.setRegister (37, { 2 });
    own.setRegister (4, { 1 });
    auto& second = s.unit (61, "Q-2", true);
    second.setRegister (37, { 1 });
    s.start();

    auto& record = s.record (own);
    EXPECT_EQ (record.wireless.quilletSettings[0].get(), 3);
    EXPECT_EQ (record.wireless.quilletSettings[1].get(), 4);
    EXPECT_EQ (record.wireless.quilletSettings[2].get(), 5);
    EXPECT_TRUE (record.wireless.muteButtonOff.get());
    EXPECT_EQ ((int) record.microphone.highPassFilter[0].get(), 2);
    EXPECT_EQ ((int) s.record (second).microphone.highPassFilter[0].get(), 1);

    own.clearPackets();
    record.wireless.quilletSettings[2].set (9);
    record.microphone.highPassFilter[0].set ((HighPassFiltrable) 3);
    s.record (second).microphone.highPassFilter[0].set ((HighPassFiltrable) 0);
    s.settle();
    const auto triple = own.getRegister (11);
    EXPECT_EQ (std::vector<std::uint8_t> (triple.begin(), triple.begin() + 3), (std::vector<std::uint8_t> { 3, 4, 9 }));
    EXPECT_EQ (own.getByte (37), 3);
    EXPECT_EQ (second.getByte (37), 0);
}

TEST (SessionWirelessLines, AQuilletBehindASarnReceiverTakesItsButtonModeAtOnce)
{
    WirelessLineSession s;
    auto& rx = s.unit (88, "S-RX");
    rx.setTransmitter (0, peers::SimulatedWireless::transmitterInContact (99, 5150, { 1, 2, 3 }));
    s.start();
    ASSERT_TRUE (runMessageLoopUntil (
        [&] { return s.session->findHeldSessionInfo ({ s.key (rx).id, DeviceKind::firstTransmitterThroughReceiver }) != nullptr; }, std::chrono::seconds (30)));

    auto& record = s.session->findSessionInfo ({ s.key (rx).id, DeviceKind::firstTransmitterThroughReceiver });
    EXPECT_EQ (record.wireless.productCode.get(), 99);
    record.wireless.buttonMode.set (Types::buttonMarker);
    s.settle();
    EXPECT_EQ (rx.getTransmitter (0).markerMode, 1);
    EXPECT_TRUE (s.session->getTransmitters().pendingTransmitters.get().empty());
}
