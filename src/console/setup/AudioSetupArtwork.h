#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The pictures of the audio setup page, parsed afresh on every call from the embedded images
    under "setup/"; the caller owns what it gets. Icons are white line art unless said
    otherwise. Message thread only. */
namespace AudioSetupArtwork
{
    /** The tall card icon of console input 0 to 3 (30 x 50), bearing the input's number. */
    std::unique_ptr<juce::Drawable> inputCard (int input);

    /** A circled digit 1 to 4 (20 x 20); nothing for any other number. */
    std::unique_ptr<juce::Drawable> badge (int number);

    /** The icon of an input type ("inputType"): 0 microphone, 1 instrument jack plug, 2 an
        arrow entering a ring, 3 radio waves; nothing for any other value. */
    std::unique_ptr<juce::Drawable> inputTypeIcon (int inputType);

    /** The icon of source 7 to 18 (USB, chat, Bluetooth, pads, game, music, A, B, calls);
        nothing for any other source. */
    std::unique_ptr<juce::Drawable> sourceIcon (int sourceType);

    /** The compact console's headset, drawn in black: callers recolour it. */
    std::unique_ptr<juce::Drawable> headset();

    /** The headset with its black made white, as the compact console's input 3 shows. */
    std::unique_ptr<juce::Drawable> whiteHeadset();

    /** The instrument plug of the instrument toggle (15 x 36). */
    std::unique_ptr<juce::Drawable> instrumentPlug();

    // The channel configuration's pictures.

    /** The card picture of a wired microphone type ("inputMicrophoneType" 0 to 10, about 150
        high, in colour); nothing for any other type. */
    std::unique_ptr<juce::Drawable> microphoneType (int type);

    /** The picture of a wireless transmitter model ("txDeviceType"): the transmitter of 0 to
        6, a generic transmitter for any other model (-1 is none). */
    std::unique_ptr<juce::Drawable> transmitter (int model);

    /** The signal indicator with 1 to 4 elements (a dot, then up to three arcs; 66 x 49). */
    std::unique_ptr<juce::Drawable> signalIcon (int elements);

    /** A dark crossed-out speaker on a red disc (82 x 82). */
    std::unique_ptr<juce::Drawable> muteIcon();

    std::unique_ptr<juce::Drawable> usbSymbol();         // 23 x 36
    std::unique_ptr<juce::Drawable> bluetoothSymbol();   // 29 x 42

    /** The Talvo USB microphone (116 x 116, in colour). */
    std::unique_ptr<juce::Drawable> talvoUsb();

    std::unique_ptr<juce::Drawable> gear();          // 17 x 18
    std::unique_ptr<juce::Drawable> cross();         // 10 x 10
    std::unique_ptr<juce::Drawable> colourWheel();   // 27 x 27, the twelve channel colours
    std::unique_ptr<juce::Drawable> chainLink();     // 22 x 21
    std::unique_ptr<juce::Drawable> warningSign();   // 58 x 51
}
