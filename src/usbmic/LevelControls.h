#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The call-out panel of an InputLevelControl: one slider, 0 to 100 in whole steps, that
    follows the control's level. Moving it changes nothing by itself: the owning page copies
    its position into the level on its timer (InputLevelControl::commitSliderValue). */
class InputLevelCallout : public juce::Component
{
public:
    explicit InputLevelCallout (Property<juce::uint8>& level);
    /** Closes the call-out box it sits in, if any. */
    ~InputLevelCallout() override;

    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;
    void lookAndFeelChanged() override;

    static constexpr int width = 200;
    static constexpr int height = 40;

private:
    Property<juce::uint8>& level;
    juce::Slider slider;
    sigslot::scoped_connection levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelCallout)
};

/** The square input-level button of the microphone pages: a wedge filled from the left by
    the level above an input marker. A click opens the level slider in a call-out box. It
    knows no device: the page connects `level` to the record and commits the slider from its
    timer. Message thread. */
class InputLevelControl : public juce::Button
{
public:
    /** marker: 0 a plain microphone, 1 and 2 a microphone with that numeral. */
    explicit InputLevelControl (int marker);
    ~InputLevelControl() override;

    /** The level in percent, 0 to 100. */
    Property<juce::uint8> level { 0 };

    /** Copies the call-out slider's position (truncated) into level when it differs. */
    void commitSliderValue();

    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection repaintConnection;

public:
    /** Lives as long as the control; a call-out box only borrows it while open. */
    InputLevelCallout callout { level };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelControl)
};

/** The call-out panel of a DirectMonitorControl: the on/off button left of a level slider.
    The button switches `enabled` at once; the slider is usable only while direct monitoring is
    on and reaches `level` when a drag ends or when the page commits it. While the user drags,
    level changes from elsewhere leave the slider where it is held. */
class DirectMonitorCallout : public juce::Component,
                             private juce::Button::Listener,
                             private juce::Slider::Listener
{
public:
    DirectMonitorCallout (Property<bool>& enabled, Property<juce::uint8>& level);
    /** Closes the call-out box it sits in, if any. */
    ~DirectMonitorCallout() override;

    /** Copies the slider's position (truncated) into level when it differs, only while
        direct monitoring is on. */
    void commitSliderValue();

    juce::Slider& getSlider() noexcept { return slider; }
    ColouredDrawableButton& getToggle() noexcept { return toggle; }
    bool isDragging() const noexcept { return dragging; }

    void resized() override;
    void lookAndFeelChanged() override;

    static constexpr int width = 240;
    static constexpr int height = 40;

private:
    void showEnabled (bool on);
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    Property<bool>& enabled;
    Property<juce::uint8>& level;
    juce::Slider slider;
    ColouredDrawableButton toggle { ColouredDrawableButton::roundedRectangle };
    bool dragging = false;
    sigslot::scoped_connection levelConnection, enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectMonitorCallout)
};

/** The square direct-monitoring button: the level's wedge (at half alpha while off) above a
    headphone icon, which becomes the "on" icon in the accent colour while direct monitoring is
    on. A click opens the on/off button and the level slider in a call-out box. Message
    thread. */
class DirectMonitorControl : public juce::Button
{
public:
    DirectMonitorControl();
    ~DirectMonitorControl() override;

    Property<bool> enabled { false };
    /** The level in percent, 0 to 100. */
    Property<juce::uint8> level { 0 };

    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void showEnabled (bool on);

    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection repaintConnection, enabledConnection;

public:
    /** Lives as long as the control; a call-out box only borrows it while open. */
    DirectMonitorCallout callout { enabled, level };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectMonitorControl)
};
