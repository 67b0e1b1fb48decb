#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** Opens the label's editor, types the text through the editor's input filter over what it
        holds and closes it with Return; what the editor held at that moment is returned. */
    inline juce::String typeIntoLabel (juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();

        if (editor == nullptr)
            return "(no editor)";

        editor->selectAll();
        editor->insertTextAtCaret (text);
        const auto seen = editor->getText();
        label.hideEditor (false);
        drainMessageLoop();
        return seen;
    }

    /** Opens the label's editor and presses Escape in it. */
    inline void escapeFromLabel (juce::Label& label)
    {
        label.showEditor();

        if (auto* editor = label.getCurrentTextEditor())
            editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        drainMessageLoop();
    }
}
