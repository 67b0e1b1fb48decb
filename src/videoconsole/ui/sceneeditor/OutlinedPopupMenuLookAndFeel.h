#pragma once

#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

/** The video look with a drop-down menu: a black menu outlined in light grey, square at the
    top where it meets its box and rounded at the bottom; items in white (the ticked one in
    green, disabled ones at half alpha) on a grey highlight, without tick marks, separators or
    submenu arrows. */
class OutlinedPopupMenuLookAndFeel : public VLZephanLookAndFeel
{
public:
    OutlinedPopupMenuLookAndFeel();
    ~OutlinedPopupMenuLookAndFeel() override;

    static constexpr juce::uint32 tickedTextColour = 0xff1fef81u;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutlinedPopupMenuLookAndFeel)
};
