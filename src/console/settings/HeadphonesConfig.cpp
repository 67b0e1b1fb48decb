#include "console/settings/HeadphonesConfig.h"

#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    struct TypeLook
    {
        const char* icon;
        int boxWidth, boxHeight;
        const char* title;
        const char* description;
        const char* announced;
    };

    constexpr TypeLook typeLooks[] {
        { "settings/headphone-zorv.svg", 53, 66, "ZORV\nKVH-100", " ZORV K V H 100", " ZORV K V H 100 " },
        { "settings/sensitivity-high.svg", 30, 44, "High\nSensitivity", " High Sensitivity", " high sensitivity " },
        { "settings/sensitivity-low.svg", 44, 43, "Low\nSensitivity", " Low Sensitivity", " low sensitivity " },
    };

    constexpr int pickerIconSize = 27;

    /** The sensitivity pictures are black at 0.8 opacity while selected, dark grey otherwise. */
    juce::Colour selectedIconColour() { return getColour (0).withAlpha ((juce::uint8) 204); }

    juce::String channelText (int output)
    {
        return "Headphones channel " + juce::String (output + 1);
    }
}

//==============================================================================
HeadphoneColorPicker::HeadphoneColorPicker (HeadphoneOutputs& o, Property<int>& picker) : outputs (o), pickerOutput (picker)
{
    setOpaque (false);

    for (auto& output : outputs)
        output->colour.addListener (this);

    lookAndFeel.useAllThemeColours();
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, (double) numColours, 0.1);
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

HeadphoneColorPicker::~HeadphoneColorPicker()
{
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);

    for (auto& output : outputs)
        output->colour.removeListener (this);
}

int HeadphoneColorPicker::colourIndexOf (double sliderValue) noexcept
{
    if (! (sliderValue >= 0.0))
        return 0;

    return (int) juce::jmin (sliderValue, (double) (numColours - 1));
}

juce::Colour HeadphoneColorPicker::getPaletteColour (int index) const
{
    const auto& colours = lookAndFeel.getColours();
    return juce::isPositiveAndBelow (index, (int) colours.size()) ? colours[(size_t) index] : juce::Colour();
}

void HeadphoneColorPicker::showColour (juce::Colour colour)
{
    slider.setValue (lookAndFeel.getIndexOfColour (colour) + 0.5, juce::sendNotificationAsync);
}

void HeadphoneColorPicker::sliderValueChanged (juce::Slider*)
{
    if (! juce::isPositiveAndBelow (pickerOutput.get(), (int) outputs.size()))
        return;

    const auto c = getPaletteColour (colourIndexOf (slider.getValue()));
    auto& colour = outputs[(size_t) pickerOutput.get()]->colour;

    if (c != colour.getValue())
        colour.setValue (c);
}

void HeadphoneColorPicker::syncPropertyChanged (SyncPropertyBase<juce::Colour>* changed)
{
    const auto i = pickerOutput.get();

    if (! juce::isPositiveAndBelow (i, (int) outputs.size()) || changed != &outputs[(size_t) i]->colour)
        return;

    const auto colour = changed->getValue();

    if (getPaletteColour (colourIndexOf (slider.getValue())) != colour)
        showColour (colour);
}

void HeadphoneColorPicker::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (getColour (131), 0.0f, getColour (129), (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

void HeadphoneColorPicker::resized()
{
    slider.setBounds (getLocalBounds());
}

//==============================================================================
HeadphoneColorPopup::HeadphoneColorPopup (HeadphoneOutputs& outputs, Property<int>& pickerOutput)
    // Not put on the desktop: the page makes it a child at once.
    : juce::DialogWindow ("Color Selection Slider", getColour (2), true, false, 1.0f),
      picker (outputs, pickerOutput)
{
    setOpaque (false);
    setResizable (false, false);
    setContentNonOwned (&picker, false);
}

HeadphoneColorPopup::~HeadphoneColorPopup()
{
    clearContentComponent();
}

void HeadphoneColorPopup::resized()
{
    picker.setBounds (getLocalBounds());
}

void HeadphoneColorPopup::closeButtonPressed()
{
    setVisible (false);
}

//==============================================================================
HeadphonesConfig::HeadphoneTypeButton::HeadphoneTypeButton (int t) : juce::Button ({}), type (t)
{
    setOpaque (false);
    const auto& look = typeLooks[t];
    icon = loadIcon (look.icon);
    iconBox.setSize (look.boxWidth, look.boxHeight);
    setSelected (false);
}

void HeadphonesConfig::HeadphoneTypeButton::setSelected (bool s)
{
    if (s)
    {
        topColour = getColour (113);
        bottomColour = getColour (113).brighter (0.4f);
    }
    else
    {
        topColour = bottomColour = getColour (120);
    }

    if (type != 0 && icon != nullptr)
    {
        if (s)
            icon->replaceColour (getColour (121), selectedIconColour());
        else
            icon->replaceColour (selectedIconColour(), getColour (121));
    }

    selected = s;
    repaint();
}

void HeadphonesConfig::HeadphoneTypeButton::resized()
{
    iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
}

void HeadphonesConfig::HeadphoneTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (getColour (121));
    g.fillRoundedRectangle (area, 9.0f);

    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, area.getHeight()));
    g.fillRoundedRectangle (area.reduced (2.0f), 9.0f);

    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
