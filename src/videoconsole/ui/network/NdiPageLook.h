#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look the three NDI pages share. */
namespace NdiPageLook
{
    inline constexpr int labelWidth = 175;

    void styleHeader (juce::Label&, const juce::String& text);
    void styleLabel (juce::Label&, const juce::String& text);
    /** The items' ids are their values + 1. */
    void styleCombo (juce::ComboBox&, std::initializer_list<std::pair<const char*, int>> items);
    void styleWarning (juce::Label&);
    void styleButton (juce::TextButton&, const juce::String& text);

    /** Selects the value's item, with an asynchronous notification; a value the combo does not
        offer leaves it empty. */
    void selectValue (juce::ComboBox&, int value);
    /** The selected item's value, or -1 when the combo shows no item. */
    int selectedValue (const juce::ComboBox&);
    /** Enables the button and lights it (its toggle state) together. */
    void enableLit (juce::Button&, bool enabled);
}
