#include "engine/session/DeviceModels.h"

#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/XSeries.h"
#include "devices/usbmic/YdMicro.h"
#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WDravik.h"
#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WPeska.h"
#include "devices/wireless/WSarn.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MicrophoneBinding.h"
#include "engine/session/MirrorBinding.h"
#include "engine/session/WirelessMirror.h"

#include <array>

namespace
{
    /** A console's model on the slot's records: its mixer and console-wide values, and for
        the streamer its own system values too. */
    std::unique_ptr<CommsTargeteable> makeConsole (SyncMultiClient& client, HidDevices& hid, ConsoleMixerMirror& mixer, ConsoleState& state)
    {
        return std::make_unique<VelmaroTarsen2> (&client, &hid, &mixer, &state);
    }

    std::unique_ptr<CommsTargeteable> makeConsole (SyncMultiClient& client, HidDevices& hid, StreamerMixerMirror& streamer, ConsoleState& state)
    {
        return std::make_unique<Plektra> (&client, &hid, &streamer, &state, &streamer);
    }

    /** The model on the slot's records, brought first to what a newly placed console starts
        from: neither selected nor synchronised until the pages say so. */
    template <typename Records, Records BaseSessionInfo::*mixer, void (*prepare) (Records&)>
    std::unique_ptr<CommsTargeteable> buildConsole (SyncMultiClient& client, HidDevices& hid, BaseSessionInfo& record)
    {
        auto& records = record.*mixer;
        prepare (records);
        prepareConsoleState (record.console);
        return makeConsole (client, hid, records, record.console);
    }

    // A console's model joins nothing: all it works on is the slot's. Released, it lets go
    // of it.
    void bindConsole (BaseSessionInfo&, CommsTargeteable&) {}

    void unbindConsole (BaseSessionInfo&, CommsTargeteable& model)
    {
        static_cast<SyncTreeDevice&> (model).leaveState();
    }

    const auto buildMainConsole = &buildConsole<ConsoleMixerMirror, &BaseSessionInfo::mixer, &prepareMainConsoleMixer>;
    const auto buildStreamer = &buildConsole<StreamerMixerMirror, &BaseSessionInfo::streamer, &prepareStreamer>;

    //==============================================================================
    // The wireless LUMO II line. The session's host type never asks for a fixed output.
    std::unique_ptr<CommsTargeteable> buildWLumo2Receiver (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        auto model = std::make_unique<WLumo2Rx> (hid, false);
        model->setPeriodicRefresh (true);
        return model;
    }

    /** The wireless transmitters of every line are built from the registry alone. */
    template <typename Model>
    std::unique_ptr<CommsTargeteable> buildWirelessTransmitter (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        return std::make_unique<Model> (hid);
    }

    template <typename Model, void (*Bind) (BaseSessionInfo&, Model&)>
    void bindAs (BaseSessionInfo& record, CommsTargeteable& model)
    {
        Bind (record, static_cast<Model&> (model));
    }

    //==============================================================================
    // The wireless SARN line: kind 13 is the receiver without timecode. Only kind 10 joins the
    // record's high-pass filter.
    template <bool timecodeOptional>
    std::unique_ptr<CommsTargeteable> buildWSarnReceiver (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        return std::make_unique<WSarnRx> (hid, timecodeOptional);
    }

    template <bool highPass>
    void bindWSarnReceiverAs (BaseSessionInfo& record, CommsTargeteable& model)
    {
        bindWSarnReceiver (record, static_cast<WSarnRx&> (model), highPass);
    }

    template <bool highPass>
    void unbindWSarnReceiverAs (BaseSessionInfo& record, CommsTargeteable& model)
    {
        unbindWSarnReceiver (record, static_cast<WSarnRx&> (model), highPass);
    }

