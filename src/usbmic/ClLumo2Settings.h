#pragma once

#include "model/WirelessTypes.h"
#include "usbmic/UsbMicSettingsPage.h"

#include <memory>

class DirectMonitorControl;
class HpfControl;
class InputLevelControl;
class SettingsButton;

/** The settings page of the Clipra LUMO II camera microphone (kind 25): one row with the
    -6 dB pad, the input level, the high-pass filter, the high-frequency boost and direct
    monitoring (one channel). Message thread. */
class ClLumo2Settings : public UsbMicSettingsPage
{
public:
    explicit ClLumo2Settings (MicrophoneHandle records);
    ~ClLumo2Settings() override;

    SettingsButton& getPadButton() noexcept { return *padButton; }
    InputLevelControl& getInputLevel() noexcept { return *inputLevel; }
    HpfControl& getHighPass() noexcept { return *highPass; }
    SettingsButton& getHfBoostButton() noexcept { return *hfBoostButton; }
    DirectMonitorControl& getDirectMonitor() noexcept { return *directMonitor; }

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

private:
    void deviceChanged() override;
    void colourControls() override;

    void showSwitch (SettingsButton& button, const juce::Label& caption, bool on);
    void showHighPassFilter (HighPassFiltrable value);
    void showInputLevel (float levelDb);
    void sendInputLevel (juce::uint8 percent);
    void sendDirectMonitorEnabled (bool on);
    void sendDirectMonitorLevel (juce::uint8 level);

    juce::Label padCaption, inputLevelCaption, highPassCaption, hfBoostCaption, directMonitorCaption;
    std::unique_ptr<SettingsButton> padButton;
    std::unique_ptr<InputLevelControl> inputLevel;
    std::unique_ptr<HpfControl> highPass;
    std::unique_ptr<SettingsButton> hfBoostButton;
    std::unique_ptr<DirectMonitorControl> directMonitor;
    std::vector<sigslot::scoped_connection> controlConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClLumo2Settings)
};
