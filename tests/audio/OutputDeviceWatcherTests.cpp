#include "audio/devices/OutputDeviceWatcher.h"
#include "peers/FakeAudioDevices.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    struct OutputWatcher : public ::testing::Test
    {
        peers::FakeAudioSystem audio;

        std::unique_ptr<OutputDeviceWatcher> makeWatcher()
        {
            return std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> { "ZORV Lintra", "ZORV OMNIQ" },
                                                          [this] { return audio.createType(); });
        }

        void plug (std::initializer_list<const char*> names)
        {
            std::vector<peers::FakeOutputSpec> outputs;

            for (auto* n : names)
                outputs.push_back ({ n });

            audio.setOutputs (outputs);
        }
    };
}

TEST_F (OutputWatcher, ListsOutputsWithoutTheSiblingApplicationsDevices)
{
    plug ({ "Speakers", "ZORV Lintra Virtual Output", "zorv lintra in other letters", "Console Out" });
    auto watcher = makeWatcher();

    EXPECT_EQ (watcher->defaultOutputName.get(), "Speakers");
    // The test is case-sensitive: only the exact spelling is a sibling's device.
    EXPECT_EQ (watcher->getOutputDeviceNames(), juce::StringArray ({ "Speakers", "zorv lintra in other letters", "Console Out" }));
}

TEST_F (OutputWatcher, DefaultKeepsItsNameWhileTheNewDefaultIsExcludedOrMissing)
{
    plug ({ "Speakers" });
    auto watcher = makeWatcher();
    int changes = 0;
    watcher->defaultOutputName.changed.connect ([&] (const juce::String&) { ++changes; });

    plug ({ "ZORV OMNIQ Mix", "Speakers" });
    watcher->scanOutputDevices();
    plug ({});
    watcher->scanOutputDevices();
    EXPECT_EQ (watcher->defaultOutputName.get(), "Speakers");
    EXPECT_EQ (changes, 0);

    plug ({ "Headphones", "Speakers" });
    watcher->scanOutputDevices();
    EXPECT_EQ (watcher->defaultOutputName.get(), "Headphones");
    EXPECT_EQ (changes, 1);
}

TEST_F (OutputWatcher, RescanEverySecondsSignalsAChangedListOnce)
{
    plug ({ "Speakers" });
    auto watcher = makeWatcher();
    int listChanges = 0;
    watcher->devicesChanged.connect ([&] { ++listChanges; });

    // An unchanged list is not a change.
    watcher->scanOutputDevices();
    EXPECT_EQ (listChanges, 0);

    plug ({ "Speakers", "USB Console" });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return listChanges > 0; }, std::chrono::milliseconds (30000)));
    EXPECT_EQ (listChanges, 1);
    EXPECT_TRUE (watcher->getOutputDeviceNames().contains ("USB Console"));

    // The next periodic scan finds the same list.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (OutputDeviceWatcher::rescanIntervalMs + 200));
    EXPECT_EQ (listChanges, 1);
}
