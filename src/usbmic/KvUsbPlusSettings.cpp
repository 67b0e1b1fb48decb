#include "usbmic/KvUsbPlusSettings.h"

#include "devices/usbmic/KvUsbPlus.h"
#include "engine/session/MicrophoneRecord.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/MicrophoneHandle.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"
#include "usbmic/UsbMicIcons.h"

namespace
{
    constexpr auto noiseGateIcon = "noise-gate";
    constexpr auto compressorIcon = "compressor";
    constexpr auto auralExciterIcon = "aural-exciter";
    constexpr auto bigBottomIcon = "big-bottom";

    /** The processor's own defaults with its on flag turned over, stored in one change so
        that the microphone gets one write. */
    template <typename Params, typename ApplyDefaults>
    void switchProcessor (Property<Params>& property, ApplyDefaults applyDefaults)
    {
        Property<Params> staged (property.get());
        const auto wasOn = staged.get().enabled != 0;
        applyDefaults (staged, KvUsbPlus::productId);
        auto params = staged.get();
        params.enabled = wasOn ? 0 : 1;
        property.set (params);
    }
}

KvUsbPlusSettings::KvUsbPlusSettings (MicrophoneHandle s)
    : UsbMicSettingsPage (s, DeviceKind::kvUsbPlus),
      inputLevelControl (std::make_unique<InputLevelControl> (0)),
      hpfControl (std::make_unique<HpfControl> (0)),
      noiseGateButton (std::make_unique<SettingsButton>()),
      compressorButton (std::make_unique<SettingsButton>()),
      auralExciterButton (std::make_unique<SettingsButton>()),
      bigBottomButton (std::make_unique<SettingsButton>())
{
    addRow (*inputLevelControl, inputLevelLabel, juce::translate ("INPUT_LEVEL"));
    addRow (*hpfControl, hpfLabel, juce::translate ("HPF"));
    addRow (*noiseGateButton, noiseGateLabel, juce::translate ("NOISE_GATE"));
    addRow (*compressorButton, compressorLabel, juce::translate ("COMPRESSOR"));
    addRow (*auralExciterButton, auralExciterLabel, juce::translate ("AURAL_EXCITER"));
    addRow (*bigBottomButton, bigBottomLabel, juce::translate ("BIG_BOTTOM"));

    noiseGateButton->edgeIndentFactor.set (0.2f);
    compressorButton->edgeIndentFactor.set (0.15f);
    auralExciterButton->edgeIndentFactor.set (0.2f);
    bigBottomButton->edgeIndentFactor.set (0.2f);

    listenTo ({ hpfControl.get(), noiseGateButton.get(), compressorButton.get(), auralExciterButton.get(), bigBottomButton.get() });

    controlConnections.emplace_back (inputLevelControl->level.changed.connect ([this] (juce::uint8 p) {
        if (auto* mic = device.held())
            sendEndpointLevel (mic->endpointVolume[0], p);
    }));
    controlConnections.emplace_back (saveRequested.connect ([this] { forwardSave(); }));

    auto& r = device.state();
    auto& endpoint = r.endpointVolume[0];
    auto& fx = r.aphexFx[0];

    deviceConnections.emplace_back (endpoint.level.changed.connect (whileShown ([this] (float d) { showGain (d); })));
    deviceConnections.emplace_back (r.highPassFilter[0].changed.connect (whileShown ([this] (HighPassFiltrable v) { showHighPassFilter (v); })));
    deviceConnections.emplace_back (fx.noiseGate.changed.connect (whileShown ([this] (const NoiseGateParams& p) {
        showProcessor (*noiseGateButton, noiseGateIcon, p.enabled != 0);
    })));
    deviceConnections.emplace_back (fx.compressor.changed.connect (whileShown ([this] (const CompressorParams& p) {
        showProcessor (*compressorButton, compressorIcon, p.enabled != 0);
    })));
    deviceConnections.emplace_back (fx.auralExciter.changed.connect (whileShown ([this] (const AuralExciterParams& p) {
        showProcessor (*auralExciterButton, auralExciterIcon, p.enabled != 0);
    })));
    deviceConnections.emplace_back (fx.bigBottom.changed.connect (whileShown ([this] (const BigBottomParams& p) {
        showProcessor (*bigBottomButton, bigBottomIcon, p.enabled != 0);
    })));
    // An endpoint that opens after the page showed it shows its level once it does.
    deviceConnections.emplace_back (endpoint.available.changed.connect (whileShown ([this, &endpoint] (bool) { showGain (endpoint.level.get()); })));

    followDevice();
    lookAndFeelChanged();
}

