#include "devices/usbmic/DepthSparklePunch.h"

#include "transport/hid/HidDevices.h"

namespace
{
    // The voice commands: 12 carries a control's index in byte 2 and its value in byte 3 (the
    // answer's byte 3 for a read); 11 and 13 are plain flags.
    bool setVoiceValue (HidDevices& devices, int id, int index, std::uint8_t value)
    {
        return MicrophoneRequest { DepthSparklePunch::voiceCommand, false, (std::uint8_t) index, value }.exchange (devices, id).has_value();
    }

    std::optional<std::uint8_t> getVoiceValue (HidDevices& devices, int id, int index)
    {
        if (const auto answer = MicrophoneRequest { DepthSparklePunch::voiceCommand, true, (std::uint8_t) index }.exchange (devices, id))
            return (*answer)[3];

        return std::nullopt;
    }

    struct VoiceReadOut
    {
        std::uint8_t depth = 0, sparkle = 0, punch = 0, advanced = 0, processing = 0;
    };

    /** The three controls, then the two flags; nothing at the first failure. */
    std::optional<VoiceReadOut> readVoiceControls (HidDevices& devices, int id)
    {
        VoiceReadOut r;
        std::uint8_t* values[] { &r.depth, &r.sparkle, &r.punch };

        for (int index = 0; index < 3; ++index)
        {
            const auto v = getVoiceValue (devices, id, index);

            if (! v.has_value())
                return std::nullopt;

            *values[index] = *v;
        }

        const auto advanced = MicrophoneRequest::get (devices, id, DepthSparklePunch::advancedCommand);
        const auto processing = advanced.has_value() ? MicrophoneRequest::get (devices, id, DepthSparklePunch::processingCommand) : std::nullopt;

        if (! processing.has_value())
            return std::nullopt;

        r.advanced = *advanced;
        r.processing = *processing;
        return r;
    }
}

DepthSparklePunch::DepthSparklePunch (MicrophoneLink& l, AphexFxProperties* blocks, int gateOff)
    : juce::Thread ("DepthSparklePunch"), link (l), fx (blocks), disableNoiseGate (gateOff)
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
void DepthSparklePunch::onActiveChanged (bool isActive)
{
    for (auto& c : controlConnections)
        c.disconnect();

    ++activation;

    if (! isActive)
        return;

    controlConnections[0] = link.onUserChange (depth, [this] (juce::uint8) { onControlChanged (0, depth, pendingDepth); });
    controlConnections[1] = link.onUserChange (sparkle, [this] (juce::uint8) { onControlChanged (1, sparkle, pendingSparkle); });
    controlConnections[2] = link.onUserChange (punch, [this] (juce::uint8) { onControlChanged (2, punch, pendingPunch); });
    controlConnections[3] = link.onUserChange (advancedProcessing, [this] (bool v) { onAdvancedChanged (v); });
    controlConnections[4] = link.onUserChange (processingOn, [this] (bool) { sendFlag (processingOn, processingCommand); });

    // What is read reaches other listeners, not the handlers: it is stored as the
    // microphone's own. A microphone that does not answer changes nothing.
    link.request ([&devices = link.devices] (int id) { return readVoiceControls (devices, id); },
                  [this, generation = activation] (std::optional<VoiceReadOut> r) {
                      if (generation != activation || ! r.has_value())
                          return;

                      link.storeReported (depth, r->depth);
                      link.storeReported (sparkle, r->sparkle);
                      link.storeReported (punch, r->punch);
                      link.storeReported (advancedProcessing, r->advanced == 1);
                      link.storeReported (processingOn, r->processing == 1);
                  });
}

void DepthSparklePunch::onControlChanged (int index, Property<juce::uint8>& control, std::atomic<std::uint8_t>& pending)
{
    const auto value = control.get();
    const bool maps = ! advancedProcessing.get();

    link.sendChange (
        control, [&devices = link.devices, index, value] (int id) { return setVoiceValue (devices, id, index, value); },
        [this, maps, value, &pending] {
            if (! maps)
                return;

            pending = value;
            notify();
        });
}

void DepthSparklePunch::sendFlag (Property<bool>& flag, std::uint8_t command)
{
    const auto value = (std::uint8_t) (flag.get() ? 1 : 0);
    link.sendChange (flag, [&devices = link.devices, command, value] (int id) { return MicrophoneRequest::set (devices, id, command, value); });
}

void DepthSparklePunch::onAdvancedChanged (bool advanced)
{
    sendFlag (advancedProcessing, advancedCommand);

    if (advanced)
        return;

    const auto info = link.devices.getDeviceInfo (link.getConnectedId());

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