HeadphonesConfig::PickerButton::PickerButton() : juce::Button ({}), icon (loadIcon ("settings/colour-picker.svg"))
{
    setOpaque (false);
}

float HeadphonesConfig::PickerButton::getIconOpacity (bool isOver, bool isDown) const noexcept
{
    if (! isOver && ! labelHovered)
        return 0.0f;

    return isDown ? 0.4f : 1.0f;
}

void HeadphonesConfig::PickerButton::resized()
{
    iconBox = { (getWidth() - pickerIconSize) / 2, (getHeight() - pickerIconSize) / 2, pickerIconSize, pickerIconSize };
}

void HeadphonesConfig::PickerButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, getIconOpacity (isOver, isDown));
}

//==============================================================================
HeadphonesConfig::HeadphonesConfig (HeadphoneOutputs& o, Property<bool>& accessible, int numberOfOutputs)
    : outputs (o),
      settingsAccessible (accessible),
      numOutputs (juce::jlimit (0, maxOutputs, numberOfOutputs))
{
    setOpaque (false);

    warningDialog = std::make_unique<VLDialogPopup> (0, &settingsAccessible);
    auto& dialog = *warningDialog->component;
    dialog.setContentComponent (loadIcon ("settings/apply-warning.svg", juce::Colours::black, getColour (118)));
    dialog.setTitle (juce::translate ("This will increase the headphone output. Please turn down your headphones first."));
    dialog.setNumButtons (1);
    dialog.setFirstButtonText (juce::translate ("OK"));
    dialog.setFirstButtonStyle (getColour (118));
    addChildComponent (*warningDialog);

    colourPopup = std::make_unique<HeadphoneColorPopup> (outputs, pickerOutput);

    for (int t = 0; t < 3; ++t)
        typeTitles[(size_t) t] = juce::translate (typeLooks[t].title);

    // The dialog itself keeps settingsAccessible false while it shows.
    accessibleConnection = settingsAccessible.changed.connect ([this] (bool a) { setButtonsAccessible (a); });
    closeConnection = closePicker.connect ([this] { colourPopup->setVisible (false); });
    addChildComponent (*colourPopup);

    buildOutputs();
}

HeadphonesConfig::~HeadphonesConfig()
{
    for (auto& out : outputs)
    {
        out->type.removeListener (this);
        out->colour.removeListener (this);
    }

    accessibleConnection.disconnect();
    closeConnection.disconnect();

    for (auto& b : pickerButtons)
        b->removeListener (this);
}

void HeadphonesConfig::buildOutputs()
{
    for (auto& b : pickerButtons)
        b->removeListener (this);

    pickerButtons.clear();

    for (auto& column : typeButtons)
        column.clear();

    for (int i = 0; i < numOutputs; ++i)
    {
        // Registering twice is harmless: the lists keep one entry.
        output (i).type.addListener (this);
        output (i).colour.addListener (this);

        auto& number = numberLabels[(size_t) i];
        number.setText (juce::String (i + 1), juce::dontSendNotification);
        number.setFont (getFontWithPointHeight (47.0f, false));
        number.setColour (juce::Label::textColourId, getColour (64));
        number.setJustificationType (juce::Justification::centred);
        number.setEditable (false);
        number.setAccessible (false);
        number.removeMouseListener (this);
        number.addMouseListener (this, false);
        addAndMakeVisible (number);

        auto& picker = *pickerButtons.emplace_back (std::make_unique<PickerButton>());
        picker.setDescription (juce::translate (channelText (i) + " color picker"));
        picker.addListener (this);
        addAndMakeVisible (picker);

        const auto current = (int) output (i).type.getValue();

        for (int t = 0; t < 3; ++t)
        {
            auto& b = *typeButtons[(size_t) t].emplace_back (std::make_unique<HeadphoneTypeButton> (t));

            if (t == 1)
                b.onClick = [this, i] {
                    // Moving to high sensitivity makes the output quieter: no question asked.
                    closePicker();
                    output (i).type.setValue (headphonesHighSensitivity);
                };
            else
                b.onClick = [this, i, t] { setHeadphoneType (output (i), (HeadphonesType) t); };

            b.setSelected (current == t);
            b.setDescription (juce::translate (channelText (i) + typeLooks[t].description));
            addAndMakeVisible (b);
        }

        typeChanged (i);
        colourChanged (i);
    }

    // The dialog and the strip stay above the rows.
    colourPopup->toFront (false);
    warningDialog->toFront (false);
    resized();
}

