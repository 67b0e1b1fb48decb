#include "console/calling/SIPCallAddressPage.h"

#include "console/calling/SIPCallOptions.h"
#include "console/calling/SIPCommands.h"
#include "console/calling/SIPTextFields.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

SIPCallAddressPage::SIPCallAddressPage (SIPUtils::SIPConfigNavigation& navigation, Property<int>& slot, VlSyncTypes::SIPCalling& c)
    : navigationStack (navigation),
      selectedSlot (slot),
      calling (c),
      callButton (juce::translate ("Call"), getColour (262), getColour (263))
{
    setOpaque (false);

    for (auto* button : details.getButtons())
        addAndMakeVisible (button);

    callButton.setTitle (juce::translate ("Call"));
    callButton.addListener (this);
    addAndMakeVisible (callButton);

    addressField.setEditable (true, false, false);
    addressField.setFont (getFontWithPointHeight (16.0f, false));
    addressField.setJustificationType (juce::Justification::centred);
    addressField.setColour (juce::Label::textColourId, getColour (64));
    addressField.setColour (juce::Label::textWhenEditingColourId, getColour (64));
    addressField.setTitle (juce::translate ("Enter SIP Address"));
    addressField.addListener (this);
    addAndMakeVisible (addressField);
    showPlaceholderWhenEmpty();
}

SIPCallAddressPage::~SIPCallAddressPage()
{
    addressField.hideEditor (true);
    addressField.removeListener (this);
    callButton.removeListener (this);
}

void SIPCallAddressPage::showPlaceholderWhenEmpty()
{
    if (addressField.getText().isEmpty())
        addressField.setText (juce::translate ("Enter SIP Address"), juce::dontSendNotification);
}

void SIPCallAddressPage::buttonClicked (juce::Button* button)
{
    if (button != &callButton)
        return;

    // The address goes out as typed, an open editor's text included; the builder escapes it.
    const auto command = SIPCommands::dialByAddress (addressField.getText (true), SIPUtils::codecToString (details.codec.get(), false),
                                                     sipTransportToString (details.transport.get(), false),
                                                     SIPUtils::bitrateToString (details.bitrate.get(), true), selectedSlot.get());
    SIPCommands::dial (calling, command);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPCallAddressPage::labelTextChanged (juce::Label*)
{
    showPlaceholderWhenEmpty();
}

void SIPCallAddressPage::editorShown (juce::Label*, juce::TextEditor& editor)
{
    SIPUtils::styleFieldEditor (editor);
}

void SIPCallAddressPage::visibilityChanged()
{
    SIPUtils::followPageVisibility (*this, addressField);
}

void SIPCallAddressPage::paint (juce::Graphics& g)
{
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawText (juce::translate ("Please enter details below:"), titleArea, juce::Justification::centred, true);

    SIPUtils::drawFieldFrame (g, fieldFrame);
}

void SIPCallAddressPage::resized()
{
    const auto usable = juce::jmax (getHeight() - 40, 0);
    const auto unit = juce::jmax (0, (usable - 60) / 4);
    const auto width = juce::jmax (getWidth() - 150, 0);
    auto area = juce::Rectangle<int> (75, 20, width, usable);

    titleArea = area.removeFromTop (juce::jmin (usable, unit));
    area.removeFromTop (15);
    fieldFrame = area.removeFromTop (unit);
    addressField.setBounds (fieldFrame);
    area.removeFromTop (15);
    details.layOut (area.removeFromTop (unit));
    area.removeFromTop (30);
    callButton.setBounds (area.removeFromTop (unit).withX (150).withWidth (juce::jmax (width - 150, 0)));
}
