#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VLZephanLookAndFeelWithTitlebar;

/** A top-level window of the video console's pages, with the video title bar. It is bound to
    one console through `deviceUID`, which its title bar and content follow; closing takes it
    off the desktop and binds it to no console. Made once by its owner and kept while hidden.
    Subclasses show their content with setContentNonOwned, resizing to fit. Message thread. */
class VLZephanWindow : public juce::DocumentWindow
{
public:
    /** The window's handle follows its own deviceUID; any handle on the session will do. */
    VLZephanWindow (const VideoConsoleHandle&, int defaultWidth, int defaultHeight);
    ~VLZephanWindow() override;

    Property<DeviceUID> deviceUID { noDeviceUID };

    /** Off the desktop, bound to no console (emitting only when it was bound). */
    void closeWindow();

    /** The console the window is bound to, following deviceUID. */
    const VideoConsoleHandle& getConsole() const noexcept { return console; }
    int getDefaultWidth() const noexcept { return defaultWidth; }
    int getDefaultHeight() const noexcept { return defaultHeight; }

    /** Sizes the window to fit inside the area (the user area of the display it opens on):
        its content keeps its default size where the area has room for it, and is otherwise
        scaled down as a whole, keeping its proportions, so that nothing of it is cut. */
    void fitInside (juce::Rectangle<int> area);

    /** How much the content is scaled down to fit the screen: 1 at its default size. */
    float getContentScale() const noexcept;

    void closeButtonPressed() override;
    void maximiseButtonPressed() override;

protected:
    /** Shows the content at the window's default size (scaled by fitInside), resizing the
        window to fit it; the content stays owned by the caller and outlives the window's use
        of it (clearContentComponent first). */
    void setFittedContent (juce::Component& content);

private:
    class FittedContent;

    VideoConsoleHandle console;
    const int defaultWidth, defaultHeight;
    std::unique_ptr<VLZephanLookAndFeelWithTitlebar> lookAndFeel;
    std::unique_ptr<FittedContent> fitted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanWindow)
};

/** Shows a window centred over the component that opened it, pushed inside the display's
    user area (or its parent's bounds); a window already shown is only brought to the front. */
void centreWindowOver (juce::Component& window, juce::Component& anchor);