void HeadphonesConfig::setHeadphoneType (HeadphoneProperties& out, HeadphonesType type)
{
    closePicker();

    if (out.type.getValue() != headphonesHighSensitivity || out.type.getValue() == type)
    {
        out.type.setValue (type);
        return;
    }

    warningDialog->component->setFirstButtonCallback ([&out, type] { out.type.setValue (type); });
    warningDialog->visibilityRequest (true);
}

void HeadphonesConfig::syncPropertyChanged (SyncPropertyBase<HeadphonesType>* changed)
{
    for (int i = 0; i < numOutputs; ++i)
        if (changed == &output (i).type)
            typeChanged (i);
}

void HeadphonesConfig::syncPropertyChanged (SyncPropertyBase<juce::Colour>* changed)
{
    for (int i = 0; i < numOutputs; ++i)
        if (changed == &output (i).colour)
            colourChanged (i);
}

void HeadphonesConfig::typeChanged (int i)
{
    const auto v = (int) output (i).type.getValue();

    for (int t = 0; t < 3; ++t)
        typeButtons[(size_t) t][(size_t) i]->setSelected (v == t);

    if (isShowing())
    {
        // A type outside the three is announced without a name.
        const auto name = juce::isPositiveAndBelow (v, 3) ? juce::String (typeLooks[v].announced) : juce::String();
        Announcements::post (*this, juce::translate (channelText (i) + name + " selected"));
    }
}

void HeadphonesConfig::colourChanged (int i)
{
    numberLabels[(size_t) i].setColour (juce::Label::textColourId, output (i).colour.getValue());
    repaint();
}

void HeadphonesConfig::setButtonsAccessible (bool accessible)
{
    for (auto& column : typeButtons)
        for (auto& b : column)
            b->setAccessible (accessible);

    for (auto& b : pickerButtons)
        b->setAccessible (accessible);
}

void HeadphonesConfig::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < (int) pickerButtons.size(); ++i)
    {
        if (pickerButtons[(size_t) i].get() != button)
            continue;

        pickerOutput.set (i);
        colourPopup->setBounds (popupAreas[(size_t) i]);
        resized();
        colourPopup->picker.showColour (output (i).colour.getValue());
        colourPopup->setVisible (true);
        return;
    }
}

void HeadphonesConfig::mouseMove (const juce::MouseEvent& e)
{
    const auto at = e.getEventRelativeTo (this).getPosition();

    for (int i = 0; i < (int) pickerButtons.size(); ++i)
        pickerButtons[(size_t) i]->labelHovered = numberLabels[(size_t) i].getBounds().contains (at);

    repaint();
}

void HeadphonesConfig::mouseDown (const juce::MouseEvent& e)
{
    if (colourPopup->isVisible() && ! colourPopup->getBounds().contains (e.getEventRelativeTo (this).getPosition()))
        closePicker();
}

void HeadphonesConfig::paint (juce::Graphics& g)
{
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.setColour (getColour (64));

    for (size_t t = 0; t < typeTitles.size(); ++t)
        g.drawFittedText (typeTitles[t], titleAreas[t], juce::Justification::centred, 2);
}

void HeadphonesConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    warningDialog->setBounds (0, 0, w, h);

    // Each width and height is taken from what is left.
    auto restW = w;
    const auto take = [] (int& rest, int wanted) {
        const auto v = juce::jlimit (0, juce::jmax (0, rest), wanted);
        rest -= v;
        return v;
    };

    const auto left = take (restW, 138);
    const auto c0 = take (restW, 130);
    const auto gap0 = take (restW, 23);
    const auto c1 = take (restW, 130);
    const auto gap1 = take (restW, 23);
    const auto c2 = take (restW, 130);
    const int widths[] { c0, c1, c2 };
    const int xs[] { left, left + c0 + gap0, left + c0 + gap0 + c1 + gap1 };

    auto restH = h;
    const auto titleHeight = take (restH, 77);

    for (size_t t = 0; t < 3; ++t)
        titleAreas[t] = { xs[t] + 10, 0, juce::jmax (0, widths[t] - 20), titleHeight };

    auto y = titleHeight;

    for (int i = 0; i < numOutputs; ++i)
    {
        const auto rowHeight = take (restH, 89);

        pickerButtons[(size_t) i]->setBounds (23, y, 46, rowHeight);
        numberLabels[(size_t) i].setBounds (69, y, 46, rowHeight);
        numberLabels[(size_t) i].setAccessible (false);
        popupAreas[(size_t) i] = { 0, y + rowHeight - rowHeight / 4, w, 35 };

        for (size_t t = 0; t < 3; ++t)
            typeButtons[t][(size_t) i]->setBounds (xs[t], y, widths[t], rowHeight);

        y += rowHeight;

        if (i < numOutputs - 1)
            y += take (restH, 20);
    }
}
