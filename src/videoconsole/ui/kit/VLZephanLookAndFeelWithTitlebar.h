#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class FillComponent;
class VLZephanMainMenu;

/** The video look with the video windows' own 40-pixel title bar: the round close and
    minimise buttons at the left, the wordmark, and a panel with the bound console's name and
    the main menu. Also draws the video windows' tooltips. Message thread. */
class VLZephanLookAndFeelWithTitlebar : public VLZephanLookAndFeel
{
public:
    /** The title bar's right part, made in the place of the maximise button: the name of the
        window's console, following renames, and the main menu. Clicks on its empty area reach
        the title bar, so the window is dragged from there. */
    class CustomPanel : public juce::Button
    {
    public:
        CustomPanel (const VideoConsoleHandle*);
        ~CustomPanel() override;

        juce::Label& getNameLabel() noexcept { return nameLabel; }
        VLZephanMainMenu& getMenu() noexcept { return *menu; }

        void resized() override;
        void paintButton (juce::Graphics&, bool, bool) override {}

    private:
        void onDeviceChanged();

        std::optional<VideoConsoleHandle> console;
        std::unique_ptr<FillComponent> separator;
        juce::Label nameLabel;
        std::unique_ptr<FillComponent> divider;
        std::unique_ptr<VLZephanMainMenu> menu;
        sigslot::scoped_connection deviceConnection, nameConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPanel)
    };

    VLZephanLookAndFeelWithTitlebar (const VideoConsoleHandle*);
    ~VLZephanLookAndFeelWithTitlebar() override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    std::optional<VideoConsoleHandle> console;
    std::unique_ptr<juce::Drawable> logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanLookAndFeelWithTitlebar)
};
