#include "videoconsole/osc/QuenlorOscRemoteControl.h"

#include "model/tables/SettingsDefaults.h"
#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"
#include "videoconsole/osc/AutoSwitchingBridges.h"
#include "videoconsole/osc/DeviceAddresses.h"
#include "videoconsole/osc/LogsOscBridges.h"
#include "videoconsole/osc/NDIBridges.h"
#include "videoconsole/osc/OscSend.h"
#include "videoconsole/osc/RemoteCommands.h"
#include "videoconsole/osc/SceneAddresses.h"
#include "videoconsole/osc/ShowLevelAddresses.h"
#include "videoconsole/osc/SlotAddresses.h"

QuenlorOscRemoteControl::QuenlorOscRemoteControl()
    : factoryResetCode (SettingsDefaults::videoConsoleFactoryResetCode.defaultValue)
{
    // The family of the video inputs is built later; its holder goes with the others.
    ndiStreamMapBridge = std::make_unique<NDIStreamMapBridge> (ndiStreams, oscConnection);

    for (size_t i = 0; i < ndiSources.size(); ++i)
        ndiSourceBridges.push_back (std::make_unique<NDISourceBridges> (ndiSources[i], (int) i, oscConnection));

    ndiSenderBridges = std::make_unique<NDISenderBridges> (ndiSender, oscConnection);
    ndiReceiverBridges = std::make_unique<NDIReceiverBridges> (ndiReceiver, oscConnection);
    ndiGeneralBridges = std::make_unique<NDIGeneralBridges> (ndiGeneral, oscConnection);

    VideoConsoleOsc::NDIShowTargets ndiTargets { {}, ndiSenderBridges.get(), ndiReceiverBridges.get(), ndiGeneralBridges.get() };

    for (auto& s : ndiSourceBridges)
        ndiTargets.sources.push_back (s.get());

    deviceAddresses = std::make_unique<VideoConsoleOsc::DeviceAddresses> (*this, oscConnection);
    sceneAddresses = std::make_unique<VideoConsoleOsc::SceneAddresses> (*this, oscConnection);
    slotAddresses = std::make_unique<VideoConsoleOsc::SlotAddresses> (*this, oscConnection);
    showLevelAddresses = std::make_unique<VideoConsoleOsc::ShowLevelAddresses> (*this, oscConnection, std::move (ndiTargets));
    audioBridges = std::make_unique<QuenlorAudioOscBridges> (*this, oscConnection);
    audioSettingsBridges = std::make_unique<QuenlorAudioSettingsBridges> (audioSettings, oscConnection);
    autoSwitchingBridges = createAutoSwitchingBridges (autoSwitching, oscConnection);
    logsBridges = std::make_unique<LogsOscBridges> (*this, oscConnection);
    remoteCommands = std::make_unique<VideoConsoleOsc::RemoteCommands> (*this, *slotAddresses);

    oscConnection.messageReceived.connect ([this] (const juce::OSCMessage& m) { handleOscMessage (m); });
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

bool QuenlorOscRemoteControl::setDefaultLayerTransform (float scale, int x, int y)
{
    const auto frame = QuenlorTypes::frameRectangle;

    // The placement comes from the console's layout catalogue, which may hold any number.
    if (! (scale > 0.0f && scale <= 1.0f) || ! frame.contains (x, y))
    {
        juce::Logger::writeToLog ("Video console " + host + ": the picture-in-picture placement (scale " + juce::String (scale)
                                  + ", left " + juce::String (x) + ", top " + juce::String (y)
                                  + ") does not fit the frame; the previous one is kept");
        return false;
    }

    defaultLayerScale = scale;
    defaultLayerX = x;
    defaultLayerY = y;
    return true;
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
    const auto address = message.getAddressPattern().toString();

    // True when the address begins with the family's prefix; rest is then what follows it.
    juce::String rest;
    const auto under = [&address, &rest] (juce::StringRef familyPrefix) {
        if (! address.startsWith (familyPrefix))
            return false;

        rest = address.substring (familyPrefix.length());
        return true;
    };

    // Tried in this order; the first row that takes the message ends the routing, with the
    // family's flag. Exact addresses come before the prefixes that would also match them,
    // and the show's scene, slot and stream families before the show level.
    if (address == VideoConsoleNames::metersValuesAddress)
        return true;   // the meters client listens to the connection itself

    if (deviceAddresses->handleNetworkSettingsMessage (message))
        return true;

    if (address == VideoConsoleKeys::deviceTargetLockedAddress)
        return deviceAddresses->handleTargetLockMessage (message);

    if (address.startsWith (VideoConsoleKeys::ndiStreamsAddress))
        return handleNdiStreamsMessage (message);

    if (address == "/show")
    {
        handleShowDocument (getOscStringArgument (message, 0));
        return true;
    }

    if (address == "/pipLayouts")
        return deviceAddresses->handleLayoutCatalogueMessage (message);

    if (under ("/show/scene/"))
        return sceneAddresses->handleSceneMessage (rest, message);

    if (under ("/show/stream/"))
        return slotAddresses->handleStreamMessage (rest, message);

    if (under ("/show/MediaFiles/"))
        return slotAddresses->handleMediaFilesMessage (rest, message);

    if (under ("/show/OverlayFiles/"))
        return slotAddresses->handleOverlayFilesMessage (rest, message);

    if (under ("/show/"))
        return showLevelAddresses->handleShowMessage (rest, message);

    if (address.startsWith ("/showlist/"))
    {
        handleShowListMessage (address, message);
        return true;
    }

    if (address.startsWith ("/diskStatus/"))
        return handleDiskStatusMessage (address, message);

    if (under ("/device/"))
        return deviceAddresses->handleDeviceMessage (rest, message);

    if (address.startsWith ("/videoIn/"))
        return handleVideoInMessage (address, message);

    if (audioBridges->handleMessage (address, message) || audioSettingsBridges->handleMessage (address, message) || logsBridges->handleMessage (address, message))
        return true;

    if (under ("/wifiAPs/"))
        return deviceAddresses->handleAccessPointMessage (rest, message);

    if (address == "/menuSelected")
        return deviceAddresses->handleMenuMessage (message);

    if (address == "/uiButtonMode")
        return deviceAddresses->handleButtonModeMessage (message);

    if (address == VideoConsoleKeys::mediaMetaAddress)
        return slotAddresses->handleMediaMetaMessage (message);

    if (address.startsWith (VideoConsoleKeys::developerAddress))
        return true;

    return false;
}

bool QuenlorOscRemoteControl::handleNdiStreamsMessage (const juce::OSCMessage& message)
{
    ndiStreamMapBridge->setFromOsc (message);
    return true;
}
