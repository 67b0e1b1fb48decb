#include "model/ParameterProperty.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace VlSyncEffects::detail
{
    // Streams imbued with the classic locale format exactly as printf does in the "C" locale,
    // whatever the process's locale says about decimal separators.

    juce::String formatFixed (double value, int width, int precision)
    {
        std::ostringstream s;
        s.imbue (std::locale::classic());
        s << std::fixed << std::setprecision (precision) << std::setw (width) << value;
        return s.str();
    }

    juce::String formatInt (int value, int width)
    {
        std::ostringstream s;
        s.imbue (std::locale::classic());
        s << std::setw (width) << value;
        return s.str();
    }
}
