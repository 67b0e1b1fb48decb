#pragma once

#include "wireless/WLumo2SettingsBase.h"
#include "wireless/WirelessButtonModePopOver.h"
#include "wireless/WirelessGainButtons.h"

class WLumo2DiskFormatter;

/** The settings page of the LUMO II wireless system: its receiver (kind 5) and transmitter
    (kind 6). The transmitter shows Auto Record, Pad, the button mode and LEDs above its
    storage; the receiver shows Backlight, Gain Mode, the gain control of its mode, the
    merged/split output, Safety Channel and the button mode. Which items show and the page's
    height follow the bound device's kind. Message thread. */
class WLumo2Settings : public WLumo2SettingsBase
{
public:
    WLumo2Settings (WirelessHandle records, sigslot::signal_st<>& wirelessDiagnosticsRequested, Property<DeviceUID>& powerTarget,
                    WLumo2DiskFormatter& formatter, Property<bool>& pagesAccessible);
    ~WLumo2Settings() override;

    static constexpr int headerStripHeight = 112;
    static constexpr int receiverHeight = 276;
    static constexpr int transmitterHeight = 419;

    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    SettingsButton& getAutoRecordButton() noexcept { return autoRecordButton; }
    SettingsButton& getPadButton() noexcept { return padButton; }
    SettingsButton& getBackLightButton() noexcept { return backLightButton; }
    SettingsButton& getGainModeButton() noexcept { return gainModeButton; }
    WirelessFineGainButton& getFineGainButton() noexcept { return fineGainButton; }
    WirelessPresetGainButton& getPresetGainButton() noexcept { return presetGainButton; }
    SettingsButton& getSafetyChannelButton() noexcept { return safetyChannelButton; }
    juce::TextEditor& getSafetyChannelLabel() noexcept { return safetyChannelLabel; }
    SettingsButton& getButtonModeButton() noexcept { return buttonModeButton; }
    WirelessButtonModePopOver& getButtonModePopOver() noexcept { return *buttonModePopOver; }

private:
    void bindToDevice();
    void showLumo2Device();
    void writeFineGain (WirelessDeviceTypes::OutputFineGain step);
    void setHeaderEnabled (bool busy);

    void showRecordingMode (WirelessDeviceTypes::RecordingModeType mode);
    void showLavGain (juce::uint8 padSetting);
    void showBackLight (juce::uint8 backlight);
    void showGainMode (WirelessDeviceTypes::OutputGainMode mode);
    void updateGainRows();
    void showSafetyChannel();
    void showButtonMode (WirelessDeviceTypes::ButtonModeType mode);

    juce::TextEditor autoRecordLabel;
    SettingsButton autoRecordButton;
    juce::TextEditor padLabel;
    SettingsButton padButton;
    juce::TextEditor backLightLabel;
    SettingsButton backLightButton;
    juce::TextEditor gainModeLabel;
    SettingsButton gainModeButton;
    juce::TextEditor fineGainLabel;
    WirelessFineGainButton fineGainButton;
    juce::TextEditor presetGainLabel;
    WirelessPresetGainButton presetGainButton;
    juce::TextEditor safetyChannelLabel;
    SettingsButton safetyChannelButton;
    juce::TextEditor buttonModeCaption;
    SettingsButton buttonModeButton;
    std::unique_ptr<WirelessButtonModePopOver> buttonModePopOver;

    /** The kind of the device bound last, kept while unbound. */
    juce::int32 boundKind = 0;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection pageMoved, fineGainWrite, storageBusyConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WLumo2Settings)
};
