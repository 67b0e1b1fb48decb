#include "core/DeviceSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr DeviceUID consoleA { 3, 1 }, consoleB { 4, 1 }, receiver { 7, 8 };

    struct ListedDevices : DevicePresence
    {
        std::vector<UID> connected { consoleA, consoleB, receiver };

        std::vector<UID> getConnectedDeviceUIDs() const override { return connected; }

        void unplug (UID key)
        {
            std::erase (connected, key);
            deviceListChanged (key);
        }

        void plug (UID key)
        {
            connected.push_back (key);
            deviceListChanged (key);
        }
    };

    std::string describe (const DeviceDeparture& d)
    {
        return std::to_string (d.device.id) + "->" + std::to_string (d.next.id) + (d.gone ? " gone" : "");
    }

    struct DeviceSelectionTest : ::testing::Test
    {
        Property<DeviceUID> selected { consoleA };
        ListedDevices devices;
        DeviceSelection selection { selected, devices };
        std::vector<std::string> told;
        sigslot::scoped_connection recorder = selection.deviceLeft.connect ([this] (const DeviceDeparture& d) {
            // Told before the selection holds the new key.
            told.push_back (describe (d) + (selected.get() == d.device ? "" : " late"));
        });
    };
}

TEST_F (DeviceSelectionTest, EachWayOfLeavingADeviceIsToldOnceBeforeTheNewSelectionIsSeen)
{
    struct Case
    {
        const char* what;
        std::function<void (DeviceSelectionTest&)> act;
        std::vector<std::string> expected;
    };

    const std::vector<Case> cases {
        { "another tile pressed", [] (DeviceSelectionTest& t) { t.selected.set (consoleB); }, { "3->4" } },
        { "deselected", [] (DeviceSelectionTest& t) { t.selected.set (noDeviceUID); }, { "3->-1" } },
        { "the same tile again", [] (DeviceSelectionTest& t) { t.selected.set (consoleA); }, {} },
        // The session drops it first; the shell clears the selection afterwards.
        { "unplugged while selected",
          [] (DeviceSelectionTest& t) {
              t.devices.unplug (consoleA);
              t.selected.set (noDeviceUID);
          },
          { "3->-1 gone" } },
        { "another device unplugged", [] (DeviceSelectionTest& t) { t.devices.unplug (consoleB); }, {} },
        { "selected from nothing",
          [] (DeviceSelectionTest& t) {
              t.selected.set (noDeviceUID);
              t.told.clear();
              t.selected.set (consoleB);
          },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        selected.set (consoleA);
        devices.connected = { consoleA, consoleB, receiver };
        told.clear();

        c.act (*this);
        EXPECT_EQ (told, c.expected);
    }
}

TEST_F (DeviceSelectionTest, ADeviceThatComesBackBeforeTheSelectionMovesIsToldAgainWhenItDoes)
{
    devices.unplug (consoleA);
    devices.plug (consoleA);
    selected.set (consoleB);

    EXPECT_EQ (told, (std::vector<std::string> { "3->-1 gone", "3->4" }));
}

TEST_F (DeviceSelectionTest, AHoldHearsOnlyOfItsOwnDeviceAndOnlyOnce)
{
    DeviceHold onA, onB, none;
    std::vector<std::string> calls;

    onA.takeSelected (selection, [&] (const DeviceDeparture& d) {
        calls.push_back ("A " + describe (d) + (onA.isHeld() ? " still held" : ""));
    });
    onB.take (selection, consoleB, [&] (const DeviceDeparture& d) { calls.push_back ("B " + describe (d)); });
    none.take (selection, noDeviceUID, [&] (const DeviceDeparture&) { calls.push_back ("none"); });

    EXPECT_TRUE (onA.holds (consoleA));
    EXPECT_FALSE (none.isHeld());

    selected.set (consoleB);
    selected.set (consoleA);

    EXPECT_EQ (calls, (std::vector<std::string> { "A 3->4", "B 4->3" }));
    // The identity stays, so a late answer still says whose it was.
    EXPECT_EQ (onA.getDevice(), consoleA);
    EXPECT_FALSE (onA.isHeld());
}

TEST_F (DeviceSelectionTest, AReleasedOrRetakenHoldIsNotCalled)
{
    DeviceHold hold;
    int calls = 0;

    hold.takeSelected (selection, [&] (const DeviceDeparture&) { ++calls; });
    hold.release();
    selected.set (consoleB);

    hold.takeSelected (selection, [&] (const DeviceDeparture&) { calls += 10; });
    hold.take (selection, receiver, [&] (const DeviceDeparture&) { calls += 100; });
    selected.set (consoleA);

    EXPECT_EQ (calls, 0);
}

TEST_F (DeviceSelectionTest, AHolderMayGoFromInsideItsCall)
{
    struct Dialog
    {
        DeviceHold hold;
    };

    auto dialog = std::make_unique<Dialog>();
    auto second = std::make_unique<Dialog>();
    int calls = 0;

    dialog->hold.takeSelected (selection, [&] (const DeviceDeparture&) {
        ++calls;
        dialog.reset();
        second.reset();
    });
    second->hold.takeSelected (selection, [&] (const DeviceDeparture&) { ++calls; });

    selected.set (consoleB);

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (dialog, nullptr);
}
