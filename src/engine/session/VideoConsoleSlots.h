#pragma once

#include "core/DeviceUID.h"
#include "core/sigslot/signal.hpp"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class QuenlorDevices;
class QuenlorFirmwareUpdater;
class QuenlorInfo;
class Session;
struct BaseSessionInfo;
struct QuenlorDeviceSettings;
struct VideoConsoleOptions;

namespace Osc
{
    class Connection;
}

/** The video consoles found on the network, each in a slot of kind 32 while it answers:
    discovery's found, lost and updated signals fill, free and rename the slots; the console
    objects' facets and OSC links are looked up here by key; the consoles' firmware updater is
    built on the discovery list.

    Part of the session, whose slots it fills and frees. Build and destroy it on the message
    thread; everything else runs there too. */
class VideoConsoleSlots
{
public:
    /** Discovery starts now; the session outlives it. */
    VideoConsoleSlots (Session& session, VideoConsoleOptions options);
    ~VideoConsoleSlots();

    QuenlorDevices& getDiscovery() noexcept { return *discovery; }
    QuenlorFirmwareUpdater& getFirmwareUpdater() noexcept { return *firmwareUpdater; }

    /** The keys discovery knows, in the order the consoles were found (any found before the
        watch began first, by key). */
    std::vector<int> getDiscoveryOrder() const;

    /** The mirror of a video console's model held in the slot; a default model kept for the
        program's life when no slot holds the key. */
    QuenlorInfo& findQuenlorInfo (DeviceUID key);

    /** A facet of the video console object in the slot holding the key: QuenlorMetersClient,
        QuenlorLayouts or QuenlorSFTPClient. When no slot holds the key (for the SFTP client
        also for noDeviceUID, whatever a slot holds), or its object is not a video console, a
        default facet kept for the program's life: a meters client with no readings and no
        mix, an empty layout set, an SFTP client that never connects. */
    template <typename T>
    T& getDevice (DeviceUID key);

    /** The OSC link of the video console in the slot holding the key; otherwise a link that
        sends nothing and reports every send as failed. */
    Osc::Connection& getOscConnection (DeviceUID key);

private:
    friend class Session;

    /** From now on discovery's signals fill, free and rename slots. */
    void watchDiscovery();
    /** The session is going: the updater goes first (it reads the discovery list and may
        still be posting steps). */
    void stopUpdater();
    /** The session is going: discovery fills and frees no more slots. */
    void stopWatching();

    /** A video console was found: unless it is a simulator, a console whose software is
        older than the lowest supported version is announced with updateRequired, one newer
        than the highest with deviceListChanged, and neither gets a slot. Otherwise the first
        free slot becomes {key, 32}: the discovery record's facts, a Quenlor device object
        with the key as its id, bound to the slot's mirror, then deviceListChanged. */
    void onQuenlorFound (int key);
    /** The console stopped answering: its slot, if any, is unbound and freed and its object
        deleted; deviceListChanged either way. */
    void onQuenlorLost (int key);
    /** A known console's reply changed: its slot's name follows the record's. */
    void onQuenlorUpdated (int key);
    /** The slot's console object goes and the slot's model is released (its values back to a
        new model's); the slot is free. */
    void releaseSlot (BaseSessionInfo& record);

    Session& session;
    /** What each video console's device object is given. */
    std::unique_ptr<const QuenlorDeviceSettings> videoConsoleSettings;
    std::unique_ptr<QuenlorDevices> discovery;
    /** Built right after the discovery list. */
    std::unique_ptr<QuenlorFirmwareUpdater> firmwareUpdater;
    std::vector<sigslot::scoped_connection> discoveryConnections;
    /** The keys in the order discovery found them; discovery itself keeps none. */
    std::vector<int> foundOrder;

    JUCE_DECLARE_NON_COPYABLE (VideoConsoleSlots)
};
