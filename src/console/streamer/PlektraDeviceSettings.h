#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ButtonBrightnessComponent;
struct BrightnessProperties;

/** The streamer console's device configuration page: the buttons' L.E.D. brightness, and the
    two buttons that ask the shell for its factory-reset warning and for the device
    information. The brightness control follows the console's two levels whoever changes them.
    Message thread only. */
class PlektraDeviceSettings : public juce::Component,
                              private SyncPropertyBase<int>::Listener
{
public:
    /** A wide rounded button of the page. */
    class SettingsButton : public juce::Button
    {
    public:
        explicit SettingsButton (const juce::String& caption);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsButton)
    };

    /** The accessibility signal carries true when the page may be reached by assistive
        technology; the two requests are the shell's and carry true to show. */
    PlektraDeviceSettings (BrightnessProperties& brightness, sigslot::signal_st<bool>& accessibility, sigslot::signal_st<bool>& resetRequest,
                           sigslot::signal_st<bool>& infoRequest);
    ~PlektraDeviceSettings() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ButtonBrightnessComponent& getButtonBrightness() noexcept { return *buttonBrightness; }
    const juce::Rectangle<int>& getBandArea() const noexcept { return bandArea; }

    juce::Label titleLabel;
    SettingsButton resetButton;
    SettingsButton infoButton;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    sigslot::scoped_connection accessibilityChanged;
    sigslot::signal_st<bool>& resetRequest;
    sigslot::signal_st<bool>& infoRequest;
    BrightnessProperties& guiProperties;
    std::unique_ptr<ButtonBrightnessComponent> buttonBrightness;
    juce::Rectangle<int> bandArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraDeviceSettings)
};
