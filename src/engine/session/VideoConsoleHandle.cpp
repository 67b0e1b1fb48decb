#include "engine/session/VideoConsoleHandle.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"

/** The current-console model of the handles following one key property: it refers to the
    model the key names, and refers again when the key moves or a slot takes or frees that key.
    The model (several thousand properties) is built when it is first asked for: a handle
    whose holders never read it costs two connections. */
class VideoConsoleHandle::Current
{
public:
    Current (Session& s, Property<DeviceUID>& k) : session (s), key (k), home (&named())
    {
        keyConnection = key.changed.connect ([this] (DeviceUID) { referToNamed(); });
        presenceConnection = session.deviceListChanged.connect ([this] (DeviceUID changed) {
            if (changed == key.get())
                referToNamed();
        });
    }

    QuenlorInfo& get()
    {
        if (model == nullptr)
        {
            model = std::make_unique<QuenlorInfo>();
            model->referTo (*home, relays);
        }

        return *model;
    }

    /** After the model refers to another console's (or the default) model. */
    sigslot::signal<> moved;

private:
    QuenlorInfo& named() const { return session.getVideoConsoles().findQuenlorInfo (key.get()); }

    void referToNamed()
    {
        auto& now = named();

        if (&now == home)
            return;

        home = &now;

        if (model != nullptr)
            model->referTo (now, relays);

        moved();
    }

    Session& session;
    Property<DeviceUID>& key;
    std::unique_ptr<QuenlorInfo> model;
    /** The model the key names; the current model refers to it once it is built. */
    QuenlorInfo* home;
    /** After the model: the relays on the home's notices go before the model does. */
    std::vector<sigslot::scoped_connection> relays;
    sigslot::scoped_connection keyConnection, presenceConnection;

    JUCE_DECLARE_NON_COPYABLE (Current)
};

VideoConsoleHandle::VideoConsoleHandle (Session& s, Property<DeviceUID>* followed, DeviceUID key)
    : session (&s),
      followedKey (followed),
      fixedKey (key),
      current (followed != nullptr ? std::make_shared<Current> (s, *followed) : nullptr)
{
}

VideoConsoleHandle::VideoConsoleHandle (Session& s) : VideoConsoleHandle (s, nullptr, noDeviceUID) {}

VideoConsoleHandle::VideoConsoleHandle (Session& s, Property<DeviceUID>& followed)
    : VideoConsoleHandle (s, &followed, noDeviceUID)
{
}

VideoConsoleHandle VideoConsoleHandle::following (Property<DeviceUID>& followed) const
{
    return { *session, &followed, noDeviceUID };
}

VideoConsoleHandle VideoConsoleHandle::on (DeviceUID key) const
{
    return { *session, nullptr, key };
}

Property<DeviceUID>& VideoConsoleHandle::followed() const noexcept
{
    jassert (followedKey != nullptr);
    return *followedKey;
}

DeviceUID VideoConsoleHandle::key() const noexcept
{
    return followedKey != nullptr ? followedKey->get() : fixedKey;
}

QuenlorInfo& VideoConsoleHandle::info() const
{
    if (current != nullptr)
        return current->get();

    return namedInfo();
}

sigslot::signal<>& VideoConsoleHandle::moved() const
{
    jassert (current != nullptr);
    static sigslot::signal<> never;
    return current != nullptr ? current->moved : never;
}

QuenlorInfo& VideoConsoleHandle::namedInfo() const
{
    return session->getVideoConsoles().findQuenlorInfo (key());
}

VideoConsoleMirror& VideoConsoleHandle::mirror() const
{
    return session->findSessionInfo (key()).video;
}

SlotIdentity& VideoConsoleHandle::identity() const
{
    return session->findSessionInfo (key());
}

bool VideoConsoleHandle::isHeld() const
{
    return session->findHeldSessionInfo (key()) != nullptr;
}

QuenlorMetersClient& VideoConsoleHandle::meters() const
{
    return session->getVideoConsoles().getDevice<QuenlorMetersClient> (key());
}

QuenlorLayouts& VideoConsoleHandle::layouts() const
{
    return session->getVideoConsoles().getDevice<QuenlorLayouts> (key());
}

QuenlorSFTPClient& VideoConsoleHandle::files() const
{
    return session->getVideoConsoles().getDevice<QuenlorSFTPClient> (key());
}

Osc::Connection& VideoConsoleHandle::link() const
{
    return session->getVideoConsoles().getOscConnection (key());
}

QuenlorDevices& VideoConsoleHandle::discovery() const
{
    return session->getVideoConsoles().getDiscovery();
}
