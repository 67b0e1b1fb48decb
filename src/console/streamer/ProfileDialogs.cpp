#include "console/streamer/ProfileDialogs.h"

#include "console/streamer/StreamerDrawing.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

ProfileDialogButton::ProfileDialogButton (const juce::String& buttonText, juce::Colour fill) : juce::Button (buttonText), fillColour (fill)
{
    setOpaque (false);
    label.setText (buttonText, juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (12.0f, false));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void ProfileDialogButton::resized() { label.setBounds (getLocalBounds()); }

void ProfileDialogButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    g.setColour (streamerdrawing::pressed (fillColour, isButtonDown));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

//==============================================================================
ProfileDialogWindow::ProfileDialogWindow (const juce::String& title, int contentHeight)
    // Not put on the desktop: the page makes it its child.
    : juce::DialogWindow (title, getColour (2), false, false), boxHeight (contentHeight)
{
    setOpaque (false);
    setResizable (false, false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setDropShadowEnabled (false);
    setVisible (false);

    showConnection = showPopup.connect ([this] (bool b) { setVisible (b); });
}

ProfileDialogWindow::~ProfileDialogWindow()
{
    showConnection.disconnect();
    clearContentComponent();
}

void ProfileDialogWindow::setBox (juce::Component& content)
{
    box = &content;
    setContentNonOwned (box, false);
    resized();
}

void ProfileDialogWindow::paint (juce::Graphics& g) { g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x66)); }

void ProfileDialogWindow::resized()
{
    juce::DialogWindow::resized();

    if (box != nullptr)
        box->setBounds ((getWidth() - contentWidth) / 2, (getHeight() - boxHeight) / 2, contentWidth, boxHeight);
}

//==============================================================================
DeleteProfileComp::DeleteProfileComp (sigslot::signal_st<bool>& showPopup, sigslot::signal_st<juce::String>& deleteCustomMix)
    : deleteButton (juce::translate ("Delete"), getColour (116)), cancelButton (juce::translate ("Cancel"), getColour (111))
{
    setOpaque (false);

    message.setReadOnly (true);
    message.setMultiLine (true, true);
    message.setJustification (juce::Justification::centred);
    message.setFont (getFontWithPointHeight (16.0f, false));
    message.setColour (juce::TextEditor::textColourId, getColour (64));
    message.setColour (juce::TextEditor::backgroundColourId, getColour (2));
    message.setColour (juce::TextEditor::outlineColourId, getColour (2));
    message.setColour (juce::TextEditor::focusedOutlineColourId, getColour (2));
    message.setOpaque (false);
    message.setCaretVisible (false);

    addAndMakeVisible (deleteButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (message);

    deleteButton.onClick = [this, &showPopup, &deleteCustomMix] {
        deleteCustomMix (pendingName);
        showPopup (false);
    };
    cancelButton.onClick = [&showPopup] { showPopup (false); };
}

juce::String DeleteProfileComp::messageFor (const juce::String& name)
{
    auto quoted = name;

    if (! quoted.startsWithChar ('"'))
        quoted = "\"" + quoted;

    if (! quoted.endsWithChar ('"') || quoted.length() == 1)
        quoted << "\"";

    return juce::translate ("Are you sure you want to delete the") + "\n" + quoted + " " + juce::translate ("profile") + "?";
}

void DeleteProfileComp::setProfileName (const juce::String& name)
{
    pendingName = name;
    message.setText (messageFor (name), juce::dontSendNotification);
    message.applyFontToAllText (getFontWithPointHeight (16.0f, false));
    message.applyColourToAllText (getColour (64));
}

void DeleteProfileComp::paint (juce::Graphics& g)
{
    g.setColour (getColour (112));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void DeleteProfileComp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto c = (int) (w * 0.5);
    deleteButton.setBounds (c - 110, h - 45, 97, 23);
    cancelButton.setBounds (c + 13, h - 45, 97, 23);
    message.setBounds (0, 0, w, h - 45);
}

DeleteProfilePopup::DeleteProfilePopup (sigslot::signal_st<juce::String>& deleteCustomMix)
    : ProfileDialogWindow ("Delete Custom Profile Popup", contentHeight), content (showPopup, deleteCustomMix)
{
    setBox (content);
}

//==============================================================================
SaveProfileComp::SaveProfileComp (sigslot::signal_st<bool>& showRequest, sigslot::signal_st<juce::String>& saveRequest)
    : saveButton (juce::translate ("Save"), getColour (43)),
      cancelButton (juce::translate ("Cancel"), getColour (171)),
      showPopup (showRequest),
      saveCustomMix (saveRequest)
{
    setOpaque (false);

    title.setText (juce::translate ("Save Profile"), juce::dontSendNotification);
    title.setFont (getFontWithPointHeight (16.0f, true));
    title.setColour (juce::Label::textColourId, getColour (64));
    title.setJustificationType (juce::Justification::centred);

    nameEditor.setMultiLine (false);
    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setFont (getFontWithPointHeight (16.0f, false));
    nameEditor.setColour (juce::TextEditor::textColourId, getColour (64));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, getColour (0));
    nameEditor.setColour (juce::TextEditor::outlineColourId, getColour (2));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, getColour (2));
    nameEditor.setColour (juce::TextEditor::highlightColourId, getColour (64).withAlpha (0.2f));
    nameEditor.setOpaque (false);
    nameEditor.setText (juce::translate ("Custom"), juce::dontSendNotification);
    nameEditor.setTitle (juce::translate ("Profile name"));

    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (title);
    addAndMakeVisible (nameEditor);

    saveButton.onClick = [this] { save(); };
    nameEditor.onReturnKey = [this] { save(); };
    cancelButton.onClick = [this] { showPopup (false); };
}

void SaveProfileComp::save()
{
    const auto name = nameEditor.getText();

    if (name.trim().isEmpty())
        return;

    saveCustomMix (name);
    showPopup (false);
}

void SaveProfileComp::paint (juce::Graphics& g)
{
    g.setColour (getColour (112));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void SaveProfileComp::resized()
{
    const auto w = getWidth();
    const auto c = (int) (w * 0.5);
    title.setBounds (0, 16, w, 25);
    nameEditor.setBounds ((w - 220) / 2, 56, 220, 30);
    saveButton.setBounds (c - 110, 109, 97, 23);
    cancelButton.setBounds (c + 13, 109, 97, 23);
}

SaveProfilePopup::SaveProfilePopup (sigslot::signal_st<juce::String>& saveCustomMix)
    : ProfileDialogWindow ("Save Custom Profile Popup", contentHeight), content (showPopup, saveCustomMix)
{
    setBox (content);
}
