#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/TextForms.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
    std::unique_ptr<juce::Drawable> whiteIcon (const char* name)
    {
        auto icon = VelmaroResources::createDrawable (juce::String ("pickers/") + name + ".svg");

        if (icon == nullptr)
            return std::make_unique<juce::DrawableComposite>();

        icon->replaceColour (juce::Colours::black, juce::Colours::white);
        return icon;
    }

    /** A source of kind 1 or 2 by its 1-based number; out of range, no source (with the
        number as its name). */
    MultiLayerSource numberedSource (int kind, int number)
    {
        const auto last = kind == 1 ? 5 : 6;

        if (number - 1 >= 0 && number - 1 <= last)
            return MultiLayerSource (kind, number - 1, {});

        MultiLayerSource none;
        none.name = juce::String (number);
        return none;
    }

    bool isVideoClip (const QuenlorInfo& model, int kind, const juce::String& name)
    {
        return isVideoFile (getSourceFileExtension (model, kind, name));
    }

    QuenlorTypes::LayerInfo* layerWithIndex (QuenlorTypes::SceneInfo& scene, int index)
    {
        for (auto& layer : scene.layers)
            if (layer.index.get() == index && index != -1)
                return &layer;

        return nullptr;
    }
}

//==============================================================================
bool drawVideoMenuRowBackground (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator,
                                 bool isActive, bool isHighlighted)
{
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xff383838u));
        g.fillRect (area);
        return true;
    }

    if (isHighlighted && isActive)
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
    }

    return false;
}

juce::Colour videoMenuRowTextColour (juce::LookAndFeel& lookAndFeel, bool isTicked, juce::Colour tickedColour, bool isActive)
{
    const auto colour = isTicked ? tickedColour : lookAndFeel.findColour (juce::PopupMenu::textColourId);
    return colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * (isActive ? 1.0f : 0.5f))));
}

//==============================================================================
VideoSourceSelector::LookAndFeel::LookAndFeel() : submenuArrow (whiteIcon ("submenu-arrow")) {}
VideoSourceSelector::LookAndFeel::~LookAndFeel() = default;

