#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HpfControl;

/** The microphone pages' icons, embedded as SVG under resources/usbmic/. Icons that a page
    recolours are drawn in opaque black, in the grey #666666 or, for the processor icons, in
    white. */
namespace UsbMicIcons
{
    /** "usbmic/<name>.svg" (see loadIcon), as it is and with one colour replaced. */
    std::unique_ptr<juce::Drawable> load (const juce::String& name);
    std::unique_ptr<juce::Drawable> recoloured (const juce::String& name, juce::Colour from, juce::Colour to);

    inline const juce::Colour black { 0xff000000u };
    inline const juce::Colour white { 0xffffffffu };
    /** The grey the high-pass and boost pictures are drawn in, and the grey of their off look. */
    inline const juce::Colour drawnGrey { 0xff666666u };
    inline const juce::Colour offGrey { 0xff848484u };
}

/** How the microphone pages name a high-pass setting for screen readers: "Disabled", "75Hz",
    "150Hz"; empty for any other value. */
juce::String highPassFilterText (int value);

/** Gives a high-pass control the picture of the setting: the bare curve in grey for off, the
    curve with 75 or 150 in the accent colour, with the inset each picture wants. A value above
    2 (which no microphone reports) is shown as off. */
void showHighPassPicture (HpfControl& control, int value);