    //==============================================================================
    // The PESKA, Dravik and Vantorel II lines and the Quillet microphone. Kinds 17 and 18 are
    // the Dravik receivers with a second output gain; the Dravik transmitter (kind 16) joins
    // nothing of the record.
    template <typename Model>
    std::unique_ptr<CommsTargeteable> buildWirelessReceiver (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        return std::make_unique<Model> (hid, false);
    }

    template <bool secondOutputGain>
    std::unique_ptr<CommsTargeteable> buildWDravikReceiver (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        return std::make_unique<WDravikRx> (hid, false, secondOutputGain);
    }

    void bindNothing (BaseSessionInfo&, CommsTargeteable&) {}

    void startWireless (CommsTargeteable& model)
    {
        static_cast<WirelessDevice&> (model).active.set (true);
    }

    //==============================================================================
    // The USB microphones and the two-channel interface. Their options: the processor link
    // on or off, the keep-alive value (-1 none) and, for the KV-USB+, whether its level is
    // sent (it is not: the level belongs to the capture endpoint's volume).
    std::unique_ptr<CommsTargeteable> buildYdMicro (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&) { return std::make_unique<YdMicro> (hid, 0, -1); }
    std::unique_ptr<CommsTargeteable> buildClLumo2 (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&) { return std::make_unique<ClLumo2> (hid, 0, -1); }
    std::unique_ptr<CommsTargeteable> buildKvUsbPlus (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&) { return std::make_unique<KvUsbPlus> (hid, 1, 0, false); }
    std::unique_ptr<CommsTargeteable> buildTalvoUsb (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&) { return std::make_unique<TalvoUsb> (hid, true, -1); }
    std::unique_ptr<CommsTargeteable> buildKV1FifthGen (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&) { return std::make_unique<KV1FifthGen> (hid, true); }

    template <typename Model>
    std::unique_ptr<CommsTargeteable> buildXSeries (SyncMultiClient&, HidDevices& hid, BaseSessionInfo&)
    {
        return std::make_unique<Model> (hid, false, -1);
    }

