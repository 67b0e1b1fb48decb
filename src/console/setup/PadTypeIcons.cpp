#include "console/setup/PadTypeIcons.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"

std::unique_ptr<juce::Drawable> makePadTypeIcon (VlSyncTypes::Pad::PadTypeIds type, juce::Colour padColour, bool plusForEmpty)
{
    using Pad = VlSyncTypes::Pad;
    std::unique_ptr<juce::Drawable> icon;
    // The plus and the telephone are shared white drawings, made black like the others.
    auto whiteIcon = false;

    switch (type)
    {
        case Pad::padTypeNone:
            if (plusForEmpty)
            {
                icon = VelmaroResources::createDrawable ("pads/plus.svg");
                whiteIcon = true;
            }
            break;
        case Pad::padTypeSound: icon = VelmaroResources::createDrawable ("pads/sound.svg"); break;
        case Pad::padTypeEffect: icon = VelmaroResources::createDrawable ("pads/fx.svg"); break;
        case Pad::padTypeMixer: icon = VelmaroResources::createDrawable ("pads/mixer.svg"); break;
        case Pad::padTypeTrigger: icon = VelmaroResources::createDrawable ("pads/midi.svg"); break;
        case Pad::padTypeRinglo:
            icon = VelmaroResources::createDrawable ("pads/telephone.svg");
            whiteIcon = true;
            break;
        default: break;
    }

    if (icon == nullptr)
        return nullptr;

    if (whiteIcon)
        icon->replaceColour (juce::Colours::white, juce::Colours::black);

    icon->replaceColour (getColour (0), padColour);
    return icon;
}
