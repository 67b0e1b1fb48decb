#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ColouredDrawableButton;
class FillComponent;
class QuenlorInfo;

/** One entry of the transition menu: fade, dip to black, or a wipe with its shape and
    direction. */
struct TransitionChoice
{
    QuenlorTypes::TransitionType type { 1 };
    QuenlorTypes::TransitionSubType subType { 0 };
    bool inverted = false;

    bool operator== (const TransitionChoice&) const = default;
};

/** The menu id (1 to 24) of a transition; anything the menu does not offer counts as the fade
    (1). */
int transitionMenuItemId (const TransitionChoice& choice);

/** The transition of a menu id; an id outside 2 to 24 gives the fade. */
TransitionChoice transitionFromMenuItemId (int id);

/** The white 40 x 40 icon of a menu id; null outside 1 to 24. */
std::unique_ptr<juce::Drawable> createTransitionIcon (int id);

/** The scene builder's transition strip: the current transition's icon with a chevron that
    opens the transition menu, and the duration with minus and plus buttons. It edits the
    transition, its wipe shape and direction, and its duration of the window's current
    console, bound once. Message thread. */
class TransitionsPanel : public juce::Component,
                         public juce::Button::Listener
{
public:
    /** The chevron that opens the transition menu; its three values are the chosen transition,
        which the panel binds to the console. */
    class TypeSelector : public juce::Component
    {
    public:
        TypeSelector();
        ~TypeSelector() override;

        Property<QuenlorTypes::TransitionType> type { QuenlorTypes::TransitionType (1) };
        Property<QuenlorTypes::TransitionSubType> subType { QuenlorTypes::TransitionSubType (0) };
        Property<bool> inverted { false };

        /** The menu as a press shows it, for the current values. */
        juce::PopupMenu buildMenu();

        /** Applies a menu result: 0 (dismissed) changes nothing. */
        void chooseMenuItem (int id);

        /** True from a press until its menu has closed. */
        bool isMenuOpen() const noexcept { return menuOpen; }

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        void addTransitionCategory (juce::PopupMenu& parent, const juce::String& title, const std::vector<int>& ids,
                                    bool withIcons, int current);

        std::unique_ptr<juce::Drawable> chevron;
        bool menuOpen = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeSelector)
    };

    /** The menus' look: icon rows, a cyan ticked entry, a submenu arrow. */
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
        std::unique_ptr<juce::Drawable> arrow;
    };

    static constexpr int maximumTimeMs = 10000, timeStepMs = 100;

    /** Presses left of this x go to the selector. */
    static constexpr int selectorReach = 74;

    TransitionsPanel (const VideoConsoleHandle&);
    ~TransitionsPanel() override;

    TypeSelector& getSelector() noexcept { return *selector; }
    ColouredDrawableButton& getMinusButton() noexcept { return *minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return *plusButton; }
    juce::Label& getDurationLabel() noexcept { return durationLabel; }

    /** The menu id of the icon shown (0 before the first console). */
    int getShownIconId() const noexcept { return shownIconId; }

    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void bindToModel();
    void durationChanged (int ms);
    void updateIcon();

    LookAndFeel lookAndFeel;
    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<juce::Drawable> stopwatch;
    juce::Label durationLabel;
    std::unique_ptr<ColouredDrawableButton> minusButton, plusButton;
    std::unique_ptr<juce::Drawable> icon;
    int shownIconId = 0;
    std::unique_ptr<TypeSelector> selector;
    std::unique_ptr<FillComponent> separator;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionsPanel)
};
