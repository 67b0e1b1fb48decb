#include "wireless/WSarnSettings.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "wireless/WirelessIcons.h"

//==============================================================================
WSarnSettings::GainModeItem::GainModeItem (int m)
    : juce::Button ({}),
      mode (m),
      text (GainModePopover::modeText (m)),
      icon (GainModePopover::modeIcon (m))
{
    selectedConnection = selected.changed.connect ([this] (bool) { repaint(); });
    setTitle (text);
}

WSarnSettings::GainModeItem::~GainModeItem() = default;

void WSarnSettings::GainModeItem::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    auto background = juce::Colour (selected.get() ? 0xff353535u : 0xff545554u);

    if (highlighted)
        background = lightenedColour (background, 1.0f / 1.1f);

    auto row = getLocalBounds();
    g.setColour (background);
    g.fillRect (row.withTrimmedBottom (1));

    auto rest = row.withTrimmedRight (9);
    const auto strip = rest.removeFromRight (25);

    if (icon != nullptr)
    {
        const auto area = GainModePopover::iconArea (mode);
        const auto box = area.withCentre (strip.getCentre());
        icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText (text, rest.withTrimmedRight (7), juce::Justification::centredRight, true);
}

//==============================================================================
WSarnSettings::GainModePopover::GainModePopover()
{
    gainModeConnection = gainMode.changed.connect ([this] (WirelessDeviceTypes::OutputGainMode m) { markSelected (m); });
}

WSarnSettings::GainModePopover::~GainModePopover()
{
    removeAllChildren();
}

juce::String WSarnSettings::GainModePopover::modeText (int mode)
{
    switch (mode)
    {
        case 1:
            return juce::translate ("Manual");
        case 2:
            return juce::translate ("Preset");
        case 3:
            return juce::translate ("Headphone");
        case 4:
            return juce::translate ("Headset");
        default:
            return {};
    }
}

std::unique_ptr<juce::Drawable> WSarnSettings::GainModePopover::modeIcon (int mode)
{
    switch (mode)
    {
        case 1:
            return WirelessIcons::recoloured ("gain-mode-manual", WirelessIcons::black, getColour (24));
        case 2:
            return WirelessIcons::recoloured ("gain-mode-preset", WirelessIcons::black, getColour (24));
        case 3:
            return WirelessIcons::load ("gain-mode-headphone");
        case 4:
            return WirelessIcons::load ("gain-mode-headset");
        default:
            return nullptr;
    }
}

juce::Rectangle<int> WSarnSettings::GainModePopover::iconArea (int mode)
{
    switch (mode)
    {
        case 3:
            return { 0, 0, 21, 20 };
        case 4:
            return { 0, 0, 21, 25 };
        default:
            return { 0, 0, 25, 17 };
    }
}

void WSarnSettings::GainModePopover::rebuild()
{
    removeAllChildren();
    rows.clear();

    const auto r = (int) routing.get();
    const auto count = (r == 3 || r == 7) ? 2 : 4;

    for (int mode = 1; mode <= count; ++mode)
    {
        auto row = std::make_unique<GainModeItem> (mode);
        row->onClick = [this, mode] {
            modeChosen (WirelessDeviceTypes::OutputGainMode (mode));
            dismissEnclosingCallOutBox (this);
        };
        addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    markSelected (gainMode.get());
    setSize (width, (rowHeight + rowGap) * count);
    resized();
}

void WSarnSettings::GainModePopover::markSelected (WirelessDeviceTypes::OutputGainMode mode)
{
    for (auto& row : rows)
        row->selected.set (row->mode == (int) mode);
}

void WSarnSettings::GainModePopover::resized()
{
    auto y = 0;

    for (auto& row : rows)
    {
        const auto h = juce::jmax (0, juce::jmin (rowHeight, getHeight() - y));
        row->setBounds (0, y, getWidth(), h);
        y += h + juce::jmin (rowGap, juce::jmax (0, getHeight() - y - h));
    }
}
