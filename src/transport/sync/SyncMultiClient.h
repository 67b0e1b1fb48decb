#pragma once

#include "model/SyncTree.h"

#include <functional>
#include <memory>
#include <vector>

/** Marks a tree holder as the client side of a synchronisation. */
class SyncTreeClient
{
protected:
    SyncTreeClient() = default;
    ~SyncTreeClient() = default;
};

/** The mirrored device tree of the application, kept in step with one device at a time.

    Several transports (one per console) are added; exactly one of them is active. The client
    makes the first transport that becomes usable active and asks it for a full state; the
    mirror counts as synchronised only once that state has arrived, and until then local
    changes are dropped, not queued. Losing the active transport tells the listeners and
    activates the first usable one again.

    Everything here runs on the message thread: transports call back there. */
class SyncMultiClient : public SyncTreeClient,
                        public SyncTree
{
public:
    /** A transport to one device. The client installs the callbacks; the transport calls
        them on the message thread. An empty callback is not called. */
    class Connection
    {
    public:
        virtual ~Connection() = default;

        /** Asks the transport to connect (true) or disconnect (false). */
        virtual void connect (bool /*shouldConnect*/) {}

        /** Sends one whole message. */
        virtual void send (const juce::MemoryBlock& message) = 0;

        /** Waits until everything handed to send has gone out (or can no longer go out),
            at most the time-out; false when the time ran out first. */
        virtual bool waitUntilSent (int /*timeoutMs*/) { return true; }

        /** The transport is ready to carry messages. */
        std::function<void()> onConnected;
        /** The transport stopped. */
        std::function<void()> onDisconnected;
        /** One whole message arrived. */
        std::function<void (const juce::MemoryBlock&)> onMessage;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The active connection was lost or replaced. */
        virtual void connectionLost() = 0;
    };

    SyncMultiClient();
    ~SyncMultiClient() override;

    /** Appends a connection (not usable until it says it is connected), installs its
        callbacks and asks it to connect. */
    void addConnection (std::shared_ptr<Connection> connection);

    /** Makes the connection at this index active and asks it for a full state. Nothing
        happens for an index past the end, a connection that is not usable, or the connection
        that is already active. */
    void setActiveConnection (size_t index);

    /** setActiveConnection for a connection held by this client; false when it holds none. */
    bool activateConnection (const std::shared_ptr<Connection>& connection);

    /** The active connection; empty when none is. */
    std::shared_ptr<Connection> getActiveConnection() const;
    const std::vector<std::shared_ptr<Connection>>& getConnections() const noexcept { return connections; }
    bool isUsable (size_t index) const noexcept { return index < usable.size() && usable[index]; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Asks the active connection's device for its whole state now (a user's retry), and
        again later until it has come; nothing while no connection is active. */
    void askForWholeStateAgain();

    /** Hands a message to the active connection; dropped when none is active. */
    void sendMessage (const void* data, size_t numBytes) override;
    bool isClient() const override { return true; }

    /** Called when the active connection is lost. */
    std::function<void()> onActiveConnectionLost;

private:
    void connectionConnected (size_t index);
    void connectionDisconnected (size_t index);
    void handleLoss();

    std::vector<std::shared_ptr<Connection>> connections;
    std::vector<bool> usable;
    size_t activeIndex = 0;
    bool active = false;
    juce::ListenerList<Listener> listeners;
    bool reselectOnLoss = true;

    JUCE_DECLARE_NON_COPYABLE (SyncMultiClient)
};
