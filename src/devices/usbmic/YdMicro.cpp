#include "devices/usbmic/YdMicro.h"

#include "devices/usbmic/ProcessorBinding.h"

YdMicro::YdMicro (HidDevices& d, int effectsActive, int keepAliveValue)
    : UsbMicrophoneModel (d), keepAlive (keepAliveValue)
{
    for (int i = 0; i < 2; ++i)
        links[(size_t) i] = std::make_unique<AphexFx> (d, i);

    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));

    connections.push_back (channelMode.changed.connect ([this] (ChannelModeType mode) {
        if (suppressSend)
            return;

        set (0, (std::uint8_t) mode);
        switch5.set (mode != ChannelModeType::StereoInput1);
    }));

    const auto switchWithLevel = [this] (Property<bool>& sw, std::uint8_t number, Property<juce::uint8>& level) {
        connections.push_back (sw.changed.connect ([this, number, &level] (bool on) {
            if (suppressSend)
                return;

            if (on)
                set ((std::uint8_t) (number + 1), level.get());

            set (number, on ? 1 : 0);
        }));
    };

    switchWithLevel (switch1, 1, level2);
    switchWithLevel (switch5, 5, level6);

    connections.push_back (level2.changed.connect ([this] (juce::uint8 v) {
        if (! suppressSend)
            pendingLevel2 = v;
    }));
    connections.push_back (level6.changed.connect ([this] (juce::uint8 v) {
        if (! suppressSend)
            pendingLevel6 = v;
    }));
    connections.push_back (highPass3.changed.connect ([this] (HighPassFiltrable v) {
        if (! suppressSend)
            set (3, (std::uint8_t) v);
    }));
    connections.push_back (highPass4.changed.connect ([this] (HighPassFiltrable v) {
        if (! suppressSend)
            set (4, (std::uint8_t) v);
    }));

    for (size_t i = 0; i < 2; ++i)
    {
        bindProcessorLink (fxProperties[i], *links[i]);
        links[i]->active.set (effectsActive == 1);
    }
}

YdMicro::~YdMicro()
{
    connections.clear();

    for (size_t i = 0; i < 2; ++i)
        unbindProcessorLink (fxProperties[i], *links[i]);

    stopTicking();
}

void YdMicro::onDeviceIdChanged (int id)
{
    for (auto& link : links)
        link->deviceId.forceSet (id);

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

bool YdMicro::readAll()
{
    const auto wasSuppressed = suppressSend;
    suppressSend = true;

    std::array<std::uint8_t, 7> values {};
    bool complete = true;

    for (std::uint8_t number : { 0, 1, 2, 5, 6, 3, 4 })
    {
        const auto v = readSetting (number);

        if (! v.has_value())
        {
            complete = false;
            break;
        }

        values[number] = *v;
    }

    if (complete)
    {
        channelMode.set ((ChannelModeType) values[0]);
        highPass3.set ((HighPassFiltrable) values[3]);
        highPass4.set ((HighPassFiltrable) values[4]);
        switch1.set (values[1] == 1);
        level2.set (values[2]);
        switch5.set (values[5] == 1);
        level6.set (values[6]);
    }

    suppressSend = wasSuppressed;
    return complete;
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
