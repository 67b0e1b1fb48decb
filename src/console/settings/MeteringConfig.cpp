#include "console/settings/MeteringConfig.h"

#include "console/settings/SettingsLabels.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

MeteringConfig::MeteringStyleButton::MeteringStyleButton (SyncProperty<MeteringType>& property, MeteringType styleValue)
    : juce::Button ({}),
      metering (property),
      value (styleValue),
      preview (loadIcon (value == meteringBroadcast ? "settings/metering-broadcast.svg" : "settings/metering-default.svg"))
{
    setOpaque (false);
    const auto name = juce::translate (value == meteringBroadcast ? "Broadcast" : "Default");
    description = juce::translate (value == meteringBroadcast
                                       ? "Level meters will include dBFS markers on each channel. Gain reduction meter will be visible for each "
                                         "channel."
                                       : "Level meters will include markers at regular intervals and will indicate unity level.");

    // The title takes the clicks over itself: only the preview and the description press.
    setUpLabel (*this, title, 18.0f, name, getColour (64), LabelWeight::bold, juce::Justification::centred, LabelClicks::intercept);
    setDescription (name + juce::translate (" metering. ") + description);

    metering.addListener (this);
    showSelection();
}

MeteringConfig::MeteringStyleButton::~MeteringStyleButton()
{
    metering.removeListener (this);
}

void MeteringConfig::MeteringStyleButton::syncPropertyChanged (SyncPropertyBase<MeteringType>*)
{
    showSelection();
}

void MeteringConfig::MeteringStyleButton::showSelection()
{
    selected = metering.getValue() == value;
    textColour = getColour (64).withAlpha (selected ? 1.0f : 0.4f);
    title.setColour (juce::Label::textColourId, textColour);
    resized();
    repaint();
}

void MeteringConfig::MeteringStyleButton::resized()
{
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 30)));
    previewArea = area.removeFromTop (juce::jmin (area.getHeight(), 130));

    const auto w = getWidth();
    const auto descriptionWidth = (w - 150) % 2 != 0 ? 151 : 150;
    descriptionArea = { (w - 150) / 2, area.getY(), descriptionWidth, area.getHeight() };
    repaint();
}

void MeteringConfig::MeteringStyleButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.setColour (textColour);
    g.drawFittedText (description, descriptionArea, juce::Justification::centredTop, 6);

    if (preview != nullptr)
    {
        const auto size = preview->getDrawableBounds();
        const auto box = juce::Rectangle<float> (size.getWidth(), size.getHeight()).withCentre (previewArea.toFloat().getCentre());
        preview->drawWithin (g, box, juce::RectanglePlacement::centred, selected ? 1.0f : 0.4f);
    }
}

//==============================================================================
MeteringConfig::MeteringConfig (SyncTree& syncTree)
    : metering (&syncTree, { ConsoleIds::GUI }, ConsoleIds::metering, meteringDefault)
{
    broadcastButton = std::make_unique<MeteringStyleButton> (metering, meteringBroadcast);
    defaultButton = std::make_unique<MeteringStyleButton> (metering, meteringDefault);
    broadcastButton->onClick = [this] { metering.setValue (meteringBroadcast); };
    defaultButton->onClick = [this] { metering.setValue (meteringDefault); };
    addAndMakeVisible (*broadcastButton);
    addAndMakeVisible (*defaultButton);
}

MeteringConfig::~MeteringConfig()
{
    broadcastButton.reset();
    defaultButton.reset();
}

void MeteringConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto third = w / 3;
    const auto sixth = third / 2;
    const auto top = juce::jmin (h, 81);

    defaultButton->setBounds (sixth, top, juce::jmin (third, juce::jmax (0, w - sixth)), h - top);
    broadcastButton->setBounds (sixth + third, top, juce::jmin (third, juce::jmax (0, w - sixth - third)), h - top);
}
