#include "videoconsole/ui/sceneeditor/PadsPanel.h"

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <array>
#include <cmath>

juce::Colour padColourFromCode (int code)
{
    constexpr juce::uint32 grey = 0xff575757, silver = 0xffb9c1cf, red = 0xffff0055, green = 0xff1fef81,
                           orange = 0xffffa500, violet = 0xffec78ff, cyan = 0xff1fd6ef, gold = 0xffffdf37,
                           darkGreen = 0xff356846, aqua = 0xff00ffff, yellow = 0xffffff00, amber = 0xffffbf00;

    // The console's half-lit states are its full colours at half alpha.
    constexpr auto half = [] (juce::uint32 c) { return (c & 0x00ffffffu) | 0x80000000u; };

    // Indexed by code; 0 marks a code the console does not use.
    static constexpr std::array<juce::uint32, 51> colours {
        grey, silver, grey, silver, 0xffff005c, green, orange, violet, cyan,
        gold, darkGreen, green, gold, grey, red, green, cyan, aqua,
        0xffff00ff, yellow, orange, half (red), half (green), half (cyan), silver, 0xff808080,
        0xffb946ff, violet, amber, 0xffffc0cb, silver, silver, silver, half (silver),
        half (red), darkGreen, half (cyan), half (aqua), 0xff8932bf, half (orange), half (amber), half (yellow),
        half (silver), silver, silver, silver, silver, silver, half (silver), darkGreen,
        0xff1698aa,   // the cyan with each colour byte at 5/7
    };

    return juce::Colour (juce::isPositiveAndBelow (code, (int) colours.size()) ? colours[(size_t) code] : 0u);
}

namespace
{
    constexpr juce::uint32 padDarkGreen = 0xff356846;
    constexpr float padCorner = 3.82f;

    struct PadIcon
    {
        const char* file;
        int width, height;
    };

    PadIcon padIconFor (int id)
    {
        static const char* const scenes[] = { "scene-a", "scene-b", "scene-c", "scene-d", "scene-e", "scene-f", "scene-g" };
        static const char* const inputs[] = { "input-1", "input-2", "input-3", "input-4", "input-5", "input-6" };

        if (id >= 1 && id <= 7)
            return { scenes[id - 1], 37, 24 };
        if (id >= 8 && id <= 13)
            return { inputs[id - 8], 37, 24 };

        switch (id)
        {
            case 14: return { "pad-14", 37, 24 };
            case 101: return { "media", 25, 16 };
            case 102: return { "overlay", 25, 18 };
            case 103: return { "pip", 25, 16 };
            case 104: return { "key", 25, 16 };
            case 108: return { "eye", 21, 13 };
            default: return { nullptr, 0, 0 };
        }
    }

    std::unique_ptr<juce::Drawable> padDrawable (const char* file)
    {
        return VelmaroResources::createDrawable (juce::String ("sceneeditor/pads/") + file + ".svg");
    }

    /** The console's own brightness test for picking dark or light content. */
    bool wantsDarkContent (juce::Colour c)
    {
        if (c.getARGB() == padDarkGreen)
            return false;

        const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
        return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) > 0.35f;
    }

    juce::Colour dimmedForHover (juce::Colour c)
    {
        return juce::Colour ((juce::uint8) (c.getRed() * 10 / 11), (juce::uint8) (c.getGreen() * 10 / 11),
                             (juce::uint8) (c.getBlue() * 10 / 11), c.getAlpha());
    }

    void paintPadOutline (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (bounds.toFloat().reduced (1.0f), padCorner, 2.0f);
    }
}

//==============================================================================
VLZephanPadButton::VLZephanPadButton (const VideoConsoleHandle& s, Property<juce::Colour>& override,
                                      Property<int>& selected, Property<int>& hovered, int id)
    : juce::Button ({}),
      console (s),
      current (console.info()),
      overrideColour (override),
      selectedPad (selected),
      hoveredPad (hovered),
      buttonId (id)
{
    setButtonText (id == 105 ? "CUT" : id == 106 ? "AUTO"
                                                 : "");

    const auto icon = padIconFor (id);

    if (icon.file != nullptr)
    {
        darkIcon = padDrawable (icon.file);
        lightIcon = padDrawable (icon.file);

        if (lightIcon != nullptr)
            lightIcon->replaceColour (juce::Colours::black, juce::Colour (0xffb7b7b7));

        iconWidth = icon.width;
        iconHeight = icon.height;
    }

    iconOffset = id <= 14 ? 12 : 0;

    // The window's current console, bound once: it announces what differs when it moves.
    if (buttonId < consoleButtonCount)
    {
        auto& code = current.buttons[(size_t) buttonId].colour;
        colourConnection = code.changed.connect ([this] (int c) { colourCodeChanged (c); });
        colourCodeChanged (code.get());
    }

    overrideConnection = overrideColour.changed.connect ([this] (juce::Colour) { updateContrast(); });
    selectedConnection = selectedPad.changed.connect ([this] (int) { repaint(); });
}

