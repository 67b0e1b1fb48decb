#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/XSeries.h"
#include "devices/usbmic/YdMicro.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CurrentMicrophone.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/DeviceModels.h"
#include "engine/session/Session.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MicrophoneSession.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using testsupport::runMessageLoopUntil;
using Types = WirelessDeviceTypes;

// While a unit is placed, the slot's record is the one home of its values: the model's
// members refer to the record's, a value the device reports is stored there alone, and a
// write through a page's current record reaches the device once. The join's undoing leaves
// the model with values of its own and the record with its values and other listeners.

namespace
{
    constexpr auto generous = std::chrono::seconds (20);

    /** Firmware rows that admit every unit below at any version, process-wide while it lives. */
    struct AnyFirmwareRows
    {
        explicit AnyFirmwareRows (std::initializer_list<std::uint16_t> products)
        {
            std::vector<FirmwareVersionEntry> rows;

            for (auto p : products)
                rows.push_back ({ p, {}, {}, {}, false });

            resetFirmwareVersionTable (rows);
        }

        ~AnyFirmwareRows() { resetFirmwareVersionTable ({}); }
    };

    struct WirelessUnitRow
    {
        const char* name;
        std::uint16_t productId;
        FirmwareVersion firmware;
        juce::int32 kind;
    };

    struct WirelessUnits : testsupport::SessionOnSimulatedBus
    {
        ~WirelessUnits()
        {
            session.reset();
            units.clear();
        }

        BaseSessionInfo::UID key (const peers::SimulatedWireless& peer) const
        {
            const auto& spec = peer.getSpec();
            return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
        }

        AnyFirmwareRows rows { { 45, 46, 68, 70, 86, 88, 99, 110, 112, 125 } };
        std::vector<std::unique_ptr<peers::SimulatedWireless>> units;
    };
}

TEST (SessionModelReference, EachWirelessModelKeepsItsValuesInTheSlotsRecordWhilePlaced)
{
    const WirelessUnitRow table[] = {
        { "LUMO II receiver", 46, { 2, 5, 0 }, DeviceKind::lumo2Receiver },
        { "LUMO II transmitter", 45, { 2, 5, 0 }, DeviceKind::lumo2Transmitter },
        { "SARN receiver", 88, { 1, 3, 0 }, DeviceKind::sarnReceiver },
        { "SARN transmitter", 86, { 1, 3, 0 }, DeviceKind::sarnTransmitter },
        { "PESKA receiver", 70, { 1, 2, 0 }, DeviceKind::peskaReceiver },
        { "PESKA transmitter", 68, { 1, 2, 0 }, DeviceKind::peskaTransmitter },
        { "Dravik receiver", 125, { 1, 2, 0 }, DeviceKind::dravikCameraReceiver },
        { "Vantorel II receiver", 112, { 1, 2, 0 }, DeviceKind::vantorelReceiver },
        { "Vantorel II transmitter", 110, { 1, 2, 0 }, DeviceKind::vantorelTransmitter },
        { "Quillet", 99, { 1, 2, 0 }, DeviceKind::quillet },
    };

    WirelessUnits s;

    for (const auto& row : table)
    {
        s.units.push_back (std::make_unique<peers::SimulatedWireless> (s.bus, peers::SimulatedWireless::Options { row.productId, juce::String ("U") + juce::String (row.productId), row.firmware }));
        s.units.back()->setBattery (80);
    }

    s.start();

    Property<DeviceUID> key;
    CurrentWireless current (WirelessHandle { *s.session }, key);

    for (size_t i = 0; i < std::size (table); ++i)
    {
        const auto& row = table[i];
        auto& unit = *s.units[i];
        SCOPED_TRACE (row.name);
        ASSERT_EQ (s.key (unit).kind, row.kind);
        auto& record = s.session->findSessionInfo (s.key (unit));
        ASSERT_TRUE (record.connected.get());
        auto& model = dynamic_cast<WirelessDevice&> (*record.device);

        // Placed: the model's members are second names for the record's.
        EXPECT_TRUE (model.batteryLevel.isReferring());
        EXPECT_TRUE (model.deviceTime.isReferring());
        EXPECT_TRUE (model.name.isReferring());

        key = s.key (unit);
        ASSERT_NE (current.held(), nullptr);

        // What the unit reports (the battery read at arrival, then a new level polled) is
        // in the record, where the page reads it; the model's own storage is never written.
        EXPECT_EQ (current.state().batteryLevel.get(), 80);
        const auto level = (juce::uint8) (30 + i);
        unit.setBattery (level);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return current.state().batteryLevel.get() == level; }, generous));
        EXPECT_EQ (record.wireless.batteryLevel.get(), level);
        EXPECT_EQ (model.batteryLevel.get(), level);
        EXPECT_EQ (model.batteryLevel.value, 0) << "the model holds a second copy";

        // A write through the page's current record reaches the unit once.
        ASSERT_TRUE (model.waitForRequests (20000));
        const int clockWrites = unit.countWrites (WirelessProtocol::Command::clock);
        const juce::uint32 seconds = 1'800'000'000u + (juce::uint32) i;
        current.held()->clockSeconds.set (seconds);
        EXPECT_EQ (model.deviceTime.get(), seconds);
        ASSERT_TRUE (model.waitForRequests (20000));
        EXPECT_EQ (unit.countWrites (WirelessProtocol::Command::clock), clockWrites + 1);
        EXPECT_GE (unit.getClock(), seconds);

        // What the session runs as the unit leaves: the model refers to nothing and keeps
        // the record's values; the record keeps its values, and the page still follows it.
        findDeviceModelRow (row.kind)->unbind (record, model);
        EXPECT_FALSE (model.batteryLevel.isReferring());
        EXPECT_FALSE (model.deviceTime.isReferring());
        EXPECT_FALSE (model.name.isReferring());
        EXPECT_EQ (model.batteryLevel.value, level);
        EXPECT_EQ (model.deviceTime.value, seconds);
        EXPECT_EQ (record.wireless.batteryLevel.get(), level);
        record.wireless.batteryLevel.set (7);
        EXPECT_EQ (current.state().batteryLevel.get(), 7);
        EXPECT_EQ (model.batteryLevel.get(), level);

        // Gone: the page's current record shows the defaults.
        unit.unplug();
        s.scan();
        ASSERT_FALSE (record.connected.get());
        EXPECT_EQ (current.held(), nullptr);
        EXPECT_EQ (current.state().batteryLevel.get(), 0);
        EXPECT_EQ (current.state().clockSeconds.get(), 0u);
    }
}

