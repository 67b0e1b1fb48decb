#include "devices/videoconsole/device/Quenlor.h"

#include "model/tables/SettingsDefaults.h"
#include "devices/videoconsole/model/VideoConsoleShared.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"

#include <array>
#include <limits>

void followFlag (const Property<bool>& source, Property<bool>& target)
{
    if (target.get() != source.get())
        target.set (source.get());

    // Found again by (forceSet, target); the source is only observed.
    const_cast<Property<bool>&> (source).changed.connect (&Property<bool>::forceSet, &target);
}

namespace
{
    juce::String resolvedBaseFolder (const Quenlor::Settings& settings)
    {
        return SettingsDefaults::videoConsoleBaseFolderFor (settings.sftp.baseFolder, settings.sftpUser);
    }

    QuenlorSFTPClient::Options sftpOptions (const Quenlor::Settings& settings)
    {
        auto options = settings.sftp;
        options.baseFolder = resolvedBaseFolder (settings);
        return options;
    }
}

//==============================================================================
Quenlor::Quenlor (HidDevices* hidDevicesToUse, QuenlorDevices* discoveryToUse, Settings settings, QuenlorInfo* record)
    : CommsTargeteable (hidDevicesToUse),
      QuenlorSFTPClient (sftpOptions (settings)),
      QuenlorOscRemoteControl (record),
      QuenlorOscMetersClient (&oscConnection),
      discovery (discoveryToUse),
      defaultShowFolder (VideoConsoleTransfer::showFolder (resolvedBaseFolder (settings)) + "Default/")
{
    factoryResetCode = settings.factoryResetCode;

    // The pages listen to the same model. What this object derives from a change (a program
    // scene, a source's default name, the layouts parsed from the catalogue text, the show
    // folder) is done in a group before theirs, so a page that connected before this object
    // was built still reads the derived value when it hears the change.
    constexpr auto beforePages = std::numeric_limits<int>::min();

    for (int i = 0; i < (int) model.buttons.size(); ++i)
        wiring.emplace_back (model.buttons[(size_t) i].pressed.changed.connect ([this, i] (bool pressed) { sendButton (i, pressed); }));

    for (int i = 0; i < (int) model.audioSources.size(); ++i)
    {
        auto& name = model.audioSources[(size_t) i].name;
        wiring.emplace_back (name.changed.connect_in_group (beforePages, [this, i] (const std::string& n) { onAudioSourceNameChanged (i, n); }));
        name.set (name.get().empty() ? getDefaultAudioSourceName (i).toStdString() : name.get());
    }

    wiring.emplace_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connectRequest.connect ([this] { onConnectRequest(); });
    disconnectRequest.connect ([this] { onDisconnectRequest(); });
    wiring.emplace_back (nothingHeld.connect ([this] { disconnectOnceNothingHeld(); }));
    connectionEstablished.connect ([this] { onConnectionEstablished(); });
    connectionError.connect ([this] (const juce::String& m) { onConnectionError (m); });

    userName.set (settings.sftpUser);

    followFlag (isConnected, connected);
    followFlag (isConnected, metersEnabled);

    wiring.emplace_back (model.sceneTransitionStatus.changed.connect_in_group (
        beforePages, [this] (const QuenlorInfo::TransitionStatusInfo&) { updateProgramCurrent(); }));
    wiring.emplace_back (
        model.switchingMode.changed.connect_in_group (beforePages, [this] (QuenlorInfo::SwitchingModeType) { updateProgramCurrent(); }));
    wiring.emplace_back (model.pipLayoutsText.changed.connect_in_group (beforePages, [this] (const juce::String& t) { onLayoutsText (t); }));
    wiring.emplace_back (model.mediaPath.changed.connect_in_group (beforePages, [this] (const juce::String& p) { setRemoteShowFolder (p); }));
    setRemoteShowFolder (model.mediaPath.get());

    wiring.emplace_back (oscConnection.statusChanged.connect ([this] (Osc::Connection::Status s) { onLinkStatus (s); }));
}

Quenlor::~Quenlor()
{
    // The SFTP thread stops (the set waits for it) and the meters drop before anything goes;
    // nothing is said to the registry.
    connected.set (false);
    metersEnabled.set (false);
    stopTimer();
    wiring.clear();

    changingLink = true;
    oscConnection.disconnect (-1, false);
}

