#include "console/pads/PadsMidiPage.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <cstdlib>

namespace
{
    using Pad = VlSyncTypes::Pad;

    constexpr int midiActiveText = 64, midiInactiveText = 70, midiOutline = 121;

    /** A caption inside a button or field: centred, see-through, not clickable, hidden from
        accessibility (its owner carries the description). */
    void setUpInnerMidiLabel (juce::Label& label, const juce::String& text, float points)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (getFontWithPointHeight (points, false));
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (false);
        label.setInterceptsMouseClicks (false, false);
        label.setAccessible (false);
        label.setColour (juce::Label::textColourId, getColour (midiActiveText));
    }

    void setMidiLabelColours (bool active, juce::Label& first, juce::Label& second)
    {
        const auto colour = getColour (active ? midiActiveText : midiInactiveText);
        first.setColour (juce::Label::textColourId, colour);
        second.setColour (juce::Label::textColourId, colour);
    }

    /** The title over the value, inside the inset: the title takes 1 / titleShare of the height. */
    void layOutTitleOverValue (juce::Component& owner, juce::Label& title, juce::Label& value, int inset, int titleShare)
    {
        auto area = owner.getLocalBounds().reduced (inset);
        title.setBounds (area.removeFromTop (area.getHeight() / titleShare));
        value.setBounds (area);
    }

    void drawMidiOutline (juce::Graphics& g, juce::Component& owner)
    {
        const auto w = juce::jmax (0, owner.getWidth() - 4), h = juce::jmax (0, owner.getHeight() - 4);
        juce::Path outline;
        outline.addRoundedRectangle (juce::Rectangle<int> (2, 2, w, h).toFloat(), 5.0f);
        g.setColour (getColour (midiOutline));
        g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==============================================================================
PadsMidiPage::CustomMidiButton::CustomMidiButton (bool custom)
    : TriggerModeButton (custom ? juce::translate ("Custom") : juce::translate ("Default"), false)
{
}

//==============================================================================
PadsMidiPage::TitledButton::TitledButton (const juce::String& titleText, float valuePoints, int insetSize, int share)
    : juce::Button ({}),
      inset (insetSize),
      titleShare (share)
{
    setUpInnerMidiLabel (title, titleText, 15.0f);
    setUpInnerMidiLabel (value, {}, valuePoints);
    addAndMakeVisible (title);
    addAndMakeVisible (value);
}

void PadsMidiPage::TitledButton::setActive (bool isNowActive)
{
    active = isNowActive;
    setMidiLabelColours (active, title, value);
    setEnabled (active);
    repaint();
}

void PadsMidiPage::TitledButton::resized()
{
    layOutTitleOverValue (*this, title, value, inset, titleShare);
}

void PadsMidiPage::TitledButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (active)
        drawMidiOutline (g, *this);
}

//==============================================================================
PadsMidiPage::TypeButton::TypeButton() : TitledButton (juce::translate ("Type"), 33.0f, 4, 3)
{
    value.setText ("CC", juce::dontSendNotification);
}

void PadsMidiPage::TypeButton::setType (int type)
{
    if (type == Pad::triggerTypeNote)
    {
        value.setText ("Note", juce::dontSendNotification);
        setDescription (juce::translate ("MIDI Trigger Type: Note Button"));
    }
    else if (type == Pad::triggerTypeControlChange)
    {
        value.setText ("CC", juce::dontSendNotification);
        setDescription (juce::translate ("MIDI Trigger Type: Control Change Button"));
    }

    resized();

    if (isShowing() && getAccessibilityHandler() != nullptr)
        Announcements::post (*this, getDescription());
}

//==============================================================================
PadsMidiPage::SendButton::SendButton() : TitledButton (juce::translate ("Send"), 15.0f, 2, 2) {}

juce::String PadsMidiPage::SendButton::sendText (int send, int triggerMode)
{
    static const char* const momentary[] { "Press", "Release", "Press + Release" };
    static const char* const latching[] { "On", "Off", "On + Off" };

    if (send < 0 || send > 2)
        return {};

    return (triggerMode == Pad::triggerModeLatching ? latching : momentary)[send];
}

