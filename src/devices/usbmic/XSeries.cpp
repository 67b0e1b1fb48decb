#include "devices/usbmic/XSeries.h"

#include "devices/usbmic/ProcessorBinding.h"

namespace
{
    constexpr std::uint8_t xMuteCommand = 8;
    constexpr std::uint8_t xResetCommand = 9;
    constexpr std::uint8_t xKeepAliveCommand = 6;

    struct XSeriesReadOut
    {
        std::optional<std::uint8_t> polled, highPass, setting3, setting4;
    };
}

XSeries::XSeries (HidDevices& d, juce::String threadName, bool processingEnabled, int keepAlive)
    : UsbMicrophoneModel (d, std::move (threadName)), aphexFx (std::make_unique<AphexFx> (d, 0)), keepAliveValue (keepAlive)
{
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (link.onUserChange (highPassFilter, [this] (HighPassFiltrable v) { sendChange (highPassFilter, 1, (std::uint8_t) v); }));
    connections.push_back (link.onUserChange (setting3, [this] (bool) { sendSwitchWithLevel (setting3, 3, setting4, 4); }));
    connections.push_back (link.onUserChange (setting4, [this] (juce::uint8 v) { sendChange (setting4, 4, v); }));
    connections.push_back (link.onUserChange (setting5, [this] (bool v) { sendChange (setting5, 5, v ? 1 : 0); }));
    connections.push_back (fxProperties.reloadRequested.connect ([this] { sendCommand9 (true); }));

    processorBridge = std::make_unique<ProcessorLinkBridge> (fxProperties, *aphexFx, link.requests);
    aphexFx->active.set (processingEnabled);
}

XSeries::~XSeries()
{
    stopDeviceThreads();
    connections.clear();
    processorBridge.reset();
}

void XSeries::onDeviceIdChanged (int id)
{
    processorBridge->attach (id);

    if (reconnect (id, { 51, 58, 62 }).has_value())
    {
        if (keepAliveValue != -1)
        {
            // Counted from here, so the timer's first one comes a second later.
            lastKeepAliveTime = juce::Time::currentTimeMillis();
            runTimer (pollMs);
            link.post ([this] (int) { sendKeepAlive(); });
        }

        if (resetOnConnect.get())
            sendCommand9 (false);

        readAll();
    }
    else if (keepAliveValue != -1)
    {
        runTimer (0);
    }

    resetOnConnect.set (false);
}

void XSeries::readAll()
{
    link.request (
        [this, &fx = *aphexFx] (int id) {
            // The processing blocks come back to the group through the bridge.
            if (fx.isAttached())
                fx.readAll();

            XSeriesReadOut r;
            r.polled = readPolled (id);
            r.highPass = MicrophoneRequest::get (devices, id, 1);

            if (r.highPass.has_value())
                r.setting3 = MicrophoneRequest::get (devices, id, 3);

            if (r.setting3.has_value())
                r.setting4 = MicrophoneRequest::get (devices, id, 4);

            return r;
        },
        [this] (XSeriesReadOut r) {
            if (r.polled.has_value())
                applyPolled (*r.polled);

            if (! r.setting4.has_value())
                return;

            link.storeReported (highPassFilter, (HighPassFiltrable) *r.highPass);
            link.storeReported (setting3, *r.setting3 == 1);
            link.storeReported (setting4, *r.setting4);
            link.storeReported (setting5, false);
        });
}

std::optional<std::uint8_t> XSeries::readPolled (int)
{
    return std::nullopt;
}

void XSeries::applyPolled (std::uint8_t) {}

void XSeries::sendCommand9 (bool reload)
{
    // Without a report id for the device the request is not sent and counts as failed.
    link.request ([&d = devices] (int id) { return MicrophoneRequest::set (d, id, xResetCommand, 0); },
                  [this, reload] (bool ok) {
                      if (ok && reload)
                          readAll();
                  });
}

void XSeries::sendKeepAlive()
{
    sendSetting (xKeepAliveCommand, (std::uint8_t) (keepAliveValue & 0xFF));
}

void XSeries::hiResTimerCallback()
{
    const auto id = getConnectedId();

    if (const auto value = readPolled (id))
        link.requests.answer ([this, v = *value] { applyPolled (v); });

    const auto now = juce::Time::currentTimeMillis();

    if (! isStopping() && now - lastKeepAliveTime.load() >= keepAliveEveryMs)
    {
        lastKeepAliveTime = now;
        sendKeepAlive();
    }
}

//==============================================================================
XSeriesWithInputMute::XSeriesWithInputMute (HidDevices& d, juce::String threadName, bool processingEnabled, int keepAlive)
    : XSeries (d, std::move (threadName), processingEnabled, keepAlive)
{
    connections.push_back (link.onUserChange (inputMute, [this] (bool v) {
        pendingUserChange = true;
        sendChange (inputMute, xMuteCommand, v ? 1 : 0);
    }));
}

XSeriesWithInputMute::~XSeriesWithInputMute()
{
    // The timer reads the mute: it stops while the mute still exists.
    stopDeviceThreads();
}

std::optional<std::uint8_t> XSeriesWithInputMute::readPolled (int id)
{
    return MicrophoneRequest::get (devices, id, xMuteCommand);
}

void XSeriesWithInputMute::applyPolled (std::uint8_t value)
{
    // A user change is on its way to the microphone: this result may predate it.
    if (pendingUserChange.exchange (false))
        return;

    link.storeReported (inputMute, value == 1);
}

Bensa100::Bensa100 (HidDevices& d, bool processingEnabled, int keepAlive)
    : XSeriesWithInputMute (d, "Bensa-100 requests", processingEnabled, keepAlive)
{
}

Korrin50::Korrin50 (HidDevices& d, bool processingEnabled, int keepAlive)
    : XSeriesWithInputMute (d, "Korrin-50 requests", processingEnabled, keepAlive)
{
}

//==============================================================================
Crell50::Crell50 (HidDevices& d, bool processingEnabled, int keepAlive) : XSeries (d, "Crell-50 requests", processingEnabled, keepAlive)
{
    connections.push_back (link.onUserChange (setting2, [this] (bool v) { sendChange (setting2, 2, v ? 1 : 0); }));
}

Crell50::~Crell50()
{
    stopDeviceThreads();
}

void Crell50::readAll()
{
    XSeries::readAll();

    link.request ([&d = devices] (int id) { return MicrophoneRequest::get (d, id, 2); },
                  [this] (std::optional<std::uint8_t> v) {
                      if (v.has_value())
                          link.storeReported (setting2, *v == 1);
                  });
}
