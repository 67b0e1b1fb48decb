#include "videoconsole/ui/settings/QuenlorMonitorPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/ParameterRotary.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

using MonitorPanel = QuenlorOutputsPanel::MonitorPanel;

MonitorPanel::MonitorPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      toggle (std::make_unique<ToggleWithHold> (nullptr, 0))
{
    toggle->setClickingTogglesState (false);
    toggle->addListener (this);
    addAndMakeVisible (*toggle);

    setUpConfigurationLabel (label, juce::translate ("Fixed Output Level"), 18.0f, true, juce::Justification::centred);
    addAndMakeVisible (label);

    explanation.setMultiLine (true, true);
    explanation.setReadOnly (true);
    explanation.setCaretVisible (false);
    explanation.setFont (getFontWithPointHeight (16.0f, false));
    explanation.setJustification (juce::Justification::centred);
    explanation.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    explanation.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    explanation.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    explanation.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    explanation.setText (juce::translate ("When enabled, monitor output level will be set to line-level and cannot be adjusted"), false);
    addAndMakeVisible (explanation);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& fixedLevel = current.audioSettings.fixedLevel;
    levelConnection = fixedLevel.changed.connect ([this] (bool on) { toggle->setToggleState (on, juce::dontSendNotification); });
    toggle->setToggleState (fixedLevel.get(), juce::dontSendNotification);
}

MonitorPanel::~MonitorPanel()
{
    levelConnection.disconnect();
    toggle->removeListener (this);
}

void MonitorPanel::buttonClicked (juce::Button*)
{
    auto& fixedLevel = current.audioSettings.fixedLevel;
    fixedLevel.set (! fixedLevel.get());
}

void MonitorPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clipH = [h] (int y, int height) { return juce::jlimit (0, height, h - y); };
    toggle->setBounds ((w - 61) / 2, 62, juce::jmin (61, w), clipH (62, 61));
    label.setBounds (0, 62 + 61 + 15, w, clipH (138, 29));
    explanation.setBounds ((w - 527) / 2, 138 + 29 + 6, juce::jmin (527, w), clipH (173, 45));
}
