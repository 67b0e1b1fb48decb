#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** What the show tile and the show window share: their pictures and the show name's rule. */
namespace ShowParts
{
    /** A pencil, 21 x 21, in the buttons' grey (0xff848484). */
    std::unique_ptr<juce::Drawable> rename();
    /** Two turning arrows, 19 x 18. */
    std::unique_ptr<juce::Drawable> change();
    /** A red (#FF0055) warning sign, 36 x 47. */
    std::unique_ptr<juce::Drawable> alert();
    /** A picture symbol, 35 x 25, for a show without a logo. */
    std::unique_ptr<juce::Drawable> logoPlaceholder();

    /** The show name's rule: at most 21 letters, digits, "-", "_" or spaces. */
    std::unique_ptr<juce::TextEditor::InputFilter> makeShowNameFilter();

    /** Keeps a name editor's name and the show's name equal. A change is passed on only when
        it is one, so several editors on one show send a rename once. */
    void linkShowName (Property<juce::String>& showName, Property<juce::String>& editorName, std::vector<sigslot::scoped_connection>& connections);
}