//==============================================================================
juce::String Quenlor::getDefaultAudioSourceName (int index)
{
    static const std::array<const char*, 33> names {
        "COMBO 1",
        "COMBO 2",
        "COMBO 1 + 2",
        "WIRELESS 1",
        "WIRELESS 2",
        "VIDEO CLIPS",
        "SOUNDS",
        "HDMI 1 - L",
        "HDMI 1 - R",
        "HDMI 1",
        "HDMI 2 - L",
        "HDMI 2 - R",
        "HDMI 2",
        "HDMI 3 - L",
        "HDMI 3 - R",
        "HDMI 3",
        "HDMI 4 - L",
        "HDMI 4 - R",
        "HDMI 4",
        "BLUETOOTH",
        "USB 1",
        "USB 1 CHAT",
        "USB 2",
        "USB 4",
        "USB 5",
        "USB 4 - L",
        "USB 4 - R",
        "USB 5 - L",
        "USB 5 - R",
        "NETWORK 1",
        "NETWORK 2",
        "NETWORK 3",
        "NETWORK 4",
    };

    return juce::isPositiveAndBelow (index, (int) names.size()) ? juce::String (names[(size_t) index]) : juce::String();
}

//==============================================================================
void Quenlor::onAudioSourceNameChanged (int index, const std::string& name)
{
    // A source's name is never left empty: clearing it brings the default back.
    auto& property = model.audioSources[(size_t) index].name;
    property.set (name.empty() ? getDefaultAudioSourceName (index).toStdString() : name);
}

void Quenlor::resetButtons()
{
    const QuenlorInfo::ButtonState fresh;

    for (auto& b : model.buttons)
        b = fresh;
}

void Quenlor::onDeviceIdChanged (int id)
{
    resetButtons();

    if (id == -1 || discovery == nullptr)
        return;

    const auto found = discovery->findDevice (id);

    if (! found.has_value())
        return;

    setAddress (found->name, found->ipAddress);
    serialNumber.set (found->serialNumber);
    address.set (found->ipAddress);
}

void Quenlor::onConnectRequest()
{
    disconnectWaiting = false;

    if (host.isEmpty())
        return;

    if (! oscConnection.isConnected())
    {
        const juce::ScopedValueSetter<bool> own (changingLink, true);

        if (! connect())
            return;
    }

    startConnectionWatchdog();
}

void Quenlor::startConnectionWatchdog()
{
    connecting = true;
    timeoutReported = false;

    model.deviceSettings.refresh();
    model.deviceSettings.timeGet();
    model.requestShow();
    model.requestPipLayouts();

    startTimer (handshakeTimeoutMs);
}

void Quenlor::onLayoutsText (const juce::String& text)
{
    if (! connecting || text.isEmpty())
        return;

    parseLayouts (text);

    if (! groups.empty() && ! groups.front().layouts.empty() && groups.front().layouts.front().rectangles.size() >= 2)
    {
        const auto& second = groups.front().layouts.front().rectangles[1];
        setDefaultLayerTransform (second.scale, second.left, second.top);
    }

    stopTimer();
    connectionEstablished();
}

void Quenlor::onConnectionEstablished()
{
    connecting = false;
    isConnected.set (true);
}

void Quenlor::onConnectionError (const juce::String&)
{
    connecting = false;
    isConnected.set (false);
}

void Quenlor::onDisconnectRequest()
{
    // A show transfer or a file task on this console goes on after the selection has left
    // it, and needs the link to its end: the link closes once they have all ended, unless the
    // console is asked for again meanwhile.
    disconnectWaiting = true;
    disconnectOnceNothingHeld();
}

void Quenlor::disconnectOnceNothingHeld()
{
    if (! disconnectWaiting || ! holdsNothing())
        return;

    disconnectWaiting = false;

    {
        const juce::ScopedValueSetter<bool> own (changingLink, true);
        disconnect();
    }

    isConnected.set (false);
}

void Quenlor::onLinkStatus (Osc::Connection::Status status)
{
    // The console closed the link or it broke: the console is disconnected (the SFTP thread
    // stops and the meters drop with isConnected) and stays so until asked again.
    if (changingLink || status != Osc::Connection::Status::Disconnected)
        return;

    connecting = false;
    isConnected.set (false);
}

void Quenlor::timerCallback()
{
    if (isConnected.get() || timeoutReported)
        return;

    timeoutReported = true;

    if (! connectionError.blocked())
        connectionError ("Operation timed out");
}

void Quenlor::updateProgramCurrent()
{
    const auto status = model.sceneTransitionStatus.get();
    model.programCurrent.set ((int) model.switchingMode.get() != 0 ? status.first : status.second);
}

void Quenlor::setRemoteShowFolder (const juce::String& path)
{
    folder.set (path.isNotEmpty() ? path : defaultShowFolder);
}
