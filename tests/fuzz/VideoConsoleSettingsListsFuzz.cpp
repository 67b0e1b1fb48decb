// libFuzzer target for the lists of the video console's settings document: a whole document,
// every list filled to the model's places, gets surplus entries after the last place in the
// lists the input chooses. The first byte chooses the lists (one bit each: the video inputs,
// the overlays, the NDI sources, the audio sources, the first source's sends, the output mix
// selections, the three audio masks, the auto switching items), the next two the count of
// entries (little-endian), and the rest is made into each entry's content: well-formed XML of
// any nesting, text and empty elements. Besides memory safety it checks that such a document
// still loads and leaves the model exactly as the document without the surplus does: no entry
// past the last place is read, so none can change or fail anything.

#include "core/Property_Base.h"
#include "core/RecordMembers.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/QuenlorSettingsXml.h"
#include "support/QuenlorSettingsDocuments.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    /** The lists of the document, by the name of their element, one group per bit. */
    const std::vector<std::vector<const char*>> listGroups {
        { "VideoInputs" },
        { "Overlays" },
        { "NDISources" },
        { "audiosources" },
        { "mixes" },
        { "outputmixselections" },
        { "scenes_audio_masks", "media_audio_masks", "inputs_audio_masks" },
        { "autoswitch_items" },
    };

    /** The bytes as well-formed XML content: '<' opens an element (its name from the next
        byte), '>' closes the innermost, other bytes are text. At most a few elements deep, so
        the document stays within the nesting the reader accepts. */
    std::string wellFormed (const std::uint8_t* data, std::size_t size)
    {
        static const char* const names[] { "a", "name", "version", "value0", "type", "enabled" };
        std::string out;
        std::vector<const char*> open;

        for (std::size_t i = 0; i < size; ++i)
        {
            const auto c = (char) data[i];

            if (c == '<' && i + 1 < size && open.size() < 6)
            {
                open.push_back (names[data[++i] % std::size (names)]);
                out += std::string ("<") + open.back() + ">";
            }
            else if (c == '>' && ! open.empty())
            {
                out += std::string ("</") + open.back() + ">";
                open.pop_back();
            }
            else if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += (data[i] >= 0x20 && data[i] < 0x7f) ? c : ' ';
        }

        while (! open.empty())
        {
            out += std::string ("</") + open.back() + ">";
            open.pop_back();
        }

        return out;
    }

    /** Compares every property of two models of the same shape. */
    struct SameValues
    {
        bool same = true;

        template <typename L, typename T>
        void operator() (const Property_Base<L, T>& a, const Property_Base<L, T>& b)
        {
            if constexpr (std::is_floating_point_v<T>)
                same = same && (a.get() == b.get() || (std::isnan (a.get()) && std::isnan (b.get())));
            else if constexpr (std::equality_comparable<T>)
                same = same && a.get() == b.get();
        }
    };

    /** The loader's line for each list it cut would otherwise be printed for every input. */
    struct Quiet : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    bool sameModel (const QuenlorInfo& a, const QuenlorInfo& b)
    {
        SameValues compare;
        RecordMembers::walk (a, b, compare);
        return compare.same;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace doc = testsupport::settingsdoc;
    static Quiet quiet;
    juce::Logger::setCurrentLogger (&quiet);
    static const auto base = doc::fullDocument();
    static const auto loadedBase = [] {
        auto info = std::make_unique<QuenlorInfo>();
        require (loadQuenlorSettingsXml (*info, base));
        return info;
    }();

    if (size < 3)
        return 0;

    const auto lists = data[0];
    const std::size_t asked = (std::size_t) data[1] | (std::size_t) data[2] << 8;
    const auto content = wellFormed (data + 3, size - 3);

    // The document's size follows the input's: a megabyte of surplus at most.
    const std::size_t entryBytes = content.size() + 24;
    const auto count = std::min (asked, ((std::size_t) 1 << 20) / entryBytes / listGroups.size());

    auto text = base;

    for (std::size_t bit = 0; bit < listGroups.size(); ++bit)
    {
        if ((lists & (1u << bit)) == 0)
            continue;

        for (const auto* list : listGroups[bit])
        {
            const auto end = "</" + std::string (list) + ">";
            const auto at = text.find (end);
            require (at != std::string::npos);

            std::string surplus;

            for (std::size_t i = 0; i < count; ++i)
                surplus += doc::el ("value" + std::to_string (100 + i), content);

            text.insert (at, surplus);
        }
    }

    const auto info = std::make_unique<QuenlorInfo>();
    require (loadQuenlorSettingsXml (*info, text));
    require (info->version == 11);
    require (sameModel (*info, *loadedBase));

    for (int i = 0; i < (int) info->videoInputs.size(); ++i)
        require (info->videoInputs[(size_t) i].index.get() == i);

    return 0;
}