    const std::array<DeviceModelRow, 27> deviceModelRows { {
        { DeviceKind::mainConsole, buildMainConsole, &bindConsole, &unbindConsole },
        { DeviceKind::compactConsole, buildMainConsole, &bindConsole, &unbindConsole },
        { DeviceKind::streamerConsole, buildStreamer, &bindConsole, &unbindConsole },

        { DeviceKind::lumo2Receiver, &buildWLumo2Receiver, &bindAs<WLumo2Rx, bindWLumo2Receiver>,
          &bindAs<WLumo2Rx, unbindWLumo2Receiver>, &startWireless },
        { DeviceKind::lumo2Transmitter, &buildWirelessTransmitter<WLumo2Tx>, &bindAs<WLumo2Tx, bindWLumo2Transmitter>,
          &bindAs<WLumo2Tx, unbindWLumo2Transmitter>, &startWireless },
        { DeviceKind::sarnReceiver, &buildWSarnReceiver<false>, &bindWSarnReceiverAs<true>, &unbindWSarnReceiverAs<true>, &startWireless },
        { DeviceKind::lumoReceiver, &buildWSarnReceiver<true>, &bindWSarnReceiverAs<false>, &unbindWSarnReceiverAs<false>, &startWireless },
        { DeviceKind::sarnTransmitter, &buildWirelessTransmitter<WSarnTx>, &bindAs<WSarnTx, bindWSarnTransmitter>,
          &bindAs<WSarnTx, unbindWSarnTransmitter>, &startWireless },
        { DeviceKind::lumoTransmitter, &buildWirelessTransmitter<WSarnTx>, &bindAs<WSarnTx, bindWSarnTransmitter>,
          &bindAs<WSarnTx, unbindWSarnTransmitter>, &startWireless },

        { DeviceKind::peskaReceiver, &buildWirelessReceiver<WPeskaRx>, &bindAs<WPeskaRx, bindWPeskaReceiver>,
          &bindAs<WPeskaRx, unbindWPeskaReceiver>, &startWireless },
        { DeviceKind::peskaTransmitter, &buildWirelessTransmitter<WPeskaTx>, &bindAs<WPeskaTx, bindWPeskaTransmitter>,
          &bindAs<WPeskaTx, unbindWPeskaTransmitter>, &startWireless },
        { DeviceKind::quillet, &buildWirelessTransmitter<Quillet>, &bindAs<Quillet, bindQuilletTransmitter>,
          &bindAs<Quillet, unbindQuilletTransmitter>, &startWireless },
        { DeviceKind::torvenTransmitter, &buildWirelessTransmitter<Quillet>, &bindAs<Quillet, bindQuilletTransmitter>,
          &bindAs<Quillet, unbindQuilletTransmitter>, &startWireless },
        { DeviceKind::dravikReceiver, &buildWDravikReceiver<false>, &bindAs<WDravikRx, bindWDravikReceiver>,
          &bindAs<WDravikRx, unbindWDravikReceiver>, &startWireless },
        { DeviceKind::dravikTransmitter, &buildWirelessTransmitter<WDravikTx>, &bindNothing, &bindNothing, &startWireless },
        { DeviceKind::dravikCameraReceiver, &buildWDravikReceiver<true>, &bindAs<WDravikRx, bindWDravikReceiver>,
          &bindAs<WDravikRx, unbindWDravikReceiver>, &startWireless },
        { DeviceKind::dravikCameraReceiver2, &buildWDravikReceiver<true>, &bindAs<WDravikRx, bindWDravikReceiver>,
          &bindAs<WDravikRx, unbindWDravikReceiver>, &startWireless },
        { DeviceKind::vantorelReceiver, &buildWirelessReceiver<VantorelIIRx>, &bindAs<VantorelIIRx, bindVantorelIIReceiver>,
          &bindAs<VantorelIIRx, unbindVantorelIIReceiver>, &startWireless },
        { DeviceKind::vantorelTransmitter, &buildWirelessTransmitter<VantorelIITx>, &bindAs<VantorelIITx, bindVantorelIITransmitter>,
          &bindAs<VantorelIITx, unbindVantorelIITransmitter>, &startWireless },

        { DeviceKind::ydMicro, &buildYdMicro, &MicrophoneJoin<YdMicro>::bind, &MicrophoneJoin<YdMicro>::unbind },
        { DeviceKind::clLumo2, &buildClLumo2, &MicrophoneJoin<ClLumo2>::bind, &MicrophoneJoin<ClLumo2>::unbind },
        { DeviceKind::bensa100, &buildXSeries<Bensa100>, &MicrophoneJoin<Bensa100>::bind, &MicrophoneJoin<Bensa100>::unbind },
        { DeviceKind::crell50, &buildXSeries<Crell50>, &MicrophoneJoin<Crell50>::bind, &MicrophoneJoin<Crell50>::unbind },
        { DeviceKind::korrin50, &buildXSeries<Korrin50>, &MicrophoneJoin<Korrin50>::bind, &MicrophoneJoin<Korrin50>::unbind },
        { DeviceKind::kvUsbPlus, &buildKvUsbPlus, &MicrophoneJoin<KvUsbPlus>::bind, &MicrophoneJoin<KvUsbPlus>::unbind },
        { DeviceKind::talvoUsb, &buildTalvoUsb, &MicrophoneJoin<TalvoUsb>::bind, &MicrophoneJoin<TalvoUsb>::unbind },
        { DeviceKind::kv1FifthGen, &buildKV1FifthGen, &MicrophoneJoin<KV1FifthGen>::bind, &MicrophoneJoin<KV1FifthGen>::unbind },
    } };
}

const DeviceModelRow* findDeviceModelRow (juce::int32 kind) noexcept
{
    for (auto& row : deviceModelRows)
        if (row.kind == kind)
            return &row;

    return nullptr;
}
