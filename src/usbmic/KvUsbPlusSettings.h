#pragma once

#include "model/ProcessingParams.h"
#include "model/WirelessTypes.h"
#include "usbmic/UsbMicSettingsPage.h"

#include <memory>

class HpfControl;
class InputLevelControl;
class SettingsButton;

/** The settings page of the KV-USB+ microphone (kind 27): one row with the input level, the
    high-pass filter and the on/off buttons of the four processors (noise gate, compressor,
    aural exciter, big bottom). Switching a processor on or off first gives it the
    microphone's own default parameters. Every edit emits settingsChanged, which enables the
    container's "Save to Microphone"; the container's saveRequested asks the microphone to
    keep its settings. Message thread. */
class KvUsbPlusSettings : public UsbMicSettingsPage
{
public:
    explicit KvUsbPlusSettings (MicrophoneHandle records);
    ~KvUsbPlusSettings() override;

    /** The host's "Save to Microphone" was pressed. */
    sigslot::signal_st<> saveRequested;
    /** The user edited a setting: the host's save button is enabled again. */
    sigslot::signal_st<> settingsChanged;

    InputLevelControl& getInputLevel() noexcept { return *inputLevelControl; }
    HpfControl& getHighPass() noexcept { return *hpfControl; }
    SettingsButton& getNoiseGateButton() noexcept { return *noiseGateButton; }
    SettingsButton& getCompressorButton() noexcept { return *compressorButton; }
    SettingsButton& getAuralExciterButton() noexcept { return *auralExciterButton; }
    SettingsButton& getBigBottomButton() noexcept { return *bigBottomButton; }

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

private:
    void deviceChanged() override;
    void colourControls() override;

    void showGain (float levelDb);
    void showHighPassFilter (HighPassFiltrable value);
    void showProcessor (SettingsButton& button, const char* iconName, bool on);
    void forwardSave();

    juce::Label inputLevelLabel, hpfLabel, noiseGateLabel, compressorLabel, auralExciterLabel, bigBottomLabel;
    std::unique_ptr<InputLevelControl> inputLevelControl;
    std::unique_ptr<HpfControl> hpfControl;
    std::unique_ptr<SettingsButton> noiseGateButton, compressorButton, auralExciterButton, bigBottomButton;
    std::vector<sigslot::scoped_connection> controlConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvUsbPlusSettings)
};
