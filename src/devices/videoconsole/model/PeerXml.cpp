#include "devices/videoconsole/model/PeerXml.h"

#include <cstring>
#include <vector>

namespace PeerXml
{
    namespace
    {
        // The depth of the deepest element, found by walking the tree without recursion.
        int deepestElement (const pugi::xml_node& root)
        {
            int depth = 0, deepest = 0;
            auto node = root.first_child();

            while (node && node != root)
            {
                if (node.type() == pugi::node_element)
                    deepest = std::max (deepest, depth + 1);

                if (node.first_child())
                {
                    node = node.first_child();
                    ++depth;
                    continue;
                }

                while (node && node != root && ! node.next_sibling())
                {
                    node = node.parent();
                    --depth;
                }

                if (node && node != root)
                    node = node.next_sibling();
            }

            return deepest;
        }

        // The length of the sequence starting with a lead byte, or 0 for a byte that cannot
        // start one.
        int sequenceLength (unsigned char lead) noexcept
        {
            if (lead < 0x80)
                return 1;

            if (lead >= 0xc2 && lead <= 0xdf)
                return 2;

            if (lead >= 0xe0 && lead <= 0xef)
                return 3;

            if (lead >= 0xf0 && lead <= 0xf4)
                return 4;

            return 0;
        }
    }

    bool parse (pugi::xml_document& document, const char* utf8, std::size_t size)
    {
        document.reset();

        if (utf8 == nullptr)
            return false;

        const auto result = document.load_buffer (utf8, size, pugi::parse_default, pugi::encoding_utf8);

        if (! result || ! document.document_element() || deepestElement (document) > maxDepth)
        {
            document.reset();
            return false;
        }

        return true;
    }

    bool parse (pugi::xml_document& document, const juce::String& text)
    {
        return parse (document, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::String attribute (const pugi::xml_node& node, const char* name)
    {
        const auto a = node.attribute (name);

        if (! a)
            return {};

        const auto* value = a.value();
        return decodeUtf8 (value, std::strlen (value));
    }

    juce::String decodeUtf8 (const char* utf8, std::size_t size)
    {
        std::vector<juce::juce_wchar> decoded;
        decoded.reserve (size + 1);
        const auto* bytes = reinterpret_cast<const unsigned char*> (utf8);
        std::size_t i = 0;

        while (i < size)
        {
            const auto length = sequenceLength (bytes[i]);
            bool good = length > 0 && i + (std::size_t) length <= size;
            juce::juce_wchar c = 0;

            if (good)
            {
                c = length == 1 ? bytes[i] : (bytes[i] & (0x7f >> length));

                for (int k = 1; k < length && good; ++k)
                {
                    const auto b = bytes[i + (std::size_t) k];
                    good = (b & 0xc0) == 0x80;
                    c = (c << 6) | (b & 0x3f);
                }

                // Overlong three- and four-byte forms, surrogates, and beyond U+10FFFF.
                good = good && ! (length == 3 && c < 0x800) && ! (length == 4 && c < 0x10000)
                    && ! (c >= 0xd800 && c <= 0xdfff) && c <= 0x10ffff;
            }

            if (good && c != 0)
            {
                decoded.push_back (c);
                i += (std::size_t) length;
            }
            else if (good)
            {
                break;   // the text ends at a zero character
            }
            else
            {
                decoded.push_back (0xfffd);
                ++i;
            }
        }

        decoded.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (decoded.data())));
    }
}
