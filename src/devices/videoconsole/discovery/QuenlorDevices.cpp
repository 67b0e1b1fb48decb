#include "devices/videoconsole/discovery/QuenlorDevices.h"

#include "devices/videoconsole/model/PeerXml.h"
#include "devices/videoconsole/model/TextForms.h"
#include "transport/osc/SocketIo.h"

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    constexpr int adapterScanIntervalMs = 3000;
    constexpr int livenessIntervalMs = 500;
    constexpr int livenessAnswerMs = 500;
    constexpr int livenessConnectMs = 3000;
    constexpr int livenessAnswerSize = 5;
    constexpr int maxMissedPings = 5;
    constexpr int pollsPerCycle = 11;
    constexpr int waitSliceMs = 100;

    juce::String dottedText (juce::uint32 key)
    {
        return juce::String (key >> 24) + "." + juce::String ((key >> 16) & 0xff) + "."
             + juce::String ((key >> 8) & 0xff) + "." + juce::String (key & 0xff);
    }

    // One "%d" of sscanf: white space, an optional sign, at least one digit. Out-of-range
    // numbers are clamped rather than undefined.
    bool readDecimal (const char*& p, juce::int64& value)
    {
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;

        bool negative = false;

        if (*p == '+' || *p == '-')
            negative = *p++ == '-';

        if (*p < '0' || *p > '9')
            return false;

        juce::int64 v = 0;

        while (*p >= '0' && *p <= '9')
            v = std::min<juce::int64> (v * 10 + (*p++ - '0'), (juce::int64) 1 << 40);

        value = negative ? -v : v;
        return true;
    }
}

//==============================================================================
struct QuenlorDevices::AdapterSocket
{
    std::unique_ptr<juce::DatagramSocket> socket;
    juce::IPAddress broadcastAddress;
    int connectionType = other;
};

/** The liveness link to one console: a TCP connection that is opened without blocking and
    counts as missing every check until it has opened. */
struct QuenlorDevices::LiveConnection
{
    explicit LiveConnection (juce::String hostToUse) : host (std::move (hostToUse)) {}
    ~LiveConnection() { close(); }

    void open()
    {
        sockaddr_in target {};
        target.sin_family = AF_INET;
        target.sin_port = htons ((std::uint16_t) livenessPort);

        if (::inet_pton (AF_INET, host.toRawUTF8(), &target.sin_addr) != 1)
            return;

        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return;

        connectStarted = juce::Time::getMillisecondCounter();

        if (::connect (fd, reinterpret_cast<const sockaddr*> (&target), sizeof (target)) == 0)
            return;

        if (errno == EINPROGRESS)
            connecting = true;
        else
            close();
    }

