#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HidDevices;
class SyncTree;
struct SourceState;

/** A vertical fader of the streamer strips: a slider from 0 to 1 in steps of 0.01 that knows
    whether the mouse is down on it, and asks for a reset when it is released with Ctrl held. */
class PlektraFader : public juce::Component
{
public:
    PlektraFader();
    ~PlektraFader() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    sigslot::signal_st<> resetRequested;
    bool dragging = false;

private:
    PlektraLookAndFeel lookAndFeel;

public:
    juce::Slider slider;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraFader)
};

/** One input of the streamer console on its audio setup page: the source's level in the
    stream mix (left fader) and in the headphone mix (right fader), tied together while the
    source is linked.

    While its page is shown the faders are the master copy: every 10 ms the strip pushes what
    moved to the console, following the link rule. What the console reports comes back into
    the faders: the stream level (unless a fader is held), the headphone level (while not
    linked) and the link flag. The headphone level and the link flag live in the session's
    record of the streamer console and are touched only while the device key names one. */
class PlektraChanStrip : public juce::Component,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public SyncPropertyBase<float>::Listener,
                         public juce::Timer
{
public:
    static constexpr int timerPeriodMs = 10;
    static constexpr float defaultLevel = 0.71f;

    /** Follows the strip's `linked`: a closed chain while linked, an open one otherwise. */
    class LinkButton : public juce::Button
    {
    public:
        explicit LinkButton (Property<bool>& linked);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;

    private:
        void loadIcon (bool isLinked);

        sigslot::scoped_connection linkedConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButton)
    };

    /** The gear at the foot of a configurable input's strip. */
    class ConfigButton : public juce::Button
    {
    public:
        ConfigButton();

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigButton)
    };

    PlektraChanStrip (SyncTree& consoleTree, int sourceIndex, sigslot::signal_st<>& mixEdited, HidDevices& hidDevices,
                      Property<DeviceUID>& deviceRef, ConsoleHandle records);
    ~PlektraChanStrip() override;

    /** "Combo Input", "Headset", "Wireless Microphone", "Sound Pads", "USB 1", "HDMI",
        "USB 2"; empty for any other index. */
    static juce::String getChannelName (int sourceIndex);

    /** Pushes both faders to the console now, as if neither had been pushed before (so a
        linked source takes the stream fader's value), and restarts the timer. */
    void pushNow();

    /** Sets both faders (asynchronous notification). */
    void setFaderValues (float stream, float headphones);

    virtual void resetStreamLevel() {}
    virtual void resetHeadphoneLevel() {}

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<float>*) override;
    void timerCallback() override;

    Property<bool> linked { false };
    /** Runs the fader timer while true; the page keeps it equal to its own shown flag. */
    Property<bool> timerEnabled { false };

    FloatPropertyArray streamLevels;
    const int sourceIndex;

    std::unique_ptr<juce::Drawable> channelIcon, streamIcon, headphonesIcon;
    PlektraFader streamFader, headphoneFader;
    LinkButton linkButton;

    juce::Rectangle<int> footerArea, bodyArea, channelIconArea, streamIconArea, headphonesIconArea;
    double lastStreamValue = -1.0, lastHeadphoneValue = -1.0;

protected:
    /** The session's record of this source while the device key names a streamer console,
        else null. */
    SourceState* getConsoleRecord() const;
    SyncProperty<float>& streamLevel() noexcept { return streamLevels[sourceIndex]; }
    void writeStreamLevel (float level);
    void drawStrip (juce::Graphics&, juce::Colour body, float iconOpacity);

private:
    void bindToConsole();

    HidDevices& hidDevices;
    Property<DeviceUID>& deviceRef;
    ConsoleHandle records;
    sigslot::signal_st<>& mixEdited;

    sigslot::scoped_connection streamResetConnection, headphoneResetConnection, headphoneLevelConnection, linkConnection,
        timerEnabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraChanStrip)
};

/** The strip of an input the console can select (Combo Input, Headset, Wireless
    Microphone): a set-up button, Ctrl-release resets of its faders, and dimming while another
    input is the selected one. */
class MicXChanStrip : public PlektraChanStrip
{
public:
    MicXChanStrip (SyncTree& consoleTree, int sourceIndex, sigslot::signal_st<>& mixEdited, Property<int>& configuredChannel,
                   HidDevices& hidDevices, Property<DeviceUID>& deviceRef, ConsoleHandle records);

    /** Enables the strip's controls at full alpha, or disables them at 0.4. */
    void setChannelActive (bool active);
    bool isChannelActive() const noexcept { return channelActive; }

    void resetStreamLevel() override;
    void resetHeadphoneLevel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ConfigButton setupButton;

private:
    bool channelActive = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicXChanStrip)
};

/** The USB 2 input's strip: its set-up button shows only while the input can be set up. */
class Usb2XChanStrip : public PlektraChanStrip
{
public:
    Usb2XChanStrip (SyncTree& consoleTree, int sourceIndex, sigslot::signal_st<>& mixEdited, Property<int>& configuredChannel,
                    Property<bool>& usb2SetupAvailable, HidDevices& hidDevices, Property<DeviceUID>& deviceRef, ConsoleHandle records);

    void resized() override;

    ConfigButton setupButton;

private:
    sigslot::scoped_connection setupAvailableConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Usb2XChanStrip)
};
