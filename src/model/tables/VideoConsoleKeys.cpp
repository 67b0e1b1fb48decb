#include "model/tables/VideoConsoleKeys.h"

namespace VideoConsoleKeys
{
    juce::String transitionNameOrDefault (const juce::String& text)
    {
        return text.isEmpty() || text == "none" ? defaultTransitionName : text;
    }
}
