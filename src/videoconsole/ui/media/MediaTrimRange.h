#pragma once

#include "devices/videoconsole/model/RangedFloatProperty.h"
#include "devices/videoconsole/model/ShowRecords.h"

#include <vector>

/** A media slot's four trim points as one ranged value, for the controls that edit them: the
    clip's start and end are the range's bounds, the end of the fade-in and the start of the
    fade-out its two handles. The points the slot holds are shown within 0..1 and in order
    (a point that is not a number shows its default); only a point the user moves is written
    back to the slot, so a point the console sent out of range is never sent back unasked.
    Message thread. */
class MediaTrimRange
{
public:
    MediaTrimRange() = default;
    ~MediaTrimRange();

    /** Follows the slot (takes its points now), or nothing for nullptr. The slot must outlive
        the following. */
    void follow (QuenlorTypes::MediaFileInfo* slot);

    /** minimum: `mediaInStart`, low: `mediaInEnd`, high: `mediaOutStart`, maximum: `mediaOutEnd`. */
    RangedFloatProperty range;

    /** The start; past the end it moves the end first. With keepFadeIn the fade-in keeps its length. */
    void setStart (float value, bool keepFadeIn) { range.setMinimum (value, keepFadeIn); }

    /** The end; before the start it moves the start first. With keepFadeOut the fade-out keeps its length. */
    void setEnd (float value, bool keepFadeOut) { range.setMaximum (value, keepFadeOut); }

    void setFadeInEnd (float value) { range.setLow (value); }
    void setFadeOutStart (float value) { range.setHigh (value); }

    /** The four points as shown: each within 0..1 (one that is not a number at its default),
        the end at or after the start, the fades between them and in order. */
    static std::array<float, 4> shownPoints (std::array<float, 4> slotPoints);

private:
    void takeSlotPoints();

    QuenlorTypes::MediaFileInfo* slot = nullptr;
    std::vector<sigslot::scoped_connection> connections;

    // True while the range takes the slot's points, or writes its own into the slot: neither
    // direction answers the other.
    bool syncing = false;

    JUCE_DECLARE_NON_COPYABLE (MediaTrimRange)
};
