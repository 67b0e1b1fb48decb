#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace SIPUtils
{
    /** Where guests join a hosting console: the settings of the calling service's join page
        (to which the code is appended) and of its host name as the pages show it. Both are
        only shown and encoded, never opened. */
    struct WebJoinSettings
    {
        const Property<juce::String>& address;
        const Property<juce::String>& hostText;
    };

    /** The link a guest follows to join this console: the join page's address with the
        console's code appended, percent-escaped so that no character of the code can change
        where the link leads. */
    juce::String webJoinLink (const juce::String& joinAddress, const juce::String& code);

    /** The text as a QR code (error correction Medium) drawn black on white with a one-module
        border, as SVG text; empty when the text does not fit in any QR code. */
    juce::String makeQrSvg (const juce::String& text);

    /** The QR code of makeQrSvg as a drawable; null when the text does not fit. */
    std::unique_ptr<juce::Drawable> makeQrDrawable (const juce::String& text);
}
