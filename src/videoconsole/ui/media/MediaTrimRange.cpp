#include "videoconsole/ui/media/MediaTrimRange.h"

#include <cmath>

namespace
{
    template <typename Self>
    auto slotPointsOf (Self& s)
    {
        return std::tie (s.mediaInStart, s.mediaInEnd, s.mediaOutStart, s.mediaOutEnd);
    }

    constexpr std::array<float, 4> defaultTrimPoints { 0.0f, 0.0f, 1.0f, 1.0f };
}

MediaTrimRange::~MediaTrimRange() { connections.clear(); }

std::array<float, 4> MediaTrimRange::shownPoints (std::array<float, 4> p)
{
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = std::isfinite (p[i]) ? juce::jlimit (0.0f, 1.0f, p[i]) : defaultTrimPoints[i];

    // The end wins over a start past it, as the range's own setters decide.
    const auto end = p[3];
    const auto start = std::min (p[0], end);
    const auto fadeInEnd = juce::jlimit (start, end, p[1]);
    const auto fadeOutStart = juce::jlimit (fadeInEnd, end, p[2]);
    return { start, fadeInEnd, fadeOutStart, end };
}

void MediaTrimRange::follow (QuenlorTypes::MediaFileInfo* newSlot)
{
    connections.clear();
    slot = newSlot;

    if (slot == nullptr)
        return;

    auto slotPoints = slotPointsOf (*slot);
    auto rangePoints = RangedFloatProperty::membersOf (range);

    RecordMembers::forEachPair (slotPoints, rangePoints, [this] (Property<float>& fromSlot, Property<float>& shown) {
        connections.push_back (fromSlot.changed.connect ([this] (float) {
            if (! syncing)
                takeSlotPoints();
        }));

        connections.push_back (shown.changed.connect ([this, &fromSlot] (float v) {
            if (syncing)
                return;

            const juce::ScopedValueSetter<bool> s (syncing, true);
            fromSlot.set (v);
        }));
    });

    takeSlotPoints();
}

void MediaTrimRange::takeSlotPoints()
{
    const auto& s = *slot;
    const auto shown = shownPoints ({ s.mediaInStart.get(), s.mediaInEnd.get(), s.mediaOutStart.get(), s.mediaOutEnd.get() });

    const juce::ScopedValueSetter<bool> guard (syncing, true);
    range.minimum.set (shown[0]);
    range.low.set (shown[1]);
    range.high.set (shown[2]);
    range.maximum.set (shown[3]);
}
