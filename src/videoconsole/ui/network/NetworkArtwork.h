#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The network pages' embedded icons. The Wi-Fi and Ethernet artworks are black and take
    the colour of their state. */
namespace NetworkArtwork
{
    inline constexpr const char* wifi = "network/wifi.svg";                    // 37 x 26
    inline constexpr const char* ethernet = "network/ethernet.svg";            // 33 x 28
    inline constexpr const char* ethernetWide = "network/ethernet-wide.svg";   // 77 x 23
    inline constexpr const char* cross = "network/cross.svg";                  // 19 x 19
    inline constexpr const char* lock = "network/lock.svg";                    // 13 x 17
    inline constexpr const char* warning = "network/warning.svg";              // 56 x 47

    /** One of the four signal artworks (66 x 49), 1 to 4 elements. */
    const char* signal (int elements);

    /** The artwork with every pure black replaced by the colour; null when missing. */
    std::unique_ptr<juce::Drawable> recoloured (const char* name, juce::Colour colour);

    /** Draws the drawable, if any, centred in the box at full opacity. */
    void drawCentred (juce::Graphics&, const juce::Drawable*, juce::Rectangle<float> box);

    /** A one-button message box ("Dismiss") over the component, whose look-and-feel makes it. */
    void showRefusal (juce::Component& associated, const juce::String& message);
}
