#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/WirelessTypes.h"
#include "wireless/WirelessConfirmationLookAndFeel.h"

#include <memory>
#include <vector>

class Session;
class WLumo2DiskFormatter;

/** The settings page of the SARN wireless system (kinds 10 to 14).
    A stand-in until the page is built: it shows its name and follows no device. */
class WSarnSettings : public PlaceholderPage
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

    explicit WSarnSettings (Session&, sigslot::signal_st<>& /*wirelessDiagnosticsRequested*/, Property<DeviceUID>& /*pendingSelection*/,
                            WLumo2DiskFormatter&, Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("WSarnSettings", 480)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
