#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;

/** The pop-up menu family that picks a video source: a layer's, a key background, an
    overlay's, or what a media clip switches to at its end. It fills one menu on demand from
    the window's current console, in submenus INPUTS, SCENES and MEDIA, shows it under a target
    and hands the chosen item to its subclass. The menu closes, choosing nothing, when the
    current console moves while it is open. Not a component. Message thread only. */
class VideoSourceSelector
{
public:
    /** The menu's rows: centred text, an icon box on the left, a white submenu arrow. */
    class LookAndFeel : public VLZephanLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                        int& idealHeight) override;

    private:
        std::unique_ptr<juce::Drawable> submenuArrow;
    };

    // One scheme of item ids for every menu; 0 means nothing was chosen.
    static constexpr int firstInputItemId = 1;    // inputs 1..6
    static constexpr int firstSceneItemId = 7;    // scenes 1..7
    static constexpr int firstMediaItemId = 14;   // media slots 1..7 (21 still accepted)
    static constexpr int dragHintItemId = 22;
    static constexpr int transparentItemId = 0x7fffffff;

    static bool isInputItemId (int id) noexcept { return (unsigned) (id - firstInputItemId) < 6u; }
    static bool isSceneItemId (int id) noexcept { return (unsigned) (id - firstSceneItemId) < 7u; }
    static bool isMediaItemId (int id) noexcept { return (unsigned) (id - firstMediaItemId) < 8u; }

    /** The session and the key the handle follows must outlive the selector. */
    VideoSourceSelector (const VideoConsoleHandle&);
    virtual ~VideoSourceSelector();

    /** True while the menu shows. */
    Property<bool> menuVisible { false };

    /** Fills the menu and shows it under the target (at least as wide); a and b reach
        populateMenu. */
    void showMenu (juce::Component& target, int a, int b);

    /** The menu as last filled. */
    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    virtual void populateMenu (juce::Component& target, int a, int b) = 0;
    virtual void menuItemChosen (int itemId) = 0;

protected:
    QuenlorInfo& getModel() const;

    void addInputsSubmenu (int disabledIndex);
    void addScenesSubmenu();
    void addMediaSubmenu();
    void addDragHint();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    juce::PopupMenu menu;

private:
    void onMenuVisibleChanged (bool visible);
    void addSubmenu (const juce::String& title, const char* icon, juce::PopupMenu submenu);

    sigslot::scoped_connection visibleConnection, movedWatch;

    JUCE_DECLARE_WEAK_REFERENCEABLE (VideoSourceSelector)
    JUCE_DECLARE_NON_COPYABLE (VideoSourceSelector)
};

/** A layer's source: an input or a media slot (one video clip per scene), or an element of the
    live layout for scene -1. Layers are found by their own index, not their slot. */
class LayerSourceSelector : public VideoSourceSelector
{
public:
    /** The error signal carries the text to show when a choice is refused; not owned. */
    LayerSourceSelector (const VideoConsoleHandle&, sigslot::signal<juce::String>& errors);

    void show (juce::Component& target, int scene, int layer);
    void populateMenu (juce::Component& target, int a, int b) override;
    void menuItemChosen (int itemId) override;

    int sceneIndex = -1, layerIndex = -1;

private:
    sigslot::signal<juce::String>& errors;
};

/** A keyed input's background: an input (not the keyed one), a media slot or TRANSPARENT. */
class KeyBgSelector : public VideoSourceSelector
{
public:
    KeyBgSelector (const VideoConsoleHandle&);

    void show (juce::Component& target, int input);
    void populateMenu (juce::Component& target, int a, int b) override;
    void menuItemChosen (int itemId) override;

    int videoInputIndex = -1;
};

/** An overlay's source: an input, asked of the console. */
class OverlaySourceSelector : public VideoSourceSelector
{
public:
    OverlaySourceSelector (const VideoConsoleHandle&);

    void show (juce::Component& target, int overlay);
    void populateMenu (juce::Component& target, int a, int b) override;
    void menuItemChosen (int itemId) override;

    int overlayIndex = -1;
};

/** What a media clip switches to when it ends: an input, a scene or a media slot. */
class SwitchToSelector : public VideoSourceSelector
{
public:
    SwitchToSelector (const VideoConsoleHandle&);

    void show (juce::Component& target, int mediaSlot);
    void populateMenu (juce::Component& target, int a, int b) override;
    void menuItemChosen (int itemId) override;

    int mediaSlotIndex = -1;
};

/** What every picture menu row of the video pages starts with: a separator is filled grey
    (true: the row is drawn), an active row under the pointer gets the highlight. */
bool drawVideoMenuRowBackground (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator,
                                 bool isActive, bool isHighlighted);

/** A menu row's text colour: the ticked colour or the menu's own, at half alpha when the row
    is inactive. */
juce::Colour videoMenuRowTextColour (juce::LookAndFeel& lookAndFeel, bool isTicked, juce::Colour tickedColour, bool isActive);

/** The "drag and drop from the media library" hint row of some menus. */
class MediaDragAndDropItem : public juce::PopupMenu::CustomComponent
{
public:
    MediaDragAndDropItem();

    void paint (juce::Graphics&) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

private:
    juce::AttributedString text;
};

std::unique_ptr<MediaDragAndDropItem> createMediaDragAndDropItem();

/** The extension (from the last ".", dot included; a text without one whole) of the file a
    source names: the media slot's file path for kind 2 (by its 1-based number), the name for
    kind 3, nothing for other kinds. */
juce::String getSourceFileExtension (const QuenlorInfo& model, int kind, const juce::String& name);

/** Empty when a source may go onto a layer; otherwise the text to show. A scene holds one
    video clip: another layer in use (found by its own index), or for scene -1 another element
    of the live layout, that shows one refuses a second. */
juce::String checkOneVideoClipPerScene (const QuenlorInfo& model, int kind, const juce::String& name, int sceneIndex, int layerIndex);
