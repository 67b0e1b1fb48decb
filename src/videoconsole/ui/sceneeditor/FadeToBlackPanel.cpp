#include "videoconsole/ui/sceneeditor/FadeToBlackPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/sceneeditor/TopDownRows.h"

#include <algorithm>

namespace
{
    const juce::Colour ftbGrey { 0xff6c6c6cu };
}

FadeToBlackPanel::FadeToBlackPanel (const VideoConsoleHandle& s) : console (s), current (console.info())
{
    header.setText (juce::translate ("SETTINGS").toUpperCase(), juce::dontSendNotification);
    header.setFont (makeVideoFont (16.0f));
    header.setColour (juce::Label::textColourId, ftbGrey);
    header.setBorderSize ({});
    header.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (header);
    addAndMakeVisible (rule);

    ftbSwitch.state = true;
    ftbSwitch.text = juce::translate ("FTB BUTTON");
    addAndMakeVisible (ftbSwitch);

    infoIcon = VelmaroResources::createDrawable ("sceneeditor/info.svg");

    if (infoIcon != nullptr)
        infoIcon->replaceColour (juce::Colours::white, ftbGrey);

    activeConnection = active.changed.connect ([this] (bool a) { onActiveChanged (a); });
}

FadeToBlackPanel::~FadeToBlackPanel() = default;

void FadeToBlackPanel::onActiveChanged (bool isActive)
{
    modelConnections.clear();

    // The window's current console: it announces what differs when it moves.
    if (isActive)
        bindProperties (current.ftbEnable, ftbSwitch.state, &modelConnections);

    setVisible (isActive);
}

void FadeToBlackPanel::resized()
{
    TopDownRows rows (0, getWidth(), getHeight());
    header.setBounds (rows.take (26));
    rule.setBounds (rows.take (1));
    rows.take (10);
    ftbSwitch.setBounds (rows.take (18));
}

juce::Rectangle<int> FadeToBlackPanel::getIconArea() const
{
    const auto h = std::max (0, getHeight());
    const auto y = std::min (82, h);
    return { 0, y, std::min (17, std::max (0, getWidth())), std::min (17, h - y) };
}

juce::Rectangle<int> FadeToBlackPanel::getWarningArea() const
{
    const auto h = std::max (0, getHeight());
    const auto y = std::min (getIconArea().getBottom() + 4, h);
    return { 0, y, std::max (0, getWidth()), std::min (60, h - y) };
}

void FadeToBlackPanel::paint (juce::Graphics& g)
{
    if (infoIcon != nullptr)
        infoIcon->drawWithin (g, getIconArea().toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto warning = getWarningArea();

    if (warning.isEmpty())
        return;

    g.setColour (ftbGrey);
    g.setFont (makeVideoFont (15.5f));
    g.drawFittedText (juce::translate ("TURNING THE FTB BUTTON OFF WILL DISABLE FEATURE"), warning,
                      juce::Justification::centredLeft, 2, 1.0f);
}
