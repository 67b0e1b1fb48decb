#include "videoconsole/osc/QuenlorOscRemoteControl.h"

#include "model/tables/SettingsDefaults.h"
#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"
#include "videoconsole/osc/OscSend.h"

QuenlorOscRemoteControl::QuenlorOscRemoteControl()
    : factoryResetCode (SettingsDefaults::videoConsoleFactoryResetCode.defaultValue)
{
    // The order matters only for destruction, which runs backwards. The steps of families
    // built later are marked where they go.
    showNameBridge = makeShowNameBridge();
    createDeviceBridges();
    connectPipLayoutElementCommand();
    // the six video input bridge sets
    createSceneBridges();
    connectSceneCommands();
    createMediaSlotBridges();
    connectMediaCommands();
    createOverlaySlotBridges();
    connectOverlayCommands();
    createShowLevelBridges();
    audioBridges = std::make_unique<QuenlorAudioOscBridges> (*this, oscConnection);
    audioSettingsBridges = std::make_unique<QuenlorAudioSettingsBridges> (audioSettings, oscConnection);
    // the auto switching and logs holders
    createStreamBridges();
    connectStreamCommands();

    oscConnection.messageReceived.connect ([this] (const juce::OSCMessage& m) { handleOscMessage (m); });

    connectRequestCommands();
    createNetworkBridges();
    connectNetworkCommands();
    mediaMetaDataBridge = std::make_unique<MediaMetaDataBridge> (mediaMetaData, oscConnection);
    showLogoBridges = createShowLogoBridges (*this, oscConnection);
    connectStorageCommands();
    // the NDI holders
    networkSettingsBridge = std::make_unique<NetworkSettingsBridge> (dhcpInfo, oscConnection);
    connectShowCommands();
}

QuenlorOscRemoteControl::~QuenlorOscRemoteControl() = default;

//==============================================================================
bool QuenlorOscRemoteControl::connect()
{
    if (host.isEmpty())
        return false;

    if (oscConnection.isConnected())
        return true;

    return oscConnection.connect (host, false);
}

void QuenlorOscRemoteControl::disconnect()
{
    oscConnection.disconnect (-1, true);
}

void QuenlorOscRemoteControl::setAddress (const juce::String& deviceText, const juce::String& hostToUse)
{
    // The console's own name is shown once it reports it; this one is a placeholder until
    // then and notifies nobody.
    deviceSettings.deviceName.value = deviceText;
    host = hostToUse;
}

void QuenlorOscRemoteControl::setDefaultLayerTransform (float scale, int x, int y)
{
    defaultLayerScale = scale;
    defaultLayerX = x;
    defaultLayerY = y;
}

bool QuenlorOscRemoteControl::sendMessage (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments)
{
    return VideoConsoleOsc::sendOscMessage (oscConnection, address, arguments);
}

bool QuenlorOscRemoteControl::sendButton (int button, bool pressed)
{
    return sendMessage ("/device/button", { button, pressed ? 1 : 0 });
}

//==============================================================================
bool QuenlorOscRemoteControl::handleOscMessage (const juce::OSCMessage& message)
{
    auto address = message.getAddressPattern().toString();

    // Tried in this order; the first row that takes the message ends the routing. Exact
    // addresses come before the prefixes that would also match them.
    if (address == VideoConsoleNames::metersValuesAddress)
        return true;   // the meters client listens to the connection itself

    if (networkSettingsBridge->handleMessage (message))
        return true;

    if (address == VideoConsoleKeys::deviceTargetLockedAddress)
    {
        targetLocked.set (LockType (getOscIntArgument (message, 0)));
        return true;
    }

    if (address.startsWith (VideoConsoleKeys::ndiStreamsAddress))
        return handleNdiStreamsMessage (message);

    if (address == "/show")
    {
        handleShowDocument (getOscStringArgument (message, 0));
        return true;
    }

    if (address == "/pipLayouts")
    {
        pipLayoutsText.set (getOscStringArgument (message, 0));
        return true;
    }

    if (address.startsWith ("/show/"))
        return handleShowMessage (address, message);

    if (address.startsWith ("/showlist/"))
    {
        handleShowListMessage (address, message);
        return true;
    }

    if (address.startsWith ("/diskStatus/"))
        return handleDiskStatusMessage (address, message);

    if (address.startsWith ("/device/"))
        return handleDeviceMessage (address, message);

    if (address.startsWith ("/videoIn/"))
        return handleVideoInMessage (address, message);

    if (audioBridges->handleMessage (address, message) || audioSettingsBridges->handleMessage (address, message) || handleLogsMessage (message))
        return true;

    if (address.startsWith ("/wifiAPs/"))
    {
        handleWifiAccessPointMessage (address.substring (9), message);
        return true;
    }

    if (address == "/menuSelected")
    {
        menuSelected.set (getOscStringArgument (message, 0));
        return true;
    }

    if (address == "/uiButtonMode")
    {
        uiButtonMode.set (eButtonMode (getOscIntArgument (message, 0)));
        return true;
    }

    if (address == VideoConsoleKeys::mediaMetaAddress)
    {
        mediaMetaDataBridge->handleMessage (message);
        return true;
    }

    if (address.startsWith (VideoConsoleKeys::developerAddress))
        return true;

    return false;
}

// A scan arrives as "clear", one message per access point, then "scanComplete". Entries are
// keyed by their network name: a repeated name replaces the earlier entry.
void QuenlorOscRemoteControl::handleWifiAccessPointMessage (const juce::String& rest, const juce::OSCMessage& message)
{
    if (rest == "clear")
    {
        wifiAccessPoints.set ({});
        return;
    }

    if (rest == "scanComplete")
    {
        wifiScanComplete();
        return;
    }

    WifiAccessPoint entry;
    entry.ssid = getOscStringArgument (message, 0);
    entry.connected = getOscIntArgument (message, 1) == 1;
    entry.signal = (float) getOscIntArgument (message, 2) / 100.0f;
    entry.secured = getOscIntArgument (message, 4) != 0;

    auto list = wifiAccessPoints.value;
    const auto same = std::find_if (list.begin(), list.end(), [&] (const WifiAccessPoint& a) { return a.ssid == entry.ssid; });

    if (same != list.end())
        *same = entry;
    else
        list.push_back (entry);

    wifiAccessPoints.set (list);
}