void PadsMidiPage::SendButton::setSend (int send, int triggerMode)
{
    if (const auto shown = sendText (send, triggerMode); shown.isNotEmpty())
        value.setText (shown, juce::dontSendNotification);

    setDescription (title.getText() + " " + value.getText());
    resized();
}

//==============================================================================
PadsMidiPage::MidiValueComp::MidiValueComp (const juce::String& titleText, Property<int>& edited, int minimumValue, int maximumValue,
                                            bool followsType)
    : value (edited),
      minimum (minimumValue),
      maximum (maximumValue),
      titleFollowsType (followsType)
{
    setUpInnerMidiLabel (titleLabel, titleText, 15.0f);
    setUpInnerMidiLabel (valueLabel, {}, 33.0f);
    // The value is typed in place after a double-click, and taken when the editor loses focus.
    valueLabel.setInterceptsMouseClicks (true, true);
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);

    // Presses and drags on the labels move the number too.
    titleLabel.addMouseListener (this, false);
    valueLabel.addMouseListener (this, false);
    setValueText (value.get());
}

PadsMidiPage::MidiValueComp::~MidiValueComp()
{
    valueLabel.removeMouseListener (this);
    titleLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
}

void PadsMidiPage::MidiValueComp::setActive (bool isNowActive)
{
    active = isNowActive;
    setMidiLabelColours (active, titleLabel, valueLabel);
    setEnabled (active);
    setInterceptsMouseClicks (active, active);
    valueLabel.setInterceptsMouseClicks (active, active);
    repaint();
}

void PadsMidiPage::MidiValueComp::setValueText (int number)
{
    valueLabel.setText (juce::String (juce::jlimit (minimum, maximum, number)), juce::dontSendNotification);
    updateDescription();
}

void PadsMidiPage::MidiValueComp::setTitleForType (int type)
{
    if (! titleFollowsType)
        return;

    if (type == Pad::triggerTypeNote)
        titleLabel.setText ("Note", juce::dontSendNotification);
    else if (type == Pad::triggerTypeControlChange)
        titleLabel.setText ("Control", juce::dontSendNotification);

    resized();
    updateDescription();
}

void PadsMidiPage::MidiValueComp::updateDescription()
{
    setDescription (titleLabel.getText() + " " + valueLabel.getText() + juce::translate (" button"));
}

void PadsMidiPage::MidiValueComp::change (int newValue)
{
    value.set (juce::jlimit (minimum, maximum, newValue));
}

void PadsMidiPage::MidiValueComp::mouseDown (const juce::MouseEvent&)
{
    dragStartValue = value.get();
}

void PadsMidiPage::MidiValueComp::mouseDrag (const juce::MouseEvent& e)
{
    const auto dy = juce::roundToInt (e.getDistanceFromDragStartY());

    if (std::abs (dy) < dragDeadZone)
        return;

    change (dragStartValue - dy / pixelsPerStep);
}

void PadsMidiPage::MidiValueComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel over the value label comes twice: from the label itself, and handed on by it to
    // this field. Only the second counts.
    if (e.eventComponent != this || wheel.deltaY == 0.0f)
        return;

    change (value.get() + (wheel.deltaY > 0.0f ? 1 : -1));
}

void PadsMidiPage::MidiValueComp::labelTextChanged (juce::Label* label)
{
    if (label != &valueLabel)
        return;

    const auto text = valueLabel.getText();

    if (! text.containsOnly ("0123456789"))
    {
        setValueText (value.get());
        return;
    }

    // Digits only: anything longer than the largest range is above it.
    const auto typed = text.isEmpty() ? 0 : text.length() > 9 ? maximum + 1
                                                              : text.getIntValue();
    const auto number = juce::jlimit (minimum, maximum, typed);

    if (text != juce::String (number))
        valueLabel.setText (juce::String (number), juce::dontSendNotification);

    updateDescription();
    value.set (number);
}

