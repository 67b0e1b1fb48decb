#pragma once

#include "ui/toolkit/widgets/ColouredDrawableButton.h"

/** The square setting button of the device pages: a rounded ColouredDrawableButton whose
    icon sits above a one-line caption in the 10-point UI font, drawn 37 px from the top in
    colour 64 (half alpha while disabled). A click toggles its toggle state. It starts without
    image or text: the page sets them, the colours, the edge indent and its listeners. */
class SettingsButton : public ColouredDrawableButton
{
public:
    SettingsButton();
    ~SettingsButton() override;

    /** What the button shows for a value its device reported that the page's table lacks:
        no picture (the last value's does not stay) and "Unknown" with the raw value, so the
        button is never an empty box. With a description prefix (the caption of a button whose
        description names its value) the description becomes the prefix and that text; without
        one it stays as it is. */
    void showUnknownValue (int raw, const juce::String& descriptionPrefix = {});
    /** "Unknown (raw)": the caption of a value no table names. */
    static juce::String unknownValueText (int raw);

    /** Where the caption is drawn at the current size. */
    juce::Rectangle<int> getCaptionArea() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr int captionTop = 37;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsButton)
};
