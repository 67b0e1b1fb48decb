#include "videoconsole/ui/audio/InputControls.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <array>
#include <cmath>

juce::String getInputComboTypeName (int type)
{
    static const std::array<const char*, 12> names { "Line-in", "Instrument", "Dynamic", "Condenser", "Talvo", "Sorvan",
                                                     "Venlor", "KV1", "KV1-A", "DL44", "VX3C", "Wireless" };

    return juce::isPositiveAndBelow (type, (int) names.size()) ? juce::String (names[(size_t) type]) : juce::String();
}

//==============================================================================
InputComboTypeSelector::InputComboTypeSelector()
{
    box.setJustificationType (juce::Justification::centredLeft);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff414141u));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb7b7b7u));
    box.getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
    box.addListener (this);
    addAndMakeVisible (box);

    connections.emplace_back (type.changed.connect ([this] (InputComboType t) { box.setSelectedId ((int) t + 1, juce::dontSendNotification); }));
    connections.emplace_back (maxType.changed.connect ([this] (int n) { populate (n); }));
    populate (10);
}

InputComboTypeSelector::~InputComboTypeSelector()
{
    box.removeListener (this);
}

void InputComboTypeSelector::populate (int lastType)
{
    box.clear (juce::dontSendNotification);

    for (int value = 0; value <= lastType; ++value)
    {
        const auto text = juce::translate (getInputComboTypeName (value)).toUpperCase();

        if (text.isNotEmpty())
            box.addItem (text, value + 1);
    }

    box.setSelectedId ((int) type.get() + 1, juce::dontSendNotification);
}

void InputComboTypeSelector::resized()
{
    box.setBounds (getLocalBounds());
}

void InputComboTypeSelector::comboBoxChanged (juce::ComboBox*)
{
    const auto id = box.getSelectedId();

    // 0 is no item: nothing the user chose.
    if (id <= 0 || id == (int) type.get() + 1)
        return;

    type.set (InputComboType (id - 1));
}

//==============================================================================
InputLevelPanel::InputLevelPanel (Property<bool>& keepOpenFlag)
    : keepOpen (keepOpenFlag),
      minusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      plusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle))
{
    const auto fill = juce::Colour (0xff404245u);
    const auto white = juce::Colours::white;

    for (auto [button, image] : { std::pair { minusButton.get(), "videoaudio/minus.svg" }, std::pair { plusButton.get(), "videoaudio/plus.svg" } })
    {
        button->autoRepeat.set (true);
        button->setColours (fill, fill, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
        button->setOpaque (false);
        setButtonImagesWithColours (*button, VelmaroResources::createDrawable (image), VelmaroResources::createDrawable (image), white,
                                    white, white);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    connections.emplace_back (gain.changed.connect ([this] (int) { refresh(); }));
    connections.emplace_back (range.changed.connect ([this] (const std::pair<int, int>&) { refresh(); }));
    connections.emplace_back (offset.changed.connect ([this] (int) { repaint(); }));
    refresh();
}

InputLevelPanel::~InputLevelPanel()
{
    minusButton->removeListener (this);
    plusButton->removeListener (this);
}

void InputLevelPanel::refresh()
{
    const auto [minimum, maximum] = range.get();

    keepOpen.set (true);
    minusButton->setEnabled (minimum < gain.get());
    plusButton->setEnabled (gain.get() < maximum);
    keepOpen.set (false);
    repaint();
}

void InputLevelPanel::buttonClicked (juce::Button* b)
{
    if (b != minusButton.get() && b != plusButton.get())
        return;

    const auto [minimum, maximum] = range.get();
    auto v = gain.get() + (b == plusButton.get() ? 1 : -1);

    // A range whose minimum lies above its maximum still gives one answer.
    v = juce::jmax (minimum, juce::jmin (maximum, v));

    gain.set (v);
}

void InputLevelPanel::resized()
{
    const auto y = (getHeight() - 27) / 2 + 8;
    minusButton->setBounds (0, y, 27, 27);
    plusButton->setBounds (getWidth() - 27, y, 27, 27);
}

void InputLevelPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    auto area = getLocalBounds();

    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (17.0f));
    g.drawText (juce::translate ("GAIN").toUpperCase(), area.removeFromTop (20), juce::Justification::centred, true);

    const auto dimmed = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    const auto alpha = dimmed ? 0.5f : 1.0f;

    area.removeFromTop (10);
    const auto box = area.removeFromTop (45).withX ((w - 94) / 2).withWidth (94);
    g.setColour (juce::Colour (0xff000000u));
    g.fillRoundedRectangle (box.toFloat(), 3.0f);

    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (makeVideoFont (24.0f));
    g.drawText (getDisplayedText(), box, juce::Justification::centred, false);

    area.removeFromTop (5);
    g.setFont (makeVideoFont (16.0f));
    g.drawText ("dB", area, juce::Justification::centred, false);
}

//==============================================================================
VLZephanLinkButtonBase::VLZephanLinkButtonBase (const char* captionText, juce::Colour colour, const char* resource)
    : juce::Button ({}),
      caption (captionText),
      baseColour (colour),
      iconResource (resource)
{
    loadIcon();
    suffixConnection = suffix.changed.connect ([this] (const juce::String&) { repaint(); });
}

VLZephanLinkButtonBase::~VLZephanLinkButtonBase() = default;

bool VLZephanLinkButtonBase::isEffectivelyEnabled() const
{
    return isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
}

juce::Colour VLZephanLinkButtonBase::getCurrentColour (bool down) const
{
    if (! isEffectivelyEnabled())
        return juce::Colour (disabledColour);

    return down ? baseColour.darker (0.4f) : baseColour;
}

juce::String VLZephanLinkButtonBase::getText() const
{
    return juce::translate (caption) + suffix.get();
}

void VLZephanLinkButtonBase::loadIcon()
{
    icon = VelmaroResources::createDrawable (iconResource);

    if (icon != nullptr)
        icon->replaceColour (juce::Colours::white, getCurrentColour (false));
}

void VLZephanLinkButtonBase::enablementChanged()
{
    loadIcon();
    repaint();
}

void VLZephanLinkButtonBase::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto colour = getCurrentColour (shouldDrawButtonAsDown);
    const auto w = getWidth(), h = getHeight();

    g.setColour (colour);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), 3.0f, 1.0f);

    const auto shownText = getText();
    const auto font = makeVideoFont (14.0f);
    const auto t = (int) std::ceil (font.getStringWidthFloat (shownText));
    const auto x0 = juce::jmin (w, (w - t - 23) / 2);

    if (icon != nullptr)
    {
        // The icon keeps its own colour for a press: only the outline and text darken.
        auto pressedIcon = shouldDrawButtonAsDown ? icon->createCopy() : nullptr;

        if (pressedIcon != nullptr)
            pressedIcon->replaceColour (getCurrentColour (false), colour);

        (pressedIcon != nullptr ? pressedIcon.get() : icon.get())
            ->drawWithin (g, juce::Rectangle<int> (x0, (h - 13) / 2, 13, 13).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    g.setColour (colour);
    g.setFont (font);
    g.drawText (shownText, juce::Rectangle<int> (x0 + 23, 0, juce::jmax (0, w - (x0 + 23)), h), juce::Justification::centredLeft, true);
}

//==============================================================================
VLZephanLinkButton::VLZephanLinkButton() : VLZephanLinkButtonBase ("LINK", juce::Colour (colour), "videoaudio/link.svg") {}

VLZephanUnlinkButton::VLZephanUnlinkButton() : VLZephanLinkButtonBase ("UNLINK", juce::Colour (colour), "videoaudio/unlink.svg") {}
