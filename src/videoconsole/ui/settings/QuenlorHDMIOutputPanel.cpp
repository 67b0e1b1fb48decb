#include "videoconsole/ui/settings/QuenlorHDMIOutputPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

using HDMIOutputPanel = QuenlorOutputsPanel::HDMIOutputPanel;

HDMIOutputPanel::HDMIOutputPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      offButton (juce::translate ("Off")),
      liveMixButton (juce::translate ("LIVE MIX")),
      buttonLookAndFeel (std::make_unique<LookAndFeelWithGradients>())
{
    setVisible (false);
    setUpConfigurationLabel (title, juce::translate ("HDMI Output"), 17.0f, false, juce::Justification::centred);
    addAndMakeVisible (title);

    for (auto* b : { &offButton, &liveMixButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 20.66f);
        b->getProperties().set (CorvaneStyles::gradientTopOnKey, (juce::int64) 0xff07a6ff);
        b->getProperties().set (CorvaneStyles::gradientBottomOnKey, (juce::int64) 0xff005e93);
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        b->setLookAndFeel (buttonLookAndFeel.get());
        b->addListener (this);
        addAndMakeVisible (b);
    }

    shownConnection = shown.changed.connect ([this] (bool v) { shownChanged (v); });
}

HDMIOutputPanel::~HDMIOutputPanel()
{
    shownConnection.disconnect();
    enabledConnection.disconnect();
    offButton.setLookAndFeel (nullptr);
    liveMixButton.setLookAndFeel (nullptr);
}

void HDMIOutputPanel::shownChanged (bool v)
{
    enabledConnection.disconnect();

    // The window's current console, followed while shown: it announces what differs when it
    // moves, and shown again the page reads it afresh.
    if (v)
    {
        auto& enabled = current.audioSettings.hdmiOutEnabled;
        const auto show = [this] (bool on) {
            offButton.setToggleState (! on, juce::dontSendNotification);
            liveMixButton.setToggleState (on, juce::dontSendNotification);
        };
        enabledConnection = enabled.changed.connect (show);
        show (enabled.get());
    }

    setVisible (v);
}

void HDMIOutputPanel::buttonClicked (juce::Button* b)
{
    current.audioSettings.hdmiOutEnabled.set (b == &liveMixButton);
}

void HDMIOutputPanel::paint (juce::Graphics& g)
{
    fillButtonTray (g, boundsOfButtons ({ &offButton, &liveMixButton }).expanded (23, 21));
}

void HDMIOutputPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clipH = [h] (int y, int height) { return juce::jlimit (0, height, h - y); };
    title.setBounds (21, 63, juce::jmax (0, w - 42), clipH (63, 26));

    const auto y = 63 + 26 + 71, left = (w - 522) / 2;
    offButton.setBounds (left, y, juce::jlimit (0, 254, w - left), clipH (y, 51));
    liveMixButton.setBounds (left + 268, y, juce::jlimit (0, 254, w - left - 268), clipH (y, 51));
}
