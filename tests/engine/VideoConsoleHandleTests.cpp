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
    auto& modelOfA = c.session().getVideoConsoles().findQuenlorInfo (c.a);
    modelOfA.showName.set ("Show of A");

    EXPECT_EQ (&handle.followed(), &selected);
    // The model it gives is the window's current one, a name for console A's.
    EXPECT_NE (&handle.info(), &modelOfA);
    EXPECT_TRUE (handle.info().showName.isReferring());
    EXPECT_EQ (handle.info().showName.get(), "Show of A");
    // The slot's video console record and its identity, each alone.
    EXPECT_EQ (&handle.mirror(), &c.session().findSessionInfo (c.a).video);
    EXPECT_EQ (&handle.identity(), static_cast<SlotIdentity*> (&c.session().findSessionInfo (c.a)));
    EXPECT_EQ (handle.identity().name.get(), "Studio A");
    EXPECT_TRUE (handle.isHeld());
    EXPECT_EQ (&handle.meters(), static_cast<QuenlorMetersClient*> (c.device (c.a)));
    EXPECT_EQ (&handle.layouts(), static_cast<QuenlorLayouts*> (c.device (c.a)));
    EXPECT_EQ (&handle.files(), static_cast<QuenlorSFTPClient*> (c.device (c.a)));
    EXPECT_EQ (&handle.link(), &c.device (c.a)->oscConnection);

    selected.set (c.b);
    EXPECT_EQ (handle.key(), c.b);
    EXPECT_EQ (handle.identity().name.get(), "Studio B");
    EXPECT_EQ (&handle.mirror(), &c.session().findSessionInfo (c.b).video);
    EXPECT_EQ (&handle.link(), &c.device (c.b)->oscConnection);

    // A handle derived for another property follows that one.
    Property<DeviceUID> other { c.a };
    EXPECT_EQ (handle.following (other).identity().name.get(), "Studio A");
}

