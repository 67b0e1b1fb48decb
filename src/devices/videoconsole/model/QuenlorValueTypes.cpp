#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include "devices/videoconsole/model/TextForms.h"

namespace QuenlorTypes
{
    namespace
    {
        juce::String floatText (float f) { return formatGeneralFloat (f); }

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
