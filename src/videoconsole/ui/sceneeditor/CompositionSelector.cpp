#include "videoconsole/ui/sceneeditor/CompositionSelector.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>

namespace
{
    std::unique_ptr<juce::Drawable> whiteArrow (bool open)
    {
        auto arrow = VelmaroResources::createDrawable (open ? "sceneeditor/arrow-down.svg" : "pickers/submenu-arrow.svg");

        if (arrow == nullptr)
            return std::make_unique<juce::DrawableComposite>();

        arrow->replaceColour (juce::Colours::black, juce::Colours::white);
        return arrow;
    }

    std::unique_ptr<juce::Drawable> customLayoutIcon()
    {
        return VelmaroResources::createDrawable ("sceneeditor/layout-custom.svg");
    }
}

std::unique_ptr<juce::Drawable> createLayoutIcon (const juce::String& svgText)
{
    if (auto xml = juce::parseXML (svgText))
        return juce::Drawable::createFromSVG (*xml);

    return nullptr;
}

const QuenlorLayouts::Layout* findLayoutTemplate (const QuenlorLayouts& layouts, int templateIndex)
{
    if (templateIndex < 0)
        return nullptr;

    int count = 0;

    for (const auto& group : layouts.groups)
        for (const auto& layout : group.layouts)
            if (count++ == templateIndex)
                return &layout;

    return nullptr;
}

//==============================================================================
CompositionSelector::CompositionSelector (const VideoConsoleHandle& s, SceneEdit* e) : console (s), current (console.info()), edit (e)
{
    visibleConnection = menuVisible.changed.connect ([this] (bool open) { updateArrow (open); });
    updateArrow (false);

    // The window's current console, bound once: it announces what differs when it moves.
    layoutConnection = edit->scene.layout.changed.connect ([this] (int layout) { setLayoutIcon (layout); });
    // A new catalogue text is a new set of icons (the device parses it before any page hears).
    iconsConnection = current.pipLayoutsText.changed.connect ([this] (const juce::String&) { setLayoutIcon (edit->scene.layout.get()); });
    movedConnection = console.moved().connect ([this] { currentMoved(); });
    setLayoutIcon (edit->scene.layout.get());
}

CompositionSelector::~CompositionSelector()
{
    // A menu left open closes with its selector; its answer then finds no one.
    if (menuVisible.get())
        juce::PopupMenu::dismissAllActiveMenus();

    layoutConnection.disconnect();
    iconsConnection.disconnect();
    movedConnection.disconnect();
    visibleConnection.disconnect();
}

void CompositionSelector::currentMoved()
{
    // Another console while the menu shows: it closes and nothing is chosen.
    if (menuVisible.get())
        juce::PopupMenu::dismissAllActiveMenus();

    // The templates are the console's: the same number may draw another icon there.
    setLayoutIcon (edit->scene.layout.get());
}

void CompositionSelector::setLayoutIcon (int templateIndex)
{
    layoutIcon.reset();

    if (templateIndex == -1)
        layoutIcon = customLayoutIcon();
    else if (const auto* layout = findLayoutTemplate (console.layouts(), templateIndex))
        layoutIcon = createLayoutIcon (layout->iconSvg);

    repaint();
}

void CompositionSelector::updateArrow (bool open)
{
    arrowIcon = whiteArrow (open);
    repaint();
}

juce::PopupMenu CompositionSelector::buildMenu()
{
    // With no console there is no saved scene to make custom.
    const auto customAllowed = console.isHeld() && juce::isPositiveAndBelow (current.selectedItem.get(), 7);
    const auto layout = edit->scene.layout.get();
    const auto& layouts = console.layouts();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    int index = 0;

    for (const auto& group : layouts.groups)
    {
        juce::PopupMenu submenu;
        submenu.setLookAndFeel (&getLookAndFeel());
        bool anyTicked = false;

        for (const auto& t : group.layouts)
        {
            juce::PopupMenu::Item item;
            item.itemID = index + 1;
            item.image = createLayoutIcon (t.iconSvg);
            item.isTicked = index == layout;
            anyTicked = anyTicked || item.isTicked;
            submenu.addItem (std::move (item));
            ++index;
        }

        auto firstIcon = group.layouts.empty() ? nullptr : createLayoutIcon (group.layouts.front().iconSvg);
        const auto enabled = submenu.getNumItems() > 0;
        menu.addSubMenu (group.name, std::move (submenu), enabled, std::move (firstIcon), anyTicked);
    }

    if (customAllowed)
    {
        juce::PopupMenu::Item custom (juce::translate ("CUSTOM"));
        custom.itemID = customItemId;
        custom.image = customLayoutIcon();
        custom.isTicked = layout == -1;
        menu.addItem (std::move (custom));
    }

    return menu;
}

void CompositionSelector::menuItemChosen (int result)
{
    if (result > 0)
    {
        edit->scene.layout.set (result == customItemId ? -1 : result - 1);

        if (! edit->reloading && edit->sceneIndex.get() == -1)
            current.deviceSettings.pipLayout.pipLayoutType.set (edit->scene.layout.get());
    }

    menuVisible.set (false);
}

void CompositionSelector::mouseDown (const juce::MouseEvent& e)
{
    if (e.getMouseDownPosition().roundToInt().y < 20)
        return;

    auto menu = buildMenu();
    const auto options = juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth());
    menuVisible.set (true);

    // The menu may outlive the selector (closed by its destruction): the answer then finds no
    // one and writes nothing.
    menu.showMenuAsync (options, [safe = juce::WeakReference<CompositionSelector> (this)] (int result) {
        if (safe != nullptr)
            safe->menuItemChosen (result);
    });
}

void CompositionSelector::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff2c2c2cu));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

    if (layoutIcon != nullptr)
        layoutIcon->drawWithin (g, juce::Rectangle<int> ((w - 80) / 2, (h - 45) / 2, 80, 45).toFloat(), juce::RectanglePlacement::centred,
                                1.0f);

    const auto stripWidth = std::max (0, w - 22);
    const auto c = std::min (10, stripWidth);
    const auto open = menuVisible.get();
    const auto boxWidth = open ? 10 : 8, boxHeight = open ? 8 : 10;
    const juce::Rectangle<int> box (11 + stripWidth - c + (c - boxWidth) / 2, (h - boxHeight) / 2, boxWidth, boxHeight);
    arrowIcon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
