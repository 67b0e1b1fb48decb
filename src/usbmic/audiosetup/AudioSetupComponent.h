#pragma once

#include "engine/session/MicrophoneHandle.h"
#include "processors/DepthSparklePunchPanel.h"
#include "processors/InputProcessingPanel.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CloseButton;
class InputAphexExciterPanel;

/** The 780 x 422 panel of the USB microphones' audio setup: the bound microphone's picture,
    name and input gain on the left, and its processing on the right (the basic knobs, or in
    advanced mode the buttons that open one of four processor pages over both columns). A
    KV1 5th Gen recording in 32-bit float shows a notice over the processing instead.

    While the overlay is open the panel follows the engine's audio-setup device, through one
    current microphone (the basic panel's) that every part of it binds to once; every 50 ms it
    copies the shown page's knobs into the record (only what changed). It never touches a
    device model. Message thread only. */
class AudioSetupComponent : public juce::Component,
                            private juce::Timer
{
public:
    static constexpr int panelWidth = 780;
    static constexpr int panelHeight = 422;
    static constexpr int tickMs = 50;

    /** Returns from a processor page to the basic view: a white chevron. */
    class BackButton : public juce::Button
    {
    public:
        BackButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> chevron;
    };

    /** The microphone's input gain in whole decibels between a minus and a plus button that
        step it (holding one repeats). It binds once to the audio setup's current microphone,
        which follows `device`, and shows it only while the overlay is open, and only for the
        two microphones it serves. */
    class InputGainPanel : public juce::Component,
                           private juce::Button::Listener
    {
    public:
        InputGainPanel (CurrentMicrophone& microphone, Property<bool>& shown, Property<DeviceUID>& device);
        ~InputGainPanel() override;

        ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
        ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };

        const juce::String& getGainText() const noexcept { return gainText; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void buttonClicked (juce::Button*) override;
        bool showsDevice() const noexcept;
        void showGain (float gain);

        CurrentMicrophone& microphone;
        Property<bool>& shown;
        Property<DeviceUID>& device;
        juce::String gainText;
        sigslot::scoped_connection shownConnection, movedConnection, gainConnection;
    };

    /** The notice over the processing while the microphone records in 32-bit floating point.
        It takes every click, so nothing beneath it can be used. */
    class FloatModePanel : public juce::Component
    {
    public:
        FloatModePanel();
        void paint (juce::Graphics&) override;

        /** The notice's text, and the box it is fitted into (at most three lines). */
        static juce::String getMessage();
        static juce::Rectangle<float> getMessageArea (int width, int height);
    };

    AudioSetupComponent (MicrophoneHandle, Property<bool>& shown, Property<DeviceUID>& selectedDevice);
    ~AudioSetupComponent() override;

    CloseButton& getCloseButton() noexcept { return *closeButton; }
    BackButton& getBackButton() noexcept { return *backButton; }
    InputGainPanel& getGainPanel() noexcept { return *gainPanel; }
    DepthSparklePunchPanel& getBasicPanel() noexcept { return *basicPanel; }
    InputProcessingPanel& getProcessorPage (InputProcessingPanel::PanelID page) noexcept;
    FloatModePanel& getFloatModePanel() noexcept { return *floatModePanel; }
    const juce::String& getMicrophoneName() const noexcept { return microphoneName; }
    bool isTicking() const noexcept { return isTimerRunning(); }

    /** One tick of the 50 ms timer: the shown page's knobs into the record. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onShownChanged (bool isShown);
    /** The microphone the panels' key names now, its first page and the timer that copies its
        knobs: on every move of their current microphone. */
    void showMicrophone();
    void showPanel (InputProcessingPanel::PanelID page);
    void onFloatModeChanged (bool on);
    /** Whether a KV1 5th Gen records in 32-bit float now. */
    bool isFloatModeShown();

    MicrophoneHandle records;
    Property<bool>& shown;
    Property<DeviceUID>& selectedDevice;
    std::unique_ptr<CloseButton> closeButton;
    std::unique_ptr<juce::Drawable> microphonePicture;
    juce::String microphoneName, microphoneTitle;
    std::unique_ptr<InputGainPanel> gainPanel;
    std::unique_ptr<BackButton> backButton;
    std::unique_ptr<DepthSparklePunchPanel> basicPanel;
    std::unique_ptr<InputProcessingPanel> compressorPanel, noiseGatePanel, highPassPanel;
    std::unique_ptr<InputAphexExciterPanel> exciterPanel;
    std::unique_ptr<FloatModePanel> floatModePanel;
    sigslot::scoped_connection shownConnection, selectedDeviceConnection, movedConnection, pageConnection, advancedConnection,
        floatModeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupComponent)
};
