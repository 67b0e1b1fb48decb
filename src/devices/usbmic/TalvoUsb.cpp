#include "devices/usbmic/TalvoUsb.h"

#include "devices/usbmic/ProcessorBinding.h"

namespace
{
    constexpr std::uint8_t muteCommand = 8;
    constexpr std::uint8_t statusCommand = 78;

    void restoreProcessing (AphexFxProperties& fx, std::uint16_t productId)
    {
        applyDefaultCompressorParams (fx.compressor, productId);
        applyDefaultNoiseGateParams (fx.noiseGate, productId);
        applyDefaultAuralExciterParams (fx.auralExciter, productId);
        applyDefaultBigBottomParams (fx.bigBottom, productId);
    }

    void restoreVoiceControls (DepthSparklePunchInfo& voice, std::uint8_t d, std::uint8_t s, std::uint8_t p, bool processingOn)
    {
        voice.advancedProcessing.set (false);
        voice.depth.set (d);
        voice.sparkle.set (s);
        voice.punch.set (p);
        voice.processingOn.set (processingOn);
    }
}

TalvoUsb::TalvoUsb (HidDevices& d, bool processingEnabled, int keepAlive)
    : UsbMicrophoneModel (d, "Talvo USB requests"),
      voiceProcessor (link, &fxProperties, 1),
      aphexFx (std::make_unique<AphexFx> (d, 0)),
      keepAliveValue (keepAlive)
{
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (link.onUserChange (highPassFilter, [this] (HighPassFiltrable v) { sendChange (highPassFilter, 1, (std::uint8_t) (v > 1 ? 1 : v)); }));
    connections.push_back (link.onUserChange (setting3, [this] (bool) { sendSwitchWithLevel (setting3, 3, setting4, 4); }));
    connections.push_back (link.onUserChange (setting4, [this] (juce::uint8 v) { sendChange (setting4, 4, v); }));
    connections.push_back (link.onUserChange (setting5, [this] (bool v) { sendChange (setting5, 5, v ? 1 : 0); }));
    connections.push_back (link.onUserChange (inputMute, [this] (bool v) {
        pendingUserChange = true;
        sendChange (inputMute, muteCommand, v ? 1 : 0);
    }));

    processorBridge = std::make_unique<ProcessorLinkBridge> (fxProperties, *aphexFx, link.requests);
    aphexFx->active.set (processingEnabled);
}

TalvoUsb::~TalvoUsb()
{
    stopDeviceThreads();
    connections.clear();
    processorBridge.reset();
}

void TalvoUsb::onDeviceIdChanged (int id)
{
    processorBridge->attach (id);

    if (! reconnect (id, { productId }).has_value())
    {
        voiceProcessor.active.set (false);
        runTimer (0);
        return;
    }

    voiceProcessor.active.set (true);
    runTimer (pollMs);

    if (keepAliveValue != -1)
        link.post ([&d = devices, value = (std::uint8_t) (keepAliveValue & 0xFF)] (int target) { MicrophoneRequest::set (d, target, 6, value); });

    readAll();
}

namespace
{
    struct TalvoReadOut
    {
        std::optional<std::uint8_t> mute, setting3, setting4, highPass;
    };
}

void TalvoUsb::readAll()
{
    link.request (
        [&d = devices] (int id) {
            TalvoReadOut r;
            r.mute = MicrophoneRequest::get (d, id, muteCommand);
            r.setting3 = MicrophoneRequest::get (d, id, 3);

            if (r.setting3.has_value())
                r.setting4 = MicrophoneRequest::get (d, id, 4);

            if (r.setting4.has_value())
                r.highPass = MicrophoneRequest::get (d, id, 1);

            return r;
        },
        [this] (TalvoReadOut r) {
            if (r.mute.has_value())
                applyPolledMute (*r.mute);

            if (! r.setting4.has_value())
                return;

            link.storeReported (setting3, *r.setting3 == 1);
            link.storeReported (setting4, *r.setting4);

            if (! r.highPass.has_value())
                return;

            link.storeReported (highPassFilter, (HighPassFiltrable) std::min<int> (*r.highPass, 1));
            link.storeReported (setting5, false);
        });
}

void TalvoUsb::restoreFactorySettings()
{
    afterQueuedRequests ([this] {
        highPassFilter.set (HighPassFiltrable (0));
        restoreProcessing (fxProperties, productId);

        auto gate = fxProperties.noiseGate.get();
        gate.enabled = 0;
        fxProperties.noiseGate.set (gate);

        restoreVoiceControls (voiceProcessor, 75, 80, 70, true);
    });
}

void TalvoUsb::pollInputMute()
{
    if (const auto value = readSetting (muteCommand))
        link.requests.answer ([this, v = *value] { applyPolledMute (v); });
}

void TalvoUsb::applyPolledMute (std::uint8_t value)
{
    // A user change is on its way to the microphone: this result may predate it.
    if (pendingUserChange.exchange (false))
        return;

    link.storeReported (inputMute, value == 1);
}

void TalvoUsb::hiResTimerCallback()
{
    if (keepAliveValue != -1)
        sendSetting (6, (std::uint8_t) (keepAliveValue & 0xFF));

    if (! isStopping())
        pollInputMute();
}

//==============================================================================
KV1FifthGen::KV1FifthGen (HidDevices& d, bool processingEnabled)
    : UsbMicrophoneModel (d, "KV1 5th Gen requests"),
      voiceProcessor (link, &fxProperties, 0),
      aphexFx (std::make_unique<AphexFx> (d, 0))
{
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (link.onUserChange (highPassFilter, [this] (HighPassFiltrable v) { sendChange (highPassFilter, 1, (std::uint8_t) v); }));

    processorBridge = std::make_unique<ProcessorLinkBridge> (fxProperties, *aphexFx, link.requests);
    aphexFx->active.set (processingEnabled);
}

KV1FifthGen::~KV1FifthGen()
{
    stopDeviceThreads();
    connections.clear();
    processorBridge.reset();
}

void KV1FifthGen::onDeviceIdChanged (int id)
{
    processorBridge->attach (id);

    if (! reconnect (id, { 76, 84 }).has_value())
    {
        voiceProcessor.active.set (false);
        runTimer (0);
        return;
    }

    voiceProcessor.active.set (true);
    runTimer (pollMs);
    readAll();
}

void KV1FifthGen::readAll()
{
    link.request ([&d = devices] (int id) { return MicrophoneRequest::get (d, id, 1); },
                  [this] (std::optional<std::uint8_t> v) {
                      if (v.has_value())
                          link.storeReported (highPassFilter, (HighPassFiltrable) *v);
                  });
}

void KV1FifthGen::restoreFactorySettings()
{
    afterQueuedRequests ([this] {
        highPassFilter.set (HighPassFiltrable (0));
        restoreProcessing (fxProperties, 76);
        restoreVoiceControls (voiceProcessor, 70, 74, 70, false);
    });
}

void KV1FifthGen::hiResTimerCallback()
{
    const auto answer = MicrophoneRequest { statusCommand, true }.exchange (devices, getConnectedId(), MicrophoneRequest::defaultTimeoutMs,
                                                                            statusReportId);
    const bool floating = answer.has_value() && (*answer)[2] == 1;

    link.requests.answer ([this, floating] { status78.set (floating); });
}
