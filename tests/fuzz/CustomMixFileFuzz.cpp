// libFuzzer target for the custom mix profiles file: whatever is read from it must be a list
// the store can write again, and that writing must read back to the same list.

#include "console/streamer/CustomMixStore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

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
