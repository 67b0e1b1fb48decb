#include "videoconsole/ui/settings/QuenlorSwitchingPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/ParameterRotary.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

namespace switchingmodes
{
    // The console's switching modes; both studio sides count as Studio.
    constexpr int instantMode = 0, studioLeftMode = 2, studioRightMode = 3;

    std::unique_ptr<ToggleWithHold> makeToggle()
    {
        auto t = std::make_unique<ToggleWithHold> (nullptr, 0);
        t->onColour = juce::Colour (0xff1fef81u);
        t->borderThickness = 5;
        t->setClickingTogglesState (false);
        return t;
    }
}

using SwitchingPanel = QuenlorVideoPanel::SwitchingPanel;

SwitchingPanel::SwitchingPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      instant (switchingmodes::makeToggle()),
      instantIcon (VelmaroResources::createDrawable ("video/settings/switching-instant.svg")),
      studio (switchingmodes::makeToggle()),
      studioIcon (VelmaroResources::createDrawable ("video/settings/switching-studio.svg"))
{
    setUpConfigurationLabel (title, juce::translate ("Switching Mode"), 17.0f, false, juce::Justification::centred);
    setUpConfigurationLabel (instantLabel, juce::translate ("Instant"), 18.0f, true, juce::Justification::centred);
    setUpConfigurationLabel (studioLabel, juce::translate ("Studio"), 18.0f, true, juce::Justification::centred);

    for (juce::Component* c : { (juce::Component*) &title, (juce::Component*) instant.get(), (juce::Component*) &instantLabel,
                                (juce::Component*) studio.get(), (juce::Component*) &studioLabel })
        addAndMakeVisible (c);

    instant->addListener (this);
    studio->addListener (this);

    // The window's current console, bound once: it announces what differs when it moves.
    modeConnection = current.switchingMode.changed.connect ([this] (QuenlorTypes::SwitchingModeType m) { switchingModeChanged (m); });
    switchingModeChanged (current.switchingMode.get());
}

SwitchingPanel::~SwitchingPanel()
{
    modeConnection.disconnect();
    instant->removeListener (this);
    studio->removeListener (this);
}

void SwitchingPanel::switchingModeChanged (QuenlorTypes::SwitchingModeType m)
{
    using namespace switchingmodes;
    instant->setToggleState ((int) m == instantMode, juce::dontSendNotification);
    studio->setToggleState ((int) m == studioLeftMode || (int) m == studioRightMode, juce::dontSendNotification);
}

void SwitchingPanel::buttonClicked (juce::Button* b)
{
    using namespace switchingmodes;
    auto& mode = current.switchingMode;

    if (b == instant.get())
    {
        mode.set (QuenlorTypes::SwitchingModeType (instantMode));
    }
    else if (b == studio.get())
    {
        // A console already in Studio keeps the side it uses.
        if ((int) mode.get() != studioLeftMode && (int) mode.get() != studioRightMode)
            mode.set (QuenlorTypes::SwitchingModeType (studioLeftMode));
    }
}

void SwitchingPanel::paint (juce::Graphics& g)
{
    const auto rest = (float) juce::jmax (0, getWidth() - 103);
    const auto drawIcon = [&g] (juce::Drawable* d, juce::Rectangle<float> box) {
        if (d != nullptr)
            d->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    };

    drawIcon (instantIcon.get(), { 49.0f, 282.0f, 24.0f, 32.0f });
    drawIcon (studioIcon.get(), { 43.0f, 420.0f, 35.0f, 30.0f });

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (16.0f, true));
    g.drawText (juce::translate ("Instant Mode"), juce::Rectangle<float> (103.0f, 275.0f, rest, 46.0f), juce::Justification::centredLeft, true);
    g.drawText (juce::translate ("Studio Mode"), juce::Rectangle<float> (103.0f, 412.0f, rest, 46.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff5f5f5fu));
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawMultiLineText (juce::translate ("You can instantly switch between video sources with a single tap or click.This mode prioritises speed, "
                                          "allowing you to capture spontaneous actions without missing a beat."),
                         103, 341, 506, juce::Justification::centredLeft);
    g.drawMultiLineText (juce::translate ("Provides you precise control over transitions, ensuring perfectly timed switches. Preview video "
                                          "sources before going live, make informed decisions, eliminating the risk of unintended content "
                                          "broadcast."),
                         103, 478, 506, juce::Justification::centredLeft);
}

void SwitchingPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clip = [h] (int y, int height) { return juce::jlimit (0, height, h - y); };
    title.setBounds (0, 65, w, clip (65, 26));
    instant->setBounds (209, 133, juce::jlimit (0, 61, w - 209), clip (133, 61));
    studio->setBounds (364, 133, juce::jlimit (0, 61, w - 364), clip (133, 61));
    instantLabel.setBounds (juce::Rectangle<int> (w, clip (209, 29)).withCentre ({ instant->getX() + 30, 209 + clip (209, 29) / 2 }));
    studioLabel.setBounds (juce::Rectangle<int> (w, clip (209, 29)).withCentre ({ studio->getX() + 30, 209 + clip (209, 29) / 2 }));
}
