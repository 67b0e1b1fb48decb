#pragma once

#include <juce_core/juce_core.h>

#include <pugixml.hpp>

#include <cstddef>

/** XML that a video console sends (its discovery reply, its layout catalogue), read with
    pugixml: it keeps to the given bytes, and the tree it builds is walked without recursion.
    Every text taken out of it passes through a strict UTF-8 decoder. */
namespace PeerXml
{
    /** The deepest element nesting accepted; the console's texts use three levels. */
    inline constexpr int maxDepth = 64;

    /** Parses the bytes as a whole document. False, with the document emptied, when they are
        not well-formed, hold no root element or nest deeper than maxDepth. */
    bool parse (pugi::xml_document& document, const char* utf8, std::size_t size);
    bool parse (pugi::xml_document& document, const juce::String& text);

    /** A node's attribute as text: strict UTF-8 (no overlong form, surrogate or code point
        above U+10FFFF; each bad byte becomes U+FFFD); empty when the attribute is missing. */
    juce::String attribute (const pugi::xml_node& node, const char* name);

    /** The text of bytes that came from outside, decoded as attribute() does. */
    juce::String decodeUtf8 (const char* utf8, std::size_t size);
}
