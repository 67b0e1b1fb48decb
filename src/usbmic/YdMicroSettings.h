#pragma once

#include "model/WirelessTypes.h"
#include "usbmic/UsbMicSettingsPage.h"

#include <memory>

class DirectMonitorControl;
class HpfControl;
class InputLevelControl;
class SettingsButton;

/** The settings page of the YD-Micro two-input USB audio interface (kind 24): one row with
    the channel mode, the input levels of inputs 1 and 2, their high-pass filters and direct
    monitoring. In stereo mode input 2 follows input 1: its rows are dimmed and disabled and
    its level control is linked to input 1's. Direct monitoring shows channel 1 and the user's
    changes write both channels; a report from the device writes nothing. Message thread. */
class YdMicroSettings : public UsbMicSettingsPage
{
public:
    explicit YdMicroSettings (MicrophoneHandle records);
    ~YdMicroSettings() override;

    SettingsButton& getModeButton() noexcept { return *modeButton; }
    InputLevelControl& getInputLevel (int input) noexcept { return input == 2 ? *inputLevel2 : *inputLevel1; }
    HpfControl& getHighPass (int input) noexcept { return input == 2 ? *highPass2 : *highPass1; }
    DirectMonitorControl& getDirectMonitor() noexcept { return *directMonitor; }
    /** Whether input 2's level follows input 1's (stereo mode). */
    bool areLevelsLinked() const noexcept { return levelsLinked; }

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

private:
    void deviceChanged() override;
    void colourControls() override;

    void showChannelMode (MicrophoneTypes::ChannelModeType mode);
    void showHighPassFilter (HighPassFiltrable value, int input);
    void showInputLevel (float levelDb, int input);
    void sendInputLevel (juce::uint8 percent, int input);
    void showDirectMonitorEnabled (bool on);
    void sendDirectMonitorEnabled (bool on);
    void showDirectMonitorLevel (juce::uint8 level);
    void sendDirectMonitorLevel (juce::uint8 level);
    void linkLevels (bool link);

    juce::Label modeCaption, inputLevel1Caption, inputLevel2Caption, highPass1Caption, highPass2Caption, directMonitorCaption;
    std::unique_ptr<SettingsButton> modeButton;
    std::unique_ptr<InputLevelControl> inputLevel1, inputLevel2;
    std::unique_ptr<HpfControl> highPass1, highPass2;
    std::unique_ptr<DirectMonitorControl> directMonitor;
    bool levelsLinked = false;
    std::vector<sigslot::scoped_connection> controlConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YdMicroSettings)
};
