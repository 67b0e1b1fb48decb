#include "engine/session/VideoConsoleSlots.h"

#include "core/FirmwareVersion.h"
#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleBinding.h"
#include "engine/session/VideoConsoleOptions.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdater.h"

#include <algorithm>
#include <type_traits>

VideoConsoleSlots::VideoConsoleSlots (Session& s, VideoConsoleOptions options)
    : session (s),
      videoConsoleSettings (std::make_unique<const QuenlorDeviceSettings> (std::move (options.device))),
      discovery (std::make_unique<QuenlorDevices> (std::move (options.discovery))),
      firmwareUpdater (std::make_unique<QuenlorFirmwareUpdater> (discovery.get(), *videoConsoleSettings, std::move (options.updates)))
{
}

VideoConsoleSlots::~VideoConsoleSlots()
{
    stopUpdater();
    stopWatching();
}

void VideoConsoleSlots::watchDiscovery()
{
    discoveryConnections.emplace_back (discovery->deviceAdded.connect ([this] (int key) { onQuenlorFound (key); }));
    discoveryConnections.emplace_back (discovery->deviceRemoved.connect ([this] (int key) { onQuenlorLost (key); }));
    discoveryConnections.emplace_back (discovery->deviceNameChanged.connect ([this] (int key) { onQuenlorUpdated (key); }));
    discoveryConnections.emplace_back (discovery->deviceUpdateModeChanged.connect ([this] (int key) { onQuenlorUpdated (key); }));
}

void VideoConsoleSlots::stopUpdater()
{
    firmwareUpdater.reset();
}

void VideoConsoleSlots::stopWatching()
{
    discoveryConnections.clear();
}

//==============================================================================
QuenlorInfo& VideoConsoleSlots::findQuenlorInfo (DeviceUID key)
{
    if (auto* record = session.findSlot (key))
        return record->video.getQuenlorInfo();

    // One per process, built on first use and shared by every caller that misses; likewise
    // the default facets and link below.
    static QuenlorInfo defaultModel;
    return defaultModel;
}

namespace
{
    template <typename T>
    T& defaultFacet()
    {
        if constexpr (std::is_same_v<T, QuenlorSFTPClient>)
        {
            static QuenlorSFTPClient client { QuenlorSFTPClient::Options {} };
            return client;
        }
        else
        {
            static T facet;
            return facet;
        }
    }

    /** The link of a slot without a video console: every send fails. */
    class NullOscConnection final : public Osc::Connection
    {
    public:
        bool send (const juce::OSCBundle&) override { return false; }
        bool send (const juce::OSCMessage&) override { return false; }
    };
}

template <typename T>
T& VideoConsoleSlots::getDevice (DeviceUID key)
{
    if constexpr (std::is_same_v<T, QuenlorSFTPClient>)
        if (key == noDeviceUID)
            return defaultFacet<T>();

    if (auto* record = session.findSlot (key))
        if (auto* facet = dynamic_cast<T*> (record->device.get()))
            return *facet;

    return defaultFacet<T>();
}

template QuenlorMetersClient& VideoConsoleSlots::getDevice<QuenlorMetersClient> (DeviceUID);
template QuenlorLayouts& VideoConsoleSlots::getDevice<QuenlorLayouts> (DeviceUID);
template QuenlorSFTPClient& VideoConsoleSlots::getDevice<QuenlorSFTPClient> (DeviceUID);

Osc::Connection& VideoConsoleSlots::getOscConnection (DeviceUID key)
{
    if (auto* record = session.findSlot (key))
        if (auto* remote = dynamic_cast<QuenlorOscRemoteControl*> (record->device.get()))
            return remote->oscConnection;

    static NullOscConnection nullConnection;
    return nullConnection;
}

//==============================================================================
std::vector<int> VideoConsoleSlots::getDiscoveryOrder() const
{
    const auto known = discovery->getDevices();
    auto isIn = [] (const std::vector<int>& list, int key) { return std::find (list.begin(), list.end(), key) != list.end(); };

    std::vector<int> order;

    for (auto key : known)
        if (! isIn (foundOrder, key))
            order.push_back (key);

    std::sort (order.begin(), order.end());

    for (auto key : foundOrder)
        if (isIn (known, key))
            order.push_back (key);

    return order;
}

void VideoConsoleSlots::onQuenlorFound (int key)
{
    const DeviceUID uid { key, DeviceKind::videoConsole };

    if (std::find (foundOrder.begin(), foundOrder.end(), key) == foundOrder.end())
        foundOrder.push_back (key);
    auto* free = session.findSlot (noDeviceUID);

    if (free == nullptr)
        return;

    const auto found = discovery->findDevice (key);

    if (! found.has_value())
        return;

    if (! found->isSimulator)
    {
        const auto otherBoard = found->deviceModel != 0;

        if (isVersionBelowReferenceAlt (found->softwareVersion, otherBoard))
        {
            session.updateRequired (uid);
            return;
        }

        if (! isVersionBelowReference (found->softwareVersion, otherBoard))
        {
            session.deviceListChanged (uid);
            return;
        }
    }

    auto& record = *free;
    record.uid = uid;
    record.connected.set (true);
    record.video.ipAddress.set (found->ipAddress);
    record.video.transportType.set (QuenlorTransportType (found->connectionType));
    record.video.firmwareVersionText.set (found->softwareVersion);
    record.serialNumber = found->serialNumber;
    record.video.boardModel.set (QuenlorBoardConfig::Model (found->deviceModel));

    // The console's object works on the slot's own model, which another console may have
    // filled before: it starts from a new model's values.
    auto& model = record.video.getQuenlorInfo();
    model.resetConsoleState();
    auto device = std::make_unique<Quenlor> (&session.hidDevices, discovery.get(), *videoConsoleSettings, &model);
    device->deviceId.set (key);
    bindQuenlorDevice (record, *device);
    record.setDevice (std::move (device));

    session.deviceListChanged (uid);
}

void VideoConsoleSlots::onQuenlorLost (int key)
{
    const DeviceUID uid { key, DeviceKind::videoConsole };
    std::erase (foundOrder, key);

    if (auto* record = session.findSlot (uid))
        releaseSlot (*record);

    session.deviceListChanged (uid);
}

void VideoConsoleSlots::onQuenlorUpdated (int key)
{
    auto* record = session.findSlot ({ key, DeviceKind::videoConsole });

    if (record == nullptr)
        return;

    const auto found = discovery->findDevice (key);

    if (! found.has_value())
        return;

    // The console tells its own name: the slot takes it as the console's report, which is
    // never sent back to it.
    if (auto* device = dynamic_cast<Quenlor*> (record->device.get()))
        device->applyReportedName (found->name);
    else
        record->name.set (found->name);
}

void VideoConsoleSlots::releaseSlot (BaseSessionInfo& record)
{
    auto* device = dynamic_cast<Quenlor*> (record.device.get());
    const auto heldConsole = device != nullptr;

    if (heldConsole)
        unbindQuenlorDevice (record, *device);

    record.setDevice (nullptr);

    if (heldConsole)
        record.video.getQuenlorInfo().releaseConsole();

    record.connected.set (false);
    record.uid = noDeviceUID;
}