VLZephanPadButton::~VLZephanPadButton() = default;

void VLZephanPadButton::colourCodeChanged (int code)
{
    const auto colour = padColourFromCode (code);
    const auto shown = colour.getAlpha() == 0 ? juce::Colour (unlitColour) : colour;

    if (shown == consoleColour)
        return;   // a repeated report repaints nothing

    consoleColour = shown;
    updateContrast();
}

void VLZephanPadButton::updateContrast()
{
    const auto over = overrideColour.get();
    darkContent = wantsDarkContent (over.getAlpha() != 0 ? over : consoleColour);
    repaint();
}

void VLZephanPadButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    hoveredPad.set (buttonId);
}

void VLZephanPadButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    hoveredPad.set (-1);
}

void VLZephanPadButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    setConsolePressed (true);
}

void VLZephanPadButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    setConsolePressed (false);
}

void VLZephanPadButton::setConsolePressed (bool pressed)
{
    if (buttonId < consoleButtonCount)
        current.buttons[(size_t) buttonId].pressed.set (pressed);
}

void VLZephanPadButton::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    paintFace (g, isHighlighted);
    paintSelection (g);
}

void VLZephanPadButton::paintFace (juce::Graphics& g, bool isHighlighted)
{
    const auto bounds = getLocalBounds();
    const auto over = overrideColour.get();
    auto fill = consoleColour;

    if (over.getARGB() != 0)
        fill = over;
    else if (isHighlighted)
        fill = dimmedForHover (fill);

    g.setColour (fill);
    g.fillRoundedRectangle (bounds.toFloat(), padCorner);

    const auto textArea = bounds.withTrimmedLeft (7).withTrimmedRight (7);
    g.setColour (darkContent ? juce::Colours::black : juce::Colour (0xffb7b7b7));
    g.setFont (makeVideoFont (16.0f));
    g.drawText (getButtonText(), textArea, juce::Justification::centred, true);

    if (auto* icon = darkContent ? darkIcon.get() : lightIcon.get())
        paintIcon (g, *icon, textArea);
}

