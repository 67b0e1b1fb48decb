#include "console/settings/RecButtonConfig.h"

#include "console/settings/SettingsLabels.h"
#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    struct RecButtonOptionText
    {
        RecButtonMode mode;
        const char* title;
        const char* description;
        const char* picture;
    };

    constexpr RecButtonOptionText recButtonOptionTexts[] {
        { recButtonPressToStop, "Press to Stop", "A single press will stop the recording. Pressing and holding will pause the recording.",
          "settings/rec-button-green.svg" },
        { recButtonPressToPause, "Press to Pause", "A single press will pause the recording. Pressing and holding will stop the recording.",
          "settings/rec-button-yellow.svg" },
    };

    /** The width centred in a half: one more when what is left over is odd. */
    juce::Rectangle<int> centredInHalf (int halfX, int halfWidth, int width, int y, int height)
    {
        const auto rest = halfWidth - width;
        return { halfX + rest / 2, y, rest % 2 != 0 ? width + 1 : width, height };
    }
}

RecButtonConfig::OverlayButton::OverlayButton() : juce::Button ({})
{
    setOpaque (false);
    setAccessible (false);
}

RecButtonConfig::RecButtonConfig (SystemSettingsProperties& recordingControl)
    : recButtonSetting (recordingControl.recButtonSetting)
{
    recButtonSetting.addListener (this);

    for (size_t i = 0; i < options.size(); ++i)
    {
        auto& o = options[i];
        const auto& text = recButtonOptionTexts[i];
        o.mode = text.mode;
        const auto title = juce::translate (text.title);
        o.description = juce::translate (text.description);
        o.picture = loadIcon (text.picture);
        o.card = std::make_unique<OverlayButton>();
        o.selector.setActiveColour (juce::Colour (0xff07ff4du));
        o.selector.setDescription (title + " " + o.description);

        const auto mode = o.mode;
        o.selector.onClick = [this, mode] { recButtonSetting.setValue (mode); };
        o.card->onClick = [this, mode] { recButtonSetting.setValue (mode); };

        setUpLabel (*this, o.title, 18.0f, title, getColour (70), LabelWeight::bold);
    }

    // The cards lie on top, over the titles.
    for (auto& o : options)
    {
        addAndMakeVisible (o.selector);
        addAndMakeVisible (*o.card);
    }

    showMode();
}

RecButtonConfig::~RecButtonConfig()
{
    recButtonSetting.removeListener (this);
}

void RecButtonConfig::syncPropertyChanged (SyncPropertyBase<RecButtonMode>*)
{
    showMode();
}

void RecButtonConfig::showMode()
{
    const auto v = recButtonSetting.getValue();

    for (auto& o : options)
    {
        const auto chosen = v == o.mode;
        o.selector.setActive (chosen);
        o.selector.repaint();
        o.colour = getColour (chosen ? 64 : 70);
        o.title.setColour (juce::Label::textColourId, o.colour);
    }

    repaint();
}

void RecButtonConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = juce::jmin (h, 65);
    const auto b = juce::jmax (0, juce::jmin (h - t, 40));
    const auto c = juce::jmax (0, juce::jmin (h - t - b, 211));
    const auto cardY = h - b - c;
    const auto space = juce::jmax (0, h - b - c - t);
    const auto pictureHeight = juce::jmin (space, 129);
    const auto selectorY = t + pictureHeight + (space - pictureHeight - 62) / 2;

    const auto left = w / 2;
    const int halfX[] { 0, left };
    const int halfWidth[] { left, w - left };

    for (size_t i = 0; i < options.size(); ++i)
    {
        auto& o = options[i];
        o.cardArea = centredInHalf (halfX[i], halfWidth[i], 251, cardY, c);
        o.card->setBounds (o.cardArea);

        auto inside = o.cardArea;
        inside.removeFromTop (juce::jmin (inside.getHeight(), 22));
        o.title.setBounds (inside.removeFromTop (juce::jmin (inside.getHeight(), 28)));
        o.descriptionArea = inside;

        o.pictureArea = centredInHalf (halfX[i], halfWidth[i], 129, t, pictureHeight);
        o.selector.setBounds (halfX[i] + (halfWidth[i] - 62) / 2, selectorY, 62, 62);
    }
}

void RecButtonConfig::paint (juce::Graphics& g)
{
    for (const auto& o : options)
    {
        const auto card = o.cardArea.toFloat();
        g.setColour (getColour (121));
        g.fillRoundedRectangle (card, 8.0f);

        const auto inner = juce::Rectangle<float> (card.getX() + 2.0f, card.getY() + 2.0f, juce::jmax (0.0f, card.getWidth() - 4.0f),
                                                   juce::jmax (0.0f, card.getHeight() - 4.0f));
        const auto bottom = getColour (112);
        const auto top = juce::Colour::fromFloatRGBA (bottom.getFloatRed() * 0.71428573f, bottom.getFloatGreen() * 0.71428573f,
                                                      bottom.getFloatBlue() * 0.71428573f, bottom.getFloatAlpha());
        g.setGradientFill (juce::ColourGradient::vertical (top, card.getY(), bottom, card.getBottom()));
        g.fillRoundedRectangle (inner, 8.0f);

        if (o.picture != nullptr)
            o.picture->drawWithin (g, o.pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    g.setFont (getFontWithPointHeight (18.0f, false));

    for (const auto& o : options)
    {
        g.setColour (o.colour);
        g.drawFittedText (o.description, o.descriptionArea, juce::Justification::centred, 4, 1.0f);
    }
}