KvUsbPlusSettings::~KvUsbPlusSettings()
{
    releaseDevice();
    controlConnections.clear();
}

//==============================================================================
void KvUsbPlusSettings::deviceChanged()
{
    dismissEnclosingCallOutBox (&inputLevelControl->callout);

    if (showsDevice())
    {
        const auto& r = device.state();
        const auto& fx = r.aphexFx[0];

        showGain (r.endpointVolume[0].level.get());
        showHighPassFilter (r.highPassFilter[0].get());
        showProcessor (*noiseGateButton, noiseGateIcon, fx.noiseGate.get().enabled != 0);
        showProcessor (*compressorButton, compressorIcon, fx.compressor.get().enabled != 0);
        showProcessor (*auralExciterButton, auralExciterIcon, fx.auralExciter.get().enabled != 0);
        showProcessor (*bigBottomButton, bigBottomIcon, fx.bigBottom.get().enabled != 0);

        startTimer (timerPeriodMs);
    }

    takePageHeight();
}

//==============================================================================
void KvUsbPlusSettings::showGain (float levelDb)
{
    showEndpointLevel (*inputLevelControl, device.state().endpointVolume[0], levelDb);
}

void KvUsbPlusSettings::showHighPassFilter (HighPassFiltrable value)
{
    showHighPassPicture (*hpfControl, (int) value);
    hpfControl->setDescription (hpfLabel.getText() + " " + highPassFilterText ((int) value));
}

void KvUsbPlusSettings::showProcessor (SettingsButton& button, const char* iconName, bool on)
{
    button.setButtonText (juce::translate (on ? "ON" : "OFF"));
    button.setToggleState (on, juce::dontSendNotification);

    auto icon = UsbMicIcons::load (iconName);

    if (on)
        icon->replaceColour (getColour (1), getColour (24));

    auto copy = icon->createCopy();
    setButtonImagesWithColours (button, std::move (icon), std::move (copy), {}, {}, {});
}

void KvUsbPlusSettings::forwardSave()
{
    // The request is the slot's own event, relayed to its model; the record shows values only.
    if (device.held() != nullptr)
        device.slotRecord()->modelFlags.kvUsbPlus.request();
}

//==============================================================================
void KvUsbPlusSettings::buttonClicked (juce::Button* button)
{
    auto* mic = device.held();

    if (mic == nullptr)
        return;

    auto& fx = mic->aphexFx[0];

    if (button == hpfControl.get())
        mic->highPassFilter[0].set ((HighPassFiltrable) nextSetting ((int) mic->highPassFilter[0].get()));
    else if (button == noiseGateButton.get())
        switchProcessor (fx.noiseGate, applyDefaultNoiseGateParams);
    else if (button == compressorButton.get())
        switchProcessor (fx.compressor, applyDefaultCompressorParams);
    else if (button == auralExciterButton.get())
        switchProcessor (fx.auralExciter, applyDefaultAuralExciterParams);
    else if (button == bigBottomButton.get())
        switchProcessor (fx.bigBottom, applyDefaultBigBottomParams);
    else
        return;

    settingsChanged();
}

void KvUsbPlusSettings::timerCallback()
{
    inputLevelControl->commitSliderValue();
}

void KvUsbPlusSettings::colourControls()
{
    colourSquareButtons ({ hpfControl.get(), noiseGateButton.get(), compressorButton.get(), auralExciterButton.get(), bigBottomButton.get() });
}
