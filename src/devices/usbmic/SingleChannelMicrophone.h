#pragma once

#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "model/WirelessTypes.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class ProcessorLinkBridge;

/** What the single-channel microphones (KV-USB+, Clipra LUMO II) share: one processor link,
    the keep-alive sent as parameter 6 while a device is held, and their settings read back
    whole when a device is attached (on the request thread, stored on the message thread).

    Each model calls startLink() last in its constructor, once its own settings are connected,
    and shutDown() first in its destructor, while its settings still exist. */
class SingleChannelMicrophone : public UsbMicrophoneModel
{
public:
    AphexFxProperties fxProperties;

    /** Reads every setting the model mirrors, sending none of them back; all or nothing. */
    virtual void readAll() = 0;

protected:
    SingleChannelMicrophone (HidDevices& devices, juce::String threadName, std::uint16_t acceptedProductId, int keepAlive,
                             int keepAlivePeriodMs);
    ~SingleChannelMicrophone() override;

    void startLink (int effectsActive);
    void shutDown();

    /** Connects a setting to the set of its parameter number. */
    template <typename T>
    void sendAsParameter (Property<T>& setting, std::uint8_t number)
    {
        connections.push_back (link.onUserChange (setting, [this, &setting, number] (const T& v) { sendChange (setting, number, (std::uint8_t) v); }));
    }

    /** Reads the parameters in order on the request thread; `store` gets all of them (by
        number) on the message thread, or is not called at all. */
    void readParameters (std::initializer_list<std::uint8_t> numbers, std::function<void (const std::array<std::uint8_t, 6>&)> store);

    std::unique_ptr<AphexFx> processor;
    std::unique_ptr<ProcessorLinkBridge> processorBridge;
    std::vector<sigslot::scoped_connection> connections;

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;

    const std::uint16_t acceptedProductId;
    const int keepAlive;
    const int keepAlivePeriodMs;
};
