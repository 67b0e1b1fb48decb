#include "engine/session/VideoConsoleBinding.h"

#include "core/RecordMembers.h"
#include "devices/videoconsole/device/Quenlor.h"
#include "engine/session/BaseSessionInfo.h"

void bindQuenlorDevice (BaseSessionInfo& record, Quenlor& device)
{
    auto& video = record.video;

    // The slot keeps the one name and link flag; the console's object reads and writes them
    // under its own names while it is placed.
    RecordMembers::HandOver {}(device.model.deviceSettings.deviceName, record.name);
    RecordMembers::HandOver {}(device.isConnected, video.oscLinkUp);

    video.connectRequested.connect ([&device] { device.connectRequest(); });
    video.disconnectRequested.connect ([&device] { device.disconnectRequest(); });
    device.connectionEstablished.connect ([&video] { video.oscConnected(); });
    device.connectionError.connect ([&video] (const juce::String& text) { video.oscDisconnected (text); });
}

void unbindQuenlorDevice (BaseSessionInfo& record, Quenlor& device)
{
    auto& video = record.video;

    // Before the link flag is emptied below: the object's flag still refers through it.
    RecordMembers::TakeBack {}(device.model.deviceSettings.deviceName, record.name);
    RecordMembers::TakeBack {}(device.isConnected, video.oscLinkUp);

    video.oscLinkUp.changed.disconnect_all();
    video.oscLinkUp.changing.disconnect_all();
    video.connectRequested.disconnect_all();
    video.disconnectRequested.disconnect_all();
    device.connectionEstablished.disconnect_all();
    device.connectionError.disconnect_all();
}
