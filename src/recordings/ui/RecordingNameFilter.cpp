#include "recordings/ui/RecordingNameFilter.h"

juce::String RecordingNameFilter::removeForbidden (const juce::String& text)
{
    return text.removeCharacters (forbiddenCharacters);
}

juce::String RecordingNameFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    auto text = removeForbidden (newInput);

    // What replaces the highlighted text may fill what is left once it is gone.
    const auto room = maxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
    return room > 0 ? text.substring (0, room) : juce::String();
}
