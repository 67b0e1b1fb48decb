#include "devices/usbmic/DepthSparklePunch.h"

#include "transport/hid/HidDevices.h"

DepthSparklePunch::DepthSparklePunch (HidDevices& d, Property<int>* idProperty, AphexFxProperties* blocks, int gateOff)
    : juce::Thread ("DepthSparklePunch"), devices (d), deviceIdProperty (idProperty), fx (blocks), disableNoiseGate (gateOff)
{
    self = this;
    activeConnection = active.changed.connect ([this] (bool isActive) { onActiveChanged (isActive); });
    startThread (juce::Thread::Priority::high);
}

DepthSparklePunch::~DepthSparklePunch()
{
    // The thread only waits and posts, so it ends as soon as it is told; it is never cut off.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);

    activeConnection.disconnect();

    for (auto& c : controlConnections)
        c.disconnect();

    self = nullptr;
    masterReference.clear();
}

//==============================================================================
bool DepthSparklePunch::setDspValue (int index, std::uint8_t value) const
{
    return MicrophoneRequest { voiceCommand, false, (std::uint8_t) index, value }.exchange (devices, currentId()).has_value();
}

std::optional<std::uint8_t> DepthSparklePunch::getDspValue (int index) const
{
    if (const auto answer = MicrophoneRequest { voiceCommand, true, (std::uint8_t) index }.exchange (devices, currentId()))
        return (*answer)[3];

    return std::nullopt;
}

bool DepthSparklePunch::setDspFlag (std::uint8_t command, bool value) const
{
    return MicrophoneRequest { command, false, (std::uint8_t) (value ? 1 : 0) }.exchange (devices, currentId()).has_value();
}

std::optional<std::uint8_t> DepthSparklePunch::getDspFlag (std::uint8_t command) const
{
    if (const auto answer = MicrophoneRequest { command, true }.exchange (devices, currentId()))
        return (*answer)[2];

    return std::nullopt;
}

//==============================================================================
void DepthSparklePunch::onActiveChanged (bool isActive)
{
    for (auto& c : controlConnections)
        c.disconnect();

    if (! isActive)
        return;

    // Read first, connect after: what is read reaches other listeners, not the handlers. A
    // microphone that does not answer changes nothing, and the handlers are connected all
    // the same.
    const auto d = getDspValue (0);
    const auto s = d.has_value() ? getDspValue (1) : std::nullopt;
    const auto p = s.has_value() ? getDspValue (2) : std::nullopt;
    const auto a = p.has_value() ? getDspFlag (advancedCommand) : std::nullopt;
    const auto on = a.has_value() ? getDspFlag (processingCommand) : std::nullopt;

    if (on.has_value())
    {
        depth.set (*d);
        sparkle.set (*s);
        punch.set (*p);
        advancedProcessing.set (*a == 1);
        processingOn.set (*on == 1);
    }

    controlConnections[0] = depth.changed.connect ([this] (juce::uint8 v) { onControlChanged (0, v, pendingDepth); });
    controlConnections[1] = sparkle.changed.connect ([this] (juce::uint8 v) { onControlChanged (1, v, pendingSparkle); });
    controlConnections[2] = punch.changed.connect ([this] (juce::uint8 v) { onControlChanged (2, v, pendingPunch); });
    controlConnections[3] = advancedProcessing.changed.connect ([this] (bool v) { onAdvancedChanged (v); });
    controlConnections[4] = processingOn.changed.connect ([this] (bool v) { setDspFlag (processingCommand, v); });
}

void DepthSparklePunch::onControlChanged (int index, std::uint8_t value, std::atomic<std::uint8_t>& pending)
{
    setDspValue (index, value);

    if (advancedProcessing.get())
        return;

    pending = value;
    notify();
}

void DepthSparklePunch::onAdvancedChanged (bool advanced)
{
    setDspFlag (advancedCommand, advanced);

    if (advanced)
        return;

    const auto info = devices.getDeviceInfo (currentId());

    if (! info.has_value())
        return;

    const auto product = info->productId;
    applyDefaultCompressorParams (fx->compressor, product);
    applyDefaultNoiseGateParams (fx->noiseGate, product);
    applyDefaultAuralExciterParams (fx->auralExciter, product);
    applyDefaultBigBottomParams (fx->bigBottom, product);

    if (product == 74)
    {
        depth.set (75);
        sparkle.set (80);
        punch.set (70);
    }
    else if (product == 76 || product == 84)
    {
        depth.set (70);
        sparkle.set (74);
        punch.set (70);
    }
    else
    {
        pendingDepth = depth.get();
        pendingSparkle = sparkle.get();
        pendingPunch = punch.get();
    }

    notify();
}

//==============================================================================
void DepthSparklePunch::run()
{
    const auto post = [weak = self] (std::uint8_t value, void (DepthSparklePunch::*apply) (std::uint8_t)) {
        juce::MessageManager::callAsync ([weak, value, apply] {
            if (auto* processor = weak.get())
                (processor->*apply) (value);
        });
    };

    while (! threadShouldExit())
    {
        if (const auto v = pendingDepth.exchange (nothingPending); v != nothingPending)
            post (v, &DepthSparklePunch::applyDepth);

        if (const auto v = pendingSparkle.exchange (nothingPending); v != nothingPending)
            post (v, &DepthSparklePunch::applySparkle);

        if (const auto v = pendingPunch.exchange (nothingPending); v != nothingPending)
            post (v, &DepthSparklePunch::applyPunch);

        wait (-1);
    }
}

void DepthSparklePunch::applyDepth (std::uint8_t d)
{
    auto b = fx->bigBottom.get();
    b.enabled = 1;
    b.drive = (float) d / 100.0f * 90.0f;
    fx->bigBottom.set (b);
}

void DepthSparklePunch::applySparkle (std::uint8_t s)
{
    auto e = fx->auralExciter.get();
    e.enabled = 1;
    e.mix = (float) s / 100.0f * 90.0f;
    fx->auralExciter.set (e);
}

void DepthSparklePunch::applyPunch (std::uint8_t p)
{
    const float x = (float) p / 100.0f;

    auto c = fx->compressor.get();
    c.enabled = 1;
    c.threshold = -14.0f - 16.0f * x;
    c.makeUpGain = 3.0f * x;
    fx->compressor.set (c);

    auto g = fx->noiseGate.get();
    g.enabled = disableNoiseGate == 0 ? 1 : 0;
    g.threshold = 10.0f * x - 45.0f;
    g.range = -13.0f * x;
    fx->noiseGate.set (g);
}
