#include "engine/session/DeviceModels.h"

#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "engine/session/BaseSessionInfo.h"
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

    // The wireless devices and the USB microphones add their rows here with their models.
    const std::array<DeviceModelRow, 3> rows { {
        { DeviceKind::mainConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::compactConsole, &buildConsole<VelmaroTarsen2>, &bindMainConsole, &unbindMainConsole },
        { DeviceKind::streamerConsole, &buildConsole<Plektra>, &bindStreamer, &unbindStreamer },
    } };
}

const DeviceModelRow* findDeviceModelRow (juce::int32 kind) noexcept
{
    for (auto& row : rows)
        if (row.kind == kind)
            return &row;

    return nullptr;
}
