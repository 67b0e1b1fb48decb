#include "console/settings/ResetTreeDevicePop.h"

#include "console/settings/SettingsLabels.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

ResetTreeDeviceComp::ResetTreeDeviceComp (sigslot::signal_st<bool>& showSignal, SystemUpdateProperties& systemUpdate)
    : continueButton (std::make_unique<DialogButton> (juce::translate ("Continue"), getColour (1), getColour (65))),
      cancelButton (std::make_unique<DialogButton> (juce::translate ("Cancel"), getColour (133), getColour (64)))
{
    setUpLabel (*this, title, 19.0f, juce::translate ("Warning"), getColour (64), LabelWeight::bold);
    title.setAccessible (true);

    message.setMultiLine (true, true);
    message.setReadOnly (true);
    message.setJustification (juce::Justification::centred);
    message.setFont (getFontWithPointHeight (16.0f, false));
    message.setColour (juce::TextEditor::backgroundColourId, getColour (2));
    message.setColour (juce::TextEditor::outlineColourId, getColour (2));
    message.setColour (juce::TextEditor::textColourId, getColour (64));
    message.setText (juce::translate ("This will clear all mixer settings, NIMBO Pads and\nunit configurations."), false);
    addAndMakeVisible (message);

    // Hidden first, so the console's resetting lock-out is not covered by the warning.
    continueButton->onClick = [&showSignal, &systemUpdate] {
        showSignal (false);
        systemUpdate.updateResetDeviceRequested.setValue (true);
    };
    cancelButton->onClick = [&showSignal] { showSignal (false); };
    addAndMakeVisible (*continueButton);
    addAndMakeVisible (*cancelButton);
}

ResetTreeDeviceComp::~ResetTreeDeviceComp() = default;

void ResetTreeDeviceComp::paint (juce::Graphics& g)
{
    paintDeviceDialogPanel (g, getLocalBounds());
}

void ResetTreeDeviceComp::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto half = juce::jmin (w, (int) (0.5 * w));
    const auto bottomMargin = juce::jmin (30, h);
    const auto rowHeight = juce::jmin (37, h - bottomMargin);
    const auto rowY = h - bottomMargin - rowHeight;

    const auto continueWidth = juce::jmin (158, half - 3);
    continueButton->setBounds (half - 3 - continueWidth, rowY, continueWidth, rowHeight);
    cancelButton->setBounds (half + 3, rowY, juce::jmin (158, w - half - 3), rowHeight);

    title.setBounds (0, 30, w, 30);
    message.setBounds (0, 60, w, juce::jmax (0, rowY - 60));
}

//==============================================================================
ResetTreeDevicePop::ResetTreeDevicePop (SystemUpdateProperties& systemUpdate, Property<bool>& pagesAccessible)
    : DeviceDialogWindow (ResetTreeDeviceComp::panelWidth, ResetTreeDeviceComp::panelHeight, pagesAccessible)
{
    auto panel = std::make_unique<ResetTreeDeviceComp> (showSignal, systemUpdate);
    content = panel.get();
    adoptPanel (std::move (panel));
}

ResetTreeDevicePop::~ResetTreeDevicePop() = default;
