// libFuzzer target for the custom mix profiles file: whatever is read from it must be a list
// the store can write again, and that writing must read back to the same list; a file read
// whole keeps one profile per name it spells.

#include "console/streamer/CustomMixStore.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    CustomMixFile::Contents contents;
    const auto result = CustomMixFile::parse (data, size, contents);

    if (result == CustomMixFile::ParseResult::notReadable && ! contents.profiles.empty())
        __builtin_trap();

    for (const auto& profile : contents.profiles)
        for (auto level : profile.levels)
            if (! std::isfinite (level) || level < 0.0f || level > 1.0f)
                __builtin_trap();

    if (result == CustomMixFile::ParseResult::complete)
    {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag> (reinterpret_cast<const char*> (data), size);
        std::set<std::string> names;

        if (document.IsObject())
            for (const auto& member : document.GetObject())
                names.emplace (member.name.GetString(), member.name.GetStringLength());

        if (names.size() != contents.profiles.size())
            __builtin_trap();
    }

    const auto text = CustomMixFile::toJson (contents.profiles);

    if (! text)
        __builtin_trap();

    CustomMixFile::Contents again;
    const auto expected = contents.profiles.empty() ? CustomMixFile::ParseResult::notReadable : CustomMixFile::ParseResult::complete;

    if (CustomMixFile::parse (text->data(), text->size(), again) != expected || again.keysMissing
        || again.profiles.size() != contents.profiles.size())
        __builtin_trap();

    for (std::size_t i = 0; i < again.profiles.size(); ++i)
        if (again.profiles[i].name != contents.profiles[i].name || again.profiles[i].levels != contents.profiles[i].levels
            || again.profiles[i].links != contents.profiles[i].links)
            __builtin_trap();

    return 0;
}
