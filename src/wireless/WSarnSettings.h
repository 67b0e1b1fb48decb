#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/WirelessTypes.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "wireless/WLumo2SettingsBase.h"
#include "wireless/WirelessConfirmationLookAndFeel.h"
#include "wireless/WirelessGainButtons.h"
#include "wireless/WirelessVolumeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class WirelessHandle;
class WLumo2DiskFormatter;
class WSarnRoutingPopup;
class WirelessButtonModePopOver;

/** The settings page of the SARN wireless system: its receivers (kind 10 with time code, 13
    without), its transmitters on their own (11, 12), the Quillet microphone (14) and, embedded
    in a receiver's page, the transmitters heard through it (22, 23).

    A receiver shows the routing, the gain mode with the control of that mode, the backlight,
    the button mode, plug-in detection and, in Headset mode, the gain assistance ("Tovimo")
    with its manual gain; kind 10 adds the time-code panel. A transmitter shows the gain
    assistance, the button mode, the LEDs, the recording mode, the high-pass filter and the
    time-out, with its storage and the drop-out markers when on its own, or Apply and Discard
    while its changes wait when heard through a receiver.

    The page binds its controls to the device's record while it shows it, and keeps every
    connection it makes in its own lists, dropped when it lets the device go: a record that
    is released and filled again by another device is never edited by this page's old
    controls. Its confirmation boxes ask Cancel or Continue (Escape cancels); unbinding closes
    only the boxes this page and its time-code panel opened, and an answer that arrives after
    the page was rebound or destroyed is ignored.

    The page sets only its own height; its container gives it its width. Message thread. */
