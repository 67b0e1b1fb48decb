#include "engine/session/DeviceModels.h"

#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "devices/wireless/WLumo2.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MirrorBinding.h"
#include "engine/session/WirelessMirror.h"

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
    // The wireless LUMO II line. The session's host type never asks for a fixed output.
    std::unique_ptr<CommsTargeteable> buildWLumo2Receiver (SyncMultiClient&, HidDevices& hid)
    {
        auto model = std::make_unique<WLumo2Rx> (hid, false);
        model->setPeriodicRefresh (true);
        return model;
    }

    std::unique_ptr<CommsTargeteable> buildWLumo2Transmitter (SyncMultiClient&, HidDevices& hid)
    {
        return std::make_unique<WLumo2Tx> (hid);
    }

    template <typename Model, void (*Bind) (BaseSessionInfo&, Model&)>
    void bindAs (BaseSessionInfo& record, CommsTargeteable& model)
    {
        Bind (record, static_cast<Model&> (model));
    }

    void startWireless (CommsTargeteable& model)
    {
        static_cast<WirelessDevice&> (model).active.set (true);
    }

    // The USB microphones add their rows here with their models.
    const std::array<DeviceModelRow, 5> rows { {
        { DeviceKind::mainConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::compactConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::streamerConsole, &buildConsole<Plektra>, &bindStreamer, &unbindStreamer },

        { DeviceKind::lumo2Receiver, &buildWLumo2Receiver, &bindAs<WLumo2Rx, bindWLumo2Receiver>,
          &bindAs<WLumo2Rx, unbindWLumo2Receiver>, &startWireless },
        { DeviceKind::lumo2Transmitter, &buildWLumo2Transmitter, &bindAs<WLumo2Tx, bindWLumo2Transmitter>,
          &bindAs<WLumo2Tx, unbindWLumo2Transmitter>, &startWireless },
    } };
}

const DeviceModelRow* findDeviceModelRow (juce::int32 kind) noexcept
{
    for (auto& row : rows)
        if (row.kind == kind)
            return &row;

    return nullptr;
}