    /** Finishes a pending connection once the system has: true when the link is open. */
    bool settle()
    {
        if (fd < 0 || ! connecting)
            return fd >= 0;

        pollfd p { fd, POLLOUT, 0 };

        if (::poll (&p, 1, 0) == 1)
        {
            int error = 0;
            socklen_t size = sizeof (error);
            connecting = false;

            if (::getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                close();
        }
        else if (juce::Time::getMillisecondCounter() - connectStarted >= (juce::uint32) livenessConnectMs)
        {
            close();
        }

        return fd >= 0 && ! connecting;
    }

    void close()
    {
        if (fd >= 0)
            ::close (fd);

        fd = -1;
        connecting = false;
    }

    const juce::String host;
    int fd = -1;
    bool connecting = false;
    juce::uint32 connectStarted = 0;
    int missedPings = 0;
};

//==============================================================================
QuenlorDevices::QuenlorDevices() : QuenlorDevices (Options {})
{
}

QuenlorDevices::QuenlorDevices (Options optionsToUse)
    : juce::TimeSliceThread ("QuenlorDevices"),
      options (std::move (optionsToUse)),
      receiveBuffer ((size_t) maxReplySize + 1, true),
      alive (std::make_shared<Alive> (Alive { this })),
      aliveToken (alive)
{
    if (! options.watch)
        return;

    startThread();
    addTimeSliceClient (this);
}

QuenlorDevices::~QuenlorDevices()
{
    // Posted calls find nothing from here on; then the thread leaves its step at the next
    // slice boundary and stops without being killed.
    alive.reset();
    signalThreadShouldExit();
    removeTimeSliceClient (this);
    stopThread (-1);

    liveConnections.clear();
    adapterSockets.clear();
}

//==============================================================================
std::optional<QuenlorDevices::DeviceRecord> QuenlorDevices::findDevice (int key) const
{
    const auto it = devices.find (key);

    if (it == devices.end())
        return std::nullopt;

    return it->second;
}

std::vector<int> QuenlorDevices::getDevices() const
{
    std::vector<int> keys;
    keys.reserve (devices.size());

    for (const auto& entry : devices)
        keys.push_back (entry.first);

    return keys;
}

//==============================================================================
int QuenlorDevices::useTimeSlice()
{
    if (threadShouldExit())
        return waitSliceMs;

    const auto now = juce::Time::currentTimeMillis();

    if (now - lastAdapterScanTime >= adapterScanIntervalMs)
        return checkAdapters (now);

    expireDevices (now);
    sendBroadcastAndPoll (now);
    return 1;
}

int QuenlorDevices::checkAdapters (juce::int64 now)
{
    const auto list = getNetworkAdapters();
    auto result = 1;

    if (! (list == adapters && adapterSockets.size() == list.size()))
    {
        rebuildAdapterSockets (list);
        pollCount = -1;
        adapters = list;
        result = 500;
    }

    // While an interface has no socket the check repeats every step.
    if (adapters == list && adapterSockets.size() == list.size())
        lastAdapterScanTime = now;

    return result;
}

std::vector<QuenlorDevices::AdapterInfo> QuenlorDevices::getNetworkAdapters() const
{
    return readNetworkAdapters (options);
}

std::vector<QuenlorDevices::AdapterInfo> QuenlorDevices::readNetworkAdapters (const Options& from)
{
    std::vector<AdapterInfo> list;

    if (! from.interfaces)
        return list;

    for (const auto& i : from.interfaces())
    {
        if (i.address.isEmpty())
            continue;

        const juce::IPAddress address (i.address);

        if (address.isNull())
            continue;

        const auto broadcast = makeBroadcastAddress (i.address, i.netmask);

        if (broadcast.toString() == "0.0.0.0" || broadcast.toString() == "127.0.0.1")
            continue;

        list.push_back ({ address, broadcast, (int) NetworkAdapters::kindOf (from.sysfsRoot, i.name) });
    }

    return list;
}

void QuenlorDevices::rebuildAdapterSockets (const std::vector<AdapterInfo>& list)
{
    adapterSockets.clear();

    for (const auto& adapter : list)
    {
        auto s = std::make_unique<AdapterSocket>();
        const auto addressText = adapter.address.toString();
        s->connectionType = connectionTypeOf (adapter);
        s->broadcastAddress = adapter.broadcastAddress;
        s->socket = std::make_unique<juce::DatagramSocket> (true);

        if (s->socket->getRawSocketHandle() >= 0 && s->socket->bindToPort (0, addressText) && s->socket->getBoundPort() > 0)
            adapterSockets.push_back (std::move (s));
    }
}

int QuenlorDevices::connectionTypeOf (const AdapterInfo& adapter)
{
    if (adapter.type == NetworkAdapters::ethernet)
        return adapter.address.toString().contains ("169.254.") ? ethernetLinkLocal : ethernet;

    return adapter.type == NetworkAdapters::wifi ? wifi : other;
}

void QuenlorDevices::sendBroadcastAndPoll (juce::int64 now)
{
    if (pollCount == -1)
    {
        const auto interval = liveConnections.empty() ? 1000 : 5000;

        if (now - lastBroadcastTime >= interval)
        {
            replies.clear();
            sendBroadcast();
            pollCount = 0;
            lastBroadcastTime = now;
        }
    }
    else if (pollCount >= pollsPerCycle)
    {
        publishDevices();
        pollCount = -1;
    }
    else
    {
        pollReplies();
        ++pollCount;
    }
}

void QuenlorDevices::sendBroadcast()
{
    for (auto& s : adapterSockets)
        s->socket->write (s->broadcastAddress.toString(), discoveryPort, discoveryDatagram, discoveryDatagramSize);
}

void QuenlorDevices::pollReplies()
{
    for (auto& s : adapterSockets)
    {
        if (threadShouldExit())
            return;

        if (s->socket->getRawSocketHandle() < 0 || s->socket->waitUntilReady (true, waitSliceMs) != 1)
            continue;

        std::memset (receiveBuffer.get(), 0, (size_t) maxReplySize + 1);
        juce::String sender;
        int senderPort = 0;
        const auto received = s->socket->read (receiveBuffer.get(), maxReplySize, false, sender, senderPort);

        if (received <= 0 || senderPort != discoveryPort)
            continue;

        const auto length = (int) ::strnlen (receiveBuffer.get(), (size_t) received);

        if (! isWellBuiltUtf8 (receiveBuffer.get(), length))
            continue;

        // A reply without an XML root would make a console with no address that is added
        // and removed every cycle: it is dropped here.
        pugi::xml_document document;

        if (! PeerXml::parse (document, receiveBuffer.get(), (size_t) length))
            continue;

        if (std::any_of (replies.begin(), replies.end(), [&] (const Reply& r) { return r.senderAddress == sender; }))
            continue;

        replies.push_back ({ sender, PeerXml::decodeUtf8 (receiveBuffer.get(), (size_t) length), s->connectionType });
    }
}

void QuenlorDevices::publishDevices()
{
    for (const auto& reply : replies)
    {
        const auto known = std::any_of (liveConnections.begin(), liveConnections.end(),
                                        [&] (const auto& live) { return live->host == reply.senderAddress; });

        if (! known)
        {
            liveConnections.push_back (std::make_unique<LiveConnection> (reply.senderAddress));
            liveConnections.back()->open();
        }
    }

    postToMessageThread ([copy = replies] (QuenlorDevices& d) { d.applyReplies (copy); });
}

void QuenlorDevices::expireDevices (juce::int64 now)
{
    if (now - lastLivenessCheckTime < livenessIntervalMs)
        return;

    for (auto& live : liveConnections)
    {
        if (threadShouldExit())
            return;

        checkLiveness (*live);
    }

    std::erase_if (liveConnections, [] (const auto& live) { return live->missedPings > maxMissedPings; });

    juce::StringArray hosts;

    for (const auto& live : liveConnections)
        hosts.add (live->host);

    postToMessageThread ([hosts] (QuenlorDevices& d) { d.applyLiveHosts (hosts); });
    lastLivenessCheckTime = now;
}

void QuenlorDevices::checkLiveness (LiveConnection& live)
{
    using namespace Osc::SocketIo;
    bool answered = false;
    char answer[64];

    if (live.settle())
    {
        // Whatever is left of earlier answers is not this one's. A console owes at most one
        // answer for each ping since the last it answered; a peer that has sent more is
        // streaming bytes, which answer no ping, so the check is a miss. Draining stops there,
        // so a stream never holds the thread.
        const auto owed = livenessAnswerSize * (live.missedPings + 1);
        int drained = 0;

        while (drained <= owed && ! threadShouldExit())
        {
            const auto r = receiveAvailable (live.fd, answer, std::min ((int) sizeof (answer), owed + 1 - drained));

            if (r.status == ReceiveStatus::data)
            {
                drained += r.bytes;
                continue;
            }

            if (r.status != ReceiveStatus::nothing)
                live.close();

            break;
        }

        if (drained > owed || threadShouldExit())
        {
            ++live.missedPings;
            return;
        }
    }

    if (live.fd >= 0 && ! live.connecting)
    {
        static constexpr char ping[livenessAnswerSize] = { 'p', 'i', 'n', 'g', 0 };

        if (sendAll (live.fd, ping, livenessAnswerSize, waitSliceMs) != livenessAnswerSize)
            live.close();
    }

    if (live.fd >= 0 && ! live.connecting)
    {
        // A short answer counts as a miss once the answer's time is up.
        int got = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) livenessAnswerMs;

        while (got < livenessAnswerSize && ! threadShouldExit())
        {
            const auto now = juce::Time::getMillisecondCounter();

            if (now >= deadline)
                break;

            const auto ready = waitUntilReady (live.fd, true, std::min (waitSliceMs, (int) (deadline - now)));

            if (ready < 0)
            {
                live.close();
                break;
            }

            if (ready == 0)
                continue;

            const auto r = receiveAvailable (live.fd, answer + got, livenessAnswerSize - got);

            if (r.status == ReceiveStatus::data)
                got += r.bytes;
            else if (r.status != ReceiveStatus::nothing)
            {
                live.close();
                break;
            }
        }

        answered = got == livenessAnswerSize;
    }

