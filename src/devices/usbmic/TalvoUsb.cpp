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
    : UsbMicrophoneModel (d),
      voiceProcessor (d, &deviceId, &fxProperties, 1),
      aphexFx (std::make_unique<AphexFx> (d, 0)),
      keepAliveValue (keepAlive)
{
    self = this;

    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v) {
        if (! readingAll)
            sendSetting (1, (std::uint8_t) (v > 1 ? 1 : v));
    }));
    connections.push_back (setting3.changed.connect ([this] (bool on) {
        if (readingAll)
            return;

        if (on)
            sendSetting (4, setting4.get());

        sendSetting (3, on ? 1 : 0);
    }));
    connections.push_back (setting4.changed.connect ([this] (juce::uint8 v) {
        if (! readingAll)
            sendSetting (4, v);
    }));
    connections.push_back (setting5.changed.connect ([this] (bool v) {
        if (! readingAll)
            sendSetting (5, v ? 1 : 0);
    }));
    connections.push_back (inputMute.changed.connect ([this] (bool v) {
        if (readingAll || applyingDeviceValue)
            return;

        pendingUserChange = true;
        sendSetting (muteCommand, v ? 1 : 0);
    }));

    bindProcessorLink (fxProperties, *aphexFx);
    aphexFx->active.set (processingEnabled);
}

TalvoUsb::~TalvoUsb()
{
    stopTicking();
    connections.clear();
    unbindProcessorLink (fxProperties, *aphexFx);
    masterReference.clear();
}

void TalvoUsb::onDeviceIdChanged (int id)
{
    aphexFx->deviceId.forceSet (id);

    if (! reconnect (id, { productId }).has_value())
    {
        voiceProcessor.active.set (false);
        runTimer (0);
        return;
    }

    voiceProcessor.active.set (true);
    runTimer (pollMs);

    if (keepAliveValue != -1)
        sendSetting (6, (std::uint8_t) (keepAliveValue & 0xFF));

    readAll();
}

bool TalvoUsb::readAll()
{
    const auto wasReading = readingAll;
    readingAll = true;

    pollInputMute (true);

    bool complete = false;

    if (const auto v3 = readSetting (3))
    {
        if (const auto v4 = readSetting (4))
        {
            setting3.set (*v3 == 1);
            setting4.set (*v4);

            if (const auto v1 = readSetting (1))
            {
                highPassFilter.set ((HighPassFiltrable) std::min<int> (*v1, 1));
                complete = true;
            }
        }
    }

    if (complete)
        setting5.set (false);

    readingAll = wasReading;
    return complete;
}

void TalvoUsb::restoreFactorySettings()
{
    highPassFilter.set (HighPassFiltrable (0));
    restoreProcessing (fxProperties, productId);

    auto gate = fxProperties.noiseGate.get();
    gate.enabled = 0;
    fxProperties.noiseGate.set (gate);

    restoreVoiceControls (voiceProcessor, 75, 80, 70, true);
}

void TalvoUsb::pollInputMute (bool applyNow)
{
    const auto value = readSetting (muteCommand);

    if (! value.has_value())
        return;

    if (applyNow)
    {
        applyPolledMute (*value);
        return;
    }

    juce::MessageManager::callAsync ([weak = self, v = *value] {
        if (auto* model = weak.get())
            model->applyPolledMute (v);
    });
}

void TalvoUsb::applyPolledMute (std::uint8_t value)
{
    // A user change is on its way to the microphone: this result may predate it.
    if (pendingUserChange.exchange (false))
        return;

    applyingDeviceValue = true;
    inputMute.set (value == 1);
    applyingDeviceValue = false;
}

void TalvoUsb::hiResTimerCallback()
{
    if (keepAliveValue != -1)
        sendSetting (6, (std::uint8_t) (keepAliveValue & 0xFF));

    if (! isStopping())
        pollInputMute (false);
}

//==============================================================================
KV1FifthGen::KV1FifthGen (HidDevices& d, bool processingEnabled)
    : UsbMicrophoneModel (d),
      voiceProcessor (d, &deviceId, &fxProperties, 0),
      aphexFx (std::make_unique<AphexFx> (d, 0))
{
    self = this;

    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v) {
        if (! readingAll)
            sendSetting (1, (std::uint8_t) v);
    }));

    bindProcessorLink (fxProperties, *aphexFx);
    aphexFx->active.set (processingEnabled);
}

KV1FifthGen::~KV1FifthGen()
{
    stopTicking();
    connections.clear();
    unbindProcessorLink (fxProperties, *aphexFx);
    masterReference.clear();
}

void KV1FifthGen::onDeviceIdChanged (int id)
{
    aphexFx->deviceId.forceSet (id);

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

bool KV1FifthGen::readAll()
{
    const auto wasReading = readingAll;
    readingAll = true;

    const auto v1 = readSetting (1);

    if (v1.has_value())
        highPassFilter.set ((HighPassFiltrable) *v1);

    readingAll = wasReading;
    return v1.has_value();
}

void KV1FifthGen::restoreFactorySettings()
{
    highPassFilter.set (HighPassFiltrable (0));
    restoreProcessing (fxProperties, 76);
    restoreVoiceControls (voiceProcessor, 70, 74, 70, false);
}

void KV1FifthGen::hiResTimerCallback()
{
    const auto answer = MicrophoneRequest { statusCommand, true }.exchange (devices, getConnectedId(), MicrophoneRequest::defaultTimeoutMs,
                                                                            statusReportId);
    const bool floating = answer.has_value() && (*answer)[2] == 1;

    juce::MessageManager::callAsync ([weak = self, floating] {
        if (auto* model = weak.get())
            model->status78.set (floating);
    });
}
