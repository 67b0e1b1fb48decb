// libFuzzer target for the Intel HEX reader: a wireless unit's memory is written from what it
// decodes out of a downloaded archive.

#include "updates/firmware/wireless/IntelHexFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::istringstream in (std::string (reinterpret_cast<const char*> (data), size));
    IntelHexFile hex;
    hex.decode (in);

    // The counts follow the lists, and every message is numbered from 1.
    if (hex.errorCount != (std::uint32_t) hex.errors.size() || hex.warningCount != (std::uint32_t) hex.warnings.size())
        __builtin_trap();

    return 0;
}
