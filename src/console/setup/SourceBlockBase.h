#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class InputGainSetup;

/** The base of every source block of the channel configuration: a kind-specific area on top,
    the gain display with its two buttons in the middle, a row of buttons at the bottom. Each
    kind shows the gain of the current input and steps it by one within that input's range;
    the buttons change the model, never the display. Message thread only. */
class SourceBlockBase : public juce::Component
{
public:
    SourceBlockBase();
    ~SourceBlockBase() override;

    /** Shows the gain of the current input. */
    virtual void refreshGain() = 0;

    /** Adds delta (+1 or -1) to the gain of the current input, within its range. */
    virtual void stepGain (int delta) = 0;

    /** Shows the level within the kind's range: a console value outside it is shown at the
        nearer end, and nothing is written back. A display at 0 is redrawn even when it
        already showed 0. */
    void setGainDisplay (int level, int minimum, int maximum);

    /** One step from the value as shown (limited to min ... max), limited again, and stored
        only when it differs from what is shown: a press at the end of the range writes
        nothing, even when the console's value lies beyond it. */
    static void stepClamped (Property<int>& value, int delta, int min, int max);

    juce::Rectangle<int> getButtonRow() const noexcept { return buttonRow; }
    juce::Rectangle<int> getGainArea() const noexcept { return gainArea; }
    juce::Rectangle<int> getTopArea() const noexcept { return topArea; }

    std::unique_ptr<InputGainSetup> gainSetup;

    void resized() override;

protected:
    /** Connects the gain buttons to stepGain (-1 and +1); every kind calls it once. */
    void connectGainButtons();

    juce::Rectangle<int> buttonRow, gainArea, topArea;

private:
    std::vector<sigslot::scoped_connection> gainConnections;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockBase)
};
