#include "engine/session/VideoConsoleHandle.h"

#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"

VideoConsoleHandle::VideoConsoleHandle (Session& s, Property<DeviceUID>* followed, DeviceUID key) noexcept
    : session (&s),
      followedKey (followed),
      fixedKey (key)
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
    return session->getVideoConsoles().findQuenlorInfo (key());
}

BaseSessionInfo& VideoConsoleHandle::slot() const
{
    return session->findSessionInfo (key());
}

BaseSessionInfo* VideoConsoleHandle::heldSlot() const
{
    return session->findHeldSessionInfo (key());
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
