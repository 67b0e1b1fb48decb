#include "console/settings/SipSettingItems.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/SipButton.h"

namespace
{
    constexpr float sipItemPointHeight = 16.0f;
    constexpr float sipOutlineCorner = 6.0f;
    constexpr float sipOutlineThickness = 2.0f;

    /** The look of every editable field of the items. */
    void setUpSipField (juce::Label& label)
    {
        label.setOpaque (false);
        label.setEditable (true, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setFont (getFontWithPointHeight (sipItemPointHeight, false));
        label.setColour (juce::Label::textColourId, getColour (64));
    }

    void styleSipEditor (juce::TextEditor& editor)
    {
        editor.setFont (getFontWithPointHeight (sipItemPointHeight, false));
        editor.applyFontToAllText (getFontWithPointHeight (sipItemPointHeight, false));
        editor.setColour (juce::TextEditor::backgroundColourId, getColour (2));
        editor.setColour (juce::TextEditor::highlightColourId, getColour (108));
        editor.setColour (juce::TextEditor::textColourId, getColour (64));
        editor.setColour (juce::TextEditor::highlightedTextColourId, getColour (64));
        editor.setColour (juce::TextEditor::outlineColourId, getColour (2));
        editor.setColour (juce::TextEditor::focusedOutlineColourId, getColour (2));
        editor.setJustification (juce::Justification::centred);
    }

    void drawSipOutline (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (getColour (108));
        g.drawRoundedRectangle (area.toFloat().reduced (sipOutlineThickness * 0.5f), sipOutlineCorner, sipOutlineThickness);
    }
}

//==============================================================================
SipPropertyItem::SipPropertyItem (const juce::String& t) : titleText (t)
{
    setOpaque (false);
}

SipPropertyItem::~SipPropertyItem() = default;

void SipPropertyItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = juce::jmin (h, (int) ((float) h * 0.5f));

    titleArea = { 0, 0, w, t };
    controlArea = { 4, t + 4, juce::jmax (0, w - 8), juce::jmax (0, h - t - 8) };
}

void SipPropertyItem::paint (juce::Graphics& g)
{
    paintTitle (g);
}

void SipPropertyItem::paintTitle (juce::Graphics& g)
{
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (sipItemPointHeight, true));
    g.drawText (titleText, titleArea, juce::Justification::centredBottom, true);
}

//==============================================================================
SipButtonItem<juce::String>::SipButtonItem (const juce::String& title, SyncProperty<juce::String>& p)
    : SipPropertyItem (title),
      button (makeSipButton()),
      property (p)
{
    button->addListener (this);
    addAndMakeVisible (*button);
    property.addListener (this);
}

SipButtonItem<juce::String>::~SipButtonItem()
{
    property.removeListener (this);
    button->removeListener (this);
}

void SipButtonItem<juce::String>::resized()
{
    SipPropertyItem::resized();
    button->setBounds (getControlArea());
}

void SipButtonItem<juce::String>::showValue()
{
    button->setText (getChoices().labelOf (property.getValue()));
}

juce::PopupMenu SipButtonItem<juce::String>::buildMenu() const
{
    const auto& choices = getChoices();
    const auto current = choices.rowOf (property.getValue());
    juce::PopupMenu menu;

    for (int row = 0; row < choices.numRows; ++row)
        menu.addItem (row + 1, choices.text (row, true), true, row == current);

    return menu;
}

std::function<void (int)> SipButtonItem<juce::String>::makeMenuHandler()
{
    return [safe = juce::Component::SafePointer<SipButtonItem> (this)] (int menuId) {
        if (auto* item = safe.getComponent())
            item->choose (menuId);
    };
}

void SipButtonItem<juce::String>::choose (int menuId)
{
    const auto& choices = getChoices();

    if (menuId >= 1 && menuId <= choices.numRows)
        property.setValue (choices.text (menuId - 1, false));
}

void SipButtonItem<juce::String>::buttonClicked (juce::Button* b)
{
    if (b == button.get())
        buildMenu().showMenuAsync (juce::PopupMenu::Options(), makeMenuHandler());
}

void SipButtonItem<juce::String>::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    showValue();
}

//==============================================================================
SipBoolItem::SipBoolItem (const juce::String& title, SyncProperty<bool>& p, const juce::String& sub)
    : SipPropertyItem (title),
      property (p),
      toggle (std::make_unique<DeviceConfigButton>()),
      subtitle (sub)
{
    toggle->setDescription (title);
    toggle->onClick = [this] { property.setValue (! property.getValue()); };
    addAndMakeVisible (*toggle);
    property.addListener (this);

    // Unlike the console's own first report, the stored value shows from the start.
    toggle->setActive (property.getValue());
}

SipBoolItem::~SipBoolItem()
{
    property.removeListener (this);
}

void SipBoolItem::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    toggle->setActive (property.getValue());
    toggle->repaint();
}

void SipBoolItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto s = (int) ((float) h * 0.5f);
    const auto b = juce::jmin (w, s);

    toggle->setBounds ((b - s) / 2, (h - s) / 2, s, s);

    const auto gap = juce::jmin (w - b, 10);
    const auto x = b + gap;
    const auto width = w - b - gap;

    if (subtitle.isNotEmpty())
    {
        const auto u = juce::jmin (h, s);
        titleRectangle = { x, 0, width, h - u };
        subtitleRectangle = { x, h - u, width, u };
    }
    else
    {
        titleRectangle = { x, 0, width, h };
        subtitleRectangle = {};
    }
}

void SipBoolItem::paint (juce::Graphics& g)
{
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (sipItemPointHeight, true));
    g.drawText (getTitle(), titleRectangle,
                subtitle.isNotEmpty() ? juce::Justification::bottomLeft : juce::Justification::centredLeft, true);

    if (subtitle.isNotEmpty() && subtitleRectangle.getWidth() > 0 && subtitleRectangle.getHeight() > 0)
    {
        g.setFont (getFontWithPointHeight (12.0f, false));
        g.drawText (subtitle, subtitleRectangle, juce::Justification::topLeft, true);
    }
}

//==============================================================================
/** Tells a masked field that the user put text into its editor. The editor opens empty, so
    every text it can commit, an erased one included, went through here first. */
struct SipTextItem::EditWatch : public juce::TextEditor::InputFilter
{
    explicit EditWatch (bool& typedFlag) : typed (typedFlag) {}

    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override
    {
        if (newInput.isNotEmpty())
            typed = true;

        return newInput;
    }

    bool& typed;
};

SipTextItem::SipTextItem (const juce::String& title, SyncPropertyBase<juce::String>& p, bool isMasked)
    : SipPropertyItem (title),
      property (p),
      masked (isMasked),
      editWatch (std::make_unique<EditWatch> (typedSinceShown))
{
    setUpSipField (label);
    label.setDescription (title);
    addAndMakeVisible (label);
    label.addListener (this);
    property.addListener (this);
}

SipTextItem::~SipTextItem()
{
    property.removeListener (this);
    label.removeListener (this);
    label.hideEditor (true);
}

juce::String SipTextItem::mask()
{
    return juce::String::repeatedString (juce::String::charToString (maskCharacter), 6);
}

juce::String SipTextItem::shownText (const juce::String& value) const
{
    return masked ? maskFor (value) : value;
}

void SipTextItem::showValue()
{
    label.setText (shownText (property.getValue()), juce::dontSendNotification);
}

void SipTextItem::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    showValue();
}

void SipTextItem::editorShown (juce::Label* l, juce::TextEditor& editor)
{
    if (l != &label)
        return;

    styleSipEditor (editor);

    if (masked)
    {
        // The editor starts from the label's dots: committed, they would become the secret.
        typedSinceShown = false;
        editor.setPasswordCharacter (maskCharacter);
        editor.setInputFilter (editWatch.get(), false);
        editor.setText ({}, false);
    }
}

void SipTextItem::labelTextChanged (juce::Label* l)
{
    if (l != &label)
        return;

    const auto text = label.getText();

    if (masked)
    {
        // Opening the field and leaving it is no change, whatever the label showed.
        if (typedSinceShown)
            property.setValue (text);

        // The dots come back at once: the label never holds what was typed.
        typedSinceShown = false;
        label.setText (maskFor (property.getValue()), juce::dontSendNotification);
        return;
    }

    property.setValue (text);
}

void SipTextItem::resized()
{
    SipPropertyItem::resized();
    label.setBounds (getControlArea());
}

void SipTextItem::paint (juce::Graphics& g)
{
    paintTitle (g);
    drawSipOutline (g, getControlArea());
}

//==============================================================================
SipStringItem::SipStringItem (const juce::String& title, SyncProperty<juce::String>& p, bool isMasked)
    : SipTextItem (title, p, isMasked)
{
    showValue();
}

juce::String SipStringItem::maskFor (const juce::String& value) const
{
    return value.isEmpty() ? juce::String() : mask();
}

SipStringSignalItem::SipStringSignalItem (const juce::String& title, SyncSignal<juce::String>& p, bool isMasked)
    : SipTextItem (title, p, isMasked)
{
    showValue();
}

juce::String SipStringSignalItem::maskFor (const juce::String&) const
{
    return mask();
}

