#pragma once

#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <memory>

/** The input markers of the microphone controls, drawn in black: 0 a plain microphone
    (19 x 28), 1 and 2 a microphone with that numeral beside it (27 x 23, 32 x 23). Null for
    any other number. */
std::unique_ptr<juce::Drawable> createInputMarker (int marker);

/** The square high-pass-filter button of the wireless and microphone pages. It shows two
    pictures at once: the owner's picture of the current setting (the button's own image,
    set with setButtonImagesWithColours) and, under it, a fixed marker telling which input
    the filter belongs to. It holds no setting: the owner listens to its clicks, steps the
    setting and gives it the new picture. A click flips its toggle state. Message thread. */
class HpfControl : public ColouredDrawableButton
{
public:
    /** marker as createInputMarker takes it; the marker is drawn in theme colour 64. */
    explicit HpfControl (int marker);
    ~HpfControl() override;

    /** Where the marker is drawn at the current size: below the top 32 px and above the
        bottom 10 px; empty on a control 42 px high or less. */
    juce::Rectangle<int> getMarkerArea() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr int markerTop = 32;
    static constexpr int markerBottomMargin = 10;

private:
    std::unique_ptr<juce::Drawable> markerIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HpfControl)
};
