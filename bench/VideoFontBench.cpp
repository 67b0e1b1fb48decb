#include "videoconsole/ui/kit/VideoFonts.h"

#include <benchmark/benchmark.h>

// The video pages make their fonts while they paint: one frame's worth is twenty fonts of as
// many heights made from the embedded typeface, each asked for its ascent as a text layout
// would. The typeface itself is made once, before the first frame.
static void video_font_make_us (benchmark::State& state)
{
    benchmark::DoNotOptimize (getVideoTypeface());

    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
        {
            const auto font = makeVideoFontWithHeight (10.0f + (float) i * 1.5f);
            benchmark::DoNotOptimize (font.getAscent());
        }
}

BENCHMARK (video_font_make_us)->Unit (benchmark::kMicrosecond);
