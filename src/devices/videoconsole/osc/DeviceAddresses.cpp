// The device, network and system state on "/device/<key>": typed arguments (int32 flags and
// numbers, strings for texts), the sorting of every "/device/" report, and the console's other
// reports about itself.

#include "devices/videoconsole/osc/DeviceAddresses.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/InPlaceChange.h"
#include "devices/videoconsole/osc/NetworkSettingsBridge.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/SceneBridges.h"
#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"

#include <algorithm>

namespace
{
    constexpr int buttonCount = 112;
}

namespace VideoConsoleOsc
{
    DeviceAddresses::DeviceAddresses (QuenlorInfo& modelToUse, Osc::Connection& connection)
        : model (modelToUse)
    {
        createDeviceBridges (connection);
        createNetworkBridges (connection);
        networkSettingsBridge = std::make_unique<NetworkSettingsBridge> (model.dhcpInfo, connection);

        // The one change notice of an access-point report is its own; any other change of the
        // list (made elsewhere, or by a listener in reaction) leaves the places to be learnt again.
        accessPointsWatch = model.wifiAccessPoints.changed.connect ([this] (const std::vector<QuenlorTypes::WifiAccessPoint>&) {
            if (changingAccessPoints)
                changingAccessPoints = false;
            else
                accessPointPlacesStale = true;
        });
    }

    DeviceAddresses::~DeviceAddresses() = default;

    //==============================================================================
    void DeviceAddresses::createDeviceBridges (Osc::Connection& connection)
    {
        auto* c = &connection;
        auto& d = model.deviceSettings;

        deviceNameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
            d.deviceName, [c] (const juce::String& v) { sendOscMessage (*c, "/device/name", { v }); });

        // The console's clock is set in the computer's local time.
        timeDateTimeBridge = std::make_unique<OSCPropertyBridge<juce::Time, juce::Time>> (d.timeDateTime, [c] (const juce::Time& t) {
            sendOscMessage (*c, "/device/timeDateTime",
                            { t.getDayOfMonth(), t.getMonth(), t.getYear(), t.getHours(), t.getMinutes(), t.getSeconds() });
        });