void PadsMidiPage::MidiValueComp::paint (juce::Graphics& g)
{
    if (active)
        drawMidiOutline (g, *this);
}

void PadsMidiPage::MidiValueComp::resized()
{
    layOutTitleOverValue (*this, titleLabel, valueLabel, 4, 3);
}

//==============================================================================
PadsMidiPage::PadsMidiPage (VlSyncTypes::SoundPads& padArray, Property<int>& selectedIndex)
    : pads (padArray),
      selectedPadIndex (selectedIndex),
      controlComp (juce::translate ("Control"), controlValue, 0, 127, true),
      channelComp (juce::translate ("Channel"), channelValue, 1, 16, false),
      onComp (juce::translate ("On"), onValue, 0, 127, false),
      offComp (juce::translate ("Off"), offValue, 0, 127, false),
      numberFields { {
          { controlComp, controlValue, &Pad::padTriggerControl },
          { channelComp, channelValue, &Pad::padTriggerChannel },
          { onComp, onValue, &Pad::padTriggerOn },
          { offComp, offValue, &Pad::padTriggerOff },
      } }
{
    for (auto* button : std::initializer_list<juce::Button*> { &momentaryButton, &latchingButton, &defaultButton, &customButton, &sendButton, &typeButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    for (auto* comp : { &controlComp, &channelComp, &onComp, &offComp })
        addAndMakeVisible (*comp);

    valuesLabel.setText (juce::translate ("Values"), juce::dontSendNotification);
    valuesLabel.setFont (getFontWithPointHeight (15.0f, false));
    valuesLabel.setJustificationType (juce::Justification::centred);
    valuesLabel.setOpaque (false);
    valuesLabel.setColour (juce::Label::textColourId, getColour (midiActiveText));
    valuesLabel.setDescription (valuesLabel.getText());
    addAndMakeVisible (valuesLabel);

    for (size_t i = 0; i < numberFields.size(); ++i)
    {
        forwarding[i] = numberFields[i].value.changed.connect ([this, property = numberFields[i].property] (int v) {
            if (currentPad != nullptr && ! showingPadValue)
                ((*currentPad).*property).setValue (v);
        });
    }

    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int index) { setPad (index); });
    setPad (selectedPadIndex.get());
}

PadsMidiPage::~PadsMidiPage()
{
    releasePad();
    selectedPadConnection.disconnect();

    for (auto& c : forwarding)
        c.disconnect();
}

void PadsMidiPage::releasePad()
{
    if (currentPad == nullptr)
        return;

    currentPad->padTriggerMode.removeListener (this);
    currentPad->padTriggerSend.removeListener (this);
    currentPad->padTriggerType.removeListener (this);
    currentPad->padTriggerCustom.removeListener (this);

    for (auto& field : numberFields)
        ((*currentPad).*field.property).removeListener (this);

    currentPad.reset();
}

void PadsMidiPage::setPad (int padIndex)
{
    releasePad();

    if (padIndex == -1)
        return;

    currentPad = pads.get (padIndex);

    if (currentPad == nullptr)
        return;

    auto& pad = *currentPad;
    pad.padTriggerMode.addListener (this);
    pad.padTriggerSend.addListener (this);
    pad.padTriggerType.addListener (this);
    pad.padTriggerCustom.addListener (this);

    for (auto& field : numberFields)
        (pad.*field.property).addListener (this);

    syncPropertyChanged (&pad.padTriggerMode);
    syncPropertyChanged (&pad.padTriggerSend);
    syncPropertyChanged (&pad.padTriggerCustom);
    syncPropertyChanged (&pad.padTriggerType);

    for (auto& field : numberFields)
        showNumber (field);
}

void PadsMidiPage::showSend()
{
    sendButton.setSend (currentPad->padTriggerSend.getValue(), currentPad->padTriggerMode.getValue());
}

