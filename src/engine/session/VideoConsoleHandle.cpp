#include "engine/session/VideoConsoleHandle.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CurrentSlotRecordWalks.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"

namespace VideoConsoleCurrent
{
    /** What the current-console model reaches of the session: its slots' presence. */
    struct Models
    {
        Session* session;

        DevicePresence& presence() const noexcept { return *session; }
    };

    /** Where a video console's model lives: the model of the slot holding the key, or the
        program-wide default one while none does. The model (several thousand properties) is
        built when it is first read, so a handle whose holders never read it costs two
        connections; it refers with its own walk, which also relays the commands and notices. */
    struct Part
    {
        using Handle = Models;
        using Record = QuenlorInfo;
        /** The relays on the home's notices. */
        using Links = std::vector<sigslot::scoped_connection>;
        static constexpr bool builtOnFirstRead = true;

        static QuenlorInfo& homeOf (const Models& models, DeviceUID key) { return models.session->getVideoConsoles().findQuenlorInfo (key); }

        static QuenlorInfo* heldOf (const Models& models, DeviceUID key)
        {
            return models.session->findHeldSessionInfo (key) != nullptr ? &homeOf (models, key) : nullptr;
        }

        static void refer (QuenlorInfo& home, QuenlorInfo& current, Links& relays) { current.referTo (home, relays); }
    };
}

/** The current-console model of the handles following one key property (CurrentSlotRecord). */
class VideoConsoleHandle::Current : public CurrentSlotRecord<VideoConsoleCurrent::Part>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};

VideoConsoleHandle::VideoConsoleHandle (Session& s, Property<DeviceUID>* followed, DeviceUID key)
    : session (&s),
      followedKey (followed),
      fixedKey (key),
      current (followed != nullptr ? std::make_shared<Current> (VideoConsoleCurrent::Models { &s }, *followed) : nullptr)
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
        return current->state();

    return namedInfo();
}

sigslot::signal_st<>& VideoConsoleHandle::moved() const
{
    jassert (current != nullptr);
    static sigslot::signal_st<> never;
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
