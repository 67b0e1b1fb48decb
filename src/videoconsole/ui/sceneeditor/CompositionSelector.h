#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;
struct SceneEdit;

/** The box under the composition's "LAYOUT" caption: the icon of the scene's layout template,
    and on a click a menu of the templates of the console the handle names, in one submenu per
    group, plus CUSTOM while a saved scene is selected on that console. A choice writes the
    scene's layout, and for the live composition the console's live layout too. It is bound
    once to the window's current console; an open menu closes, with nothing chosen, when that
    console moves. Message thread only. */
class CompositionSelector : public juce::Component
{
public:
    /** The handle follows the window's key; the edit must outlive the selector. */
    CompositionSelector (const VideoConsoleHandle&, SceneEdit* edit);
    ~CompositionSelector() override;

    static constexpr int customItemId = 0x7fffffff;

    /** True while the menu shows. */
    Property<bool> menuVisible { false };

    void setLayoutIcon (int templateIndex);
    void updateArrow (bool open);

    /** The menu as a click would show it. */
    juce::PopupMenu buildMenu();

    /** What the menu's answer does; 0 only closes it. */
    void menuItemChosen (int result);

    bool hasLayoutIcon() const noexcept { return layoutIcon != nullptr; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void currentMoved();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    SceneEdit* edit;
    std::unique_ptr<juce::Drawable> layoutIcon, arrowIcon;
    sigslot::scoped_connection layoutConnection, iconsConnection, movedConnection, visibleConnection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CompositionSelector)
    JUCE_DECLARE_NON_COPYABLE (CompositionSelector)
};

/** The drawable of a layout template's SVG text; null when the text is no picture. */
std::unique_ptr<juce::Drawable> createLayoutIcon (const juce::String& svgText);

/** The layout template numbered `templateIndex`, counting across the groups in order from 0;
    null when there is none. */
const QuenlorLayouts::Layout* findLayoutTemplate (const QuenlorLayouts& layouts, int templateIndex);
