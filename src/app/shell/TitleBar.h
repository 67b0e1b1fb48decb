#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ShowSelectButton;
class VLT2LookAndFeel;
struct CurrentShowState;
enum class VLT2UIMode : int;

/** The main window's own title bar: a strip filled with the sidebar's colour that holds the
    close and minimise buttons over the sidebar and, right of it, the navigation panel (Back,
    the logo, the console's current show and Settings). JUCE asks it for the window's buttons;
    the panel takes the maximise button's place. Everything else is drawn as the application's
    look-and-feel draws it. Message thread. */
class CorvaneLookAndFeelWithTitlebar : public CorvaneLookAndFeel
{
public:
    static constexpr int titleBarHeight = 71;
    /** Where the panel starts, in window coordinates: one pixel right of the sidebar. */
    static constexpr int panelLeft = 312;
    /** The sidebar colour for which the panel shows only its Settings button. */
    static constexpr juce::uint32 plainSidebarColour = 0xFF212121;

    /** What the title bar shows and drives; everything outlives the look-and-feel. */
    struct Bindings
    {
        Property<juce::Colour>& sidebarColour;
        sigslot::signal_st<>& backRequested;
        Property<bool>& appSettingsVisible;
        Property<VLT2UIMode>& uiMode;
        CurrentShowState& currentShow;
        Property<DeviceUID>& selectedDevice;
        Property<DeviceUID>& settingsDevice;
        Property<bool>& pagesAccessible;
        Property<juce::String>& busyText;
    };

    CorvaneLookAndFeelWithTitlebar (Property<juce::Colour>& sidebarColour, sigslot::signal_st<>& backRequested,
                                    Property<bool>& appSettingsVisible, Property<VLT2UIMode>& uiMode,
                                    CurrentShowState& currentShow, Property<DeviceUID>& selectedDevice,
                                    Property<DeviceUID>& settingsDevice, Property<bool>& pagesAccessible,
                                    Property<juce::String>& busyText);

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    /** The navigation panel in the maximise button's place. */
    class CustomPanel : public juce::Button,
                        private SyncPropertyBase<int>::Listener
    {
    public:
        explicit CustomPanel (const Bindings& shared);
        ~CustomPanel() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

        juce::DrawableButton& getBackButton() noexcept { return backButton; }
        juce::DrawableButton& getSettingsButton() noexcept { return settingsButton; }
        ShowSelectButton& getShowSelector() noexcept { return *showSelector; }
        const juce::Component& getContainer() const noexcept { return container; }
        bool isShowIconVisible() const noexcept { return showIconVisible; }
        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

        static juce::Rectangle<float> getLogoArea() { return { 418.0f, 18.0f, 60.0f, 16.0f }; }

    private:
        void updateShowSelector();
        void updateBackButton();
        void setButtonsAccessible (bool accessible);
        void applyBusyText (const juce::String& busy);
        void applySidebarColour (juce::Colour colour);
        void showIconChanged();
        void syncPropertyChanged (SyncPropertyBase<int>*) override;

        Bindings bindings;
        juce::Component container;
        juce::DrawableButton backButton { "Back", juce::DrawableButton::ImageFitted };
        std::unique_ptr<juce::Drawable> logo;
        juce::DrawableButton settingsButton { "Settings", juce::DrawableButton::ImageFitted };
        std::unique_ptr<ShowSelectButton> showSelector;
        std::unique_ptr<juce::Drawable> showIcon;
        bool showIconVisible = false;
        juce::Rectangle<int> iconArea;
        std::unique_ptr<VLT2LookAndFeel> showSelectorLookAndFeel;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPanel)
    };

private:
    Bindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneLookAndFeelWithTitlebar)
};
