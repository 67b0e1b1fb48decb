#include "usbmic/UsbMicIcons.h"

#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"

namespace UsbMicIcons
{
    std::unique_ptr<juce::Drawable> load (const juce::String& name)
    {
        return loadIcon ("usbmic/" + name + ".svg");
    }

    std::unique_ptr<juce::Drawable> recoloured (const juce::String& name, juce::Colour from, juce::Colour to)
    {
        return loadIcon ("usbmic/" + name + ".svg", from, to);
    }
}

juce::String highPassFilterText (int value)
{
    switch (value)
    {
        case 0: return juce::translate ("Disabled");
        case 1: return "75Hz";
        case 2: return "150Hz";
        default: return SettingsButton::unknownValueText (value);
    }
}

void showHighPassPicture (HpfControl& control, int value)
{
    const auto on = value == 1 || value == 2;
    const auto name = value == 1 ? "hpf-75" : value == 2 ? "hpf-150"
                                                         : "hpf-off";
    auto picture = UsbMicIcons::recoloured (name, UsbMicIcons::drawnGrey, on ? getColour (24) : UsbMicIcons::offGrey);
    const auto inset = on ? 0.25f : 0.3f;

    control.edgeIndentFactor.set (inset);

    auto copy = picture->createCopy();
    setButtonImagesWithColours (control, std::move (copy), std::move (picture), {}, {}, {});
}
