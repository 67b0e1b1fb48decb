#pragma once

#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"

#include <juce_osc/juce_osc.h>

#include <memory>
#include <unordered_map>
#include <vector>

class NetworkSettingsBridge;
class QuenlorInfo;

namespace Osc
{
    class Connection;
}

namespace VideoConsoleOsc
{
    /** The device, network and system state of a video console: the bridges of "/device/..."
        and of the Wi-Fi switch, and the receive handlers of every report about the console
        itself ("/device/...", the access-point list, the layout catalogue, the menu and the
        button mode). Each handler reads its arguments as int32 or string, taking 0 or ""
        where an argument is missing or of another type, and writes the model without
        sending anything back. The model and the connection must outlive it. */
    class DeviceAddresses
    {
    public:
        DeviceAddresses (QuenlorInfo& model, Osc::Connection& connection);
        ~DeviceAddresses();

        /** "/device/wired/dhcp" and "/device/wired/static"; declines every other address. */
        bool handleNetworkSettingsMessage (const juce::OSCMessage& message);

        /** "/device/target_locked": the lock from argument 0. Always handled. */
        bool handleTargetLockMessage (const juce::OSCMessage& message);

        /** "/pipLayouts": the console's layout catalogue text. Always handled. */
        bool handleLayoutCatalogueMessage (const juce::OSCMessage& message);

        /** Every other address beginning with "/device/", given the key after it. False for a
            button key other than "colour" and "flash" and for a layout element number below
            1. */
        bool handleDeviceMessage (const juce::String& key, const juce::OSCMessage& message);

        /** "/wifiAPs/" + rest: "clear", one entry per access point, "scanComplete". Always
            handled. The list keeps at most maxAccessPoints networks, the strongest (a network
            the console is joined to before any other); a name longer than maxSsidBytes is no
            network's. What a scan left out is logged once, at its end. */
        bool handleAccessPointMessage (const juce::String& rest, const juce::OSCMessage& message);

        /** The console's name from a report outside "/device/name": applied as that report. */
        void applyReportedName (const juce::String& name);

        /** "/menuSelected" and "/uiButtonMode". Always handled. */
        bool handleMenuMessage (const juce::OSCMessage& message);
        bool handleButtonModeMessage (const juce::OSCMessage& message);

        /** More than the busiest venue's scan lists. */
        static constexpr size_t maxAccessPoints = 256;
        /** A network name is at most 32 bytes; an entry with one longer than this is left out. */
        static constexpr int maxSsidBytes = 256;

    private:
        void createDeviceBridges (Osc::Connection& connection);
        void createNetworkBridges (Osc::Connection& connection);
        void applyWiredStatus (const juce::OSCMessage& message);
        void applyWifiStatus (const juce::OSCMessage& message);
        void logAccessPointsLeftOut();

        /** Where the access point of that name stands in the list; the list's size for none. */
        size_t accessPointPlaceOf (const std::vector<QuenlorTypes::WifiAccessPoint>& list, const juce::String& ssid);

        QuenlorInfo& model;

        // Each listed network's place, so that a scan of n networks takes n steps, not n squared.
        // Learnt again from the list after any change of it made elsewhere.
        std::unordered_map<juce::String, size_t> accessPointPlaces;
        bool accessPointPlacesStale = true, changingAccessPoints = false;
        int accessPointsLeftOut = 0;
        sigslot::scoped_connection accessPointsWatch;

        // The fan speed and the two link states are only received.
        OwnedOSCPropertyBridge<juce::String> deviceNameBridge;
        OwnedOSCPropertyBridge<juce::Time> timeDateTimeBridge;
        OwnedOSCPropertyBridge<bool> time24HBridge;
        OwnedOSCPropertyBridge<int> timeZoneBridge;
        OwnedOSCPropertyBridge<float> brightnessBridge;
        OwnedOSCPropertyBridge<int> fanBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::UsbRoleType> usb1RoleBridge;
        OwnedOSCPropertyBridge<int> pipLayoutTypeBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::VlzUpdateMode> updateModeBridge;

        OwnedOSCPropertyBridge<bool> wifiEnabledBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::ConnectionStatus> wifiStatusBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::ConnectionStatus> wiredStatusBridge;
        OwnedOSCPropertyBridge<bool> btDiscoverBridge;

        std::unique_ptr<NetworkSettingsBridge> networkSettingsBridge;

        JUCE_DECLARE_NON_COPYABLE (DeviceAddresses)
    };
}
