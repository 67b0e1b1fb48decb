#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/ProcessorBinding.h"

// The KV-USB+ and the Clipra LUMO II differ only in their parameter lists, level rule and
// keep-alive period; the shared steps are here once.

SingleChannelMicrophone::SingleChannelMicrophone (HidDevices& d, juce::String threadName, std::uint16_t product, int keepAliveValue,
                                                  int periodMs)
    : UsbMicrophoneModel (d, std::move (threadName)), processor (std::make_unique<AphexFx> (d, 0)), acceptedProductId (product),
      keepAlive (keepAliveValue), keepAlivePeriodMs (periodMs)
{
}

SingleChannelMicrophone::~SingleChannelMicrophone() = default;

void SingleChannelMicrophone::startLink (int effectsActive)
{
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    processorBridge = std::make_unique<ProcessorLinkBridge> (fxProperties, *processor, link.requests);
    processor->active.set (effectsActive == 1);
}

void SingleChannelMicrophone::shutDown()
{
    stopDeviceThreads();
    connections.clear();
    processorBridge.reset();
}

void SingleChannelMicrophone::onDeviceIdChanged (int id)
{
    processorBridge->attach (id);

    if (! reconnect (id, { acceptedProductId }).has_value())
    {
        runTimer (0);
        return;
    }

    if (keepAlive != -1)
    {
        runTimer (keepAlivePeriodMs);
        link.post ([&d = devices, value = (std::uint8_t) (keepAlive & 0xFF)] (int target) { MicrophoneRequest::set (d, target, 6, value); });
    }

    readAll();
}

void SingleChannelMicrophone::hiResTimerCallback()
{
    sendSetting (6, (std::uint8_t) (keepAlive & 0xFF));
}

void SingleChannelMicrophone::readParameters (std::initializer_list<std::uint8_t> numbers,
                                              std::function<void (const std::array<std::uint8_t, 6>&)> store)
{
    link.request (
        [&d = devices, order = std::vector<std::uint8_t> (numbers)] (int id) -> std::optional<std::array<std::uint8_t, 6>> {
            std::array<std::uint8_t, 6> values {};

            for (auto n : order)
            {
                const auto v = MicrophoneRequest::get (d, id, n);

                if (! v.has_value())
                    return std::nullopt;

                values[n] = *v;
            }

            return values;
        },
        [store = std::move (store)] (std::optional<std::array<std::uint8_t, 6>> values) {
            if (values.has_value())
                store (*values);
        });
}

//==============================================================================
KvUsbPlus::KvUsbPlus (HidDevices& d, int effectsActive, int keepAliveValue, bool shouldSendLevel)
    : SingleChannelMicrophone (d, "KV-USB+ requests", productId, keepAliveValue, keepAliveMs), sendLevel (shouldSendLevel)
{
    sendAsParameter (switch2, 2);
    sendAsParameter (switch5, 5);
    sendAsParameter (highPass1, 1);
    connections.push_back (link.onUserChange (switch3, [this] (bool on) {
        link.sendChange (switch3, [&d = devices, on, level = level4.get(), withLevel = sendLevel] (int id) {
            if (on && withLevel)
                MicrophoneRequest::set (d, id, 4, level);

            return MicrophoneRequest::set (d, id, 3, on ? 1 : 0);
        });
    }));
    connections.push_back (link.onUserChange (level4, [this] (juce::uint8 v) {
        if (sendLevel)
            sendChange (level4, 4, v);
    }));
    connections.push_back (command10.connect ([this] { link.post ([&d = devices] (int id) { MicrophoneRequest::set (d, id, 10, 0); }); }));

    startLink (effectsActive);
}

KvUsbPlus::~KvUsbPlus()
{
    shutDown();
}

void KvUsbPlus::readAll()
{
    readParameters ({ 1, 3, 4 }, [this] (const std::array<std::uint8_t, 6>& values) {
        link.storeReported (highPass1, (HighPassFiltrable) values[1]);
        link.storeReported (switch3, values[3] == 1);
        link.storeReported (level4, values[4]);
        link.storeReported (switch2, false);
        link.storeReported (switch5, false);
    });
}

//==============================================================================
ClLumo2::ClLumo2 (HidDevices& d, int effectsActive, int keepAliveValue)
    : SingleChannelMicrophone (d, "LUMO II requests", productId, keepAliveValue, keepAliveMs)
{
    sendAsParameter (switch0, 0);
    sendAsParameter (highPass1, 1);
    sendAsParameter (switch2, 2);
    connections.push_back (link.onUserChange (switch3, [this] (bool on) {
        link.sendChange (switch3, [&d = devices, on, level = level4.get()] (int id) {
            if (on)
                MicrophoneRequest::set (d, id, 4, level);

            return MicrophoneRequest::set (d, id, 3, on ? 1 : 0);
        });
    }));
    sendAsParameter (level4, 4);
    sendAsParameter (switch5, 5);

    startLink (effectsActive);
}

ClLumo2::~ClLumo2()
{
    shutDown();
}

void ClLumo2::readAll()
{
    readParameters ({ 0, 1, 2, 3, 4 }, [this] (const std::array<std::uint8_t, 6>& values) {
        link.storeReported (switch0, values[0] == 1);
        link.storeReported (switch2, values[2] == 1);
        link.storeReported (switch3, values[3] == 1);
        link.storeReported (highPass1, (HighPassFiltrable) values[1]);
        link.storeReported (level4, values[4]);
        link.storeReported (switch5, false);
    });
}
