#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The input filter of a recording's name editor: removes the characters a file or folder
    name cannot carry on the consoles' storage (. " # @ , ; : < > * ^ | ? \ /) from typed and
    pasted text, and keeps the name to 19 characters. */
class RecordingNameFilter : public juce::TextEditor::InputFilter
{
public:
    static constexpr int maxLength = 19;
    static inline const juce::String forbiddenCharacters { ".\"#@,;:<>*^|?\\/" };

    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;

    /** The text without the forbidden characters. */
    static juce::String removeForbidden (const juce::String& text);
};
