#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class SyncTree;

/** A button of the multitrack page: its caption over a rounded vertical gradient. The owner
    gives the look of each selection state; the caption lets clicks through to the button. */
class CaptionedGradientButton : public juce::Button
{
public:
    bool isSelectedChoice() const noexcept { return selected; }
    juce::Label& getCaption() noexcept { return caption; }
    std::pair<juce::Colour, juce::Colour> getGradient() const noexcept { return { topColour, bottomColour }; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    CaptionedGradientButton (const juce::String& captionText, float captionPointHeight, float cornerSize);

    /** Stores the state and its colours and repaints; announces nothing. */
    void showSelection (bool isSelected, juce::Colour captionColour, juce::Colour top, juce::Colour bottom);

private:
    juce::Label caption;
    juce::Colour topColour, bottomColour;
    const float cornerSize;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptionedGradientButton)
};

/** A choice of a multitrack panel ("OFF", "Pre-Fader", …): grey while not chosen, its accent
    colour while chosen. Becoming or staying chosen while on screen announces it. */
class MultiButton : public CaptionedGradientButton
{
public:
    MultiButton (juce::String captionText, juce::Colour accentColour);

    void setSelected (bool isSelected);

private:
    const juce::Colour accent;
};

std::unique_ptr<MultiButton> makeMultiButton (juce::String captionText, juce::Colour accentColour);

//==============================================================================
/** The parts the recorder's and the USB output's tap panels share: the three tap choices, the
    bypass switch with its caption, the notice shown while the tap is off, and the texts that
    say what the chosen tap includes. Taps are 0 off, 1 pre-fader, 2 post-fader; any other
    value chooses nothing and shows nothing. */
struct MultitrackTapParts
{
    MultitrackTapParts (juce::Component& owner, const juce::String& offNoticeText);

    /** Selects the tap's button and shows the notice or the switch; the owner lays out again. */
    void showTap (int tap);
    /** The switch shows the bypass, and the pre-fader texts follow it. */
    void showBypass (bool bypass);
    /** The plain text the panel's accessible description carries for the shown state. */
    juce::String describe() const;
    /** The texts that go with a tap choice in announcements (none unless post-fader). */
    juce::String tapAnnouncement() const;
    void layout (int width, int height);
    void paint (juce::Graphics&) const;

    /** The text areas drawn now (for what is on screen). */
    std::vector<const juce::AttributedString*> drawnTexts() const;

    int shownTap = -1;
    bool shownBypass = false;
    std::array<std::unique_ptr<MultiButton>, 3> buttons;
    DeviceConfigButton bypassSwitch;
    juce::Label offNotice, switchCaption;
    juce::AttributedString preFaderText, bypassText, postFaderText, faderWarning, microphoneWarning;
    std::unique_ptr<juce::Drawable> warningIcon;
    juce::Rectangle<int> upperPreFaderArea, upperPostFaderArea, lowerArea, warningIconArea;
};

//==============================================================================
/** What the two USB panels share: the console's records, and the way a change that
    interrupts the console's USB audio is asked for. The container titles its dialog with
    `applyTitle` and runs the action of `applyRequest` only when the user applies; the console
    re-enumerates, so the action also asks the shell to select the console again. */
class USBPanelBase : public juce::Component,
                     protected SyncPropertyBase<OutputMultiModeType>::Listener
{
public:
    USBPanelBase (DeviceStateProperties& deviceState, sigslot::signal_st<std::function<void()>>& applyRequest,
                  Property<std::pair<DeviceUID, bool>>& pendingReselect, Property<DeviceUID>& selectedDevice,
                  sigslot::signal_st<juce::String>& applyTitle);
    ~USBPanelBase() override;

    /** Changes the property to the value, directly or once confirmed, as the panel requires. */
    virtual void requestModeChange (SyncProperty<OutputMultiModeType>& property, int newValue) = 0;

protected:
    /** Asks to apply; the action remembers the device selected now and does nothing once
        this panel is gone. */
    void askToApply (SyncProperty<OutputMultiModeType>& property, int newValue);
    /** Runs first when a confirmed change is applied. */
    virtual void prepareModeChange (int /*newValue*/) {}

    DeviceStateProperties& deviceState;
    sigslot::signal_st<std::function<void()>>& applyRequest;
    Property<std::pair<DeviceUID, bool>>& pendingReselect;
    Property<DeviceUID>& selectedDevice;
    sigslot::signal_st<juce::String>& applyTitle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBPanelBase)
};

/** The layout of USB 1's inputs: "Standard" (Main and Chat) or "Expanded" (four more). Either
    change interrupts USB audio and is confirmed; leaving the expanded layout first releases
    every channel that uses one of the four extra inputs. */