void VideoSourceSelector::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                          const juce::String& text, const juce::String&, const juce::Drawable* icon,
                                                          const juce::Colour*)
{
    if (drawVideoMenuRowBackground (*this, g, area, isSeparator, isActive, isHighlighted))
        return;

    g.setColour (videoMenuRowTextColour (*this, isTicked, juce::Colour (0xff1fd6efu), isActive));
    g.setFont (getPopupMenuFont());
    g.drawText (text, area, juce::Justification::centred, true);

    auto rest = area;
    rest.removeFromLeft (28);
    const auto iconColumn = rest.removeFromLeft (17);

    if (icon != nullptr)
        icon->drawWithin (g, iconColumn.withSizeKeepingCentre (17, 17).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (hasSubMenu)
    {
        rest.removeFromRight (15);
        const auto arrowColumn = rest.removeFromRight (7);
        submenuArrow->drawWithin (g, arrowColumn.withSizeKeepingCentre (7, 10).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

void VideoSourceSelector::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                                                  int& idealHeight)
{
    idealWidth = std::max ((int) std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + 56, 119);
    idealHeight = isSeparator ? 2 : 41;
}

//==============================================================================
VideoSourceSelector::VideoSourceSelector (const VideoConsoleHandle& s)
    : console (s), current (console.info()), lookAndFeel (std::make_unique<LookAndFeel>())
{
    visibleConnection = menuVisible.changed.connect ([this] (bool visible) { onMenuVisibleChanged (visible); });
}

VideoSourceSelector::~VideoSourceSelector()
{
    // A menu left open by its gone owner closes; its answer finds no one (showMenu).
    if (menuVisible.get())
        juce::PopupMenu::dismissAllActiveMenus();

    movedWatch.disconnect();
    visibleConnection.disconnect();
}

QuenlorInfo& VideoSourceSelector::getModel() const
{
    return current;
}

void VideoSourceSelector::onMenuVisibleChanged (bool visible)
{
    movedWatch.disconnect();

    // Another console while the menu shows: it closes and nothing is chosen.
    if (visible)
        movedWatch = console.moved().connect ([] { juce::PopupMenu::dismissAllActiveMenus(); });
}

void VideoSourceSelector::showMenu (juce::Component& target, int a, int b)
{
    populateMenu (target, a, b);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&target).withMinimumWidth (target.getWidth());
    menuVisible.set (true);

    // The menu may outlive its owner (closed by the owner's destruction): the answer then
    // finds no selector and writes nothing.
    menu.showMenuAsync (options, [safe = juce::WeakReference<VideoSourceSelector> (this)] (int result) {
        if (safe == nullptr)
            return;

        safe->menuVisible.set (false);

        if (result > 0)
            safe->menuItemChosen (result);
    });
}

void VideoSourceSelector::addSubmenu (const juce::String& title, const char* icon, juce::PopupMenu submenu)
{
    const auto enabled = submenu.getNumItems() > 0;
    menu.addSubMenu (juce::translate (title).toUpperCase(), std::move (submenu), enabled, whiteIcon (icon), false);
}

void VideoSourceSelector::addInputsSubmenu (int disabledIndex)
{
    auto& model = getModel();
    const auto board = getVideoSourceIdTable (console.mirror().boardModel.get());
    const auto count = std::clamp (board.inputCount, 0, (int) model.videoInputs.size());

    juce::PopupMenu inputs;
    inputs.setLookAndFeel (lookAndFeel.get());

    for (int i = 0; i < count; ++i)
    {
        auto name = model.videoInputs[(size_t) i].name.get();

        if (name.isEmpty())
            name = juce::translate ("CAM-").toUpperCase() + juce::String (i + 1);

        inputs.addItem (firstInputItemId + i, name, i != disabledIndex, false);
    }

    addSubmenu ("INPUTS", "inputs", std::move (inputs));
}

void VideoSourceSelector::addScenesSubmenu()
{
    auto& model = getModel();
    juce::PopupMenu scenes;
    scenes.setLookAndFeel (lookAndFeel.get());

    for (int s = 0; s < (int) model.scenes.size(); ++s)
    {
        const auto& scene = model.scenes[(size_t) s];
        const auto used = std::any_of (scene.layers.begin(), scene.layers.end(), [] (const auto& l) { return l.index.get() != -1; });

        if (used)
            scenes.addItem (firstSceneItemId + s, scene.name.get());
    }

    addSubmenu ("SCENES", "scenes", std::move (scenes));
}

void VideoSourceSelector::addMediaSubmenu()
{
    auto& model = getModel();
    juce::PopupMenu media;
    media.setLookAndFeel (lookAndFeel.get());

    for (int m = 0; m < (int) model.mediaFiles.size(); ++m)
    {
        const auto& slot = model.mediaFiles[(size_t) m];
        const auto path = slot.filePath.get();

        if (path.isNotEmpty() && path != "/" && ! path.endsWithIgnoreCase (".WAV"))
            media.addItem (firstMediaItemId + m, slot.name.get());
    }

    addSubmenu ("MEDIA", "media", std::move (media));
}

void VideoSourceSelector::addDragHint()
{
    auto hint = createMediaDragAndDropItem();
    hint->setLookAndFeel (lookAndFeel.get());
    menu.addCustomItem (dragHintItemId, std::move (hint), nullptr, "MEDIA DD");
}

//==============================================================================
LayerSourceSelector::LayerSourceSelector (const VideoConsoleHandle& s, sigslot::signal<juce::String>& e)
    : VideoSourceSelector (s), errors (e)
{
}

void LayerSourceSelector::show (juce::Component& target, int scene, int layer)
{
    sceneIndex = scene;
    layerIndex = layer;
    showMenu (target, scene, layer);
}

void LayerSourceSelector::populateMenu (juce::Component&, int, int)
{
    menu.clear();

    if (layerIndex == -1)
        return;

    menu.setLookAndFeel (lookAndFeel.get());
    addInputsSubmenu (-1);
    addMediaSubmenu();
    addDragHint();
}

void LayerSourceSelector::menuItemChosen (int id)
{
    if (! isInputItemId (id) && ! isMediaItemId (id))
        return;

    const auto kind = isInputItemId (id) ? 1 : 2;
    const auto number = kind == 1 ? id : id - (firstMediaItemId - 1);
    const auto name = juce::String (number);
    auto& model = getModel();

    if (const auto refusal = checkOneVideoClipPerScene (model, kind, name, sceneIndex, layerIndex); refusal.isNotEmpty())
        errors (refusal);
    else if (sceneIndex == -1)
        model.deviceSettings.pipLayout.pipLayoutElementEdit (std::pair<int, QuenlorTypes::PipLayoutElement> { layerIndex, { kind, name } });
    else if (juce::isPositiveAndBelow (sceneIndex, (int) model.scenes.size()))
        if (auto* layer = layerWithIndex (model.scenes[(size_t) sceneIndex], layerIndex))
            layer->source.set (numberedSource (kind, number));

    sceneIndex = -1;
    layerIndex = -1;
}

//==============================================================================
KeyBgSelector::KeyBgSelector (const VideoConsoleHandle& s) : VideoSourceSelector (s) {}

void KeyBgSelector::show (juce::Component& target, int input)
{
    videoInputIndex = input;
    showMenu (target, input, 0);
}

void KeyBgSelector::populateMenu (juce::Component&, int, int)
{
    menu.clear();
    menu.setLookAndFeel (lookAndFeel.get());
    addInputsSubmenu (videoInputIndex);
    addMediaSubmenu();
    menu.addItem (transparentItemId, juce::translate ("TRANSPARENT").toUpperCase());
    addDragHint();
}

void KeyBgSelector::menuItemChosen (int id)
{
    if (! isInputItemId (id) && ! isMediaItemId (id) && id != transparentItemId)
        return;

    auto& model = getModel();
    const auto source = isInputItemId (id) ? numberedSource (1, id)
                      : isMediaItemId (id) ? numberedSource (2, id - (firstMediaItemId - 1))
                                           : MultiLayerSource();

    // Announced even when equal: the keying panel re-reads the background on every choice.
    // Forced on the console's own model, so that every page's name for it announces it.
    if (juce::isPositiveAndBelow (videoInputIndex, (int) model.videoInputs.size()))
        console.namedInfo().videoInputs[(size_t) videoInputIndex].keyLayer.forceSet (source);

    videoInputIndex = -1;
}

//==============================================================================
OverlaySourceSelector::OverlaySourceSelector (const VideoConsoleHandle& s) : VideoSourceSelector (s) {}

void OverlaySourceSelector::show (juce::Component& target, int overlay)
{
    overlayIndex = overlay;
    showMenu (target, overlay, 0);
}

void OverlaySourceSelector::populateMenu (juce::Component&, int, int)
{
    menu.clear();
    menu.setLookAndFeel (lookAndFeel.get());
    addInputsSubmenu (-1);
}

void OverlaySourceSelector::menuItemChosen (int id)
{
    if (! isInputItemId (id))
        return;

    getModel().assignOverlay (std::pair<int, MultiLayerSource> { overlayIndex, MultiLayerSource (1, id - 1, {}) });
    overlayIndex = -1;
}

//==============================================================================
SwitchToSelector::SwitchToSelector (const VideoConsoleHandle& s) : VideoSourceSelector (s) {}

void SwitchToSelector::show (juce::Component& target, int mediaSlot)
{
    mediaSlotIndex = mediaSlot;
    showMenu (target, mediaSlot, 0);
}

void SwitchToSelector::populateMenu (juce::Component&, int, int)
{
    menu.clear();
    menu.setLookAndFeel (lookAndFeel.get());
    addInputsSubmenu (-1);
    addScenesSubmenu();
    addMediaSubmenu();
}

void SwitchToSelector::menuItemChosen (int id)
{
    if (! isInputItemId (id) && ! isSceneItemId (id) && ! isMediaItemId (id))
        return;

    const auto mode = isInputItemId (id) ? MediaPlayMode { 2, id - firstInputItemId }
                    : isSceneItemId (id) ? MediaPlayMode { 3, id - firstSceneItemId }
                                         : MediaPlayMode { 4, id - firstMediaItemId };
    auto& model = getModel();

    if (juce::isPositiveAndBelow (mediaSlotIndex, (int) model.mediaFiles.size()))
        model.mediaFiles[(size_t) mediaSlotIndex].nextSceneType.set (mode);

    mediaSlotIndex = -1;
}

//==============================================================================
MediaDragAndDropItem::MediaDragAndDropItem() : juce::PopupMenu::CustomComponent (true)
{
    text.setJustification (juce::Justification::centred);
    text.append (juce::translate ("or\n Drag and drop from the\n Media Library"), makeVideoFont (14.0f), juce::Colour (0xff6c6c6cu));
}

void MediaDragAndDropItem::paint (juce::Graphics& g) { text.draw (g, getLocalBounds().toFloat()); }

void MediaDragAndDropItem::getIdealSize (int&, int& idealHeight) { idealHeight = 80; }

std::unique_ptr<MediaDragAndDropItem> createMediaDragAndDropItem() { return std::make_unique<MediaDragAndDropItem>(); }

//==============================================================================
juce::String getSourceFileExtension (const QuenlorInfo& model, int kind, const juce::String& name)
{
    juce::String file;

    if (kind == 2)
    {
        const auto slot = (juce::int64) parseLeadingInt (name.toRawUTF8()) - 1;

        if (slot >= 0 && slot < (juce::int64) model.mediaFiles.size())
            file = model.mediaFiles[(size_t) slot].filePath.get();
    }
    else if (kind == 3)
    {
        file = name;
    }

    const auto dot = file.lastIndexOfChar ('.');
    return dot < 0 ? file : file.substring (dot);
}

juce::String checkOneVideoClipPerScene (const QuenlorInfo& model, int kind, const juce::String& name, int sceneIndex, int layerIndex)
{
    if (! isVideoClip (model, kind, name))
        return {};

    bool another = false;

    if (sceneIndex == -1)
    {
        for (const auto& [element, source] : model.deviceSettings.pipLayout.pipLayouts.get())
            another = another || (element != layerIndex && isVideoClip (model, source.kind, source.name));
    }
    else if (juce::isPositiveAndBelow (sceneIndex, (int) model.scenes.size()))
    {
        for (const auto& layer : model.scenes[(size_t) sceneIndex].layers)
        {
            const auto index = layer.index.get();

            if (index == -1 || index == layerIndex)
                continue;

            const auto source = layer.source.get();
            another = another || isVideoClip (model, source.kind, source.kind == 3 ? source.getFileName() : source.name);
        }
    }

    return another ? juce::translate ("ONLY ONE VIDEO CLIP PER SCENE") : juce::String();
}