namespace
{
    struct MicrophoneRow
    {
        const char* name;
        std::uint16_t productId;
        juce::int32 kind;
        /** The setting number of the model's first high-pass filter. */
        std::uint8_t number;
        Property<HighPassFiltrable>& (*filterOf) (CommsTargeteable&);
    };

    template <typename Model, auto member>
    Property<HighPassFiltrable>& filter (CommsTargeteable& model)
    {
        return static_cast<Model&> (model).*member;
    }

    int parameterWrites (const peers::SimulatedWireless& unit)
    {
        const auto packets = unit.getPackets();
        return (int) std::count_if (packets.begin(), packets.end(), [] (auto& p) { return p.isParameterWrite(); });
    }

    int setsOf (const peers::SimulatedUsbMicrophone& mic, std::uint8_t number)
    {
        const auto sets = mic.getSets();
        return (int) std::count_if (sets.begin(), sets.end(), [number] (auto& s) { return s.first == number; });
    }
}

TEST (SessionModelReference, EachMicrophoneModelKeepsItsValuesInTheSlotsRecordWhilePlaced)
{
    const MicrophoneRow table[] = {
        { "YD Micro", 0x23, DeviceKind::ydMicro, 3, &filter<YdMicro, &YdMicro::highPass3> },
        { "Clipra LUMO II", 0x1C, DeviceKind::clLumo2, 1, &filter<ClLumo2, &ClLumo2::highPass1> },
        { "Bensa 100", 0x33, DeviceKind::bensa100, 1, &filter<Bensa100, &Bensa100::highPassFilter> },
        { "KV-USB+", 0x35, DeviceKind::kvUsbPlus, 1, &filter<KvUsbPlus, &KvUsbPlus::highPass1> },
        { "Crell 50", 0x3A, DeviceKind::crell50, 1, &filter<Crell50, &Crell50::highPassFilter> },
        { "Korrin 50", 0x3E, DeviceKind::korrin50, 1, &filter<Korrin50, &Korrin50::highPassFilter> },
        { "Talvo USB", 0x4A, DeviceKind::talvoUsb, 1, &filter<TalvoUsb, &TalvoUsb::highPassFilter> },
        { "KV1 5th Gen", 0x54, DeviceKind::kv1FifthGen, 1, &filter<KV1FifthGen, &KV1FifthGen::highPassFilter> },
    };

    testsupport::MicrophoneSession s;
    std::vector<std::unique_ptr<peers::SimulatedUsbMicrophone>> mics;

    for (const auto& row : table)
    {
        mics.push_back (s.plugMicrophone (row.productId, { 1, 2, 3 }, juce::String ("M") + juce::String (row.productId)));
        mics.back()->setSetting (row.number, 1);
    }

    s.start();

    Property<DeviceUID> key;
    CurrentMicrophone current (MicrophoneHandle { *s.session }, key);

    for (size_t i = 0; i < std::size (table); ++i)
    {
        const auto& row = table[i];
        auto& mic = *mics[i];
        SCOPED_TRACE (row.name);
        auto& record = s.recordOf (mic);
        ASSERT_EQ (record.uid.kind, row.kind);
        ASSERT_NE (record.device, nullptr);
        auto& model = *record.device;
        auto& modelFilter = row.filterOf (model);

        // Placed: the model's filter is a second name for the record's.
        EXPECT_TRUE (modelFilter.isReferring());

        key = s.keyOf (mic);
        ASSERT_NE (current.held(), nullptr);

        // What the microphone reported at arrival is in the record, where the page reads it;
        // the model's own storage is never written.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return (int) current.state().highPassFilter[0].get() == 1; }, generous));
        EXPECT_EQ ((int) record.microphone.highPassFilter[0].get(), 1);
        EXPECT_EQ ((int) modelFilter.get(), 1);
        EXPECT_EQ ((int) modelFilter.value, 0) << "the model holds a second copy";

        // A write through the page's current record reaches the microphone once.
        ASSERT_TRUE (s.settle());
        const int sets = setsOf (mic, row.number);
        current.held()->highPassFilter[0].set (HighPassFiltrable (0));
        EXPECT_EQ ((int) modelFilter.get(), 0);
        ASSERT_TRUE (s.settle());
        EXPECT_EQ (setsOf (mic, row.number), sets + 1);
        EXPECT_EQ (mic.getSetting (row.number), 0);

        // What the session runs as the microphone leaves: the model refers to nothing and
        // keeps the record's value; the record keeps it too, and the page still follows it.
        findDeviceModelRow (row.kind)->unbind (record, model);
        EXPECT_FALSE (modelFilter.isReferring());
        EXPECT_EQ ((int) modelFilter.value, 0);
        record.microphone.highPassFilter[0].set (HighPassFiltrable (2));
        EXPECT_EQ ((int) current.state().highPassFilter[0].get(), 2);
        EXPECT_EQ ((int) modelFilter.get(), 0);

        // Gone: the page's current record shows the defaults.
        mic.unplug();
        s.scan();
        EXPECT_EQ (current.held(), nullptr);
        EXPECT_EQ ((int) current.state().highPassFilter[0].get(), 0);
    }
}

