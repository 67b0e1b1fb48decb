#include "engine/session/VideoConsoleBinding.h"

#include "devices/videoconsole/device/Quenlor.h"
#include "engine/session/BaseSessionInfo.h"

void bindQuenlorDevice (BaseSessionInfo& record, Quenlor& device)
{
    auto& video = record.video;

    bindProperties (device.model.deviceSettings.deviceName, record.name);
    followFlag (device.isConnected, video.oscLinkUp);

    video.connectRequested.connect ([&device] { device.connectRequest(); });
    video.disconnectRequested.connect ([&device] { device.disconnectRequest(); });
    device.connectionEstablished.connect ([&video] { video.oscConnected(); });
    device.connectionError.connect ([&video] (const juce::String& text) { video.oscDisconnected (text); });
}

void unbindQuenlorDevice (BaseSessionInfo& record, Quenlor& device)
{
    auto& video = record.video;

    unbindProperties (device.model.deviceSettings.deviceName, record.name);
    device.isConnected.changed.disconnect (&Property<bool>::forceSet, &video.oscLinkUp);

    video.oscLinkUp.changed.disconnect_all();
    video.oscLinkUp.changing.disconnect_all();
    video.connectRequested.disconnect_all();
    video.disconnectRequested.disconnect_all();
    device.connectionEstablished.disconnect_all();
    device.connectionError.disconnect_all();
}
