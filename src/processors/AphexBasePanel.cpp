#include "processors/AphexBasePanel.h"

#include <cmath>

AphexBasePanel::AphexBasePanel (juce::Font panelFont, Property<bool>* enabled)
    : font (panelFont),
      enabledProperty (enabled)
{
    shownConnection = shown.changed.connect ([this] (bool s) { shownChanged (s); });
}

AphexBasePanel::~AphexBasePanel()
{
    enabledConnection.disconnect();
    shownConnection.disconnect();
}

void AphexBasePanel::shownChanged (bool isShown)
{
    enabledConnection.disconnect();

    if (isShown)
    {
        enabledConnection = enabledProperty->changed.connect ([this] (bool on) { processorEnabledChanged (on); });
        processorEnabledChanged (enabledProperty->get());
    }

    setVisible (isShown);
}

void AphexBasePanel::processorEnabledChanged (bool)
{
    repaint();
}

void AphexBasePanel::styleRotary (ParameterRotary& knob) const
{
    knob.setKnobColour (juce::Colour (0xff414141));
    knob.setValueColour (juce::Colour (0xffbdff00));
    knob.setTrackColour (juce::Colour (0xff000000));

    knob.nameLabel.setFont (font.withPointHeight (16.0f).boldened());
    knob.valueLabel.setFont (font.withPointHeight (16.0f).withStyle (juce::Font::plain));
    knob.valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff9e9e9e));
}

void AphexBasePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (graphArea.toFloat(), 3.0f);

    if (! enabledProperty->get())
    {
        g.setColour (juce::Colour (0xff707070));
        g.setFont (font.withPointHeight (28.0f));
        g.drawText (juce::translate ("DEACTIVATED"), graphArea, juce::Justification::centred, true);
    }
}

void AphexBasePanel::resized()
{
    const int w = getWidth(), h = getHeight();

    const int t = juce::jmin (h, 13);
    const int b1 = juce::jmin (h - t, 28);
    const int b2 = juce::jmin (h - t - b1, 29);
    const int y = t + b1 + b2;

    const int x = juce::jmin (w, 14);
    const int gw = juce::jmin (w - x, 196);
    const int gh = juce::jmin (h - y, 205);
    graphArea = { x, y, gw, gh };
    layoutGraph (graphArea);

    const int g = juce::jmin (w - x - gw, 26);
    const int v = juce::jmin (h - y, 5);
    layoutControls ({ x + gw + g, y + v, w - x - gw - g, h - y - v });
}

//==============================================================================
namespace AphexPanelParts
{
    juce::String knobName (const juce::String& text)
    {
        return juce::translate (text).toUpperCase();
    }

    bool differs (float knobValue, float parameterValue) noexcept
    {
        if (std::isnan (knobValue) && std::isnan (parameterValue))
            return false;

        return ! (knobValue == parameterValue);
    }

    void push (ParameterRotary& knob, Property<float>& parameter)
    {
        const auto v = knob.value.get();

        if (differs (v, parameter.get()))
            parameter.forceSet (v);
    }

    void follow (std::vector<sigslot::scoped_connection>& connections, Property<float>& parameter, ParameterRotary& knob,
                 std::function<void (float)> also)
    {
        auto apply = [&knob, also] (float v) {
            knob.value.set (v);

            if (also)
                also (v);
        };

        connections.push_back (parameter.changed.connect (apply));
        apply (parameter.get());
    }

    juce::Rectangle<int> gridCell (juce::Rectangle<int> area, int row, int column)
    {
        const int top = juce::jmin (row * 71, area.getHeight());
        const int height = juce::jmin (45, area.getHeight() - top);

        const int leftWidth = juce::jmin (163, area.getWidth());
        if (column == 0)
            return { area.getX(), area.getY() + top, leftWidth, height };

        const int gap = juce::jmin (47, area.getWidth() - leftWidth);
        const int rightWidth = juce::jmin (163, area.getWidth() - leftWidth - gap);
        return { area.getX() + leftWidth + gap, area.getY() + top, rightWidth, height };
    }

    void layoutKnobGrid (juce::Rectangle<int> area, std::initializer_list<juce::Component*> inReadingOrder)
    {
        int i = 0;

        for (auto* c : inReadingOrder)
        {
            if (c != nullptr)
                c->setBounds (gridCell (area, i / 2, i % 2));

            ++i;
        }
    }
}

//==============================================================================
AphexKnobPanel::AphexKnobPanel (juce::Font panelFont, Property<bool>* enabled)
    : AphexBasePanel (panelFont, enabled)
{
}

AphexKnobPanel::~AphexKnobPanel()
{
    parameterConnections.clear();
}

void AphexKnobPanel::addKnob (ParameterRotary& knob, Property<float>& parameter, bool visible, std::function<void (float)> also)
{
    styleRotary (knob);
    knobs.push_back ({ &knob, &parameter, std::move (also) });

    if (visible)
        addAndMakeVisible (knob);
    else
        addChildComponent (knob);
}

void AphexKnobPanel::addGraph (juce::Component& graphComponent)
{
    graph = &graphComponent;
    addAndMakeVisible (graphComponent);
}

void AphexKnobPanel::layoutGraph (juce::Rectangle<int> area)
{
    if (graph != nullptr)
        graph->setBounds (area);
}

void AphexKnobPanel::setKnobsEnabled (bool on)
{
    for (auto& k : knobs)
        k.knob->setEnabled (on);
}

void AphexKnobPanel::pushControlValues()
{
    for (auto& k : knobs)
        AphexPanelParts::push (*k.knob, *k.parameter);
}

void AphexKnobPanel::shownChanged (bool isShown)
{
    AphexBasePanel::shownChanged (isShown);
    parameterConnections.clear();

    if (isShown)
        for (auto& k : knobs)
            AphexPanelParts::follow (parameterConnections, *k.parameter, *k.knob, k.also);
}

void AphexKnobPanel::processorEnabledChanged (bool on)
{
    AphexBasePanel::processorEnabledChanged (on);
    setKnobsEnabled (on);

    if (graph != nullptr)
        graph->setVisible (on);
}
