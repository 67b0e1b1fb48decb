#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The console's thirteen output mixes, in the order of the routing page's buttons. */
enum MixType : int
{
    headphones1Mix = 0,
    headphones2Mix = 1,
    headphones3Mix = 2,
    headphones4Mix = 3,
    monitorMix = 4,
    recordMix = 5,
    bluetoothMix = 6,
    usb1MainMix = 7,
    usb1CommsMix = 8,
    usb2MainMix = 9,
    ringlo1Mix = 10,
    ringlo2Mix = 11,
    ringlo3Mix = 12
};

/** The texts and pictures of the routing page. Message thread only. */
namespace Routing
{
    inline constexpr int numMixes = 13;
    /** Input sources 0 to 18. */
    inline constexpr int numSources = 19;

    /** The button label of a mix ("Headphones 1 Mix" ...), untranslated; empty for any other value. */
    juce::String mixLabel (int mix);

    /** What a mix carries in a mode, translated: mode 0 (main mix) for every mix, mode 1
        (mix-minus) for mixes 6 to 12; empty otherwise. */
    juce::String mixDescription (int mix, int mode);

    /** The translated label of an input source followed by one space; a lone space for a
        value that is no source. */
    juce::String sourceLabel (int source);

    /** The icon a strip shows for its source and that source's input mode ("inputType");
        `combo3IsHeadset` gives source 2 the compact console's headset, drawn in black. None
        for -1, for a value that is no source, for a negative mode and, on sources 0 to 6,
        for a mode above 3. */
    std::unique_ptr<juce::Drawable> sourceIcon (int source, int mode, bool combo3IsHeadset);

    /** The icon of a mix button, white line art; an empty drawable for any other value. */
    std::unique_ptr<juce::Drawable> mixIcon (int mix);

    enum class LinkState
    {
        disabled,
        linked,
        unlinked
    };

    /** The link button's icon of a state: a cross (25 x 25), a closed chain (47 x 20), an open chain (57 x 20). */
    std::unique_ptr<juce::Drawable> linkIcon (LinkState state);

    /** The warning sign over the mode descriptions (58 x 51). */
    std::unique_ptr<juce::Drawable> warningIcon();
}
