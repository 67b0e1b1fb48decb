#pragma once

#include "app/CorvaneApplication.h"

class CorvaneLookAndFeelWithTitlebar;
class MainComponent;

/** The application's one main window: its own 71-pixel title bar (drawn by the window's
    look-and-feel, with the navigation panel in the maximise button's place) over the main
    component, sized to fit the component exactly (no frame). On the desktop and visible once
    constructed. Message thread. */
class CorvaneApplication::MainWindow : public juce::DocumentWindow
{
public:
    MainWindow (const juce::String& name, CorvaneEngine& engine, OutputDeviceWatcher& outputWatcher,
                ApplicationSettings& settings, sigslot::signal_st<>& restartSignal);
    ~MainWindow() override;

    /** The colour of the sidebar, which the title bar takes over; the main component sets it. */
    Property<juce::Colour> sidebarColour { juce::Colour() };
    /** Set while a window over the main window dims it. */
    Property<bool> dimmed { false };

    void closeButtonPressed() override;
    void maximiseButtonPressed() override {}
    /** JUCE disables the title-bar buttons of a window that is not active; the panel in the
        maximise slot is the application's navigation and stays usable (its Back and Settings
        follow the busy text alone). */
    void activeWindowStatusChanged() override;
    juce::BorderSize<int> getBorderThickness() override { return {}; }

    MainComponent& getMainComponent() const;
    CorvaneLookAndFeelWithTitlebar& getTitleBarLookAndFeel() const noexcept { return *titleBarLookAndFeel; }

private:
    std::unique_ptr<CorvaneLookAndFeelWithTitlebar> titleBarLookAndFeel;
    sigslot::scoped_connection sidebarColourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
