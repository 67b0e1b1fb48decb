#include "console/streamer/LeaveAdvancedPKOverlay.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

namespace
{
    /** A red disc with the exclamation mark cut out (69 x 68). */
    std::unique_ptr<juce::Drawable> leaveAdvancedIcon()
    {
        juce::Path disc;
        disc.addEllipse (0.0f, 0.0f, 69.0f, 68.0f);
        disc.addRoundedRectangle (31.0f, 13.0f, 7.0f, 30.0f, 3.5f);
        disc.addEllipse (30.5f, 48.0f, 8.0f, 8.0f);
        disc.setUsingNonZeroWinding (false);

        auto drawable = std::make_unique<juce::DrawablePath>();
        drawable->setPath (disc);
        drawable->setFill (juce::Colour (0xffd12a2a));
        return drawable;
    }

    template <typename T>
    void setIfChanged (Property<T>& p, T value)
    {
        if (p.get() != value)
            p.set (value);
    }
}

LeaveAdvancedPKOverlay::LeaveAdvancedPKOverlay (sigslot::signal_st<>& resetSignal, Property<bool>& leaveAdvancedRequested,
                                                Property<bool>& advancedEnabled)
    : icon (leaveAdvancedIcon())
{
    clearButton = std::make_unique<BasicVLButton> (juce::translate ("Clear"), 14.0f, false, getColour (64), getColour (118), getColour (118));
    cancelButton = std::make_unique<BasicVLButton> (juce::translate ("Cancel"), 14.0f, false, getColour (64), getColour (112), getColour (112));

    clearButton->onClick = [&resetSignal, &leaveAdvancedRequested, &advancedEnabled] {
        resetSignal();
        setIfChanged (leaveAdvancedRequested, false);
        setIfChanged (advancedEnabled, false);
    };
    cancelButton->onClick = [&leaveAdvancedRequested] { setIfChanged (leaveAdvancedRequested, false); };

    setOpaque (false);
    addAndMakeVisible (*clearButton);
    addAndMakeVisible (*cancelButton);
}

LeaveAdvancedPKOverlay::~LeaveAdvancedPKOverlay() = default;

void LeaveAdvancedPKOverlay::resized()
{
    const int w = getWidth(), h = getHeight();
    auto area = getLocalBounds();
    const auto band = area.removeFromTop (juce::jmin (h, 150));
    const int c = (int) (150 * 0.45);
    iconArea = { 0, band.getY() + (150 - c) / 2, w, c };

    area.removeFromBottom (juce::jmin (area.getHeight(), 20));
    const auto row = area.removeFromBottom (juce::jmin (area.getHeight(), 69));
    textArea = area;

    const int g = (w - 430) / 2;
    cancelButton->setBounds (g, row.getY(), 209, row.getHeight());
    clearButton->setBounds (g + (w - 430) % 2 + 221, row.getY(), 209, row.getHeight());
}

void LeaveAdvancedPKOverlay::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    if (icon != nullptr && ! iconArea.isEmpty())
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawText (juce::translate ("Disabling Advanced will reset all parameters."), textArea, juce::Justification::centred, true);
}