void VLZephanPadButton::paintIcon (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<int> area)
{
    const juce::Rectangle<int> box (area.getX() + (area.getWidth() - iconWidth) / 2, (getHeight() - iconHeight) / 2 + iconOffset,
                                    iconWidth, iconHeight);
    icon.drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void VLZephanPadButton::paintSelection (juce::Graphics& g)
{
    if (selectedPad.get() == buttonId)
        paintPadOutline (g, getLocalBounds());
}

//==============================================================================
ScenePadButton::ScenePadButton (const VideoConsoleHandle& s, Property<juce::Colour>& colour, Property<int>& selected,
                                Property<int>& hovered, int id, Property<bool>& move, Property<bool>& media,
                                Property<bool>& overlay, Property<bool>& active, Property<float>& progress,
                                sigslot::signal_st<std::pair<int, juce::String>>& dropped)
    : VLZephanPadButton (s, colour, selected, hovered, id),
      moveMode (move),
      mediaMode (media),
      overlayMode (overlay),
      padActive (active),
      padProgress (progress),
      mediaDropped (dropped),
      plusIcon (padDrawable ("plus"))
{
    if (plusIcon != nullptr)
        plusIcon->replaceColour (juce::Colours::black, juce::Colours::white);

    repaintConnections.emplace_back (mediaMode.changed.connect ([this] (bool) { repaint(); }));
    repaintConnections.emplace_back (padActive.changed.connect ([this] (bool) { repaint(); }));
    repaintConnections.emplace_back (padProgress.changed.connect ([this] (float) { repaint(); }));
}

ScenePadButton::~ScenePadButton()
{
    stopWatchingSource();
}

void ScenePadButton::mouseDown (const juce::MouseEvent& e)
{
    if (! moveMode.get())
        VLZephanPadButton::mouseDown (e);
}

void ScenePadButton::mouseUp (const juce::MouseEvent& e)
{
    if (moveMode.get())
        triggerClick();   // picks the scene to move; the console's button stays untouched
    else
        VLZephanPadButton::mouseUp (e);
}

bool ScenePadButton::isInterestedInDragSource (const SourceDetails& details)
{
    const auto name = readMediaDragText (details.description);

    if (name.isEmpty())
        return false;

    auto& model = current;
    const auto slot = (size_t) getSlotIndex();

    if (mediaMode.get())
        return isRootPath (model.mediaFiles[slot]);

    if (overlayMode.get())
        return hasNoSource (model.overlays[slot]) && isImageFileName (name);

    return false;
}

void ScenePadButton::itemDragEnter (const SourceDetails& details)
{
    draggedName = readMediaDragText (details.description);
    stopWatchingSource();

    if (auto* source = details.sourceComponent.get())
    {
        dragSource = source;
        source->addComponentListener (this);
    }

    repaint();
}

void ScenePadButton::itemDragExit (const SourceDetails&)
{
    draggedName.clear();
    stopWatchingSource();
    repaint();
}

void ScenePadButton::itemDropped (const SourceDetails&)
{
    const auto name = draggedName;
    draggedName.clear();
    stopWatchingSource();
    repaint();
    mediaDropped (std::pair<int, juce::String> { getSlotIndex(), name });
}

void ScenePadButton::componentBeingDeleted (juce::Component& c)
{
    c.removeComponentListener (this);
    dragSource = nullptr;
    draggedName.clear();
    repaint();
}

void ScenePadButton::stopWatchingSource()
{
    if (auto* source = dragSource.getComponent())
        source->removeComponentListener (this);

    dragSource = nullptr;
}

void ScenePadButton::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    const auto bounds = getLocalBounds();

    if (draggedName.isNotEmpty())
    {
        g.setColour (getConsoleColour());
        g.fillRoundedRectangle (bounds.toFloat(), padCorner);

        if (plusIcon != nullptr)
            plusIcon->drawWithin (g, bounds.withSizeKeepingCentre (16, 16).toFloat(), juce::RectanglePlacement::centred, 1.0f);

        paintPadOutline (g, bounds);
    }
    else if (mediaMode.get() && padActive.get())
    {
        g.setColour (juce::Colour (0xffb946ff));
        g.fillRoundedRectangle (bounds.toFloat(), padCorner);

        if (auto* icon = getDarkIcon())
            paintIcon (g, *icon, bounds);

        const auto top = 9 - std::max (0, 28 - getHeight()) / 2;
        const juce::Rectangle<float> disc ((float) (getWidth() - 19) / 2.0f, (float) top, 19.0f, 19.0f);
        g.setColour (juce::Colour (0xff4c0087));
        g.fillEllipse (disc);

        juce::Path pie;
        pie.addPieSegment (disc, 0.0f, juce::jlimit (0.0f, 1.0f, padProgress.get()) * juce::MathConstants<float>::twoPi, 0.0f);
        g.setColour (juce::Colour (0xff853cbe));
        g.fillPath (pie);
    }
    else
    {
        paintFace (g, isHighlighted);
    }

    paintSelection (g);
}

//==============================================================================
PadsPanel::PadsPanel (const VideoConsoleHandle& s) : console (s), current (console.info())
{
    pad14 = makeButton (14);
    button101 = makeButton (101);
    button102 = makeButton (102);
    button103 = makeButton (103);
    button104 = makeButton (104);

    for (int i = 0; i < scenePadCount; ++i)
    {
        auto& pad = *scenePads.emplace_back (std::make_unique<ScenePadButton> (console, padColour[(size_t) i], selectedPad, hoveredPad, i + 1, moveMode, mediaMode, overlayMode, padActive[(size_t) i], padProgress[(size_t) i], mediaDropped));
        pad.onClick = [this, i] { scenePadClicked ((std::uint64_t) i); };
    }

    for (int i = 0; i < inputPadCount; ++i)
    {
        auto& pad = *inputPads.emplace_back (makeButton (8 + i));
        pad.onClick = [this, i] { inputPadClicked ((std::uint64_t) i); };
    }

    pad14->onClick = [this] { button14Clicked(); };

    divider = std::make_unique<FillComponent> (juce::Colour (0xff6c6c6c), FillComponent::rectangle, 0.0f);
    button108 = makeButton (108);
    button105 = makeButton (105);
    button106 = makeButton (106);

    for (auto* c : std::initializer_list<juce::Component*> { pad14.get(), button101.get(), button102.get(), button103.get(),
                                                             button104.get() })
        addAndMakeVisible (c);

    for (auto& p : scenePads)
        addAndMakeVisible (*p);

    for (auto& p : inputPads)
        addAndMakeVisible (*p);

    for (auto* c : std::initializer_list<juce::Component*> { divider.get(), button108.get(), button105.get(), button106.get() })
        addAndMakeVisible (c);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& mode = current.uiButtonMode;
    buttonModeConnection = mode.changed.connect ([this] (eButtonMode m) { buttonModeChanged ((int) m); });
    buttonModeChanged ((int) mode.get());

    // The board is the slot's, not in the console's model: read again with each move.
    movedConnection = console.moved().connect ([this] { followBoard(); });
    followBoard();
}

