#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "wireless/WLumo2SettingsBase.h"
#include "wireless/WirelessConfirmationLookAndFeel.h"

#include <memory>

class WirelessHandle;
class WLumo2DiskFormatter;

/** The settings page of the DRAVIK wireless system. Bound to a receiver (kind 15) it shows
    the routing, the LEDs and the output gain, and below its header one panel per DRAVIK
    transmitter heard through the receiver. Each panel is a page of this class bound to the
    transmitter's slot (kind 22 or 23): its battery, LEDs and noise reduction, and Apply and
    Discard while its settings wait to be applied.

    Apply asks first: applying can interrupt recordings on the paired transmitters, so the
    notice offers Cancel beside Continue. After Continue the buttons stay hidden for 4000 ms
    whatever the pending list says. Unbinding closes only the notice this page opened, and
    an answer that arrives after the page was rebound or destroyed is ignored.

    The page sets only its own height (160, 297 or 434 for a receiver with none, one or two
    panels; 160 for a panel; 301 without a device); its container gives it its width.
    Message thread. */
class WDravikSettings : public WLumo2SettingsBase
{
public:
    /** The look of the page's notice box. */
    using LookAndFeel = WirelessConfirmationLookAndFeel;

    WDravikSettings (WirelessHandle records, sigslot::signal_st<>& wirelessDiagnosticsRequested, Property<DeviceUID>& powerTarget,
                     WLumo2DiskFormatter& formatter, Property<bool>& pagesAccessible);
    ~WDravikSettings() override;

    static constexpr int headerStripHeight = 160;
    static constexpr int panelHeight = 130;
    static constexpr int panelGap = 7;
    static constexpr int noDeviceHeight = 301;

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;

    // The parts tests look at.
    SettingsButton& getRoutingButton() noexcept { return routingButton; }
    SettingsButton& getNoiseReductionButton() noexcept { return noiseReductionButton; }
    SettingsButton& getOutputGainButton() noexcept { return outputGainButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButtons.apply; }
    juce::TextButton& getDiscardButton() noexcept { return applyButtons.discard; }
    const juce::String& getBadgeText() const noexcept { return badgeText; }
    WDravikSettings* getTransmitterPanel (int n) const noexcept { return (n == 0 ? transmitter1Panel : transmitter2Panel).get(); }
    /** The notice this page has open; null when none. */
    juce::AlertWindow* getOpenNotice() const noexcept { return applyButtons.getOpenNotice(); }
    /** Whether the 4000 ms after a confirmed Apply are still running. */
    bool isLockedOut() const override { return applyButtons.withinLockOut(); }

private:
    void showDravikDevice();
    void showRouting (WirelessDeviceTypes::RoutingType routing);
    void showOutputGain (WirelessDeviceTypes::CoarseGain gain);
    void showNoiseReduction (WirelessDeviceTypes::NoiseReductionMode mode);
    void rebuildTransmitterPanels();
    void updateHeight();

    sigslot::signal_st<>& diagnosticsRequested;
    WLumo2DiskFormatter& formatter;
    Property<bool>& pagesAccessible;

    ApplyDiscardButtons applyButtons { *this };
    SettingsButton routingButton;
    juce::TextEditor routingLabel, ledsCaption;
    SettingsButton noiseReductionButton;
    juce::TextEditor noiseReductionLabel;
    SettingsButton outputGainButton;
    juce::TextEditor outputGainLabel;
    juce::String badgeText;
    std::unique_ptr<juce::Drawable> devicePicture;
    std::unique_ptr<WDravikSettings> transmitter1Panel, transmitter2Panel;
    std::unique_ptr<LookAndFeel> confirmationLookAndFeel;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection pageMoved, storageBusyConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WDravikSettings)
};
