#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AlertWindowLookAndFeel;
class QuenlorInfo;

/** The two headphone outputs' presets, a grid of two rows by three presets. Leaving the
    high-sensitivity preset raises the level, so that is confirmed first. The buttons only
    follow the window's current console. */
class QuenlorOutputsPanel::HeadphonesPanel : public juce::Component, private juce::Button::Listener
{
public:
    using HeadphoneType = QuenlorTypes::HeadphoneType;

    /** The presets, in the order of the columns. */
    enum Preset : int
    {
        kvh100 = 0,
        highSensitivity = 1,
        lowSensitivity = 2
    };

    /** A preset's button: its picture on black, or on white while it is the output's preset. */
    class Button : public juce::Button
    {
    public:
        explicit Button (HeadphoneType type);
        ~Button() override;

        const HeadphoneType type;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        int iconWidth = 0, iconHeight = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Button)
    };

    /** Both outlive the page. */
    HeadphonesPanel (const VideoConsoleHandle&);
    ~HeadphonesPanel() override;

    /** Row 0 is output 1. */
    Button& getButton (int row, Preset preset) noexcept { return *buttons[(size_t) (row * 3 + preset)]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void typeChanged (int row, HeadphoneType t);
    void buttonClicked (juce::Button*) override;
    /** The preset member of that output (row 0 is output 1) in that model. */
    static Property<HeadphoneType>& phonesType (QuenlorInfo& model, int row);
    void setHeadphoneType (int row, HeadphoneType t);

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::array<std::unique_ptr<Button>, 6> buttons;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    sigslot::scoped_connection phones1Connection, phones2Connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphonesPanel)
};
