#pragma once

#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "peers/CuttableRelay.h"
#include "peers/LoopbackSshd.h"
#include "peers/LoopbackSshdAddress.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <vector>

/** A client against a loopback sshd, with every signal it emits written down. Its folder is
    the served tree's default show folder. */
struct SftpClientHarness
{
    using Task = QuenlorSFTPClient::Task;

    struct Event
    {
        juce::String kind;   // "started", "succeeded" or "failed"
        Task task;
    };

    /** Through a relay that can drop the link (relay), or straight to sshd. */
    enum class Link
    {
        direct,
        throughRelay
    };

    explicit SftpClientHarness (std::function<void (QuenlorSFTPClient::Options&)> adjust = {}, Link link = Link::direct)
    {
        auto options = defaultOptions();

        if (link == Link::throughRelay)
        {
            relay = std::make_unique<peers::CuttableRelay> (sshd.getAddress(), sshd.getAddress(), sshd.getPort());
            options.port = relay->getPort();
        }

        if (adjust)
            adjust (options);

        client = std::make_unique<QuenlorSFTPClient> (options);
        auto& c = *client;

        c.taskStarted.connect ([this] (const Task& t) { events.push_back ({ "started", t }); });
        c.taskSucceeded.connect ([this] (const Task& t) { events.push_back ({ "succeeded", t }); });
        c.taskFailed.connect ([this] (const Task& t) { events.push_back ({ "failed", t }); });
        c.folderChanged.connect ([this] { ++folderChanges; });
        c.connectionRefused.connect ([this] (const juce::String& why) { refusals.add (why); });
        c.progress.changed.connect ([this] (float p) { progressSeen.push_back (p); });

        c.address = sshd.getAddress();
        c.userName = sshd.getUserName();
        c.folder = mediaFolder();
    }

    ~SftpClientHarness()
    {
        client.reset();
        testsupport::drainMessageLoop();
    }

    QuenlorSFTPClient::Options defaultOptions() const
    {
        QuenlorSFTPClient::Options o;
        o.privateKeyFile = sshd.getClientKeyFile();
        o.baseFolder = sshd.getRoot().getFullPathName();
        o.knownHostsFile = sshd.getKnownHostsFile();
        o.port = sshd.getPort();
        return o;
    }

    juce::String mediaFolder() const { return sshd.getMediaFolder().getFullPathName(); }
    juce::String remote (const juce::String& name) const { return mediaFolder() + "/" + name; }
    juce::File local (const juce::String& name) const { return sshd.getLocalFolder().getChildFile (name); }

    void start() { client->connected = true; }
    void stop() { client->connected = false; }

    bool waitFor (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    int count (const juce::String& kind) const
    {
        return (int) std::count_if (events.begin(), events.end(), [&kind] (const Event& e) { return e.kind == kind; });
    }

    int finished() const { return count ("succeeded") + count ("failed"); }

    /** The kinds and the second paths' file names, in order: "started clip.tmp", ... */
    juce::StringArray journal() const
    {
        juce::StringArray lines;

        for (const auto& e : events)
            lines.add (e.kind + " " + e.task.secondPath.fromLastOccurrenceOf ("/", false, false));

        return lines;
    }

    peers::LoopbackSshd sshd { peers::sshdAddressForThisTest() };
    std::unique_ptr<peers::CuttableRelay> relay;
    std::unique_ptr<QuenlorSFTPClient> client;
    std::vector<Event> events;
    int folderChanges = 0;
    juce::StringArray refusals;
    std::vector<float> progressSeen;
};
