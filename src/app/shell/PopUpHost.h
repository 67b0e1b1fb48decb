#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class FillComponent;

/** Owns what covers the main component: its pop-up windows, prompts and overlays with the
    dimmer among them, and the windows of their own that it opens on the desktop.

    Each is registered once, by its type, and the order of registration is the order they
    stack in, the first at the bottom (a pop-up may still bring itself to the front when it
    shows). The host adds each to the covered component, lays it over the whole of it
    or over the page area beside the sidebar, closes the open ones when the user selects
    another device, and hands each back by its type. The types need only be declared where
    they are looked up, so the pages' pop-ups are registered by the application above the
    pages and looked up anywhere. Message thread. */
class PopUpHost
{
public:
    /** What a registered component covers. */
    enum class Area
    {
        window,     ///< the whole covered component
        pageArea,   ///< the page area right of the sidebar
        desktop     ///< a window of its own: never a child, never laid out here
    };

    /** `dimmed` is the main window's: true while something covers the whole of it. */
    PopUpHost (juce::Component& covered, Property<bool>& dimmed);
    /** Destroys them top first, after taking them off the covered component. */
    ~PopUpHost();

    /** Takes the component over, stacks it above those registered before it and lays it
        out; it stays hidden unless it shows itself. `close` is what selecting another device
        does to it, and is called only while it is visible (closing a closed pop-up could give
        the pages back their keyboard and mouse while another still holds them). One of each
        type. */
    template <typename PopUp>
    PopUp& add (std::unique_ptr<PopUp> popUp, Area area, std::type_identity_t<std::function<void (PopUp&)>> close = {})
    {
        auto& added = *popUp;
        std::function<void()> closer;

        if (close)
            closer = [&added, close = std::move (close)] { close (added); };

        adopt (std::unique_ptr<juce::Component> (std::move (popUp)), keyOf<PopUp>(), &added, area, std::move (closer));
        return added;
    }

    /** The one registered with that type (which need only be declared here). */
    template <typename PopUp>
    PopUp& get() const
    {
        auto* found = find (keyOf<PopUp>());
        jassert (found != nullptr);
        return *static_cast<PopUp*> (found);
    }

    /** Registers the dimmer at this place of the stack: it covers the whole component while
        `dimmed` is true. */
    FillComponent& addDimmer();
    FillComponent& getDimmer() const;

    /** Dims the main window while the flag is true: a desktop window's open flag. */
    void dimWhileOpen (Property<bool>& open);

    /** Puts a desktop window over the covered component, centred and in front, and sets its
        open flag. A window already shown is only brought to the front. */
    void showOnDesktop (juce::Component& window, Property<bool>& open);

    /** Lays every child out again, over the whole component or over its page area. */
    void layOut (juce::Rectangle<int> whole, juce::Rectangle<int> pageArea);

    /** Closes the visible ones that a new selection closes, the top one first. */
    void closeForNewSelection();

private:
    using Key = const void*;

    struct Entry
    {
        std::unique_ptr<juce::Component> component;
        Key key;
        void* typed;
        Area area;
        std::function<void()> close;
    };

    // One address per type, which an incomplete type also has.
    template <typename PopUp>
    static Key keyOf() noexcept
    {
        static const char key = 0;
        return &key;
    }

    void adopt (std::unique_ptr<juce::Component>, Key, void* typed, Area, std::function<void()> close);
    void* find (Key) const;
    void place (Entry&) const;

    juce::Component& covered;
    Property<bool>& dimmed;
    FillComponent* dimmer = nullptr;
    juce::Rectangle<int> whole, pageArea;
    std::vector<Entry> entries;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpHost)
};
