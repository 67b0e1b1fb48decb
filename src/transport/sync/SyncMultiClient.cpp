#include "transport/sync/SyncMultiClient.h"

#include "model/sync/Sync.h"

SyncMultiClient::SyncMultiClient() = default;

SyncMultiClient::~SyncMultiClient()
{
    // The connections may outlive us (their device models share them): none may call back.
    for (auto& c : connections)
    {
        c->onConnected = nullptr;
        c->onDisconnected = nullptr;
        c->onMessage = nullptr;
    }
}

void SyncMultiClient::addConnection (std::shared_ptr<Connection> connection)
{
    if (connection == nullptr)
        return;

    const auto index = connections.size();
    connections.push_back (connection);
    usable.push_back (false);

    connection->onConnected = [this, index] { connectionConnected (index); };
    connection->onDisconnected = [this, index] { connectionDisconnected (index); };
    connection->connect (true);
}

void SyncMultiClient::connectionConnected (size_t index)
{
    usable[index] = true;

    if (! active)
        setActiveConnection (index);
}

void SyncMultiClient::connectionDisconnected (size_t index)
{
    usable[index] = false;
    handleLoss();
}

void SyncMultiClient::setActiveConnection (size_t index)
{
    if (index >= connections.size() || ! usable[index])
        return;

    if (active)
    {
        if (activeIndex == index)
            return;

        reselectOnLoss = false;
        handleLoss();
    }

    connections[index]->onMessage = [this] (const juce::MemoryBlock& message) {
        applyIncomingMessage (message.getData(), message.getSize());
    };

    activeIndex = index;
    active = true;
    askForFullState();
}

bool SyncMultiClient::activateConnection (const std::shared_ptr<Connection>& connection)
{
    if (connection == nullptr)
        return false;

    auto found = std::find (connections.begin(), connections.end(), connection);

    if (found == connections.end())
        return false;

    setActiveConnection ((size_t) std::distance (connections.begin(), found));
    return true;
}

std::shared_ptr<SyncMultiClient::Connection> SyncMultiClient::getActiveConnection() const
{
    return active ? connections[activeIndex] : nullptr;
}

void SyncMultiClient::askForWholeStateAgain()
{
    if (active)
        askForFullState();
}

void SyncMultiClient::sendMessage (const void* data, size_t numBytes)
{
    if (active)
        connections[activeIndex]->send (juce::MemoryBlock (data, numBytes));
}

void SyncMultiClient::handleLoss()
{
    synchronised = false;
    stopAskingForFullState();

    if (! active)
        return;

    if (onActiveConnectionLost)
        onActiveConnectionLost();

    listeners.call ([] (Listener& l) { l.connectionLost(); });

    connections[activeIndex]->onMessage = nullptr;
    active = false;

    if (! reselectOnLoss)
    {
        reselectOnLoss = true;
        return;
    }

    for (size_t i = 0; i < usable.size(); ++i)
    {
        if (usable[i])
        {
            setActiveConnection (i);
            return;
        }
    }
}
