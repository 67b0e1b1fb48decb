#pragma once

#include "devices/videoconsole/device/QuenlorLayouts.h"

#include <juce_graphics/juce_graphics.h>

namespace templatelayouts
{
    /** Two groups of 3 and 4 templates; template 4 has three rectangles, the others two.
        Rectangle k of template t sits at (100 k + t, 10 k) and is a third of the frame, so
        its sizes truncate to 640 x 360 minus one. */
    inline void fillLayouts (QuenlorLayouts& layouts)
    {
        layouts.groups.clear();
        int t = 0;

        for (int count : { 3, 4 })
        {
            auto& group = layouts.groups.emplace_back();

            for (int i = 0; i < count; ++i, ++t)
            {
                auto& layout = group.layouts.emplace_back();

                for (int k = 0; k < (t == 4 ? 3 : 2); ++k)
                {
                    QuenlorLayouts::LayoutRectangle r;
                    r.left = 100 * k + t;
                    r.top = 10 * k;
                    r.scale = 0.3333f;
                    layout.rectangles.push_back (r);
                }
            }
        }
    }

    /** Where rectangle k of template t is shown on the 1920 x 1080 canvas. */
    inline juce::Rectangle<int> rect (int k, int t) { return { 100 * k + t, 10 * k, 639, 359 }; }
}
