#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/model/VideoInputRecord.h"

/** The scene builder's editing record of the keyed video input: the input's keyer values
    (the scene builder keeps `input` bound both ways to the console's input being keyed),
    whether its key box is being adjusted on the preview, and that box in canvas pixels.
    Owned by the scene builder and shared by reference with the keying panel and display,
    which must not outlive it. Message thread only. */
struct KeyingState
{
    QuenlorTypes::VideoInput input;

    /** True while the key box is adjusted on the preview. */
    Property<bool> adjustBox { false };

    /** The key box in canvas pixels, while it is adjusted. */
    Property<QuenlorTypes::TransformInfo> keyBox;
};
