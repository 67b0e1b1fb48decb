#pragma once

#include "core/Property_Base.h"
#include "processors/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

// What the video console's processor panels share. A panel owns its processor's parameters
// as observables, which its host binds two-way to the selected audio source; the host says
// which panel is shown and, on every meter refresh, asks the shown one to hand its knob
// values over. Parameters reach the knobs only while the panel is shown, and knobs reach the
// parameters only through pushControlValues, so nothing is echoed either way. Message thread
// only.

/** The base: a black graph box on the left, the knobs beside it, "DEACTIVATED" in the box
    while the processor is off. */
class AphexBasePanel : public juce::Component
{
public:
    ~AphexBasePanel() override;

    /** Set by the host: true for the panel of the selected processor. */
    Property<bool> shown { false };

    /** Where the host keeps the two-way binding of the panel's parameters to its source, so
        that it ends with the panel. */
    std::vector<sigslot::scoped_connection> sourceBindings;

    /** Copies each knob's value into its parameter where they differ. */
    virtual void pushControlValues() = 0;
    /** Places the graph (and any strip that belongs to it). */
    virtual void layoutGraph (juce::Rectangle<int> area) = 0;
    /** Places the knobs. */
    virtual void layoutControls (juce::Rectangle<int> area) = 0;

    /** Gives a panel knob this family's look. */
    void styleRotary (ParameterRotary& knob) const;

    juce::Rectangle<int> getGraphArea() const noexcept { return graphArea; }
    /** The processor's on/off switch: the first member of the panel's group. */
    Property<bool>& getProcessorSwitch() const noexcept { return *enabledProperty; }
    const juce::Font& getPanelFont() const noexcept { return font; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    AphexBasePanel (juce::Font font, Property<bool>* enabledProperty);

    /** Subclasses extend it: after the base, drop the parameter connections and, when shown,
        connect each parameter to its knob and apply the current values. */
    virtual void shownChanged (bool isShown);
    /** The base repaints; subclasses enable the knobs and show or hide the graph. */
    virtual void processorEnabledChanged (bool on);

    const juce::Font font;
    Property<bool>* const enabledProperty;
    juce::Rectangle<int> graphArea;

private:
    sigslot::scoped_connection shownConnection, enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexBasePanel)
};

namespace AphexPanelParts
{
    /** The graphs' and switches' accent. */
    constexpr juce::uint32 graphColour = 0xffbdff00;

    /** A knob name as shown: translated, then upper case. */
    juce::String knobName (const juce::String& text);

    /** Whether a knob value is to be handed to its parameter: not when they are equal, nor
        when both are NaN (a value the console sent that no knob can place is never written
        back). */
    bool differs (float knobValue, float parameterValue) noexcept;

    /** The parameter takes the knob's value where they differ. */
    void push (ParameterRotary& knob, Property<float>& parameter);

    /** One parameter followed by one knob while the panel is shown: the knob takes the
        parameter's value now and on every change (it moves without notifying anyone); `also`
        runs after each, for the graphs that only follow while shown. */
    void follow (std::vector<sigslot::scoped_connection>& connections, Property<float>& parameter, ParameterRotary& knob,
                 std::function<void (float)> also = {});

    /** The dynamics panels' knob grid: rows of two cells of 163 x 45, the second column 47
        after the first, rows 71 apart, every length clipped to what remains. A null entry
        leaves its cell empty. */
    void layoutKnobGrid (juce::Rectangle<int> area, std::initializer_list<juce::Component*> inReadingOrder);

    /** Cell (row, column) of that grid. */
    juce::Rectangle<int> gridCell (juce::Rectangle<int> area, int row, int column);
}

//==============================================================================
/** A panel whose knobs each edit one float parameter: it follows the parameters while shown,
    hands the knobs over in the order they were added, and enables the knobs and shows the
    graph while the processor is on. */
class AphexKnobPanel : public AphexBasePanel
{
public:
    ~AphexKnobPanel() override;

    void pushControlValues() override;
    /** The graph takes the whole rectangle. */
    void layoutGraph (juce::Rectangle<int> area) override;

    /** The knobs with their parameters, in the order they are handed over. */
    struct Knob
    {
        ParameterRotary* knob;
        Property<float>* parameter;
        /** Run with each value the knob takes from its parameter. */
        std::function<void (float)> also;
    };

    const std::vector<Knob>& getKnobs() const noexcept { return knobs; }

protected:
    AphexKnobPanel (juce::Font font, Property<bool>* enabledProperty);

    /** Styles the knob, names its parameter and adds it as a child (visible or not). */
    void addKnob (ParameterRotary& knob, Property<float>& parameter, bool visible = true, std::function<void (float)> also = {});

    /** Adds the graph, which is shown while the processor is on. */
    void addGraph (juce::Component& graphComponent);
    void setKnobsEnabled (bool on);

    void shownChanged (bool isShown) override;
    void processorEnabledChanged (bool on) override;

    juce::Component* graph = nullptr;

private:
    std::vector<Knob> knobs;
    std::vector<sigslot::scoped_connection> parameterConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexKnobPanel)
};
