#include "console/settings/ListenConfig.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    struct ChoiceText
    {
        const char* caption;
        const char* explanation;
    };

    constexpr ChoiceText choiceTexts[] {
        { "Pre-fader Listen", "When solo is engaged, the host\nwill hear the channel at unity\nregardless of the fader level." },
        { "After-fader Listen", "When solo is engaged, the host\n will hear the channel at the\nfader level." },
    };

    constexpr int sideMargin = 26, maxButtonWidth = 252, maxButtonHeight = 206;
    constexpr int topMargin = 39, diagramWidth = 267, diagramHeight = 255;
    constexpr int tileSize = 44, tileTop = 27, tileIconSize = 26;
}

//==============================================================================
ListenConfig::PrePostButton::PrePostButton (int t) : juce::Button ({}), type (t)
{
    setOpaque (false);
    const auto& texts = choiceTexts[t == 1 ? 0 : 1];

    caption.setFont (getFontWithPointHeight (18.0f, false));
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
    caption.setInterceptsMouseClicks (false, false);
    caption.setAccessible (false);
    caption.setText (juce::translate (texts.caption), juce::dontSendNotification);
    addAndMakeVisible (caption);

    explanation = juce::translate (texts.explanation);
    setDescription (caption.getText() + ". " + explanation);
    setSelected (false);
}

void ListenConfig::PrePostButton::setSelected (bool s)
{
    selected = s;
    const auto colour = s ? getColour (64) : getColour (64).withAlpha ((juce::uint8) 128);
    caption.setColour (juce::Label::textColourId, colour);
    explanationColour = colour;
    repaint();

    if (s && isShowing())
        Announcements::post (*this, juce::translate (type == 1 ? "pre fader selected" : "post fader selected"));
}

void ListenConfig::PrePostButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto captionTop = juce::jmin (h, 16);
    caption.setBounds (0, captionTop, w, juce::jlimit (0, 38, h - 16));

    const auto explanationTop = 16 + 38 + 15;
    explanationArea = { 0, explanationTop, w, juce::jlimit (0, 100, h - explanationTop) };
}

void ListenConfig::PrePostButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (getColour (121));
    g.fillRoundedRectangle (area, 8.0f);

    // Colour 112 to itself darkened to five sevenths.
    const auto top = getColour (112);
    g.setGradientFill (juce::ColourGradient::vertical (top, 2.0f, top.darker (0.4f), area.getHeight() - 2.0f));
    g.fillRoundedRectangle (area.reduced (2.0f), 8.0f);

    g.setFont (getFontWithPointHeight (16.0f, false));
    g.setColour (explanationColour);
    g.drawFittedText (explanation, explanationArea, juce::Justification::centred, 3);
}

//==============================================================================
ListenConfig::ListenConfig (DeviceStateProperties& state) : deviceState (state)
{
    setOpaque (false);
    tileIcon = loadIcon ("settings/listen-tile.svg");

    deviceState.prefader.addListener (this);
    preFaderButton.onClick = [this] { deviceState.prefader.setValue (true); };
    afterFaderButton.onClick = [this] { deviceState.prefader.setValue (false); };
    addAndMakeVisible (preFaderButton);
    addAndMakeVisible (afterFaderButton);

    showChoice();
}

ListenConfig::~ListenConfig()
{
    deviceState.prefader.removeListener (this);
}

void ListenConfig::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (changed == &deviceState.prefader)
        showChoice();
}

void ListenConfig::showChoice()
{
    prefaderShown = deviceState.prefader.getValue();
    preFaderButton.setSelected (prefaderShown);
    afterFaderButton.setSelected (! prefaderShown);
    diagram = loadIcon (prefaderShown ? "settings/listen-prefader.svg" : "settings/listen-afterfader.svg");
    repaint();
}

void ListenConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto space = juce::jmax (0, w - 2 * sideMargin);
    const auto leftWidth = juce::jmin (space, maxButtonWidth);
    const auto rightWidth = juce::jmin (space - leftWidth, maxButtonWidth);
    const auto gap = space - leftWidth - rightWidth;

    const auto top = juce::jmin (h, topMargin);
    const auto diagramX = (w - diagramWidth) / 2;
    diagramArea = { diagramX, top, juce::jmax (0, w - 2 * diagramX), juce::jlimit (0, diagramHeight, h - top) };

    const auto buttonTop = top + diagramArea.getHeight();
    const auto rest = juce::jmax (0, h - buttonTop);
    const auto buttonHeight = juce::jmin (rest, maxButtonHeight);
    preFaderButton.setBounds (sideMargin, buttonTop, leftWidth, buttonHeight);
    afterFaderButton.setBounds (sideMargin + leftWidth + gap, buttonTop, rightWidth, buttonHeight);

    // Centred in the gap; an odd gap makes the tile one wider.
    const auto tileDown = juce::jmin (rest, tileTop);
    tileArea = { sideMargin + leftWidth + (gap - tileSize) / 2, buttonTop + tileDown, tileSize + (gap - tileSize) % 2,
                 juce::jlimit (0, tileSize, rest - tileTop) };
}

void ListenConfig::paint (juce::Graphics& g)
{
    const auto tile = tileArea.toFloat();
    g.setColour (juce::Colour (0xff00ed6du));
    g.fillRoundedRectangle (tile, 8.0f);

    const auto light = getColour (1);
    g.setGradientFill (juce::ColourGradient (light.withAlpha ((juce::uint8) 48), tile.getCentre(), light.withAlpha ((juce::uint8) 0),
                                             { tile.getCentreX(), tile.getBottom() }, true));
    g.fillRoundedRectangle (tile, 8.0f);

    // A faint sheen: every stop's alpha times 0.06.
    const auto sheenAlpha = [] (int alpha) { return (juce::uint8) juce::roundToInt (alpha * 0.06); };
    juce::ColourGradient sheen (juce::Colour (0xfff0f0f0u).withAlpha (sheenAlpha (43)), 0.0f, tile.getY(),
                                juce::Colour (0xffd3d3d3u).withAlpha (sheenAlpha (61)), 0.0f, tile.getBottom(), false);
    sheen.addColour (0.33, light.withAlpha (sheenAlpha (light.getAlpha())));
    sheen.addColour (0.66, light.withAlpha (sheenAlpha (light.getAlpha())));
    g.setGradientFill (sheen);
    g.fillRoundedRectangle (tile, 8.0f);

    g.setColour (getColour (0).withAlpha ((juce::uint8) 13));
    g.drawRoundedRectangle (tile, 8.0f, 1.0f);

    if (tileIcon != nullptr)
    {
        const auto inset = (tileArea.getWidth() - tileIconSize) / 2;
        tileIcon->drawWithin (g, tileArea.reduced (inset).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    if (diagram != nullptr)
        diagram->drawWithin (g, diagramArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
