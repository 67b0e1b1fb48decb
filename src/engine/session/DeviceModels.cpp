#include "engine/session/DeviceModels.h"

#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/YdMicro.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MicrophoneBinding.h"
#include "engine/session/MirrorBinding.h"

#include <array>

namespace
{
    template <typename Model>
    std::unique_ptr<CommsTargeteable> buildConsole (SyncMultiClient& client, HidDevices& hid)
    {
        auto model = std::make_unique<Model> (&client, &hid);

        // Neither selected nor synchronised until the pages say so.
        model->attached.set (false);
        model->synchronised.set (false);
        return model;
    }

    void bindMainConsole (BaseSessionInfo& record, CommsTargeteable& model)
    {
        auto& console = static_cast<VelmaroTarsen2&> (model);
        bindConsoleState (record.console, console);
        bindMainConsoleMirror (record.mixer, console);
    }

    void unbindMainConsole (BaseSessionInfo& record, CommsTargeteable& model)
    {
        auto& console = static_cast<VelmaroTarsen2&> (model);
        unbindConsoleState (record.console, console);
        unbindMainConsoleMirror (record.mixer, console);
    }

    void bindStreamer (BaseSessionInfo& record, CommsTargeteable& model)
    {
        auto& console = static_cast<Plektra&> (model);
        bindConsoleState (record.console, console);
        bindPlektraMirror (record.streamer, console);
    }

    void unbindStreamer (BaseSessionInfo& record, CommsTargeteable& model)
    {
        auto& console = static_cast<Plektra&> (model);
        unbindConsoleState (record.console, console);
        unbindPlektraMirror (record.streamer, console);
    }

    //==============================================================================
    // The USB microphones and the two-channel interface. Their options: the processor link
    // on or off, the keep-alive value (-1 none) and, for the KV-USB+, whether its level is
    // sent (it is not: the level belongs to the capture endpoint's volume).
    template <typename Model, auto bindModel, auto unbindModel>
    struct MicrophoneRow
    {
        static void bind (BaseSessionInfo& record, CommsTargeteable& model) { bindModel (record, static_cast<Model&> (model)); }
        static void unbind (BaseSessionInfo& record, CommsTargeteable& model) { unbindModel (record, static_cast<Model&> (model)); }
    };

    std::unique_ptr<CommsTargeteable> buildYdMicro (SyncMultiClient&, HidDevices& hid) { return std::make_unique<YdMicro> (hid, 0, -1); }
    std::unique_ptr<CommsTargeteable> buildClLumo2 (SyncMultiClient&, HidDevices& hid) { return std::make_unique<ClLumo2> (hid, 0, -1); }
    std::unique_ptr<CommsTargeteable> buildKvUsbPlus (SyncMultiClient&, HidDevices& hid) { return std::make_unique<KvUsbPlus> (hid, 1, 0, false); }

    std::unique_ptr<CommsTargeteable> buildTalvoUsb (SyncMultiClient&, HidDevices& hid) { return std::make_unique<TalvoUsb> (hid, true, -1); }
    std::unique_ptr<CommsTargeteable> buildKV1FifthGen (SyncMultiClient&, HidDevices& hid) { return std::make_unique<KV1FifthGen> (hid, true); }

    using YdMicroRow = MicrophoneRow<YdMicro, &bindYdMicro, &unbindYdMicro>;
    using ClLumo2Row = MicrophoneRow<ClLumo2, &bindClLumo2, &unbindClLumo2>;
    using KvUsbPlusRow = MicrophoneRow<KvUsbPlus, &bindKvUsbPlus, &unbindKvUsbPlus>;
    using TalvoUsbRow = MicrophoneRow<TalvoUsb, &bindTalvoUsb, &unbindTalvoUsb>;
    using KV1FifthGenRow = MicrophoneRow<KV1FifthGen, &bindKV1FifthGen, &unbindKV1FifthGen>;

    // The wireless devices add their rows here with their models.
    const std::array<DeviceModelRow, 8> rows { {
        { DeviceKind::mainConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::compactConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::streamerConsole, &buildConsole<Plektra>, &bindStreamer, &unbindStreamer },
        { DeviceKind::ydMicro, &buildYdMicro, &YdMicroRow::bind, &YdMicroRow::unbind },
        { DeviceKind::clLumo2, &buildClLumo2, &ClLumo2Row::bind, &ClLumo2Row::unbind },
        { DeviceKind::kvUsbPlus, &buildKvUsbPlus, &KvUsbPlusRow::bind, &KvUsbPlusRow::unbind },
        { DeviceKind::talvoUsb, &buildTalvoUsb, &TalvoUsbRow::bind, &TalvoUsbRow::unbind },
        { DeviceKind::kv1FifthGen, &buildKV1FifthGen, &KV1FifthGenRow::bind, &KV1FifthGenRow::unbind },
    } };
}

const DeviceModelRow* findDeviceModelRow (juce::int32 kind) noexcept
{
    for (auto& row : rows)
        if (row.kind == kind)
            return &row;

    return nullptr;
}
