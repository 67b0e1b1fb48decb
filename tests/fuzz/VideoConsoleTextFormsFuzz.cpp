// libFuzzer target for the video console's text readers: layer sources and transforms come
// from the console's settings document and OSC messages, and every number the OSC link reads
// from text goes through the same decimal reader. Besides memory safety it checks that no
// reading lets a non-finite number or an out-of-range value into the model.

#include "core/Utf8Text.h"
#include "devices/videoconsole/model/MultiLayerSource.h"
#include "devices/videoconsole/model/TextForms.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    bool finiteRect (const juce::Rectangle<float>& r)
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth())
            && std::isfinite (r.getHeight());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes (reinterpret_cast<const char*> (data), size);

    require (std::isfinite (parseLeadingDouble (bytes)));
    require (std::isfinite (parseLeadingFloat (bytes)));
    juce::ignoreUnused (parseLeadingInt (bytes), parseIntQuad (bytes));

    for (const auto f : parseFloatQuad (bytes))
        require (std::isfinite (f));

    const auto source = MultiLayerSource::fromSettingsText (bytes);
    require (source.kind >= 0 && source.kind <= 3);
    require (source.kind != 1 || (source.index >= 0 && source.index <= 5));
    require (source.kind != 2 || (source.index >= 0 && source.index <= 6));
    juce::ignoreUnused (source.getFileName());

    // The juce::String forms see the text as it reaches them: read as strict UTF-8.
    const auto text = stringFromUtf8 (bytes.data(), bytes.size());
    const auto transform = parseBarSeparatedTriple (text);
    require (finiteRect (transform.rectF));
    require (transform.value >= 0.0f && transform.value <= 540.0f);

    // The wire text carries six significant digits; read back and written again it is the
    // same text.
    const auto wire = transform.toWireText();
    require (parseBarSeparatedTriple (wire).toWireText() == wire);

    return 0;
}
