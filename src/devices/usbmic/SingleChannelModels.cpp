#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/ProcessorBinding.h"

// The KV-USB+ and the Clipra LUMO II differ only in their parameter lists, level rule and
// keep-alive period; the shared steps are here once.

SingleChannelMicrophone::SingleChannelMicrophone (HidDevices& d, std::uint16_t product, int keepAliveValue, int periodMs)
    : UsbMicrophoneModel (d), link (std::make_unique<AphexFx> (d, 0)), acceptedProductId (product), keepAlive (keepAliveValue),
      keepAlivePeriodMs (periodMs)
{
}

void SingleChannelMicrophone::startLink (int effectsActive)
{
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    bindProcessorLink (fxProperties, *link);
    link->active.set (effectsActive == 1);
}

void SingleChannelMicrophone::shutDown()
{
    connections.clear();
    unbindProcessorLink (fxProperties, *link);
    stopTicking();
}

void SingleChannelMicrophone::onDeviceIdChanged (int id)
{
    link->deviceId.forceSet (id);

    if (! reconnect (id, { acceptedProductId }).has_value())
    {
        runTimer (0);
        return;
    }

    if (keepAlive != -1)
    {
        runTimer (keepAlivePeriodMs);
        sendSetting (6, (std::uint8_t) (keepAlive & 0xFF));
    }

    readAll();
}

void SingleChannelMicrophone::hiResTimerCallback()
{
    sendSetting (6, (std::uint8_t) (keepAlive & 0xFF));
}

namespace
{
    /** Connects a setting to the send of its parameter, silent while suppressed. */
    template <typename T, typename Send>
    sigslot::scoped_connection sendOnChange (Property<T>& property, const bool& suppressSend, Send send)
    {
        return property.changed.connect ([&suppressSend, send] (T v) {
            if (! suppressSend)
                send ((std::uint8_t) v);
        });
    }

    /** Reads the parameters in order; all of them or nothing. */
    template <typename Read>
    std::optional<std::array<std::uint8_t, 6>> readParameters (std::initializer_list<std::uint8_t> numbers, Read read)
    {
        std::array<std::uint8_t, 6> values {};

        for (auto n : numbers)
        {
            const auto v = read (n);

            if (! v.has_value())
                return std::nullopt;

            values[n] = *v;
        }

        return values;
    }
}

//==============================================================================
KvUsbPlus::KvUsbPlus (HidDevices& d, int effectsActive, int keepAliveValue, bool shouldSendLevel)
    : SingleChannelMicrophone (d, productId, keepAliveValue, keepAliveMs), sendLevel (shouldSendLevel)
{
    connections.push_back (sendOnChange (switch2, suppressSend, [this] (std::uint8_t v) { sendSetting (2, v); }));
    connections.push_back (sendOnChange (switch5, suppressSend, [this] (std::uint8_t v) { sendSetting (5, v); }));
    connections.push_back (sendOnChange (highPass1, suppressSend, [this] (std::uint8_t v) { sendSetting (1, v); }));
    connections.push_back (sendOnChange (switch3, suppressSend, [this] (std::uint8_t v) {
        if (v != 0 && sendLevel)
            sendSetting (4, level4.get());

        sendSetting (3, v);
    }));
    connections.push_back (sendOnChange (level4, suppressSend, [this] (std::uint8_t v) {
        if (sendLevel)
            sendSetting (4, v);
    }));
    connections.push_back (command10.connect ([this] { sendSetting (10, 0); }));

    startLink (effectsActive);
}

KvUsbPlus::~KvUsbPlus()
{
    shutDown();
}

bool KvUsbPlus::readAll()
{
    const auto wasSuppressed = suppressSend;
    suppressSend = true;

    const auto values = readParameters ({ 1, 3, 4 }, [this] (std::uint8_t n) { return readSetting (n); });

    if (values.has_value())
    {
        highPass1.set ((HighPassFiltrable) (*values)[1]);
        switch3.set ((*values)[3] == 1);
        level4.set ((*values)[4]);
        switch2.set (false);
        switch5.set (false);
    }

    suppressSend = wasSuppressed;
    return values.has_value();
}

//==============================================================================
ClLumo2::ClLumo2 (HidDevices& d, int effectsActive, int keepAliveValue)
    : SingleChannelMicrophone (d, productId, keepAliveValue, keepAliveMs)
{
    connections.push_back (sendOnChange (switch0, suppressSend, [this] (std::uint8_t v) { sendSetting (0, v); }));
    connections.push_back (sendOnChange (highPass1, suppressSend, [this] (std::uint8_t v) { sendSetting (1, v); }));
    connections.push_back (sendOnChange (switch2, suppressSend, [this] (std::uint8_t v) { sendSetting (2, v); }));
    connections.push_back (sendOnChange (switch3, suppressSend, [this] (std::uint8_t v) {
        if (v != 0)
            sendSetting (4, level4.get());

        sendSetting (3, v);
    }));
    connections.push_back (sendOnChange (level4, suppressSend, [this] (std::uint8_t v) { sendSetting (4, v); }));
    connections.push_back (sendOnChange (switch5, suppressSend, [this] (std::uint8_t v) { sendSetting (5, v); }));

    startLink (effectsActive);
}

ClLumo2::~ClLumo2()
{
    shutDown();
}

bool ClLumo2::readAll()
{
    const auto wasSuppressed = suppressSend;
    suppressSend = true;

    const auto values = readParameters ({ 0, 1, 2, 3, 4 }, [this] (std::uint8_t n) { return readSetting (n); });

    if (values.has_value())
    {
        switch0.set ((*values)[0] == 1);
        switch2.set ((*values)[2] == 1);
        switch3.set ((*values)[3] == 1);
        highPass1.set ((HighPassFiltrable) (*values)[1]);
        level4.set ((*values)[4]);
        switch5.set (false);
    }

    suppressSend = wasSuppressed;
    return values.has_value();
}