TEST (VideoConsoleHandle, AHandleOnAKeyStaysOnItsConsoleWhateverIsSelectedLater)
{
    TwoConsoles c;
    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle handle (c.session(), selected);
    const auto taken = handle.on (handle.key());

    selected.set (c.b);
    EXPECT_EQ (taken.key(), c.a);
    EXPECT_EQ (taken.identity().name.get(), "Studio A");
    EXPECT_EQ (&taken.info(), &c.session().getVideoConsoles().findQuenlorInfo (c.a));

    // Once its console has stopped answering, the taken handle finds no slot and falls back
    // to the defaults.
    c.session().getVideoConsoles().getDiscovery().applyLiveHosts ({ "127.0.0.3" });
    EXPECT_FALSE (taken.isHeld());
    EXPECT_EQ (c.session().findHeldSessionInfo (c.a), nullptr);
    EXPECT_EQ (&taken.mirror(), &c.session().findSessionInfo (c.a).video);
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

namespace
{
    /** What a page bound once to a handle's current model has heard of one value. */
    struct HeardValues
    {
        explicit HeardValues (Property<juce::String>& p)
        {
            connection = p.changed.connect ([this] (const juce::String& v) { heard.push_back (v); });
        }

        std::vector<juce::String> heard;
        sigslot::scoped_connection connection;
    };
}

TEST (VideoConsoleHandle, APageBoundOnceToTheCurrentModelSeesWhicheverConsoleTheKeyNames)
{
    TwoConsoles c;
    auto& consoles = c.session().getVideoConsoles();
    auto& modelOfA = consoles.findQuenlorInfo (c.a);
    auto& modelOfB = consoles.findQuenlorInfo (c.b);
    auto& defaults = consoles.findQuenlorInfo (noDeviceUID);
    ASSERT_NE (&modelOfA, &modelOfB);
    ASSERT_NE (&modelOfA, &defaults);

    modelOfA.scenes[0].name.set ("Interview");
    modelOfB.scenes[0].name.set ("Wide shot");

    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle window (c.session(), selected);
    auto& current = window.info();
    HeardValues page (current.scenes[0].name);

    // Every copy of the handle gives the same model, and so does another call.
    EXPECT_EQ (&VideoConsoleHandle (window).info(), &current);
    EXPECT_EQ (current.scenes[0].name.get(), "Interview");

    modelOfA.scenes[0].name.set ("Interview 2");
    selected.set (c.b);
    EXPECT_EQ (current.scenes[0].name.get(), "Wide shot");
    EXPECT_EQ (&window.info(), &current);

    // A's values no longer reach it; B's do.
    modelOfA.scenes[0].name.set ("Interview 3");
    modelOfB.scenes[0].name.set ("Close-up");

    // Console B stops answering: its slot's model goes back to a new one's values, and the
    // current model refers to the program-wide default one.
    consoles.getDiscovery().applyLiveHosts ({ "127.0.0.2" });
    ASSERT_EQ (c.session().findHeldSessionInfo (c.b), nullptr);
    EXPECT_EQ (current.scenes[0].name.get(), defaults.scenes[0].name.get());

    const std::vector<juce::String> expected { "Interview 2", "Wide shot", "Close-up", defaults.scenes[0].name.get() };
    EXPECT_EQ (page.heard, expected);

    // While it refers to the default model, a value written there reaches no console.
    current.showName.set ("Nowhere");
    EXPECT_NE (modelOfA.showName.get(), "Nowhere");

    // The key goes back to A: A's values again, through the same connection.
    selected.set (c.a);
    EXPECT_EQ (page.heard.back(), "Interview 3");
    defaults.showName.set ({});
}

TEST (VideoConsoleHandle, WhatAPageWritesOnTheCurrentModelReachesTheSelectedConsolesModelAlone)
{
    TwoConsoles c;
    auto& consoles = c.session().getVideoConsoles();
    auto& modelOfA = consoles.findQuenlorInfo (c.a);
    auto& modelOfB = consoles.findQuenlorInfo (c.b);

    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle window (c.session(), selected);
    auto& current = window.info();
    const auto nameOfB = modelOfB.scenes[2].name.get();

    current.scenes[2].name.set ("Opening");
    EXPECT_EQ (modelOfA.scenes[2].name.get(), "Opening");
    EXPECT_EQ (modelOfB.scenes[2].name.get(), nameOfB);

    // The members outside the console's list refer too: the console's own (the scratch
    // scene) and the application's selection.
    modelOfA.mediaFiles[2].filePath.set ("/media/song.WAV");
    modelOfA.mediaFiles[2].filePath.set ("/media/other.mp4");
    modelOfA.mediaFiles[2].name.set ("other.mp4");
    EXPECT_EQ (current.mediaFiles[2].filePath.get(), "/media/other.mp4");
    EXPECT_EQ (current.mediaFiles[2].name.get(), "other.mp4");

    current.scratchScene.name.set ("Scratch");
    current.selectedItem.set (3);
    EXPECT_EQ (modelOfA.scratchScene.name.get(), "Scratch");
    EXPECT_EQ (modelOfA.selectedItem.get(), 3);
    EXPECT_EQ (modelOfB.selectedItem.get(), -1);

    // A command made on the current model reaches the named console's model alone, once; a
    // notice of that console's model reaches the page's listener on the current one.
    std::vector<std::pair<char, int>> cleared;
    sigslot::scoped_connection toA = modelOfA.clearScene.connect ([&] (int i) { cleared.emplace_back ('A', i); });
    sigslot::scoped_connection toB = modelOfB.clearScene.connect ([&] (int i) { cleared.emplace_back ('B', i); });
    int scansComplete = 0;
    sigslot::scoped_connection page = current.wifiScanComplete.connect ([&] { ++scansComplete; });

    current.clearScene (4);
    modelOfA.wifiScanComplete();
    selected.set (c.b);
    current.clearScene (5);
    modelOfA.wifiScanComplete();
    modelOfB.wifiScanComplete();

    const std::vector<std::pair<char, int>> expected { { 'A', 4 }, { 'B', 5 } };
    EXPECT_EQ (cleared, expected);
    EXPECT_EQ (scansComplete, 2);

    // The button lights are the console's, not reset by referring again.
    modelOfB.buttons[0].pressed.set (true);
    selected.set (c.a);
    selected.set (c.b);
    EXPECT_TRUE (modelOfB.buttons[0].pressed.get());
}

TEST (VideoConsoleHandle, TheCurrentModelFollowsAConsoleThatComesBackUnderTheKey)
{
    TwoConsoles c;
    auto& consoles = c.session().getVideoConsoles();
    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle window (c.session(), selected);
    auto& current = window.info();

    consoles.getDiscovery().applyLiveHosts ({ "127.0.0.3" });
    ASSERT_EQ (c.session().findHeldSessionInfo (c.a), nullptr);

    consoles.getDiscovery().applyReplies ({ { "127.0.0.2", Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1"), QuenlorDevices::wifi } });
    ASSERT_NE (c.session().findHeldSessionInfo (c.a), nullptr);

    auto& modelOfA = consoles.findQuenlorInfo (c.a);
    modelOfA.showName.set ("Back again");
    EXPECT_EQ (current.showName.get(), "Back again");
}

TEST (VideoConsoleHandle, AFollowingHandleSaysOnceEachTimeItsCurrentModelMovesToAnotherConsole)
{
    TwoConsoles c;
    auto& consoles = c.session().getVideoConsoles();
    Property<DeviceUID> selected { c.a };
    const VideoConsoleHandle window (c.session(), selected);

    // Asked before the model is built as well as after: a page may connect first.
    for (const bool built : { false, true })
    {
        SCOPED_TRACE (built ? "model built" : "model not built");
        selected.set (c.a);
        const VideoConsoleHandle copy (window);
        std::vector<juce::String> heard;
        sigslot::scoped_connection heardMoves = copy.moved().connect ([&] {
            heard.push_back (built ? window.info().scenes[0].name.get() : juce::String ("moved"));
        });

        if (built)
        {
            consoles.findQuenlorInfo (c.a).scenes[0].name.set ("Interview");
            consoles.findQuenlorInfo (c.b).scenes[0].name.set ("Wide shot");
            window.info();
        }

        selected.set (c.b);
        selected.set (c.b);
        ASSERT_EQ (heard.size(), 1u);

        // When it is told, the model already shows the new console.
        if (built)
        {
            EXPECT_EQ (heard.back(), "Wide shot");
        }

        // A value of the console it shows is no move.
        consoles.findQuenlorInfo (c.b).showName.set ("Same console");
        EXPECT_EQ (heard.size(), 1u);

        // Its console leaving moves it to the defaults; coming back, to the console again.
        consoles.getDiscovery().applyLiveHosts ({ "127.0.0.2" });
        EXPECT_EQ (heard.size(), 2u);
        consoles.getDiscovery().applyReplies ({ { "127.0.0.3", Peer::replyXml ("Studio B", "ZPH-0043", "2.4.1"), QuenlorDevices::wifi } });
        EXPECT_EQ (heard.size(), 3u);
        consoles.findQuenlorInfo (c.b).showName.set ({});
    }
}

TEST (VideoConsoleHandle, TheKeysOwnSlotsReadTheNewConsoleAndEveryChangeOfTheKeyIsAMove)
{
    TwoConsoles c;
    auto& consoles = c.session().getVideoConsoles();
    consoles.findQuenlorInfo (c.a).showName.set ("Show A");
    consoles.findQuenlorInfo (c.b).showName.set ("Show B");
    Property<DeviceUID> selected { c.a };
    std::vector<juce::String> readOnChange;
    std::unique_ptr<VideoConsoleHandle> window;

    // Connected before the handle was made: the model has referred again all the same.
    sigslot::scoped_connection reading = selected.changed.connect ([&] (DeviceUID) { readOnChange.push_back (window->info().showName.get()); });
    window = std::make_unique<VideoConsoleHandle> (c.session(), selected);
    window->info();
    int moves = 0;
    sigslot::scoped_connection counting = window->moved().connect ([&] { ++moves; });

    selected.set (c.b);
    EXPECT_EQ (readOnChange, (std::vector<juce::String> { "Show B" }));
    EXPECT_EQ (moves, 1);

    // Two keys no slot holds name the same default model: the page is told all the same, since
    // a page acting on the key itself (a console named or none) hears each change of it.
    const auto absent = handleKey ("127.0.0.9"), alsoAbsent = handleKey ("127.0.0.10");
    ASSERT_EQ (&consoles.findQuenlorInfo (absent), &consoles.findQuenlorInfo (alsoAbsent));
    selected.set (absent);
    EXPECT_EQ (moves, 2);
    selected.set (alsoAbsent);
    EXPECT_EQ (moves, 3);
    EXPECT_EQ (readOnChange.size(), 3u);

    reading.disconnect();
    counting.disconnect();
    window.reset();
}