    live.missedPings = answered ? 0 : live.missedPings + 1;
}

template <typename Fn>
void QuenlorDevices::postToMessageThread (Fn&& fn)
{
    juce::MessageManager::callAsync ([weak = aliveToken, f = std::forward<Fn> (fn)]() mutable {
        if (auto a = weak.lock())
            f (*a->owner);
    });
}

//==============================================================================
void QuenlorDevices::applyReplies (const std::vector<Reply>& cycle)
{
    for (const auto& reply : cycle)
    {
        pugi::xml_document document;

        if (! PeerXml::parse (document, reply.text))
            continue;

        if (devices.empty())
        {
            addDevice (reply);
            continue;
        }

        enum class Match
        {
            none,
            sameAddress,
            sameSerial
        };

        auto match = Match::none;
        auto key = 0;
        const auto parsed = parseDeviceReply (reply);

        for (const auto& [k, record] : devices)
        {
            if (record.ipAddress == reply.senderAddress)
            {
                match = Match::sameAddress;
                key = k;
                break;
            }

            // The console is known under another address; two consoles without serial
            // numbers are two consoles.
            if (parsed.serialNumber.isNotEmpty() && parsed.serialNumber == record.serialNumber)
            {
                match = Match::sameSerial;
                break;
            }
        }

        if (match == Match::sameAddress)
        {
            // Another version is the console back with new firmware without having been
            // missed: it is announced as gone and found again, with its record read afresh,
            // so that whoever admits consoles by their firmware looks again.
            if (parsed.softwareVersion != devices[key].softwareVersion)
            {
                removeDevice (key);
                addDevice (reply);
                continue;
            }

            auto& record = devices[key];
            const auto name = getReplyName (reply);
            const auto nameChanged = name != record.name;
            record.name = name;

            if (nameChanged)
                deviceNameChanged (key);

            if (auto it = devices.find (key); it != devices.end())
            {
                const auto mode = PeerXml::attribute (document.document_element(), "updateMode");

                if (mode != it->second.updateMode)
                {
                    it->second.updateMode = mode;
                    deviceUpdateModeChanged (key);
                }
            }
        }
        else if (match == Match::none)
        {
            addDevice (reply);
        }
    }

    std::vector<int> silentSimulators;

    for (const auto& entry : devices)
    {
        const auto& address = entry.second.ipAddress;
        const auto answered = std::any_of (cycle.begin(), cycle.end(), [&] (const Reply& r) { return r.senderAddress == address; });

        if (entry.second.isSimulator && ! answered)
            silentSimulators.push_back (entry.first);
    }

    for (auto key : silentSimulators)
        removeDevice (key);
}

