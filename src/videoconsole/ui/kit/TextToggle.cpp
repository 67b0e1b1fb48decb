#include "videoconsole/ui/kit/TextToggle.h"

#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

TextToggle::TextToggle (int s) : style (s)
{
    setColour (juce::Label::textColourId, juce::Colours::white);
    connections.emplace_back (text.changed.connect ([this] (const juce::String&) { repaint(); }));
    connections.emplace_back (state.changed.connect ([this] (bool on) { onStateChanged (on); }));
    onStateChanged (state.get());
}

TextToggle::~TextToggle() = default;

void TextToggle::onStateChanged (bool on)
{
    if (style == disclosureHeader)
    {
        icon = VelmaroResources::createDrawable (on ? "video/triangle-down.svg" : "video/triangle-right.svg");

        if (icon != nullptr)
            icon->replaceColour (juce::Colours::black, juce::Colours::white);
    }

    repaint();
}

void TextToggle::mouseDown (const juce::MouseEvent&)
{
    if (isEnabled())
        state.set (! state.get());
}

void TextToggle::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

juce::Rectangle<int> TextToggle::getCaptionArea() const
{
    const auto available = std::max (0, getWidth() - 22);
    const auto indent = std::min (available, textIndent.get());
    return { 11 + indent, 0, available - indent, getHeight() };
}

juce::Rectangle<int> TextToggle::getIconBounds() const
{
    const auto caption = getCaptionArea();
    const auto m = std::min (caption.getWidth(), 10);
    const auto c = state.get() ? 0 : 1;
    const auto x = caption.getRight() - m + (m + c * 2 - 10) / 2;
    const auto y = (getHeight() - c * 2 - 8) / 2;
    return state.get() ? juce::Rectangle<int> (x, y, 10, 8) : juce::Rectangle<int> (x, y, 8, 10);
}

void TextToggle::paint (juce::Graphics& g)
{
    g.setFont (makeVideoFont (16.0f));

    if (style == disclosureHeader)
    {
        g.setColour (backgroundColour.get());
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

        g.setColour (findColour (juce::Label::textColourId));
        g.drawText (text.get(), getCaptionArea(), justification.get(), true);

        if (icon != nullptr)
            icon->drawWithin (g, getIconBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);

        return;
    }

    g.setColour (findColour (juce::Label::textColourId));
    g.drawText (text.get(), getLocalBounds(), juce::Justification::centredLeft, true);

    const auto x = getWidth() < 37 ? (getWidth() - 37) / 2 : getWidth() - 37;
    const auto y = (getHeight() - 18) / 2;
    const bool on = state.get();
    g.setColour (juce::Colour (on ? 0xff1fef81u : 0xff6c6c6cu));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, 37, 18).toFloat(), 2.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (juce::Rectangle<int> (on ? x + 20 : x + 1, y + 1, 16, 16).toFloat(), 2.0f);
}