        time24HBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
            d.time24H, [c] (const bool& v) { sendOscMessage (*c, "/device/time24H", { v ? 1 : 0 }); });

        timeZoneBridge = std::make_unique<OSCPropertyBridge<int, int>> (
            d.timeZone, [c] (const int& v) { sendOscMessage (*c, "/device/time_zone", { v }); });

        // One brightness for the display and the buttons.
        brightnessBridge = std::make_unique<OSCPropertyBridge<float, float>> (d.brightness, [c] (const float& v) {
            const auto level = truncatedInt (v);
            sendOscMessage (*c, "/device/brightness/display", { level });
            sendOscMessage (*c, "/device/brightness/buttons", { level });
        });

        fanBridge = std::make_unique<OSCPropertyBridge<int, int>> (d.fan, [] (const int&) {});

        using QuenlorTypes::UsbRoleType;
        usb1RoleBridge = std::make_unique<OSCPropertyBridge<UsbRoleType, UsbRoleType>> (
            d.usb1Role, [c] (const UsbRoleType& v) { sendOscMessage (*c, "/device/usb1Role", { (int) v }); });

        pipLayoutTypeBridge = std::make_unique<OSCPropertyBridge<int, int>> (
            d.pipLayout.pipLayoutType, [c] (const int& v) { sendOscMessage (*c, "/device/pipLayout/type", { oneBased (v) }); });

        using QuenlorTypes::VlzUpdateMode;
        updateModeBridge = std::make_unique<OSCPropertyBridge<VlzUpdateMode, VlzUpdateMode>> (
            d.updateMode, [c] (const VlzUpdateMode& v) { sendOscMessage (*c, "/device/updateMode", { (int) v }); });
    }

    void DeviceAddresses::createNetworkBridges (Osc::Connection& connection)
    {
        auto* c = &connection;

        wifiEnabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
            model.wifiEnabled, [c] (const bool& v) { sendOscMessage (*c, v ? "/wifiAPs/enable" : "/wifiAPs/disable"); });

        using QuenlorTypes::ConnectionStatus;
        wifiStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>> (model.wifiStatus,
                                                                                                    [] (const ConnectionStatus&) {});
        wiredStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>> (model.wiredStatus,
                                                                                                     [] (const ConnectionStatus&) {});

        btDiscoverBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
            model.btDiscover, [c] (const bool& v) { sendOscMessage (*c, "/device/bt/discover", { v ? 1 : 0 }); });
    }

    //==============================================================================
    bool DeviceAddresses::handleNetworkSettingsMessage (const juce::OSCMessage& message)
    {
        return networkSettingsBridge->handleMessage (message);
    }

    bool DeviceAddresses::handleTargetLockMessage (const juce::OSCMessage& message)
    {
        model.targetLocked.set (QuenlorTypes::LockType (getOscIntArgument (message, 0)));
        return true;
    }

    bool DeviceAddresses::handleLayoutCatalogueMessage (const juce::OSCMessage& message)
    {
        model.pipLayoutsText.set (getOscStringArgument (message, 0));
        return true;
    }

    void DeviceAddresses::applyReportedName (const juce::String& name)
    {
        deviceNameBridge->setFromWire (name);
    }

    bool DeviceAddresses::handleMenuMessage (const juce::OSCMessage& message)
    {
        model.menuSelected.set (getOscStringArgument (message, 0));
        return true;
    }

    bool DeviceAddresses::handleButtonModeMessage (const juce::OSCMessage& message)
    {
        model.uiButtonMode.set (eButtonMode (getOscIntArgument (message, 0)));
        return true;
    }

    //==============================================================================
    bool DeviceAddresses::handleDeviceMessage (const juce::String& key, const juce::OSCMessage& message)
    {
        auto& d = model.deviceSettings;

        const auto intArg = [&message] (int i) { return getOscIntArgument (message, i); };
        const auto textArg = [&message] (int i) { return getOscStringArgument (message, i); };

        if (key == "name")
        {
            deviceNameBridge->setFromWire (textArg (0));
        }
        else if (key == "time_zone")
        {
            timeZoneBridge->setFromWire (intArg (0));
        }
        else if (key == "time24H")
        {
            time24HBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "timeDateTime")
        {
            // Day, month from 0, year, hour, minute, second, in local time. Each is kept in its
            // range first: the time conversion overflows on extreme numbers.
            const auto field = [&intArg] (int i, int low, int high) { return juce::jlimit (low, high, intArg (i)); };
            timeDateTimeBridge->setFromWire (juce::Time (field (2, 1970, 9999), field (1, 0, 11), field (0, 1, 31), field (3, 0, 23),
                                                         field (4, 0, 59), field (5, 0, 59), 0, true));
        }
        else if (key == "brightness/buttons")
        {
            brightnessBridge->setFromWire ((float) intArg (0));
        }
        else if (key.startsWith ("fan"))
        {
            fanBridge->setFromWire (intArg (0));
        }
        else if (key.startsWith ("usb1Role"))
        {
            usb1RoleBridge->setFromWire (QuenlorTypes::UsbRoleType (intArg (0)));
        }
        else if (key.startsWith ("updateMode"))
        {
            updateModeBridge->setFromWire (QuenlorTypes::VlzUpdateMode (intArg (0)));
        }
        else if (key.startsWith ("wired/"))
        {
            if (key.substring (6) == "status")
                applyWiredStatus (message);
        }
        else if (key.startsWith ("wifi/"))
        {
            if (key.substring (5) == "status")
                applyWifiStatus (message);
        }
        else if (key.startsWith ("usbtether/") || key.startsWith ("usb2/"))
        {
            auto& status = key.startsWith ("usb2/") ? model.usb2Status : model.usbTetherStatus;

            if (key.fromFirstOccurrenceOf ("/", false, false) == "status")
                status.set (intArg (0) == 1 ? QuenlorTypes::connected : QuenlorTypes::notConnected);
        }
        else if (key.startsWith ("bt"))
        {
            const auto rest = key.substring (2);

            if (rest.contains ("status"))
            {
                model.btName.set (textArg (0).isNotEmpty() ? textArg (1) : juce::String());
                model.btPin.set (textArg (2));
            }
            else if (rest.contains ("discover"))
            {
                btDiscoverBridge->setFromWire (intArg (0) != 0);
            }
        }
        else if (key.startsWith ("buttons/"))
        {
            auto rest = key.substring (8);

            if (rest == "numColumns")
                return true;

            const auto index = takeLeadingIndex (rest);

            if (! juce::isPositiveAndBelow (index, buttonCount))
                return true;

            auto& button = model.buttons[(size_t) index];

            if (rest == "colour")
                button.colour.set (intArg (0));
            else if (rest == "flash")
                button.flash.set (intArg (0) != 0);
            else
                return false;
        }
        else if (key.startsWith ("pipLayout/"))
        {
            auto rest = key.substring (10);

            if (rest == "type")
            {
                pipLayoutTypeBridge->setFromWire (zeroBased (intArg (0)));
                d.pipLayout.pipLayouts.set ({});
            }
            else if (rest != "element")
            {
                const auto index = zeroBased (takeLeadingIndex (rest));

                if (index < 0)
                    return false;

                if (rest == "element")
                    putInPlace (d.pipLayout.pipLayouts, index,
                                QuenlorTypes::PipLayoutElement { VideoConsoleNames::layerSourceTypeOf (textArg (0)), textArg (1) });
            }
        }

        return true;
    }

    // A link that is up reports its address, netmask and gateway as three int32; a link that is
    // down reports nothing.
    void DeviceAddresses::applyWiredStatus (const juce::OSCMessage& message)
    {
        const auto up = message.size() > 0 && message[0].isInt32() && message[0].getInt32() != 0;

        model.wiredAddress.set (up ? dottedAddress (getOscIntArgument (message, 0)) : juce::String());
        model.wiredNetmask.set (up ? dottedAddress (getOscIntArgument (message, 1)) : juce::String());
        model.wiredGateway.set (up ? dottedAddress (getOscIntArgument (message, 2)) : juce::String());
        wiredStatusBridge->setFromWire (up ? QuenlorTypes::connected : QuenlorTypes::notConnected);
    }

    // Argument 0 the address, 5 the joining flag, 6 the network's name, 7 the enabled flag.
    void DeviceAddresses::applyWifiStatus (const juce::OSCMessage& message)
    {
        // Set on the property itself, so the console hears the flag back once when it changes.
        model.wifiEnabled.set (getOscIntArgument (message, 7) == 1);

        QuenlorTypes::ConnectionStatus status = QuenlorTypes::notConnected;

        if (getOscIntArgument (message, 5) == 1)
        {
            model.wifiAddress.set ({});
            model.wifiSsid.set (getOscStringArgument (message, 6));
            status = QuenlorTypes::connecting;
        }
        else if (const auto address = getOscIntArgument (message, 0); address != 0)
        {
            model.wifiAddress.set (dottedAddress (address));
            model.wifiSsid.set (getOscStringArgument (message, 6));
            status = QuenlorTypes::connected;
        }
        else
        {
            model.wifiAddress.set ({});
            model.wifiSsid.set ({});
        }

        wifiStatusBridge->setFromWire (status);
    }

    //==============================================================================
    // A scan arrives as "clear", one message per access point, then "scanComplete". Entries are
    // keyed by their network name: a repeated name replaces the earlier entry where it stands.
    bool DeviceAddresses::handleAccessPointMessage (const juce::String& rest, const juce::OSCMessage& message)
    {
        if (rest == "clear")
        {
            logAccessPointsLeftOut();
            model.wifiAccessPoints.set ({});
            return true;
        }

        if (rest == "scanComplete")
        {
            logAccessPointsLeftOut();
            model.wifiScanComplete();
            return true;
        }

        QuenlorTypes::WifiAccessPoint entry;
        entry.ssid = getOscStringArgument (message, 0);
        entry.connected = getOscIntArgument (message, 1) == 1;
        entry.signal = (float) getOscIntArgument (message, 2) / 100.0f;
        entry.secured = getOscIntArgument (message, 4) != 0;

        if (entry.ssid.getNumBytesAsUTF8() > (size_t) maxSsidBytes)
        {
            ++accessPointsLeftOut;
            return true;
        }

        const juce::ScopedValueSetter<bool> own (changingAccessPoints, true);

        changeInPlace (model.wifiAccessPoints, [this, &entry] (std::vector<QuenlorTypes::WifiAccessPoint>& list) {
            auto place = accessPointPlaceOf (list, entry.ssid);

            if (place == list.size() && list.size() >= maxAccessPoints)
            {
                // A full list keeps the strongest: the new network takes the weakest one's
                // place, or is left out when it is no stronger.
                const auto weaker = [] (const QuenlorTypes::WifiAccessPoint& a, const QuenlorTypes::WifiAccessPoint& b) {
                    return a.connected != b.connected ? ! a.connected : a.signal < b.signal;
                };

                const auto weakest = std::min_element (list.begin(), list.end(), weaker);
                ++accessPointsLeftOut;

                if (! weaker (*weakest, entry))
                    return false;

                place = (size_t) std::distance (list.begin(), weakest);
                accessPointPlaces.erase (weakest->ssid);
                accessPointPlaces.emplace (entry.ssid, place);
                list[place] = entry;
                return true;
            }

            if (place == list.size())
            {
                accessPointPlaces.emplace (entry.ssid, list.size());
                list.push_back (entry);
                return true;
            }

            if (list[place] == entry)
                return false;

            list[place] = entry;
            return true;
        });

        return true;
    }

    void DeviceAddresses::logAccessPointsLeftOut()
    {
        if (accessPointsLeftOut == 0)
            return;

        juce::Logger::writeToLog ("Video console Wi-Fi scan: " + juce::String (accessPointsLeftOut)
                                  + " networks left out of the list (it keeps the " + juce::String ((int) maxAccessPoints)
                                  + " strongest)");
        accessPointsLeftOut = 0;
    }

    size_t DeviceAddresses::accessPointPlaceOf (const std::vector<QuenlorTypes::WifiAccessPoint>& list, const juce::String& ssid)
    {
        if (accessPointPlacesStale)
        {
            accessPointPlaces.clear();

            for (size_t i = 0; i < list.size(); ++i)
                accessPointPlaces.emplace (list[i].ssid, i);   // the first of a name wins

            accessPointPlacesStale = false;
        }

        const auto found = accessPointPlaces.find (ssid);
        return found != accessPointPlaces.end() ? found->second : list.size();
    }
}
