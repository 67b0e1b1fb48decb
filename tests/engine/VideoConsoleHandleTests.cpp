// A page's handle on its video console, over a session whose discovery cycles the test plays:
// nothing is broadcast, so these run anywhere.

#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

namespace
{
    using Peer = peers::VideoConsoleDiscoveryPeer;

    DeviceUID handleKey (const juce::String& address) { return { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole }; }

    /** Two consoles found on the network, each in a slot. */
    struct TwoConsoles
    {
        TwoConsoles()
        {
            s.start();
            session().getVideoConsoles().getDiscovery().applyReplies (
                { { "127.0.0.2", Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1"), QuenlorDevices::wifi },
                  { "127.0.0.3", Peer::replyXml ("Studio B", "ZPH-0043", "2.4.1"), QuenlorDevices::wifi } });
        }

        Session& session() { return *s.session; }
        Quenlor* device (DeviceUID key) { return dynamic_cast<Quenlor*> (session().findSessionInfo (key).device.get()); }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID a = handleKey ("127.0.0.2"), b = handleKey ("127.0.0.3");
    };
}

TEST (VideoConsoleHandle, AFollowingHandleResolvesTheConsoleItsPropertyNamesAtEachCall)
{
    TwoConsoles c;
    ASSERT_NE (c.device (c.a), nullptr);
    ASSERT_NE (c.device (c.b), nullptr);

    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle handle (c.session(), selected);

    EXPECT_EQ (&handle.followed(), &selected);
    EXPECT_EQ (&handle.info(), &c.session().getVideoConsoles().findQuenlorInfo (c.a));
    EXPECT_EQ (&handle.slot(), &c.session().findSessionInfo (c.a));
    EXPECT_EQ (handle.slot().name.get(), "Studio A");
    EXPECT_TRUE (handle.isHeld());
    EXPECT_EQ (&handle.meters(), static_cast<QuenlorMetersClient*> (c.device (c.a)));
    EXPECT_EQ (&handle.layouts(), static_cast<QuenlorLayouts*> (c.device (c.a)));
    EXPECT_EQ (&handle.files(), static_cast<QuenlorSFTPClient*> (c.device (c.a)));
    EXPECT_EQ (&handle.link(), &c.device (c.a)->oscConnection);

    selected.set (c.b);
    EXPECT_EQ (handle.key(), c.b);
    EXPECT_EQ (handle.slot().name.get(), "Studio B");
    EXPECT_EQ (&handle.link(), &c.device (c.b)->oscConnection);

    // A handle derived for another property follows that one.
    Property<DeviceUID> other { c.a };
    EXPECT_EQ (handle.following (other).slot().name.get(), "Studio A");
}

TEST (VideoConsoleHandle, AHandleOnAKeyStaysOnItsConsoleWhateverIsSelectedLater)
{
    TwoConsoles c;
    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle handle (c.session(), selected);
    const auto taken = handle.on (handle.key());

    selected.set (c.b);
    EXPECT_EQ (taken.key(), c.a);
    EXPECT_EQ (taken.slot().name.get(), "Studio A");
    EXPECT_EQ (&taken.info(), &c.session().getVideoConsoles().findQuenlorInfo (c.a));

    // Once its console has stopped answering, the taken handle finds no slot and falls back
    // to the defaults.
    c.session().getVideoConsoles().getDiscovery().applyLiveHosts ({ "127.0.0.3" });
    EXPECT_FALSE (taken.isHeld());
    EXPECT_EQ (taken.heldSlot(), nullptr);
    EXPECT_EQ (&taken.link(), &c.session().getVideoConsoles().getOscConnection (c.a));
    EXPECT_TRUE (handle.isHeld());
}

TEST (VideoConsoleHandle, AHandleOnNoConsoleGivesTheSessionsDefaults)
{
    TwoConsoles c;
    const VideoConsoleHandle none (c.session());

    EXPECT_EQ (none.key(), noDeviceUID);
    EXPECT_FALSE (none.isHeld());
    EXPECT_EQ (&none.info(), &c.session().getVideoConsoles().findQuenlorInfo (noDeviceUID));
    EXPECT_EQ (&none.files(), &c.session().getVideoConsoles().getDevice<QuenlorSFTPClient> (noDeviceUID));
}
