#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class QuenlorInfo;
class VLZephanLookAndFeel;

/** The list of the video console's audio sources offered for a new mixer strip: sources
    already in the mixer are greyed out, and each stereo pair is offered as its stereo entry or
    as its two mono halves. A click puts the source into the mixer and closes the list. */
class NewStripPopover : public juce::Component
{
public:
    /** One source of the list: its icon and the console's name of it. */
    class Item : public juce::Button
    {
    public:
        explicit Item (int source);
        ~Item() override;

        Property<juce::String> text;
        const int source;

        void enablementChanged() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection textConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    NewStripPopover (const VideoConsoleHandle&);
    ~NewStripPopover() override;

    /** Reads the console's sources into the items and resizes the list: as wide as the
        widest name needs, within 180 and maxWidth (a longer name ends in an ellipsis). */
    void refresh();

    /** The widest the list gets, whatever the console names a source: a third of the video
        frame. */
    static constexpr int maxWidth = 640;

    /** The most characters of a name that are measured and drawn: more than maxWidth holds. */
    static constexpr int maxShownCharacters = 256;

    Item& getItem (int source) { return *items[(size_t) source]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void itemClicked (int source);

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    std::array<std::unique_ptr<Item>, 33> items;
    std::unique_ptr<VLZephanLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewStripPopover)
};

/** The plus button at the end of the mixer's strips; a click opens the source list in a
    call-out box beside it. */
class NewStripButton : public juce::Button
{
public:
    NewStripButton (const VideoConsoleHandle&);
    ~NewStripButton() override;

    void showPopover();
    NewStripPopover& getPopover() noexcept { return popover; }

    /** The tallest the list may be in its box on the screen that shows the button there; a
        longer one scrolls. */
    static int maxPopoverHeight (juce::Rectangle<int> target);

    void enablementChanged() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> plusIcon;
    NewStripPopover popover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewStripButton)
};
