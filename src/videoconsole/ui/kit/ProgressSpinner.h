#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A ring segment that grows to a full ring and shrinks back while it turns once every three
    seconds, over an optional full track ring. Shown, and its timer running, only while
    `running` is true. Message thread. */
class ProgressSpinner : public juce::Component,
                        private juce::Timer
{
public:
    /** A fully transparent track colour draws no track. */
    ProgressSpinner (juce::Colour arcColour, juce::Colour trackColour, float thicknessRatio);
    ~ProgressSpinner() override;

    Property<bool> running { false };

    float getSweep() const noexcept { return sweep; }
    float getRotation() const noexcept { return rotation; }
    bool isShrinking() const noexcept { return shrinking; }

    void paint (juce::Graphics&) override;
    /** One animation step, for the time passed since the last. */
    void timerCallback() override;

private:
    void onRunningChanged (bool);
    void drawArc (juce::Graphics&, juce::Rectangle<float>, juce::Colour, float from, float to, float thickness) const;

    const juce::Colour arcColour, trackColour;
    const float thicknessRatio;
    float arcStart = 0.0f, sweep = 0.0f, rotation = 0.0f;
    bool shrinking = false;
    juce::int64 lastTick = 0;
    sigslot::scoped_connection runningConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressSpinner)
};
