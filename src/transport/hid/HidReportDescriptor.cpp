#include "transport/hid/HidReportDescriptor.h"

#include <map>

namespace
{
    enum ItemType
    {
        mainItem = 0,
        globalItem = 1,
        localItem = 2,
        reservedItem = 3
    };

    enum MainTag
    {
        inputTag = 0x8,
        outputTag = 0x9,
        collectionTag = 0xA,
        featureTag = 0xB,
        endCollectionTag = 0xC
    };
    enum GlobalTag
    {
        usagePageTag = 0x0,
        reportSizeTag = 0x7,
        reportIdTag = 0x8,
        reportCountTag = 0x9,
        pushTag = 0xA,
        popTag = 0xB
    };
    enum LocalTag
    {
        usageTag = 0x0
    };

    struct GlobalState
    {
        std::uint32_t usagePage = 0;
        std::uint32_t reportSize = 0;
        std::uint32_t reportCount = 0;
        std::uint8_t reportId = 0;
    };

    // Sizes are accumulated in bits; report sizes and counts come from the device, so keep
    // them in 64 bits and cap what a single report may claim.
    constexpr std::uint64_t maxReportBits = 8ull * 65535;
}

std::optional<HidReportDescriptorSummary> parseHidReportDescriptor (const std::uint8_t* data, size_t size)
{
    HidReportDescriptorSummary summary;
    GlobalState global;
    std::vector<GlobalState> stack;
    std::map<std::uint8_t, std::uint64_t> inputBits, outputBits;
    std::vector<std::uint32_t> usages;   // local usages since the last main item
    int depth = 0;
    bool usesIds = false;

    size_t pos = 0;

    while (pos < size)
    {
        const auto prefix = data[pos++];

        if (prefix == 0xFE)
        {
            // Long item: size byte, tag byte, data. Nothing here that the summary needs.
            if (pos + 2 > size)
                return std::nullopt;

            const auto longSize = data[pos];
            pos += 2;

            if (pos + longSize > size)
                return std::nullopt;

            pos += longSize;
            continue;
        }

        const int sizeCode = prefix & 0x03;
        const size_t itemSize = sizeCode == 3 ? 4 : (size_t) sizeCode;
        const int type = (prefix >> 2) & 0x03;
        const int tag = (prefix >> 4) & 0x0F;

        if (pos + itemSize > size)
            return std::nullopt;

        std::uint32_t value = 0;

        for (size_t i = 0; i < itemSize; ++i)
            value |= (std::uint32_t) data[pos + i] << (8 * i);

        pos += itemSize;

        switch (type)
        {
            case mainItem:
                if (tag == collectionTag)
                {
                    if (depth == 0)
                    {
                        // The collection's usage: an extended (4-byte) usage carries its own page.
                        std::uint32_t page = global.usagePage;

                        if (! usages.empty() && usages.front() > 0xFFFF)
                            page = usages.front() >> 16;

                        summary.topLevelUsagePages.push_back ((std::uint16_t) page);
                    }

                    ++depth;
                }
                else if (tag == endCollectionTag)
                {
                    if (depth == 0)
                        return std::nullopt;

                    --depth;
                }
                else if (tag == inputTag || tag == outputTag)
                {
                    auto& bits = (tag == inputTag ? inputBits : outputBits)[global.reportId];
                    bits += (std::uint64_t) global.reportSize * global.reportCount;

                    if (bits > maxReportBits)
                        return std::nullopt;
                }

                usages.clear();
                break;

            case globalItem:
                switch (tag)
                {
                    case usagePageTag: global.usagePage = value; break;
                    case reportSizeTag: global.reportSize = value; break;
                    case reportCountTag: global.reportCount = value; break;
                    case reportIdTag:
                        if (value == 0 || value > 255)
                            return std::nullopt;

                        global.reportId = (std::uint8_t) value;
                        usesIds = true;
                        break;
                    case pushTag:
                        stack.push_back (global);
                        break;
                    case popTag:
                        if (stack.empty())
                            return std::nullopt;

                        global = stack.back();
                        stack.pop_back();
                        break;
                    default:
                        break;
                }
                break;

            case localItem:
                if (tag == usageTag)
                    usages.push_back (itemSize == 4 ? value : ((global.usagePage << 16) | value) & 0xFFFFFFFFu);

                break;

            default:
                break;
        }
    }

    if (depth != 0)
        return std::nullopt;

    for (auto& [id, bits] : inputBits)
        if (bits > 0)
            summary.reportLengths.inputPayloadLengths[id] = (int) ((bits + 7) / 8);

    for (auto& [id, bits] : outputBits)
        if (bits > 0)
            summary.reportLengths.outputPayloadLengths[id] = (int) ((bits + 7) / 8);

    summary.reportLengths.usesReportIds = usesIds;
    return summary;
}