void QuenlorDevices::applyLiveHosts (const juce::StringArray& hosts)
{
    std::vector<int> lost;

    for (const auto& [key, record] : devices)
        if (! record.isSimulator && ! hosts.contains (record.ipAddress))
            lost.push_back (key);

    for (auto key : lost)
        removeDevice (key);
}

void QuenlorDevices::addDevice (const Reply& reply)
{
    const auto key = parseIPv4 (reply.senderAddress);
    devices[key] = parseDeviceReply (reply);
    deviceAdded (key);
}

void QuenlorDevices::removeDevice (int key)
{
    if (devices.erase (key) > 0)
        deviceRemoved (key);
}

//==============================================================================
QuenlorDevices::DeviceRecord QuenlorDevices::parseDeviceReply (const Reply& reply)
{
    DeviceRecord record;
    pugi::xml_document document;

    if (! PeerXml::parse (document, reply.text))
        return record;

    const auto root = document.document_element();
    record.name = PeerXml::attribute (root, "name");
    record.ipAddress = reply.senderAddress;
    record.serialNumber = PeerXml::attribute (root, "serial_no");
    record.softwareVersion = PeerXml::attribute (root, "sw_version");
    record.updateMode = PeerXml::attribute (root, "updateMode");

    if (record.updateMode.isEmpty())
        record.updateMode = "master-version";

    record.isSimulator = (bool) root.attribute ("simulator");
    record.connectionType = reply.connectionType;
    record.deviceModel = juce::jlimit (0, 3, parseLeadingInt (root.attribute ("device_model").value()));
    return record;
}

juce::String QuenlorDevices::getReplyName (const Reply& reply)
{
    pugi::xml_document document;
    return PeerXml::parse (document, reply.text) ? PeerXml::attribute (document.document_element(), "name") : juce::String();
}

juce::String QuenlorDevices::getReplyUpdateMode (const Reply& reply)
{
    pugi::xml_document document;
    return PeerXml::parse (document, reply.text) ? PeerXml::attribute (document.document_element(), "updateMode")
                                                 : juce::String ("master-version");
}

int QuenlorDevices::parseIPv4 (const juce::String& text)
{
    const auto* p = text.toRawUTF8();
    juce::int64 parts[4] {};

    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && *p++ != '.')
            return 0;

        if (! readDecimal (p, parts[i]))
            return 0;
    }

    const auto key = ((juce::uint32) parts[0] << 24) | (((juce::uint32) parts[1] & 0xff) << 16)
                   | (((juce::uint32) parts[2] & 0xff) << 8) | ((juce::uint32) parts[3] & 0xff);
    return (int) key;
}

juce::IPAddress QuenlorDevices::makeBroadcastAddress (const juce::String& address, const juce::String& netmask)
{
    const auto broadcast = (juce::uint32) parseIPv4 (address) | ~(juce::uint32) parseIPv4 (netmask);
    return juce::IPAddress (dottedText (broadcast));
}

bool QuenlorDevices::isWellBuiltUtf8 (const char* bytes, int size) noexcept
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);

    for (int i = 0; i < size;)
    {
        const auto lead = b[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        if ((lead & 0xc0) == 0x80)
            return false;   // a continuation byte standing alone

        const int length = (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                                                 : (lead & 0xf8) == 0xf0     ? 4
                                                                             : 0;

        if (length == 0 || i + length > size)
            return false;

        juce::uint32 code = lead & (0x7fu >> length);

        for (int k = 1; k < length; ++k)
        {
            if ((b[i + k] & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (b[i + k] & 0x3fu);
        }

        if (code > 0x10ffff)
            return false;

        i += length;
    }

    return true;
}