TEST (SessionModelReference, AReceiversTransmitterEntryKeepsWhatItReportsInTheSlotsRecord)
{
    WirelessUnits s;
    s.units.push_back (std::make_unique<peers::SimulatedWireless> (s.bus, peers::SimulatedWireless::Options { 70, "P-RX", { 1, 2, 0 } }));
    auto& receiver = *s.units.back();
    auto status = peers::SimulatedWireless::transmitterInContact (68, 4242, { 1, 2, 3 });
    receiver.setTransmitter (0, status);
    s.start();

    const BaseSessionInfo::UID slotKey { s.key (receiver).id, DeviceKind::firstTransmitterThroughReceiver };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (slotKey) != nullptr; }, generous));
    auto& record = s.session->findSessionInfo (slotKey);
    auto& entry = *dynamic_cast<WirelessRxDevice&> (*s.session->findSessionInfo (s.key (receiver)).device).firstTransmitter;

    // What the transmitter reports refers to the slot's record; the user's three settings,
    // which wait for the apply step, stay the entry's own beside the record's.
    EXPECT_TRUE (entry.batteryLevel.isReferring());
    EXPECT_TRUE (entry.brightness.isReferring());
    EXPECT_TRUE (entry.name.isReferring());
    EXPECT_FALSE (entry.WirelessRecMode::mode.isReferring());
    EXPECT_FALSE (entry.WirelessButtonMode::mode.isReferring());
    EXPECT_FALSE (entry.recordingFormat.isReferring());

    Property<DeviceUID> key { slotKey };
    CurrentWireless current (WirelessHandle { *s.session }, key);
    ASSERT_NE (current.held(), nullptr);
    EXPECT_EQ (current.state().batteryLevel.get(), 50);

    // The entry read its transmitter before the slot was placed; what it reports since is
    // stored in the record alone.
    const auto heldBefore = entry.batteryLevel.value;
    status.batteryLevel = 20;
    receiver.setTransmitter (0, status);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return current.state().batteryLevel.get() == 20; }, generous));
    EXPECT_EQ (record.wireless.batteryLevel.get(), 20);
    EXPECT_EQ (entry.batteryLevel.get(), 20);
    EXPECT_EQ (entry.batteryLevel.value, heldBefore) << "the entry holds a second copy";

    // A write through the page's current record reaches the transmitter once.
    ASSERT_TRUE (entry.waitForRequests (20000));
    const auto writesBefore = parameterWrites (receiver);
    current.held()->ledBrightness.set (Types::ledsMid);
    EXPECT_EQ (entry.brightness.get(), Types::ledsMid);
    ASSERT_TRUE (entry.waitForRequests (20000));
    EXPECT_EQ (parameterWrites (receiver), writesBefore + 1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return receiver.getTransmitter (0).ledBrightness == (std::uint8_t) Types::ledsMid; }, generous));

    // Gone with its receiver: the entry's reference ends before the entry does, and the
    // page's current record shows the defaults.
    receiver.unplug();
    s.scan();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return current.held() == nullptr; }, generous));
    EXPECT_EQ (current.state().batteryLevel.get(), 0);
}
