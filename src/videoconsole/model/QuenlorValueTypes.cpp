#include "videoconsole/model/QuenlorValueTypes.h"

#include <charconv>

namespace QuenlorTypes
{
    namespace
    {
        // The console reads what JUCE writes for a float in the C locale: six significant digits
        // as printf's %g. JUCE's own conversion follows the process's global C++ locale, so a
        // decimal-comma locale would put commas on the wire; this one never does.
        juce::String floatText (float f)
        {
            char buffer[32];
            const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) f, std::chars_format::general, 6);
            return juce::String (buffer, (size_t) (result.ptr - buffer));
        }

        juce::String rectangleText (const juce::Rectangle<float>& r)
        {
            return floatText (r.getX()) + " " + floatText (r.getY()) + " " + floatText (r.getWidth()) + " "
                 + floatText (r.getHeight());
        }

        bool sameFloats (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b) noexcept
        {
            return a.getX() == b.getX() && a.getY() == b.getY()
                && a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
        }
    }

    bool TransformInfo::operator== (const TransformInfo& other) const noexcept
    {
        return rect == other.rect && target == other.target && sameFloats (rectF, other.rectF)
            && value == other.value;
    }

    juce::String TransformInfo::toWireText() const
    {
        return rect.toString() + " | " + rectangleText (rectF) + " | " + target.toString() + " | " + floatText (value);
    }
}
