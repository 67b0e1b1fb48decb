// libFuzzer target for the storage volume state text a console publishes: whatever the text,
// the decoded state encodes into a text that decodes to the same state.

#include "core/Utf8Text.h"
#include "engine/groups/StorageVolume.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using State = VlSyncTypes::StorageVolume::State_t;

    // Text reaches the model only through the strict UTF-8 reading of the synchronisation layer.
    const auto text = stringFromUtf8 (reinterpret_cast<const char*> (data), size);
    const auto state = State::fromString (text);

    if (State::fromString (state.toString()) != state)
        std::abort();

    return 0;
}