PadsPanel::~PadsPanel()
{
    movedConnection.disconnect();
    buttonModeConnection.disconnect();
    boardModelConnection.disconnect();
}

std::unique_ptr<VLZephanPadButton> PadsPanel::makeButton (int buttonId)
{
    return std::make_unique<VLZephanPadButton> (console, buttonColour, selectedPad, hoveredPad, buttonId);
}

VLZephanPadButton* PadsPanel::findButton (int buttonId)
{
    if (buttonId >= 1 && buttonId <= scenePadCount)
        return scenePads[(size_t) buttonId - 1].get();

    if (buttonId >= 8 && buttonId < 8 + inputPadCount)
        return inputPads[(size_t) buttonId - 8].get();

    for (auto* b : { pad14.get(), button101.get(), button102.get(), button103.get(), button104.get(), button105.get(),
                     button106.get(), button108.get() })
        if (b->getButtonId() == buttonId)
            return b;

    return nullptr;
}

void PadsPanel::followBoard()
{
    auto& board = console.mirror().boardModel;
    boardModelConnection = board.changed.connect ([this] (QuenlorBoardConfig::Model m) { modelChanged ((int) m); });
    modelChanged ((int) board.get());
}

void PadsPanel::buttonModeChanged (int m)
{
    mediaMode.set (m == 4 || m == 13);
    overlayMode.set (m == 5 || m == 14);
}

void PadsPanel::modelChanged (int boardModel)
{
    const auto config = getVideoSourceIdTable (QuenlorBoardConfig::Model (boardModel));

    for (int i = 0; i < scenePadCount; ++i)
        scenePads[(size_t) i]->setVisible (i < config.sceneCount);

    for (int i = 0; i < inputPadCount; ++i)
        inputPads[(size_t) i]->setVisible (i < config.inputCount);

    resized();
}

void PadsPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void PadsPanel::resized()
{
    constexpr int column = 74, rowHeight = 69, gap = 5;
    auto area = getLocalBounds();

    std::vector<ScenePadButton*> shownScenes;

    for (auto& p : scenePads)
        if (p->isVisible())
            shownScenes.push_back (p.get());

    // The visible pads stay centred in the room of seven.
    const auto margin = 37 * (scenePadCount - (int) shownScenes.size());
    area.removeFromLeft (margin);

    const auto placeColumn = [&] (juce::Component& upper, juce::Component* lower) {
        auto c = area.removeFromLeft (column);
        upper.setBounds (c.removeFromTop (rowHeight));
        c.removeFromTop (gap);

        if (lower != nullptr)
            lower->setBounds (c.removeFromTop (rowHeight));
    };

    for (size_t i = 0; i + 1 < shownScenes.size(); ++i)
    {
        placeColumn (*shownScenes[i], inputPads[i].get());
        area.removeFromLeft (gap);
    }

    if (! shownScenes.empty())
        placeColumn (*shownScenes.back(), pad14.get());

    area.removeFromLeft (margin);
    area.removeFromLeft (gap);

    auto modes = area.removeFromLeft (85);
    const auto modeHeight = std::max (0, (getHeight() - 15) / 4);

    for (auto* b : { button101.get(), button102.get(), button103.get(), button104.get() })
    {
        b->setBounds (modes.removeFromTop (modeHeight));
        modes.removeFromTop (gap);
    }

    area.removeFromLeft (14);
    divider->setBounds (area.removeFromLeft (2));
    area.removeFromLeft (14);

    for (auto* b : { button108.get(), button106.get(), button105.get() })
    {
        b->setBounds (area.removeFromTop (44));
        area.removeFromTop (gap);
    }
}
