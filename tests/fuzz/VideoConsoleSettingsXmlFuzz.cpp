// libFuzzer target for the settings sections a video console sends inside its show document.
// Besides memory safety it checks that nothing escapes the loader, that a load that succeeds
// leaves the model at the current version, and that the video inputs keep their places
// whatever the document holds.

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/QuenlorSettingsXml.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // One model for the whole run, as a device keeps its own across every "/show" it gets.
    static const auto info = std::make_unique<QuenlorInfo>();

    const std::string text (reinterpret_cast<const char*> (data), size);

    if (loadQuenlorSettingsXml (*info, text))
        require (info->version == 11);

    for (int i = 0; i < (int) info->videoInputs.size(); ++i)
        require (info->videoInputs[(size_t) i].index.get() == i);

    return 0;
}
