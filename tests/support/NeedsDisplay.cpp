#include "support/NeedsDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool testsupport::hasDisplay()
{
    // The toolkit's own view: without DISPLAY it also tries the first local display, and
    // without any it has no monitor, which placing a window dereferences.
    static const bool available = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    return available;
}
