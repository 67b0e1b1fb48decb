#include "devices/usbmic/YdMicro.h"

#include "devices/usbmic/ProcessorBinding.h"

YdMicro::YdMicro (HidDevices& d, int effectsActive, int keepAliveValue)
    : UsbMicrophoneModel (d, "YD-Micro requests"), keepAlive (keepAliveValue)
{
    for (int i = 0; i < 2; ++i)
        processors[(size_t) i] = std::make_unique<AphexFx> (d, i);

    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));

    connections.push_back (link.onUserChange (channelMode, [this] (ChannelModeType mode) {
        sendChange (channelMode, 0, (std::uint8_t) mode, setTimeoutMs);
        switch5.set (mode != ChannelModeType::StereoInput1);
    }));

    const auto switchWithLevel = [this] (Property<bool>& sw, std::uint8_t number, Property<juce::uint8>& level) {
        connections.push_back (link.onUserChange (sw, [this, &sw, number, &level] (bool on) {
            link.sendChange (sw, [&dev = devices, number, on, l = level.get()] (int id) {
                if (on)
                    MicrophoneRequest::set (dev, id, (std::uint8_t) (number + 1), l, setTimeoutMs);

                return MicrophoneRequest::set (dev, id, number, on ? 1 : 0, setTimeoutMs);
            });
        }));
    };

    switchWithLevel (switch1, 1, level2);
    switchWithLevel (switch5, 5, level6);

    connections.push_back (link.onUserChange (level2, [this] (juce::uint8 v) { pendingLevel2 = v; }));
    connections.push_back (link.onUserChange (level6, [this] (juce::uint8 v) { pendingLevel6 = v; }));
    connections.push_back (link.onUserChange (highPass3, [this] (HighPassFiltrable v) { sendChange (highPass3, 3, (std::uint8_t) v, setTimeoutMs); }));
    connections.push_back (link.onUserChange (highPass4, [this] (HighPassFiltrable v) { sendChange (highPass4, 4, (std::uint8_t) v, setTimeoutMs); }));

    for (size_t i = 0; i < 2; ++i)
    {
        processorBridges[i] = std::make_unique<ProcessorLinkBridge> (fxProperties[i], *processors[i], link.requests);
        processors[i]->active.set (effectsActive == 1);
    }
}

YdMicro::~YdMicro()
{
    stopDeviceThreads();
    connections.clear();

    for (auto& bridge : processorBridges)
        bridge.reset();
}

void YdMicro::onDeviceIdChanged (int id)
{
    for (auto& bridge : processorBridges)
        bridge->attach (id);

    int period = 0;

    if (reconnect (id, { productId }).has_value())
    {
        readAll();
        lastKeepAlive = juce::Time::currentTimeMillis() - keepAliveMs;
        pendingLevel2 = noPendingLevel;
        pendingLevel6 = noPendingLevel;
        period = tickMs;
    }

    runTimer (period);
}

void YdMicro::readAll()
{
    link.request (
        [&d = devices] (int id) -> std::optional<std::array<std::uint8_t, 7>> {
            std::array<std::uint8_t, 7> values {};

            for (std::uint8_t number : { 0, 1, 2, 5, 6, 3, 4 })
            {
                const auto v = MicrophoneRequest::get (d, id, number);

                if (! v.has_value())
                    return std::nullopt;

                values[number] = *v;
            }

            return values;
        },
        [this] (std::optional<std::array<std::uint8_t, 7>> values) {
            if (! values.has_value())
                return;

            const auto& v = *values;
            link.storeReported (channelMode, (ChannelModeType) v[0]);
            link.storeReported (highPass3, (HighPassFiltrable) v[3]);
            link.storeReported (highPass4, (HighPassFiltrable) v[4]);
            link.storeReported (switch1, v[1] == 1);
            link.storeReported (level2, v[2]);
            link.storeReported (switch5, v[5] == 1);
            link.storeReported (level6, v[6]);
        });
}

void YdMicro::hiResTimerCallback()
{
    if (const auto v = pendingLevel2.exchange (noPendingLevel); v != noPendingLevel)
        set (2, v);

    if (const auto v = pendingLevel6.exchange (noPendingLevel); v != noPendingLevel && ! isStopping())
        set (6, v);

    if (keepAlive == -1 || isStopping())
        return;

    const auto now = juce::Time::currentTimeMillis();

    if (now - lastKeepAlive.load() >= keepAliveMs)
    {
        set (7, (std::uint8_t) (keepAlive & 0xFF));
        lastKeepAlive = now;
    }
}
