#include "console/settings/HapticsConfig.h"

#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    constexpr const char* hapticCaptions[] { "No\nHaptic\nFeedback", "Haptic\nFeedback\nOn Hold", "Haptic\nFeedback\nAlways On" };

    juce::Rectangle<int> hapticBox (int width, int height, int centreX, int centreY)
    {
        return juce::Rectangle<int> (width, height).withCentre ({ centreX, centreY });
    }

    void drawHapticPicture (juce::Graphics& g, juce::Drawable* picture, juce::Rectangle<int> area)
    {
        if (picture != nullptr)
            picture->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

HapticsConfig::HapticsConfig (SyncTree& syncTree)
    : haptics (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemHapticSetting, hapticOff),
      hand (loadIcon ("settings/haptics-hand.svg")),
      ripple (loadIcon ("settings/haptics-ripple.svg")),
      clock (loadIcon ("settings/haptics-clock.svg"))
{
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        captions[i] = juce::translate (hapticCaptions[i]);
        selectors[i].setDescription (captions[i]);
        selectors[i].onClick = [this, i] { haptics.setValue ((HapticMode) i); };
        addAndMakeVisible (selectors[i]);
    }

    haptics.addListener (this);
    showMode (false);
}

HapticsConfig::~HapticsConfig()
{
    haptics.removeListener (this);
}

void HapticsConfig::syncPropertyChanged (SyncPropertyBase<HapticMode>*)
{
    showMode (true);
}

void HapticsConfig::showMode (bool announce)
{
    const auto v = (int) haptics.getValue();

    for (size_t i = 0; i < selectors.size(); ++i)
    {
        selectors[i].setActive (v == (int) i);
        selectors[i].repaint();
        captionColours[i] = getColour (v == (int) i ? 64 : 70);
    }

    if (announce && isShowing())
    {
        const auto chosen = juce::isPositiveAndBelow (v, (int) selectors.size()) ? selectors[(size_t) v].getDescription() : juce::String();
        Announcements::post (*this, chosen + juce::translate (" selected"));
    }

    repaint();
}

void HapticsConfig::resized()
{
    const auto q = getWidth() / 4;

    for (size_t i = 0; i < selectors.size(); ++i)
    {
        const auto column = q * (int) (i + 1);
        handAreas[i] = hapticBox (69, 102, column, 139);
        selectors[i].setBounds (hapticBox (62, 62, column + 2, 250));
        captionAreas[i] = { column - 55, selectors[i].getY() + 62 + 20, 120, 100 };
    }

    rippleAreas[0] = hapticBox (40, 32, 2 * q - 12, 94);
    rippleAreas[1] = hapticBox (40, 32, 3 * q - 12, 94);
    clockArea = hapticBox (32, 32, 2 * q + 30, 102);
}

void HapticsConfig::paint (juce::Graphics& g)
{
    for (const auto& area : handAreas)
        drawHapticPicture (g, hand.get(), area);

    for (const auto& area : rippleAreas)
        drawHapticPicture (g, ripple.get(), area);

    drawHapticPicture (g, clock.get(), clockArea);

    g.setFont (getFontWithPointHeight (18.0f, false));

    for (size_t i = 0; i < captions.size(); ++i)
    {
        g.setColour (captionColours[i]);
        g.drawFittedText (captions[i], captionAreas[i], juce::Justification::centred, 3);
    }
}
