#include "transport/hid/HidTestFixture.h"

#include "transport/hid/HidRequests.h"

#include <atomic>
#include <random>
#include <thread>

using hidtest::HidRegistryFixture;

// Devices come and go on the message thread while workers open, read, write, run requests
// and close them. Run under ThreadSanitizer to check the locking; in a plain build it checks
// that nothing deadlocks, crashes or leaks an open handle.
TEST_F (HidRegistryFixture, DevicesComeAndGoDuringReadsAndWrites)
{
    auto& registry = makeRegistry();
    std::atomic<bool> running { true };
    std::atomic<int> exchanges { 0 };

    auto echo = [] (peers::SimulatedHidDevice& d, const peers::SimulatedHidDevice::Report& r) {
        d.pushInputReport (4, { r.payload[0], 'A' });
    };

    std::vector<std::thread> workers;

    for (int w = 0; w < 3; ++w)
    {
        workers.emplace_back ([&, w] {
            std::mt19937 random ((unsigned) w + 1);

            while (running)
            {
                const auto ids = registry.getDeviceIds();

                if (ids.empty())
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    continue;
                }

                const auto id = ids[random() % ids.size()];
                HidDeviceHandle handle (&registry, id);

                const std::uint8_t command[] { (std::uint8_t) (random() & 0x7F), 1, 2 };
                std::uint8_t response[255];

                switch (random() % 3)
                {
                    case 0:
                        if (sendHidRequest (3, command[0], command, 3, response, 255, id, registry, true, 30) == hidRequestOk)
                            ++exchanges;
                        break;
                    case 1:
                        registry.writeReport (id, 3, command, 3);
                        registry.readReport (id, response, 255, 3);
                        break;
                    default:
                        registry.readReportWithId (id, response);
                        registry.getDeviceInfo (id);
                        break;
                }
            }
        });
    }

    std::vector<std::shared_ptr<peers::SimulatedHidDevice>> plugged;
    std::mt19937 random (99);
    const auto end = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (plugged.size() < 4 || random() % 2 == 0)
        {
            auto d = bus->plug (console ("S" + juce::String ((int) (random() % 6))));
            d->setOutputHandler (echo);
            plugged.push_back (d);
        }
        else
        {
            const auto index = random() % plugged.size();
            bus->unplug (plugged[index]);
            plugged.erase (plugged.begin() + (long) index);
        }

        if (random() % 7 == 0 && ! registry.getDeviceIds().empty())
            registry.removeDevice (registry.getDeviceIds().front());

        registry.scanDevices();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (5));
    }

    running = false;

    for (auto& t : workers)
        t.join();

    EXPECT_GT (exchanges.load(), 0);

    // Every handle the workers held has been closed again.
    for (auto id : registry.getDeviceIds())
        EXPECT_EQ (registry.getOpenCount (id), 0);

    devices.reset();

    for (auto& d : plugged)
        EXPECT_EQ (d->getOpenHandleCount(), 0);
}