void PadsMidiPage::showNumber (const NumberField& field)
{
    const auto number = ((*currentPad).*field.property).getValue();
    field.comp.setValueText (number);

    // The edit value keeps the pad's own number, even outside the field's range.
    const juce::ScopedValueSetter<bool> svs (showingPadValue, true);
    field.value.set (number);
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<Pad::TriggerMode>*)
{
    if (currentPad == nullptr || selectedPadIndex.get() == -1)
        return;

    const auto mode = currentPad->padTriggerMode.getValue();
    momentaryButton.setSelected (mode == Pad::triggerModeMomentary);
    latchingButton.setSelected (mode == Pad::triggerModeLatching);
    showSend();
    repaint();
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<Pad::TriggerSend>*)
{
    if (currentPad != nullptr)
        showSend();
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<Pad::TriggerType>*)
{
    if (currentPad == nullptr)
        return;

    const auto type = currentPad->padTriggerType.getValue();
    typeButton.setType (type);
    controlComp.setTitleForType (type);
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    if (currentPad == nullptr)
        return;

    // With the console's default message the message controls are greyed and take no input.
    const auto custom = currentPad->padTriggerCustom.getValue();
    defaultButton.setSelected (! custom);
    customButton.setSelected (custom);
    sendButton.setActive (custom);
    typeButton.setActive (custom);

    for (auto& field : numberFields)
        field.comp.setActive (custom);
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<int>* changed)
{
    if (currentPad == nullptr)
        return;

    for (auto& field : numberFields)
        if (changed == &((*currentPad).*field.property))
            showNumber (field);
}

void PadsMidiPage::buttonClicked (juce::Button* button)
{
    if (currentPad == nullptr || selectedPadIndex.get() == -1)
        return;

    auto& pad = *currentPad;

    const auto setIfDifferent = [] (auto& property, auto wanted) {
        if (property.getValue() != wanted)
            property.setValue (wanted);
    };

    if (button == &momentaryButton)
        setIfDifferent (pad.padTriggerMode, Pad::triggerModeMomentary);
    else if (button == &latchingButton)
        setIfDifferent (pad.padTriggerMode, Pad::triggerModeLatching);
    else if (button == &defaultButton)
        setIfDifferent (pad.padTriggerCustom, false);
    else if (button == &customButton)
        setIfDifferent (pad.padTriggerCustom, true);
    else if (button == &sendButton)
    {
        const auto send = pad.padTriggerSend.getValue();
        pad.padTriggerSend.setValue (send == Pad::triggerSendPressOrOn      ? Pad::triggerSendReleaseOrOff
                                     : send == Pad::triggerSendReleaseOrOff ? Pad::triggerSendBoth
                                                                            : Pad::triggerSendPressOrOn);
    }
    else if (button == &typeButton)
    {
        pad.padTriggerType.setValue (pad.padTriggerType.getValue() == Pad::triggerTypeNote ? Pad::triggerTypeControlChange
                                                                                           : Pad::triggerTypeNote);
    }
}

void PadsMidiPage::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto workWidth = juce::jmax (0, w - 36);
    auto area = juce::Rectangle<int> (18, 0, workWidth, h);

    area.removeFromTop (28);

    auto modeRow = area.removeFromTop (46);
    momentaryButton.setBounds (modeRow.removeFromLeft (280));
    latchingButton.setBounds (modeRow.removeFromRight (280));

    auto labelRow = area.removeFromTop (45);
    valuesLabel.setBounds (0, labelRow.getY(), w, labelRow.getHeight());

    auto valueRow = area.removeFromTop (65);
    typeButton.setBounds (valueRow.removeFromLeft (96));

    for (auto* comp : { &controlComp, &channelComp, &onComp, &offComp })
    {
        valueRow.removeFromLeft (22);
        comp->setBounds (valueRow.removeFromLeft (96));
    }

    area.removeFromTop (25);

    auto choiceRow = area.removeFromTop (49);
    sendButton.setBounds (choiceRow.removeFromRight (214));
    defaultButton.setBounds (choiceRow.removeFromLeft (161));
    choiceRow.removeFromLeft (8);
    customButton.setBounds (choiceRow.removeFromLeft (161));
}
