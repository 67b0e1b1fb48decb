#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/WirelessHandle.h"
#include "model/WirelessTypes.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class WirelessStorage;
struct WirelessState;

/** The frame every wireless settings page shares: a header strip whose items the page
    supplies, the battery row with the power toggle, an optional storage panel, an optional
    device clock with "Synchronize Clock", and the diagnostics row. It also holds the LED,
    coarse-gain and merged/split items that several kinds show.

    The page follows `deviceUid` through one current record (`device`), which the page and
    its variants bind to once; on the record's `moved` (after each change of the key, and
    when the session fills or releases the key's slot) the page shows the new unit's values,
    lays itself out for its kind and drops what it held for the last one. A click writes the record's value and the page
    shows it only through the value's changed signal. A key the session does not hold writes
    nothing. Message thread. */
class WLumo2SettingsBase : public juce::Component,
                           public juce::Button::Listener
{
public:
    /** One item of the header strip: its button and its caption, neither owned here. */
    struct HeaderItem
    {
        juce::Component* control = nullptr;
        juce::TextEditor* label = nullptr;
        int labelWidth = 0;
    };

    /** The battery gauge: an outline, a green bar of level x 24 / 100 px and the percentage. */
    class WLumo2BatteryIndicator : public juce::Component
    {
    public:
        WLumo2BatteryIndicator();
        ~WLumo2BatteryIndicator() override;

        Property_Base<std::recursive_mutex, juce::uint8> level { 0 };

        /** Where the bar is drawn at the current size; empty at level 0. */
        juce::Rectangle<float> getFillArea() const;
        juce::Rectangle<float> getOutlineArea() const;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> outline, fill;
        sigslot::scoped_connection levelConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WLumo2BatteryIndicator)
    };

    /** The diagnostics request goes to the main component, which opens the wizard; the power
        target tells it which device to select again once it is back after its power change.
        The engine's page flag is not written: see the note on the flag in the engine. */
    WLumo2SettingsBase (WirelessHandle records, sigslot::signal_st<>& diagnosticsRequested, Property<DeviceUID>& powerTarget,
                        int headerHeight, bool hasClock, Property<bool>& pagesAccessible);
    ~WLumo2SettingsBase() override;

    Property<DeviceUID> deviceUid;

    /** The milliseconds the lock-out after a confirmed Apply is measured with; tests move it
        on. Pages a page builds take the page's. */
    std::function<juce::int64()> clock = [] { return juce::Time::currentTimeMillis(); };

    /** Whether a confirmed Apply still holds the page's Apply and Discard hidden; pages
        without them are never locked out. */
    virtual bool isLockedOut() const { return false; }

    /** The device clock's text for local wall-clock seconds, at the given moment's zone
        offset: the long date and the time, non-ASCII characters as spaces, "am"/"pm" of the
        time in capitals. */
    static juce::String deviceTimeText (juce::uint32 deviceSeconds, juce::Time now = juce::Time::getCurrentTime());
    /** The last two steps of that text, on a formatted date and time. */
    static juce::String tidyDeviceTimeText (const juce::String& formatted);

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // The parts tests and subclasses look at.
    const std::vector<HeaderItem>& getHeaderItems() const noexcept { return headerItems; }
    WLumo2BatteryIndicator& getBatteryIndicator() noexcept { return *batteryIndicator; }
    ColouredDrawableButton& getPowerButton() noexcept { return *powerButton; }
    ColouredDrawableButton& getSyncClockButton() noexcept { return *syncClockButton; }
    juce::TextButton& getStartDiagnosticsButton() noexcept { return startDiagnosticsButton; }
    juce::Label& getDeviceTimeValue() noexcept { return deviceTimeValue; }
    SettingsButton& getLedsButton() noexcept { return *ledsButton; }
    SettingsButton& getCoarseGainButton() noexcept { return *coarseGainButton; }
    SettingsButton& getOutputModeButton() noexcept { return *outputModeButton; }
    WirelessStorage* getStorage() noexcept { return storage.get(); }

    static constexpr int rowGap = 7;
    static constexpr int batteryRowHeight = 41;
    static constexpr int clockRowHeight = 64;
    static constexpr int diagnosticsRowHeight = 45;

