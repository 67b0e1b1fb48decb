#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class VLZephanLookAndFeel;

/** The logo and chevron at the left of a video window's title bar. A click opens a menu with
    one entry, "ABOUT", which shows the about pop-over over the middle of the window: the serial
    number and firmware of the window's console and the application's version. Message thread. */
class VLZephanMainMenu : public juce::Component
{
public:
    /** What the pop-over shows, rebuilt from the window's console on every opening. */
    class AboutPopOver : public juce::Component
    {
    public:
        AboutPopOver (const VideoConsoleHandle*);
        ~AboutPopOver() override;

        /** Rebuilds the lines from the console the window is bound to now. */
        void refresh();

        const juce::AttributedString& getText() const noexcept { return text; }
        juce::TextButton& getCloseButton() noexcept { return closeButton; }
        VLZephanLookAndFeel& getVideoLookAndFeel() noexcept { return *lookAndFeel; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        std::optional<VideoConsoleHandle> console;
        std::unique_ptr<VLZephanLookAndFeel> lookAndFeel;
        std::unique_ptr<juce::Drawable> infoIcon;
        juce::AttributedString text;
        juce::TextButton closeButton { "CLOSE" };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPopOver)
    };

    VLZephanMainMenu (const VideoConsoleHandle*);
    ~VLZephanMainMenu() override;

    /** The menu a click opens. */
    juce::PopupMenu createMenu();
    /** What choosing "ABOUT" does: the pop-over in a call-out box on the desktop, over the
        middle of the enclosing window; nothing outside a window. */
    void showAbout();

    /** The desktop point the pop-over is aimed at, for a window with these bounds. */
    static juce::Point<int> aboutTarget (juce::Rectangle<int> windowBounds, int popOverHeight) noexcept;

    AboutPopOver& getAboutPopOver() noexcept { return *aboutPopOver; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> logo, chevron;
    std::unique_ptr<AboutPopOver> aboutPopOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanMainMenu)
};
