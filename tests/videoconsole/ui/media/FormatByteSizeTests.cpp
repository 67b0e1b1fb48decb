#include "videoconsole/ui/media/FormatByteSize.h"

#include <gtest/gtest.h>

TEST (FormatByteSize, EachUnitFromItsFirstByteWithWholeKilobytesAndOneDecimalAbove)
{
    const struct
    {
        std::uint64_t bytes;
        const char* text;
    } rows[] = {
        { 0, "0 bytes" },
        { 1023, "1023 bytes" },
        { 1024, "1 KB" },
        { 1536, "1 KB" },
        { 1048575, "1023 KB" },
        { 1048576, "1.0 MB" },
        { 5368709120ull, "5.0 GB" },
        { 1099511627776ull, "1.0 TB" },
        { 18446744073709551615ull, "16777216.0 TB" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (formatByteSize (row.bytes), row.text) << row.bytes;
}
