#include "console/pads/PadTypeTab.h"

#include "console/setup/PadTypeIcons.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    struct TabLook
    {
        const char* caption;
        int iconWidth, iconHeight;
    };

    TabLook tabLookOf (int type)
    {
        switch (type)
        {
            case 1: return { "Sound", 33, 31 };
            case 2: return { "Effects", 31, 31 };
            case 3: return { "Mixer", 25, 27 };
            case 4: return { "Midi", 44, 17 };
            case 5: return { "Quickdials", 40, 40 };
            default: return { "", 0, 0 };
        }
    }
}

PadTypeTab::PadTypeTab (int padType, Property<int>& selectedPadIndex, VlSyncTypes::SoundPads& padArray)
    : juce::Button ({}),
      type (padType),
      pads (padArray)
{
    const auto look = tabLookOf (type);

    if (type >= 1 && type <= 5)
        icon = makePadTypeIcon ((VlSyncTypes::Pad::PadTypeIds) type, getColour (1));

    iconBounds.setSize (look.iconWidth, look.iconHeight);

    const auto captionText = juce::String (look.caption).isEmpty() ? juce::String() : juce::translate (look.caption);
    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (getFontWithPointHeight (12.0f, false));
    caption.setInterceptsMouseClicks (false, false);
    caption.setWantsKeyboardFocus (false);
    caption.setAccessible (false);
    addAndMakeVisible (caption);
    setDescription (captionText);

    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int index) { setPad (index); });
    setPad (selectedPadIndex.get());
}

PadTypeTab::~PadTypeTab()
{
    selectedPadConnection.disconnect();
    releasePad();
}

void PadTypeTab::releasePad()
{
    if (pad != nullptr)
        pad->padType.removeListener (this);

    pad.reset();
}

void PadTypeTab::setPad (int padIndex)
{
    releasePad();

    if (padIndex == -1)
    {
        selected = false;
    }
    else if ((pad = pads.get (padIndex)) != nullptr)
    {
        pad->padType.addListener (this);
        selected = pad->padType.getValue() == type;
    }

    caption.setColour (juce::Label::textColourId, getColour (selected ? 64 : 70));
    repaint();
}

void PadTypeTab::syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*)
{
    // A pad on its way to another type passes through none: the tab keeps its state then.
    if (pad == nullptr || pad->padType.getValue() == VlSyncTypes::Pad::padTypeNone)
        return;

    selected = pad->padType.getValue() == type;
    repaint();
}

void PadTypeTab::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto bottomMargin = std::min (h, 14);
    const auto captionHeight = std::min (14, h - bottomMargin);
    const auto r = h - bottomMargin - captionHeight;
    caption.setBounds (0, r, w, captionHeight);

    const auto t = std::min (r, 14);
    iconBounds.setPosition (w / 2 - iconBounds.getWidth() / 2, t + (r - t) / 2 - iconBounds.getHeight() / 2);
}

void PadTypeTab::paintButton (juce::Graphics& g, bool, bool)
{
    const auto top = selected ? juce::Colour (0xff656565u) : juce::Colour (0xff171717u);
    const auto bottom = selected ? juce::Colour (0xff484848u) : juce::Colour (0xff101010u);
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) getHeight()));
    g.fillAll();

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.4f);
}
