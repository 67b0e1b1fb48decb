#pragma once

#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "model/WirelessTypes.h"

#include <memory>
#include <vector>

/** What the single-channel microphones (KV-USB+, Clipra LUMO II) share: one processor link,
    the keep-alive sent as parameter 6 while a device is held, and their settings read back
    whole when a device is attached.

    Each model calls startLink() last in its constructor, once its own settings are connected,
    and shutDown() first in its destructor, while its settings still exist. */
class SingleChannelMicrophone : public UsbMicrophoneModel
{
public:
    AphexFxProperties fxProperties;

    /** Reads every setting the model mirrors, sending none of them back; all or nothing. */
    virtual bool readAll() = 0;

protected:
    SingleChannelMicrophone (HidDevices& devices, std::uint16_t acceptedProductId, int keepAlive, int keepAlivePeriodMs);

    void startLink (int effectsActive);
    void shutDown();

    std::unique_ptr<AphexFx> link;
    bool suppressSend = false;
    std::vector<sigslot::scoped_connection> connections;

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;

    const std::uint16_t acceptedProductId;
    const int keepAlive;
    const int keepAlivePeriodMs;
};
