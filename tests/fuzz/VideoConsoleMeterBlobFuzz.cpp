// libFuzzer target for the meter values the video console sends: any bytes as the blob of
// "/meters/values", read into a meter store. The reader must stay inside the blob and the
// store, whatever the mix number and masks say.

#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* store = new QuenlorMeters();

    // The heap copy lets AddressSanitizer see a read past the blob's end.
    auto blob = std::make_unique<std::uint8_t[]> (size);

    if (size > 0)
        std::memcpy (blob.get(), data, size);

    QuenlorOscMetersClient::readMeterValues (*store, blob.get(), size);
    return 0;
}
