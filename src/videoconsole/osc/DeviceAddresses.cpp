// The device, network and system state on "/device/<key>": typed arguments (int32 flags and
// numbers, strings for texts), and the sorting of every "/device/" report.

#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"
#include "videoconsole/osc/OscSend.h"
#include "videoconsole/osc/QuenlorOscRemoteControl.h"

namespace
{
    constexpr int buttonCount = 112;
}

//==============================================================================
void QuenlorOscRemoteControl::createDeviceBridges()
{
    auto* c = &oscConnection;
    auto& d = deviceSettings;

    deviceNameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
        d.deviceName, [c] (const juce::String& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/name", { v }); });

    // The console's clock is set in the computer's local time.
    timeDateTimeBridge = std::make_unique<OSCPropertyBridge<juce::Time, juce::Time>> (d.timeDateTime, [c] (const juce::Time& t) {
        VideoConsoleOsc::sendOscMessage (*c, "/device/timeDateTime",
                                         { t.getDayOfMonth(), t.getMonth(), t.getYear(), t.getHours(), t.getMinutes(), t.getSeconds() });
    });

    time24HBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
        d.time24H, [c] (const bool& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/time24H", { v ? 1 : 0 }); });

    timeZoneBridge = std::make_unique<OSCPropertyBridge<int, int>> (
        d.timeZone, [c] (const int& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/time_zone", { v }); });

    // One brightness for the display and the buttons.
    brightnessBridge = std::make_unique<OSCPropertyBridge<float, float>> (d.brightness, [c] (const float& v) {
        const auto level = VideoConsoleOsc::truncatedInt (v);
        VideoConsoleOsc::sendOscMessage (*c, "/device/brightness/display", { level });
        VideoConsoleOsc::sendOscMessage (*c, "/device/brightness/buttons", { level });
    });

    fanBridge = std::make_unique<OSCPropertyBridge<int, int>> (d.fan, [] (const int&) {});

    usb1RoleBridge = std::make_unique<OSCPropertyBridge<UsbRoleType, UsbRoleType>> (
        d.usb1Role, [c] (const UsbRoleType& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/usb1Role", { (int) v }); });

    pipLayoutTypeBridge = std::make_unique<OSCPropertyBridge<int, int>> (d.pipLayout.pipLayoutType, [c] (const int& v) {
        VideoConsoleOsc::sendOscMessage (*c, "/device/pipLayout/type", { VideoConsoleOsc::oneBased (v) });
    });

    updateModeBridge = std::make_unique<OSCPropertyBridge<VlzUpdateMode, VlzUpdateMode>> (
        d.updateMode, [c] (const VlzUpdateMode& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/updateMode", { (int) v }); });
}

void QuenlorOscRemoteControl::createNetworkBridges()
{
    auto* c = &oscConnection;

    wifiEnabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
        wifiEnabled, [c] (const bool& v) { VideoConsoleOsc::sendOscMessage (*c, v ? "/wifiAPs/enable" : "/wifiAPs/disable"); });

    wifiStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>> (wifiStatus,
                                                                                                [] (const ConnectionStatus&) {});
    wiredStatusBridge = std::make_unique<OSCPropertyBridge<ConnectionStatus, ConnectionStatus>> (wiredStatus,
                                                                                                 [] (const ConnectionStatus&) {});

    btDiscoverBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
        btDiscover, [c] (const bool& v) { VideoConsoleOsc::sendOscMessage (*c, "/device/bt/discover", { v ? 1 : 0 }); });
}

//==============================================================================
bool QuenlorOscRemoteControl::handleDeviceMessage (juce::String& address, const juce::OSCMessage& message)
{
    address = address.substring (8);   // after "/device/"
    auto& key = address;
    auto& d = deviceSettings;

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
        usb1RoleBridge->setFromWire (UsbRoleType (intArg (0)));
    }
    else if (key.startsWith ("updateMode"))
    {
        updateModeBridge->setFromWire (VlzUpdateMode (intArg (0)));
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
        auto& status = key.startsWith ("usb2/") ? usb2Status : usbTetherStatus;

        if (key.fromFirstOccurrenceOf ("/", false, false) == "status")
            status.set (intArg (0) == 1 ? QuenlorTypes::connected : QuenlorTypes::notConnected);
    }
    else if (key.startsWith ("bt"))
    {
        const auto rest = key.substring (2);

        if (rest.contains ("status"))
        {
            btName.set (textArg (0).isNotEmpty() ? textArg (1) : juce::String());
            btPin.set (textArg (2));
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

        auto& button = buttons[(size_t) index];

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
            pipLayoutTypeBridge->setFromWire (VideoConsoleOsc::zeroBased (intArg (0)));
            d.pipLayout.pipLayouts.set ({});
        }
        else if (rest != "element")
        {
            const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (rest));

            if (index < 0)
                return false;

            if (rest == "element")
            {
                auto elements = d.pipLayout.pipLayouts.value;
                elements[index] = { VideoConsoleNames::layerSourceTypeOf (textArg (0)), textArg (1) };
                d.pipLayout.pipLayouts.set (elements);
            }
        }
    }

    return true;
}

// A link that is up reports its address, netmask and gateway as three int32; a link that is
// down reports nothing.
void QuenlorOscRemoteControl::applyWiredStatus (const juce::OSCMessage& message)
{
    const auto up = message.size() > 0 && message[0].isInt32() && message[0].getInt32() != 0;

    wiredAddress.set (up ? VideoConsoleOsc::dottedAddress (getOscIntArgument (message, 0)) : juce::String());
    wiredNetmask.set (up ? VideoConsoleOsc::dottedAddress (getOscIntArgument (message, 1)) : juce::String());
    wiredGateway.set (up ? VideoConsoleOsc::dottedAddress (getOscIntArgument (message, 2)) : juce::String());
    wiredStatusBridge->setFromWire (up ? QuenlorTypes::connected : QuenlorTypes::notConnected);
}

// Argument 0 the address, 5 the joining flag, 6 the network's name, 7 the enabled flag.
void QuenlorOscRemoteControl::applyWifiStatus (const juce::OSCMessage& message)
{
    // Set on the property itself, so the console hears the flag back once when it changes.
    wifiEnabled.set (getOscIntArgument (message, 7) == 1);

    ConnectionStatus status = QuenlorTypes::notConnected;

    if (getOscIntArgument (message, 5) == 1)
    {
        wifiAddress.set ({});
        wifiSsid.set (getOscStringArgument (message, 6));
        status = QuenlorTypes::connecting;
    }
    else if (const auto address = getOscIntArgument (message, 0); address != 0)
    {
        wifiAddress.set (VideoConsoleOsc::dottedAddress (address));
        wifiSsid.set (getOscStringArgument (message, 6));
        status = QuenlorTypes::connected;
    }
    else
    {
        wifiAddress.set ({});
        wifiSsid.set ({});
    }

    wifiStatusBridge->setFromWire (status);
}
