#pragma once

#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

struct SystemSettingsProperties;

/** The record-button page of the device configuration: whether a single press of the
    console's record button stops the recording ("Press to Stop", on the left) or pauses it
    ("Press to Pause"). Each option is a picture, a selector and a card; a click on the
    selector or anywhere on the card writes the console's setting, and the page follows that
    setting whoever changes it. Message thread only. */
class RecButtonConfig : public juce::Component,
                        private SyncPropertyBase<RecButtonMode>::Listener
{
public:
    /** Catches the clicks over a card; draws nothing and is hidden from assistive technology
        (the selector beside it carries the option). */
    class OverlayButton : public juce::Button
    {
    public:
        OverlayButton();

        void paintButton (juce::Graphics&, bool, bool) override {}
    };

    /** One option, left (index 0, "Press to Stop") or right (index 1, "Press to Pause"). */
    struct Option
    {
        RecButtonMode mode = recButtonPressToPause;
        DeviceConfigButton selector;
        std::unique_ptr<OverlayButton> card;
        std::unique_ptr<juce::Drawable> picture;
        juce::Label title;
        juce::String description;
        juce::Colour colour;
        juce::Rectangle<int> pictureArea, cardArea, descriptionArea;
    };

    explicit RecButtonConfig (SystemSettingsProperties& recordingControl);
    ~RecButtonConfig() override;

    Option& getOption (size_t index) noexcept { return options[index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<RecButtonMode>*) override;
    void showMode();

    SyncProperty<RecButtonMode>& recButtonSetting;
    std::array<Option, 2> options;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecButtonConfig)
};
