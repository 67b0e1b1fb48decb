#include "console/setup/ChanPadsDisplay.h"

#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/PadTypeIcons.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    using Pad = VlSyncTypes::Pad;
}

ChanPadsDisplay::ChanPadsDisplay (VlSyncTypes::SoundPads& padArray, SyncProperty<int>& bank, sigslot::signal_st<bool>& channelConfigShowSignal,
                                  Property<VLT2UIMode>& uiMode, int perBank)
    : pads (padArray),
      selectedBank (bank),
      padsPerBank (juce::jlimit (1, maxSlots, perBank)),
      configureButton (std::make_unique<ConfigurePadsButton>())
{
    for (auto& slot : slots)
    {
        slot.label = std::make_unique<juce::Label>();
        slot.label->setEditable (false, false, false);
        slot.label->setOpaque (false);
        slot.label->setColour (juce::Label::textColourId, getColour (64));
        slot.label->setFont (getFontWithPointHeight (12.0f, true));
        addAndMakeVisible (*slot.label);
    }

    addAndMakeVisible (*configureButton);
    setAccessible (false);

    selectedBank.addListener (this);
    pads.addListener (this);

    // Pads already in the array are followed like those added later.
    // A key the console sent as anything but an integer names no pad (the array reads none).
    for (const auto& child : pads.getArrayTree())
        if (const auto* key = child.getPropertyPointer (Pad::indexProperty()); key != nullptr && key->isInt())
            if (auto pad = pads.get ((int) *key))
                listenTo (pad);

    // The pad editor is a page of the main window: the dialog closes first.
    configureButton->onClick = [&channelConfigShowSignal, &uiMode] {
        channelConfigShowSignal (false);

        if ((int) uiMode.get() != 3)
            uiMode.set ((VLT2UIMode) 3);
    };

    refresh();
}

ChanPadsDisplay::~ChanPadsDisplay()
{
    for (auto& [number, pad] : listenedPads)
        stopListening (*pad);

    pads.removeListener (this);
    selectedBank.removeListener (this);
}

void ChanPadsDisplay::listenTo (const std::shared_ptr<Pad>& pad)
{
    const auto number = pad->padIdx.getValue();

    if (auto it = listenedPads.find (number); it != listenedPads.end())
        stopListening (*it->second);

    pad->padColourIndex.addListener (this);
    pad->padActive.addListener (this);
    pad->padType.addListener (this);
    pad->padName.addListener (this);
    pad->padProgress.addListener (this);
    listenedPads[number] = pad;
}

void ChanPadsDisplay::stopListening (Pad& pad)
{
    pad.padColourIndex.removeListener (this);
    pad.padActive.removeListener (this);
    pad.padType.removeListener (this);
    pad.padName.removeListener (this);
    pad.padProgress.removeListener (this);
}

void ChanPadsDisplay::syncArrayElementAdded (SyncArray::Indexed<Pad>*, const std::shared_ptr<Pad>& pad)
{
    listenTo (pad);
}

void ChanPadsDisplay::syncArrayElementRemoved (SyncArray::Indexed<Pad>*, const std::shared_ptr<Pad>& pad)
{
    for (auto it = listenedPads.begin(); it != listenedPads.end(); ++it)
    {
        if (it->second == pad)
        {
            stopListening (*pad);
            listenedPads.erase (it);
            break;
        }
    }
}

void ChanPadsDisplay::refresh()
{
    const auto n = padsPerBank;
    const auto first = selectedBank.getValue() * n;

    for (int s = 0; s < n; ++s)
    {
        auto& slot = slots[(size_t) s];
        slot.icon.reset();
        slot.midi = false;

        // A negative bank names no pads: its slots show empty.
        const auto pad = first >= 0 ? pads.get (first + s) : nullptr;

        if (pad != nullptr)
        {
            const auto type = pad->padType.getValue();
            slot.label->setText (pad->padName.getValue().replace ("_", " "), juce::dontSendNotification);
            slot.colour = lightenedColour (getColour (72));
            slot.icon = makePadTypeIcon (type, getChannelColour (pad->padColourIndex.getValue()));
            slot.midi = type == Pad::padTypeTrigger;
        }
        else
        {
            slot.label->setText ({}, juce::dontSendNotification);
            slot.colour = lightenedColour (getColour (72), 0.9090909f);
        }
    }

    for (int j = 0; j < maxSlots; ++j)
    {
        const auto justification = j < n / 2 ? juce::Justification::centredRight : juce::Justification::centredLeft;

        if (slots[(size_t) j].label->getJustificationType() != justification)
        {
            slots[(size_t) j].label->setJustificationType (justification);
            slots[(size_t) j].label->repaint();
        }
    }

    resized();
    repaint();
}

void ChanPadsDisplay::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    configureButton->setBounds ((w - (int) (0.666 * w)) / 2, h - 6 - 39, (int) (0.666 * w), 38);

    const auto padTop = 10;
    const auto padHeight = juce::jmax (0, h - 6 - 39 - 11 - padTop);
    const auto left = juce::jmin (w, w / 3);
    const auto middle = juce::jmin (w - left, w / 3);
    const auto right = w - left - middle;
    const auto iconColumn = juce::jmax (0, juce::jmin (middle, (middle - 5) / 2));
    const auto slotHeight = juce::jmax (0, (padHeight - 15) / 4);
    const auto labelHeight = padHeight / 4;
    const auto half = padsPerBank / 2;

    for (int s = 0; s < maxSlots; ++s)
    {
        auto& slot = slots[(size_t) s];

        if (s >= padsPerBank)
        {
            slot.area = slot.iconArea = {};
            slot.label->setBounds ({});
            continue;
        }

        const auto secondHalf = s >= half;
        const auto row = secondHalf ? s - half : s;
        const auto slotX = secondHalf ? left + middle - iconColumn : left;
        slot.area = { slotX, padTop + row * (slotHeight + 5), iconColumn, slotHeight };
        slot.label->setBounds (secondHalf ? left + middle : 0, padTop + row * labelHeight, secondHalf ? right : left, labelHeight);

        if (slot.icon != nullptr)
        {
            const auto side = (int) (0.335 * slotHeight);
            const auto width = slot.midi ? side + 2 * (int) (0.335 * side) : side;
            slot.iconArea = juce::Rectangle<int> (width, side).withCentre (slot.area.getCentre());
        }
        else
        {
            slot.iconArea = {};
        }
    }
}

void ChanPadsDisplay::paint (juce::Graphics& g)
{
    for (int s = 0; s < padsPerBank; ++s)
    {
        const auto& slot = slots[(size_t) s];
        const auto area = slot.area.toFloat();
        g.setGradientFill (juce::ColourGradient::vertical (slot.colour, area.getY(), darkenedColour (slot.colour), area.getBottom()));
        g.fillRoundedRectangle (area, 3.0f);

        if (slot.icon != nullptr)
            slot.icon->drawWithin (g, slot.iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
