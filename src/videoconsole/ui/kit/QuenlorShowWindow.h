#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DeviceSelection;
class QuenlorShowComponent;
class VideoConsoleHandle;

/** The small window of the show settings: a black title bar with only a close button, over
    one QuenlorShowComponent. It refuses to close while the component's overlay shows, and
    closes when the selected console changes. Message thread. */
class QuenlorShowWindow : public juce::DocumentWindow
{
public:
    /** The title bar: black, no title, the round close button at its left end. */
    class LookAndFeel : public VLZephanLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        juce::Button* createDocumentWindowButton (int buttonType) override;
        void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                            juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                            bool positionTitleBarButtonsOnLeft) override;
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                         const juce::Image* icon, bool drawTitleTextOnLeft) override;
    };

    QuenlorShowWindow (const VideoConsoleHandle&, DeviceSelection&, Property<bool>& enabledState,
                       Property<juce::String>& busyText);
    ~QuenlorShowWindow() override;

    /** On the desktop and visible. */
    Property<bool> shown { false };
    sigslot::signal<> closeRequested;

    QuenlorShowComponent& getShowComponent() noexcept { return *component; }

    void closeButtonPressed() override;

private:
    void onCloseRequested();
    void overlayShownChanged (bool);

    std::unique_ptr<QuenlorShowComponent> component;
    std::unique_ptr<LookAndFeel> look;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (QuenlorShowWindow)
};
