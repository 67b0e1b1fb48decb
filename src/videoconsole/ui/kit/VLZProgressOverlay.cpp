#include "videoconsole/ui/kit/VLZProgressOverlay.h"

#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

VLZProgressOverlay::VLZProgressOverlay()
{
    bar.setPercentageDisplay (false);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffec78ffu));
    addChildComponent (bar);

    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff4a4a4au));
    closeButton.getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
    closeButton.onClick = [this] { shown.set (false); };
    addChildComponent (closeButton);

    connections.emplace_back (shown.changed.connect ([this] (bool on) { updateVisibility (on); }));
    connections.emplace_back (finished.changed.connect ([this] (bool) { refresh(); }));
    connections.emplace_back (messageOnly.changed.connect ([this] (bool) { refresh(); }));
    connections.emplace_back (message.changed.connect ([this] (const juce::String&) { repaint(); }));
    connections.emplace_back (progress.changed.connect ([this] (float p) { barValue = (double) p; }));

    setVisible (false);
}

VLZProgressOverlay::~VLZProgressOverlay() = default;

void VLZProgressOverlay::refresh()
{
    // Both of shown's signals again, so that whoever follows it sees the new state too.
    shown.forceSet (shown.get());
    repaint();
}

void VLZProgressOverlay::updateVisibility (bool on)
{
    bar.setVisible (! finished.get() && ! messageOnly.get());
    closeButton.setVisible (finished.get());
    setVisible (on);
}

juce::Rectangle<int> VLZProgressOverlay::getMessageArea() const
{
    if (bar.isVisible())
        return bar.getBounds().translated (0, -21);

    return { 80, 80, std::max (0, getWidth() - 160), std::max (0, getHeight() - 160) };
}

void VLZProgressOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000u));
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (16.0f));

    if (bar.isVisible())
        g.drawText (message.get(), getMessageArea(), juce::Justification::centred, true);
    else
        g.drawFittedText (message.get(), getMessageArea(), juce::Justification::centred, 4, 1.0f);
}

void VLZProgressOverlay::resized()
{
    const auto area = getLocalBounds().reduced (20);
    const auto areaWidth = std::max (0, area.getWidth()), areaHeight = std::max (0, area.getHeight());
    bar.setBounds (20, 20 + (areaHeight - 5) / 2, areaWidth, 5);
    closeButton.setBounds (20 + (areaWidth - 172) / 2, std::max (20, 20 + areaHeight - 20 - 34), 172, 34);
}