//==============================================================================
SipJitterItem::SipJitterItem (const juce::String& title, SIPAdvancedProperties& p)
    : SipPropertyItem (title),
      properties (p),
      rangeButton (std::make_unique<BasicVLButton> (juce::String(), getColour (2), getColour (2))),
      doneButton (std::make_unique<BasicVLButton> (juce::translate ("Done"), getColour (260), getColour (261)))
{
    for (auto* l : { &lowerLabel, &upperLabel })
    {
        setUpSipField (*l);
        l->addListener (this);
        addChildComponent (*l);
    }

    lowerLabel.setDescription (title + " " + juce::translate ("minimum"));
    upperLabel.setDescription (title + " " + juce::translate ("maximum"));
    rangeButton->setDescription (title);
    doneButton->setDescription (juce::translate ("Done"));

    rangeButton->onClick = [this] { boxMode.set (BoxMode::editing); };
    doneButton->onClick = [this] { commit(); };
    addChildComponent (*rangeButton);
    addChildComponent (*doneButton);

    properties.receiveJitterBufferMin.addListener (this);
    properties.receiveJitterBufferMax.addListener (this);
    syncPropertyChanged (&properties.receiveJitterBufferMin);
    syncPropertyChanged (&properties.receiveJitterBufferMax);

    modeConnection = boxMode.changed.connect ([this] (BoxMode m) { modeChanged (m); });
    modeChanged (boxMode.get());
}

SipJitterItem::~SipJitterItem()
{
    modeConnection.disconnect();
    properties.receiveJitterBufferMin.removeListener (this);
    properties.receiveJitterBufferMax.removeListener (this);

    for (auto* l : { &lowerLabel, &upperLabel })
    {
        l->removeListener (this);
        l->hideEditor (true);
    }
}

void SipJitterItem::modeChanged (BoxMode mode)
{
    const auto editing = mode == BoxMode::editing;
    rangeButton->setVisible (! editing);
    doneButton->setVisible (editing);
    lowerLabel.setVisible (editing);
    upperLabel.setVisible (editing);
    repaint();
}

void SipJitterItem::syncPropertyChanged (SyncPropertyBase<int>* changed)
{
    if (changed == &properties.receiveJitterBufferMin)
        lowerLabel.setText (juce::String (properties.receiveJitterBufferMin.getValue()), juce::dontSendNotification);
    else if (changed == &properties.receiveJitterBufferMax)
        upperLabel.setText (juce::String (properties.receiveJitterBufferMax.getValue()), juce::dontSendNotification);

    rangeButton->setText (lowerLabel.getText() + " - " + upperLabel.getText(), sipItemPointHeight, getColour (64));
}

void SipJitterItem::labelTextChanged (juce::Label* l)
{
    // An empty box counts as 0 and is raised to its bound.
    const auto number = [] (const juce::Label& label) { return label.getText().isEmpty() ? 0 : label.getText().getIntValue(); };
    const auto n = number (*l);
    int result;

    if (l == &lowerLabel)
    {
        const auto m = juce::jmin (properties.receiveJitterBufferMax.getValue(), number (upperLabel));
        result = n > m ? m : juce::jmax (n, lowestMinimum);
    }
    else if (l == &upperLabel)
    {
        const auto lower = juce::jmax (properties.receiveJitterBufferMin.getValue(), number (lowerLabel));
        result = n > highestMaximum ? highestMaximum : juce::jmax (n, lower);
    }
    else
    {
        return;
    }

    l->setText (juce::String (result), juce::dontSendNotification);
}

void SipJitterItem::commit()
{
    // A box still being edited is committed (and held within its bounds) first.
    lowerLabel.hideEditor (false);
    upperLabel.hideEditor (false);

    properties.receiveJitterBufferMin.setValue (lowerLabel.getText().getIntValue());
    properties.receiveJitterBufferMax.setValue (upperLabel.getText().getIntValue());
    boxMode.set (BoxMode::range);
}

void SipJitterItem::editorShown (juce::Label* l, juce::TextEditor& editor)
{
    if (l != &lowerLabel && l != &upperLabel)
        return;

    editor.setInputFilter (&restriction, false);
    styleSipEditor (editor);
}

void SipJitterItem::resized()
{
    SipPropertyItem::resized();
    const auto control = getControlArea();
    const auto title = getTitleArea();

    rangeButton->setBounds (control);
    doneButton->setBounds (title.reduced ((int) (0.2f * (float) title.getWidth()), (int) (0.1f * (float) title.getHeight())));

    auto row = control.reduced ((int) (0.1f * (float) control.getWidth()), 0);
    const auto k = (int) ((float) row.getWidth() * 0.48f);
    const auto lowerWidth = juce::jmin (row.getWidth(), k);
    const auto upperWidth = juce::jmin (row.getWidth() - lowerWidth, k);
    lowerBox = row.withWidth (lowerWidth);
    upperBox = row.withTrimmedLeft (row.getWidth() - upperWidth);

    lowerLabel.setBounds (lowerBox);
    upperLabel.setBounds (upperBox);
}

void SipJitterItem::paint (juce::Graphics& g)
{
    if (boxMode.get() == BoxMode::editing)
    {
        drawSipOutline (g, lowerBox);
        drawSipOutline (g, upperBox);
        return;
    }

    drawSipOutline (g, getControlArea());
    paintTitle (g);
}
