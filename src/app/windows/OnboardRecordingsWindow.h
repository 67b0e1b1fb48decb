#pragma once

#include "core/Property_Base.h"
#include "core/DeviceUID.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class CorvaneSession;

/** The content of the onboard recordings prompt: it tells the user that a transmitter's
    recordings are best reached through its charge case, and on "Continue" has the session
    mount the waiting transmitters' storage and selects a lone connected transmitter. It opens
    itself while transmitters wait and closes when none do; with "Don't ask me again" ticked
    once, the waiting transmitters are mounted without asking. Message thread. */
class OnboardRecordingsComponent : public juce::Component,
                                   private juce::Button::Listener
{
public:
    static constexpr int defaultWidth = 468;
    static constexpr int defaultHeight = 200;

    /** Everything outlives the component. */
    OnboardRecordingsComponent (CorvaneSession* session, ApplicationSettings* settings, Property<DeviceUID>* selectedDevice,
                                Property<bool>* isOpen);
    ~OnboardRecordingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The waiting list changed: shows, hides or (when the user never wants to be asked)
        answers for the user. */
    void onPendingMountsChanged (std::vector<DeviceUID> waiting);
    /** The user's consent: the waiting transmitters are mounted and a lone connected
        transmitter is selected. */
    void proceed();

    juce::ToggleButton& getDontAskToggle() noexcept { return dontAskToggle; }
    juce::TextButton& getContinueButton() noexcept { return continueButton; }

private:
    void buttonClicked (juce::Button*) override;

    CorvaneSession* session;
    ApplicationSettings* settings;
    Property<DeviceUID>* selectedDevice;
    Property<bool>* isOpen;
    juce::ToggleButton dontAskToggle { "Don't ask me again" };
    juce::TextButton continueButton { "Continue" };

    sigslot::scoped_connection openConnection;
    sigslot::scoped_connection pendingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnboardRecordingsComponent)
};

/** Asks before the storage of waiting transmitters is mounted: a borderless window on the
    desktop with its own plain title bar, shown while its open flag is true. Built once by
    the main component, which dims the main window while it is open. */
class OnboardRecordingsWindow : public juce::DocumentWindow
{
public:
    static constexpr int titleBarHeight = 27;

    /** The session, the settings and the selection outlive the window. */
    OnboardRecordingsWindow (CorvaneSession& session, ApplicationSettings& settings, Property<DeviceUID>& selectedDevice);
    ~OnboardRecordingsWindow() override;

    /** True while the prompt is shown; setting it shows or hides the window. */
    Property<bool> isOpen { false };

    int getDesktopWindowStyleFlags() const override;
    /** No frame: the window is its title bar and its content. */
    juce::BorderSize<int> getBorderThickness() override;

    OnboardRecordingsComponent& getContent() noexcept { return *content; }

    /** The title bar is a plain band: no title, no icon. */
    class LookAndFeel : public CorvaneLookAndFeel
    {
    public:
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                         const juce::Image* icon, bool drawTitleTextOnLeft) override;
    };

private:
    void openChanged (bool open);

    std::unique_ptr<OnboardRecordingsComponent> content;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    sigslot::scoped_connection openConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnboardRecordingsWindow)
};