class WSarnSettings : public WLumo2SettingsBase,
                      private juce::Timer
{
public:
    /** The look of the page's confirmation boxes. */
    using LookAndFeel = WirelessConfirmationLookAndFeel;

    /** One row of the gain-mode list: the mode's icon and text, dark while selected. */
    class GainModeItem : public juce::Button
    {
    public:
        explicit GainModeItem (int mode);
        ~GainModeItem() override;

        Property<bool> selected { false };
        const int mode;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const juce::String text;
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection selectedConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainModeItem)
    };

    /** The list of the output gain modes the routing allows, shown in a call-out box from the
        gain-mode button: Manual and Preset on the first and last time-code routings (3 and 7),
        Headphone and Headset as well otherwise. A click on a row emits `modeChosen` with its
        mode, the selected one included, and closes the enclosing box. The page owns the
        popover and lends it to each box. Message thread. */
    class GainModePopover : public juce::Component
    {
    public:
        GainModePopover();
        ~GainModePopover() override;

        Property<WirelessDeviceTypes::OutputGainMode> gainMode { WirelessDeviceTypes::OutputGainMode (1) };
        Property<WirelessDeviceTypes::RoutingType> routing { WirelessDeviceTypes::RoutingType (0) };
        sigslot::signal_st<WirelessDeviceTypes::OutputGainMode> modeChosen;

        static constexpr int width = 126;
        static constexpr int rowHeight = 38;
        static constexpr int rowGap = 1;

        /** The text of a mode ("Manual", "Preset", "Headphone", "Headset"); empty for others. */
        static juce::String modeText (int mode);
        /** The mode's icon, as the rows and the page's button show it; null for other modes. */
        static std::unique_ptr<juce::Drawable> modeIcon (int mode);
        /** Where a mode's icon is fitted inside its row's icon strip. */
        static juce::Rectangle<int> iconArea (int mode);

        /** Builds the rows for the current routing and marks the current mode; the page calls
            it just before each showing. */
        void rebuild();
        /** Every row's selected flag from the mode. */
        void markSelected (WirelessDeviceTypes::OutputGainMode mode);

        const std::vector<std::unique_ptr<GainModeItem>>& getRows() const noexcept { return rows; }

        void resized() override;

    private:
        std::vector<std::unique_ptr<GainModeItem>> rows;
        sigslot::scoped_connection gainModeConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainModePopover)
    };

    /** The receiver's time code: on/off, the frame rate, real time, a reset to zero and the
        way to the time-code routings. It edits only its four values, which the page binds to
        the receiver, and asks before anything that can disturb a recording: switching time
        code off, real time, a new frame rate and the reset. A cancelled box changes nothing
        (a new rate that was not confirmed is taken back off the box). A value that changes
        from the device moves the controls without asking. Message thread. */
    class TimeCodePanel : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener
    {
    public:
        TimeCodePanel();
        ~TimeCodePanel() override;

        Property<bool> timecodeEnabled { false };
        Property<WirelessDeviceTypes::FrameRate> frameRate { WirelessDeviceTypes::Fps23_98 };
        Property<bool> realTime { false };
        /** In samples at 48 kHz. */
        Property<juce::uint32> position { 0 };

        /** The user asked for the time-code routings. */
        sigslot::signal_st<> modesRequested;
        /** The user confirmed resetting the time code to zero. */
        sigslot::signal_st<> resetConfirmed;

        static constexpr int panelHeight = 192;

        static inline const juce::String offMessage {
            "Are you sure you want to turn off timecode?\nThis will delete all current timecode settings from the RX"
        };
        static inline const juce::String realTimeMessage { "Changing this mode will interfere with any ongoing recordings. Do you want to continue?" };
        static inline const juce::String resetMessage { "This will reset your timecode to 00:00:00:00" };
        static inline const juce::String rateMessage { "This will reset your timecode to 00:00:00:00 and start a new recording." };
        static inline const juce::String realTimeRateMessage { "This will start a new recording. Do you want to continue?" };

        /** "23.98 fps" to "30 fps" for the rates 0 to 5; empty for others. */
        static juce::String frameRateText (int rate);
        /** The time-code flags of a rate as samplesToTimecode takes them. */
        static juce::uint32 timecodeFlags (int rate);
        /** The position as hours, minutes, seconds and frames ("00:00:00:00"), a semicolon
            before the frames at the drop-frame rate. */
        static juce::String positionText (juce::uint32 samples, int rate);

        /** Closes the box the panel has open, as cancelled; its answer is then ignored. */
        void closeConfirmation();
        juce::AlertWindow* getOpenConfirmation() const noexcept { return confirmation.getComponent(); }

        juce::ToggleButton& getOnOffToggle() noexcept { return onOffToggle; }
        juce::TextButton& getModesButton() noexcept { return modesButton; }
        juce::ComboBox& getFrameRateBox() noexcept { return frameRateBox; }
        juce::ToggleButton& getRealTimeToggle() noexcept { return realTimeToggle; }
        juce::Label& getPositionText() noexcept { return positionLabel; }
        ColouredDrawableButton& getResetButton() noexcept { return *resetButton; }
        juce::Label& getResetLabel() noexcept { return resetLabel; }
        juce::Label& getFrameRateLabel() noexcept { return frameRateLabel; }
        juce::Label& getRealTimeLabel() noexcept { return realTimeLabel; }
        juce::Label& getTitle() noexcept { return title; }

        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;
        void comboBoxChanged (juce::ComboBox*) override;

    private:
        void showEnabled (bool enabled);
        void showFrameRate (WirelessDeviceTypes::FrameRate rate);
        void showRealTime (bool on);
        void refreshEnables();
        void refreshText();
        /** A Cancel / Continue box; answered runs with true for Continue only while the box is
            still this panel's latest. */
        void confirm (const juce::String& message, std::function<void (bool)> answered);
        void dropConfirmation();

        juce::Label title;
        juce::ToggleButton onOffToggle;
        juce::TextButton modesButton;
        juce::Label frameRateLabel;
        juce::ComboBox frameRateBox;
        juce::Label realTimeLabel;
        juce::ToggleButton realTimeToggle;
        juce::Label positionLabel;
        std::unique_ptr<ColouredDrawableButton> resetButton;
        juce::Label resetLabel;

        juce::Component::SafePointer<juce::AlertWindow> confirmation;
        /** Counts the boxes, so that an answer to one that was closed from outside is ignored. */
        int asked = 0;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeCodePanel)
    };

    WSarnSettings (WirelessHandle records, sigslot::signal_st<>& wirelessDiagnosticsRequested, Property<DeviceUID>& pendingSelection,
                   WLumo2DiskFormatter& formatter, Property<bool>& pagesAccessible);
    ~WSarnSettings() override;

    static constexpr int headerStripHeight = 223;
    static constexpr int receiverHeight = 294;
    static constexpr int timeCodeHeight = 199;
    static constexpr int diagnosticsHeight = 52;
    static constexpr int transmitterPageHeight = 202;
    static constexpr int transmitterPageGap = 7;
    static constexpr int relayedHeight = 223;
    static constexpr int transmitterHeight = 364;

    /** Where the information glyph leads: the help page on the gain modes, and the one on the
        gain assistance (for the second transmitter model). An address the launcher refuses
        opens nothing. Embedded pages follow the page's. */
    Property<juce::String> gainModeHelpPage, tovimoHelpPage;

    /** Opens a help page; tests replace it. */
    std::function<bool (const juce::String&)> openHelp;

    void mouseDown (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Ends the record button's lock-out once its time has passed (the timer calls it). */
    void timerCallback() override;
    /** Whether the record button is still held after a confirmed Apply. */
    bool isLockedOut() const noexcept override { return lockedOut; }

    // The parts tests look at.
    juce::TextButton& getApplyButton() noexcept { return applyButtons.apply; }
    juce::TextButton& getDiscardButton() noexcept { return applyButtons.discard; }
    SettingsButton& getRoutingButton() noexcept { return routingButton; }
    juce::TextEditor& getRoutingCaption() noexcept { return routingCaption; }
    SettingsButton& getGainModeButton() noexcept { return gainModeButton; }
    WirelessFineGainButton& getFineGainButton() noexcept { return fineGainButton; }
    WirelessPresetGainButton& getPresetGainButton() noexcept { return presetGainButton; }
    WirelessVolumeButton& getHeadsetVolume() noexcept { return headsetVolume; }
    WirelessVolumeButton& getHeadphoneVolume() noexcept { return headphoneVolume; }
    SettingsButton& getBacklightButton() noexcept { return backlightButton; }
    SettingsButton& getButtonModeButton() noexcept { return buttonModeButton; }
    juce::TextEditor& getButtonModeCaption() noexcept { return buttonModeCaption; }
    SettingsButton& getMuteButton() noexcept { return muteButton; }
    SettingsButton& getPlugInDetectButton() noexcept { return plugInDetectButton; }
    SettingsButton& getTovimoButton() noexcept { return tovimoButton; }
    WirelessVolumeButton& getMicGain() noexcept { return micGain; }
    juce::TextEditor& getMicGainCaption() noexcept { return micGainCaption; }
    SettingsButton& getRecordButton() noexcept { return recordButton; }
    HpfControl& getHpfControl() noexcept { return hpfControl; }
    SettingsButton& getTimeoutButton() noexcept { return timeoutButton; }
    juce::ToggleButton& getDropoutToggle() noexcept { return dropoutToggle; }
    juce::Drawable& getInfoIcon() noexcept { return *infoIcon; }
    TimeCodePanel& getTimeCodePanel() noexcept { return timeCodePanel; }
    GainModePopover& getGainModePopover() noexcept { return gainModePopover; }
    WirelessButtonModePopOver& getButtonModePopOver() noexcept { return *buttonModePopOver; }
    WSarnRoutingPopup& getRoutingWindow() noexcept { return *routingWindow; }
    const juce::String& getBadgeText() const noexcept { return badgeText; }
    WSarnSettings* getTransmitterPage (int n) const noexcept { return (n == 0 ? transmitter1Page : transmitter2Page).get(); }
    /** The Apply notice this page has open; null when none. */
    juce::AlertWindow* getOpenNotice() const noexcept { return applyButtons.getOpenNotice(); }
    /** The call-out box lending the gain-mode list, or null. */
    juce::CallOutBox* getGainModeBox() const;

private:
    /** Calls fn (record's value, control) for each of a receiver's nine controls that edit a
        value of the current record. */
    template <typename Fn>
    void forEachReceiverPair (Fn&& fn);
    void bindToDevice();
    void showSarnDevice();
    void dismissGainModeBox();
    void showGainModePopover();
    void openRoutingWindow (WirelessDeviceTypes::RoutingType routing);
    void applyRouting();

    void showRoutingCaption (bool timecodeEnabled);
    void showRouting (WirelessDeviceTypes::RoutingType routing);
    void showGainMode (WirelessDeviceTypes::OutputGainMode mode);
    void showBacklight (juce::uint8 value);
    void showPlugInDetect (bool on);
    void showTimeout (bool on);
    void showRecordingMode (WirelessDeviceTypes::RecordingModeType mode);
    void showMute (bool none);
    void showButtonMode (WirelessDeviceTypes::ButtonModeType mode);
    void showTovimo (WirelessDeviceTypes::GainAssistMode mode);
    void showHighPassFilter (HighPassFiltrable value);
    void showSystemControlsHidden (bool hidden);
    void showStorageBusy (bool busy);
    void refreshGainControls();
    void writeManualGain (int gain);
    void rebuildTransmitterPages();
    void updateHeight();
    void lockRecordButton();
    void openInfoPage();

    bool isReceiver() const noexcept;
    bool isRelayed() const noexcept;
    bool isQuilletType();

    sigslot::signal_st<>& diagnosticsRequested;
    WLumo2DiskFormatter& formatter;
    Property<bool>& pagesAccessible;

    std::unique_ptr<juce::Drawable> outputIcon, headsetPicture;
    ApplyDiscardButtons applyButtons { *this };
    SettingsButton routingButton;
    juce::TextEditor routingCaption;
    SettingsButton gainModeButton;
    juce::TextEditor gainModeCaption;
    WirelessFineGainButton fineGainButton;
    juce::TextEditor fineGainCaption;
    WirelessPresetGainButton presetGainButton;
    juce::TextEditor presetGainCaption;
    WirelessVolumeButton headsetVolume { {}, 0, 10 };
    juce::TextEditor headsetVolumeCaption;
    WirelessVolumeButton headphoneVolume { {}, 0, 10 };
    juce::TextEditor headphoneVolumeCaption;
    SettingsButton backlightButton;
    juce::TextEditor backlightCaption;
    SettingsButton buttonModeButton;
    juce::TextEditor buttonModeCaption;
    SettingsButton muteButton;
    juce::TextEditor muteCaption;
    SettingsButton plugInDetectButton;
    juce::TextEditor plugInDetectCaption;
    SettingsButton tovimoButton;
    juce::TextEditor tovimoCaption;
    std::unique_ptr<juce::Drawable> infoIcon;
    WirelessVolumeButton micGain { "dB", 0, 30 };
    juce::TextEditor micGainCaption;
    juce::TextEditor ledsCaption;
    SettingsButton recordButton;
    juce::TextEditor recordCaption;
    HpfControl hpfControl { 0 };
    juce::TextEditor hpfCaption;
    SettingsButton timeoutButton;
    juce::TextEditor timeoutCaption;
    TimeCodePanel timeCodePanel;
    juce::String badgeText;
    FillComponent optionBand;
    juce::Label dropoutLabel;
    juce::ToggleButton dropoutToggle;
    juce::Label dropoutDescription;
    std::unique_ptr<WSarnRoutingPopup> routingWindow;
    GainModePopover gainModePopover;
    std::unique_ptr<WirelessButtonModePopOver> buttonModePopOver;
    std::unique_ptr<WSarnSettings> transmitter1Page, transmitter2Page;
    std::unique_ptr<LookAndFeel> confirmationLookAndFeel;

    /** The page's connections to the current record, made once. */
    std::vector<sigslot::scoped_connection> connections;
    /** The shown device's high-pass filter: refers to its slot's, which is the input side's
        and no part of the wireless record. */
    Property<HighPassFiltrable> highPass;
    bool storageBusy = false;
    /** Set while the user edits the manual gain, so that the mode write that follows does not
        move the control again. */
    bool writingManualGain = false;

    juce::Component::SafePointer<juce::CallOutBox> gainModeBox;
    bool lockedOut = false;
    /** The device the lock-out holds; a page bound to another device starts unlocked. */
    DeviceUID lockedKey;

    sigslot::scoped_connection pageMoved, storageBusyConnection, routingApplied, gainModeChosen, modesRequested,
        resetConfirmed, manualGainEdited, helpPagesFollowed[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WSarnSettings)
};
