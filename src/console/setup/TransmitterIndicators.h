#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How many of the four elements of the signal icon a transmitter's signal (0 to 1) lights:
    none at 0, else one for each quarter begun. */
int transmitterSignalElements (float level) noexcept;

/** The outline of a battery on its side with its cap at the right: the body is (x, y, w - 2,
    h) and the cap, 2 wide, covers the middle half of its height. */
juce::Path transmitterBatteryOutline (float x, float y, float w, float h);

/** The transmitter icon over a wireless microphone's picture: while the receiver pairs it
    pulses (a quarter brighter at every 125 ms step, then dark again), while no transmitter is
    connected it shows at half strength, and while one is connected it is gone. Each change
    repaints its owner. Message thread only. */
class TransmitterPulse : private juce::Timer
{
public:
    static constexpr int intervalMs = 125;

    explicit TransmitterPulse (juce::Component& owner);
    ~TransmitterPulse() override;

    /** Shows the state of the receiver and the transmitter with the icon given. */
    void show (bool pairing, bool connected, juce::Drawable* icon);
    /** One step of the pulse. */
    void step();

    juce::Drawable* getIcon() const noexcept { return icon; }
    float getAlpha() const noexcept { return alpha; }
    bool isPulsing() const noexcept { return icon != nullptr && isTimerRunning(); }

private:
    void timerCallback() override;

    juce::Component& owner;
    juce::Drawable* icon = nullptr;
    float alpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (TransmitterPulse)
};
