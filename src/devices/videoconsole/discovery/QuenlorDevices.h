#pragma once

#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/discovery/DiscoveryOptions.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

/** Finds the video consoles on the local network and keeps the table of those present.

    On a thread of its own ("QuenlorDevices") it reads the computer's IPv4 interfaces, sends
    the 13-byte datagram "ZorvBroadcast" to UDP port 9999 of each interface's broadcast
    address (every 1000 ms while it watches no console, every 5000 ms otherwise), collects the
    answers, and keeps a TCP liveness link to port 9998 of every console that answered, with a
    5-byte ping every 500 ms. The results go to the message thread, which owns the table and
    announces arrivals, departures, name and update-mode changes by the console's key (its
    IPv4 address as a 32-bit integer, first octet in the most significant byte).

    A console is removed when its liveness link misses six checks in a row (a link that
    streams more bytes than its pings can owe misses them too); one that calls itself a
    simulator, when it misses one discovery cycle. A known console that answers with another
    software version is announced as removed and added again, with its new record. Answers
    that are not from port 9999, not UTF-8 or not XML with a root element are dropped.

    Build and destroy it on the message thread. Every wait of the thread is cut into slices
    of at most 100 ms that look at the exit flag, and the liveness connection never blocks, so
    destruction returns within about 100 ms; nothing posted to the message thread runs after
    it. */
class QuenlorDevices final : private juce::TimeSliceThread,
                             private juce::TimeSliceClient
{
public:
    /** How the computer reaches a console: the kind of interface its answer came in on. */
    enum ConnectionType
    {
        ethernet = 0,
        wifi = 1,
        ethernetLinkLocal = 2,
        other = 3
    };

    /** What is known of one console. */
    struct DeviceRecord
    {
        juce::String name;
        juce::String ipAddress;
        juce::String serialNumber;
        juce::String softwareVersion;
        juce::String updateMode;
        bool isSimulator = false;
        int connectionType = other;
        int deviceModel = 3;

        bool operator== (const DeviceRecord&) const = default;
    };

    /** One usable IPv4 interface. */
    struct AdapterInfo
    {
        juce::IPAddress address;
        juce::IPAddress broadcastAddress;
        int type = NetworkAdapters::other;

        bool operator== (const AdapterInfo& other) const
        {
            return address == other.address && broadcastAddress == other.broadcastAddress && type == other.type;
        }
    };

    /** One answer of a discovery cycle. */
    struct Reply
    {
        juce::String senderAddress;
        juce::String text;
        int connectionType = other;
    };

    /** Where the interfaces are read from; tests replace either. */
    using Options = QuenlorDiscoveryOptions;

    static constexpr int discoveryPort = 9999;
    static constexpr int livenessPort = 9998;
    static constexpr int maxReplySize = 3000;

    /** The discovery datagram: these 13 bytes, without a terminating zero. */
    static constexpr char discoveryDatagram[] = "ZorvBroadcast";
    static constexpr int discoveryDatagramSize = 13;

    /** Starts the thread (unless the options say not to watch); its first step runs at once. */
    QuenlorDevices();
    explicit QuenlorDevices (Options options);
    ~QuenlorDevices() override;

    //==============================================================================
    // Emitted on the message thread with the console's key.
    sigslot::signal_st<int> deviceAdded;
    sigslot::signal_st<int> deviceRemoved;
    sigslot::signal_st<int> deviceNameChanged;
    sigslot::signal_st<int> deviceUpdateModeChanged;

    /** A copy of the console's record. Message thread only. */
    std::optional<DeviceRecord> findDevice (int key) const;

    /** The keys of every known console, in no particular order. Message thread only. */
    std::vector<int> getDevices() const;

    //==============================================================================
    // The message thread's half: what the discovery thread posts. Public for tests that play
    // a cycle without a network.

    /** One discovery cycle's answers: new consoles are added, known ones update their name
        and update mode (or, with another software version, are removed and added again),
        and simulators that did not answer are removed. */
    void applyReplies (const std::vector<Reply>& replies);

    /** The hosts whose liveness links are still held: every other console that is not a
        simulator is removed. */
    void applyLiveHosts (const juce::StringArray& hosts);

    //==============================================================================
    /** The record an answer describes; the default record when the text is not XML with a
        root element. */
    static DeviceRecord parseDeviceReply (const Reply& reply);

    /** The answer's "name" attribute (empty when the text does not parse). */
    static juce::String getReplyName (const Reply& reply);

    /** The answer's "updateMode" attribute ("master-version" when the text does not parse). */
    static juce::String getReplyUpdateMode (const Reply& reply);

    /** The key of a dotted IPv4 text: four decimal numbers, the first shifted into the top
        byte (its higher bits fall out), the low bytes of the others below; 0 when fewer than
        four numbers are read. */
    static int parseIPv4 (const juce::String& text);

    /** The address OR the complement of the netmask. */
    static juce::IPAddress makeBroadcastAddress (const juce::String& address, const juce::String& netmask);

    /** Whether the bytes are well-built UTF-8 sequences as the console writes them: every lead
        byte followed by its continuation bytes within the length, no stray continuation byte,
        nothing above U+10FFFF. */
    static bool isWellBuiltUtf8 (const char* bytes, int size) noexcept;

    /** The usable interfaces now: those with a non-zero IPv4 address whose broadcast address
        is neither 0.0.0.0 nor 127.0.0.1. */
    std::vector<AdapterInfo> getNetworkAdapters() const;

    /** The same, from a given source and sysfs folder (nothing is opened). */
    static std::vector<AdapterInfo> readNetworkAdapters (const Options& from);

    /** The connection type an interface gives its replies: Ethernet (link-local when its
        address holds "169.254."), Wi-Fi or other. */
    static int connectionTypeOf (const AdapterInfo& adapter);

private:
    struct AdapterSocket;
    struct LiveConnection;

    int useTimeSlice() override;

    int checkAdapters (juce::int64 now);
    void rebuildAdapterSockets (const std::vector<AdapterInfo>& list);
    void sendBroadcastAndPoll (juce::int64 now);
    void sendBroadcast();
    void pollReplies();
    void publishDevices();
    void expireDevices (juce::int64 now);
    void checkLiveness (LiveConnection& live);

    void addDevice (const Reply& reply);
    void removeDevice (int key);

    /** Waits in slices of at most 100 ms for a socket, stopping early when the thread should
        exit: 1 ready, 0 time-out or exit, -1 error. */
    int waitSliced (int fd, bool forReading, int timeoutMs);

    template <typename Fn>
    void postToMessageThread (Fn&& fn);

    const Options options;

    std::vector<std::unique_ptr<AdapterSocket>> adapterSockets;
    std::vector<Reply> replies;
    std::vector<std::unique_ptr<LiveConnection>> liveConnections;
    std::unordered_map<int, DeviceRecord> devices;
    int pollCount = -1;
    std::vector<AdapterInfo> adapters;
    juce::int64 lastAdapterScanTime = 0, lastBroadcastTime = 0, lastLivenessCheckTime = 0;
    juce::HeapBlock<char> receiveBuffer;

    // Calls posted to the message thread hold a weak reference to this; they do nothing once
    // it is gone.
    struct Alive
    {
        QuenlorDevices* owner;
    };

    std::shared_ptr<Alive> alive;

    // What the thread copies into each posted call: never assigned after construction, so
    // the thread may read it while the message thread releases `alive`.
    const std::weak_ptr<Alive> aliveToken;

    JUCE_DECLARE_NON_COPYABLE (QuenlorDevices)
};