protected:
    /** The Apply and Discard of a transmitter page whose settings wait to be applied. Both
        show while the session's pending list names the page's device, except that within the
        page's lock-out a list that still names it leaves them hidden. Discard reloads the
        records. Apply asks first, since applying can interrupt recordings on the paired
        transmitters: Continue hides both, notes the time, runs onApplied and applies the
        device's settings. Unbinding closes only the notice the page opened, and an answer
        meant for an earlier binding, or one arriving after the page is gone, is ignored. */
    class ApplyDiscardButtons
    {
    public:
        explicit ApplyDiscardButtons (WLumo2SettingsBase& page);
        ~ApplyDiscardButtons();

        static constexpr juce::int64 lockOutMs = 4000;
        static inline const juce::String notice { "Changing the recording mode will interfere with ongoing recordings on paired transmitters." };

        /** Adds both, hidden, as children of the page, which listens to them. */
        void addToPage();
        /** A new binding of the page; `followPending` shows both by the pending list. */
        void bound (bool followPending);
        /** Closes the page's notice, stops following the list and hides both. */
        void unbound();
        /** Handles a click of either button; false for any other. */
        bool clicked (juce::Button* button);

        /** Whether fewer than lockOutMs have passed since Continue was chosen. */
        bool withinLockOut() const;
        /** The milliseconds of the lock-out still to run (0 or less once it has passed). */
        juce::int64 lockOutLeft() const;

        juce::AlertWindow* getOpenNotice() const noexcept { return openNotice.getComponent(); }

        juce::TextButton apply { "Apply" }, discard { "Discard" };
        /** Runs after Continue, before the settings are applied. */
        std::function<void()> onApplied;

    private:
        void showPending (const std::vector<DeviceUID>& pending);
        void ask();
        void answered (int result);
        void show (bool shown);

        WLumo2SettingsBase& page;
        juce::Component::SafePointer<juce::AlertWindow> openNotice;
        /** When Continue was chosen last; negative before. */
        juce::int64 appliedAt = -1;
        /** Counts bindings, so that an answer meant for an earlier one is ignored. */
        int binding = 0;
        sigslot::scoped_connection pendingConnection;
    };

    void showLedsBrightness (WirelessDeviceTypes::LEDsBrightnessType brightness);
    void showCoarseGain (WirelessDeviceTypes::CoarseGain gain);
    void showOutputMode (bool merged);

    /** The wireless block of the shown device, or null when the session does not hold the
        current key: clicks then write nothing. */
    WirelessState* findHeldState() { return device.held(); }
    /** The wireless block of the current key for reading: the session's shared default
        when it holds no such device. */
    WirelessState& readState() { return device.state(); }
    /** A slot for a value of the current record: shows the value while the session holds the
        page's device, and only for the kinds `ofKind` accepts when it is given. While the
        record moves to another unit nothing shows; the page shows the new unit's values once
        it is there. */
    template <typename Show>
    auto whileHeld (Show show, bool (*ofKind) (juce::int32) = nullptr)
    {
        return [this, show, ofKind] (const auto& value) {
            if (device.held() != nullptr && (ofKind == nullptr || ofKind (deviceUid.get().kind)))
                show (value);
        };
    }

    /** A caption of the header strip. */
    static void setUpCaption (juce::TextEditor& caption, const juce::String& text);
    /** The white badge naming the device ("RX", "TX 1", ...) at the left of the header's
        first row; nothing when the text is empty. */
    static void paintDeviceBadge (juce::Graphics& g, const juce::String& text);
    /** The clock row's label, time and "Synchronize Clock" button in the row's bounds. */
    void layOutClockRow (juce::Rectangle<int> row);

    WirelessHandle records;
    /** The unit deviceUid names; every binding of the page and its variants is to it. */
    CurrentWireless device { records, deviceUid };
    Property<DeviceUID>& powerTarget;
    std::vector<HeaderItem> headerItems;
    std::unique_ptr<FillComponent> headerBackground;
    juce::Rectangle<int> headerArea;
    std::unique_ptr<WirelessStorage> storage;

    juce::TextEditor ledsLabel;
    std::unique_ptr<SettingsButton> ledsButton;
    juce::TextEditor coarseGainLabel;
    std::unique_ptr<SettingsButton> coarseGainButton;
    juce::TextEditor outputModeLabel;
    std::unique_ptr<SettingsButton> outputModeButton;
    std::unique_ptr<juce::Drawable> mergedIcon, splitIcon;

    juce::Label batteryLabel;
    std::unique_ptr<WLumo2BatteryIndicator> batteryIndicator;
    std::unique_ptr<FillComponent> batteryRowBackground;
    juce::Label powerLabel;
    std::unique_ptr<ColouredDrawableButton> powerButton;
    juce::Label diagnosticsLabel, diagnosticsDescription;
    juce::TextButton startDiagnosticsButton;
    std::unique_ptr<FillComponent> diagnosticsRowBackground;
    const int headerHeight;

    sigslot::scoped_connection ledsConnection, coarseGainConnection, outputModeConnection;

    juce::Label clockLabel, deviceTimeLabel, deviceTimeValue;
    std::unique_ptr<ColouredDrawableButton> syncClockButton;
    std::unique_ptr<FillComponent> clockRowBackground;
    const bool hasClock;

private:
    void showDevice();
    void showBatteryLevel (juce::uint8 level);
    void showPowerState (bool on);
    void showDeviceTime (juce::uint32 seconds);

    sigslot::signal_st<>& diagnosticsRequested;
    sigslot::scoped_connection batteryConnection, powerConnection, clockConnection;
    sigslot::scoped_connection movedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WLumo2SettingsBase)
};