class USBInPanel : public USBPanelBase,
                   private juce::Button::Listener
{
public:
    USBInPanel (DeviceStateProperties& deviceState, sigslot::signal_st<std::function<void()>>& applyRequest,
                Property<std::pair<DeviceUID, bool>>& pendingReselect, Property<DeviceUID>& selectedDevice,
                sigslot::signal_st<juce::String>& applyTitle, SyncTree& syncTree);
    ~USBInPanel() override;

    void requestModeChange (SyncProperty<OutputMultiModeType>& property, int newValue) override;

    MultiButton& getStandardButton() const noexcept { return *standardButton; }
    MultiButton& getExpandedButton() const noexcept { return *expandedButton; }
    const juce::AttributedString& getExplanation() const noexcept { return explanation; }
    juce::Rectangle<int> getExplanationArea() const noexcept { return explanationArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void prepareModeChange (int newValue) override;
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*) override;
    void showLayout();

    SyncTree& syncTree;
    std::unique_ptr<MultiButton> standardButton, expandedButton;
    juce::AttributedString explanation;
    juce::Rectangle<int> explanationArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBInPanel)
};

/** The multitrack tap of USB 1's output: off, before or after the faders, and the processing
    bypass offered with the pre-fader tap. Moving between the two taps writes at once;
    switching the multitrack on or off interrupts USB audio and is confirmed. */
class USBOutPanel : public USBPanelBase,
                    private SyncPropertyBase<bool>::Listener
{
public:
    USBOutPanel (DeviceStateProperties& deviceState, sigslot::signal_st<std::function<void()>>& applyRequest,
                 Property<std::pair<DeviceUID, bool>>& pendingReselect, Property<DeviceUID>& selectedDevice,
                 sigslot::signal_st<juce::String>& applyTitle);
    ~USBOutPanel() override;

    void requestModeChange (SyncProperty<OutputMultiModeType>& property, int newValue) override;
    /** Sets the panel's accessible description from what it shows. */
    void updateDescription();

    MultitrackTapParts& getParts() noexcept { return parts; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void pressTap (int tap);
    void showMode();

    MultitrackTapParts parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBOutPanel)
};

/** The multitrack tap of the console's own recorder and its processing bypass; every change
    writes at once. */
class RecorderPanel : public juce::Component,
                      private SyncPropertyBase<OutputMultiModeType>::Listener,
                      private SyncPropertyBase<bool>::Listener
{
public:
    explicit RecorderPanel (DeviceStateProperties& deviceState);
    ~RecorderPanel() override;

    void updateDescription();

    MultitrackTapParts& getParts() noexcept { return parts; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void showMode();

    DeviceStateProperties& deviceState;
    MultitrackTapParts parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderPanel)
};

//==============================================================================
/** The multitrack page of the device configuration: where the console's multitrack audio
    goes ("Recording", "USB 1 Output") and how USB 1's inputs are laid out ("USB 1 Input",
    offered from firmware 1.4.0 on). A strip of three destination buttons picks the panel
    shown below it; the choice lives only in the page. Message thread only. */
class MultitrackConfig : public juce::Component,
                         private SyncPropertyBase<juce::String>::Listener
{
public:
    enum MultiModeType : int
    {
        recording = 0,
        usbOutput = 1,
        usbInput = 2
    };

    /** A destination of the strip. */
    class DestinationButton : public CaptionedGradientButton
    {
    public:
        explicit DestinationButton (int index);

        void setSelected (bool isSelected);

        const int index;
    };

    MultitrackConfig (DeviceStateProperties& deviceState, sigslot::signal_st<std::function<void()>>& applyRequest,
                      Property<bool>& settingsAccessible, Property<std::pair<DeviceUID, bool>>& configRequest,
                      Property<DeviceUID>& selectedDevice, sigslot::signal_st<juce::String>& applyTitle, SyncTree& syncTree);
    ~MultitrackConfig() override;

    /** Whether a console firmware text offers the USB input layout: every version but
        1.0.x to 1.3.x, an empty or unreadable text included. */
    static bool offersInputLayout (const juce::String& firmwareText);

    /** Slot of `destination`: selects its button and shows its panel. */
    void showDestination (MultiModeType type);

    Property<MultiModeType> destination { recording };

    DestinationButton& getDestinationButton (int index) const { return *destinationButtons[(size_t) index]; }
    RecorderPanel& getRecorderPanel() const noexcept { return *recorderPanel; }
    USBOutPanel& getUSBOutPanel() const noexcept { return *usbOutPanel; }
    USBInPanel& getUSBInPanel() const noexcept { return *usbInPanel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    std::array<std::unique_ptr<DestinationButton>, 3> destinationButtons;
    std::unique_ptr<RecorderPanel> recorderPanel;
    std::unique_ptr<USBOutPanel> usbOutPanel;
    std::unique_ptr<USBInPanel> usbInPanel;
    SyncProperty<juce::String> firmwareVersion;
    sigslot::scoped_connection destinationConnection, accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultitrackConfig)
};
