#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "model/SyncSignal.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ids = ConsoleIds;

namespace
{
    struct MessageThreadCheck : public SyncPropertyBase<int>::Listener
    {
        void syncPropertyValueChanged (SyncPropertyBase<int>*, const int&) override { check(); }
        void syncPropertyChanged (SyncPropertyBase<int>*) override
        {
            check();
            ++notifications;
        }

        void check()
        {
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
                offThread = true;
        }

        std::atomic<bool> offThread { false };
        int notifications = 0;
    };
}

TEST (SyncPropertyThreading, WorkersSetAndReadWhileTheMessageThreadAppliesDeviceChanges)
{
    peers::SimulatedConsoleTree console;
    console.sendFullState();
    console.dispatchPendingMessages();

    constexpr int numChannels = 8;
    std::vector<std::unique_ptr<SyncProperty<int>>> sources;
    std::vector<std::unique_ptr<SyncProperty<bool>>> mutes;
    std::vector<std::unique_ptr<SyncSignal<int>>> signals;

    for (int i = 0; i < numChannels; ++i)
    {
        sources.push_back (std::make_unique<SyncProperty<int>> (&console, i, SyncTreePath { ids::CHANNEL }, ids::channelListenSource, 0));
        mutes.push_back (std::make_unique<SyncProperty<bool>> (&console, i, SyncTreePath { ids::CHANNEL }, ids::channelOutputMute, false));
    }

    signals.push_back (std::make_unique<SyncSignal<int>> (&console, SyncTreePath { ids::PADRECORDER }, ids::padRecordClear, 0));

    MessageThreadCheck check;
    for (auto& p : sources)
        p->addListener (&check);

    std::atomic<bool> stop { false };
    std::atomic<long> reads { 0 };
    std::vector<std::thread> workers;

    for (int w = 0; w < 4; ++w)
    {
        workers.emplace_back ([&, w] {
            juce::Random random (w + 1);

            while (! stop)
            {
                auto& p = *sources[(size_t) random.nextInt (numChannels)];
                auto& m = *mutes[(size_t) random.nextInt (numChannels)];

                switch (random.nextInt (5))
                {
                    case 0: p.setValue (random.nextInt (100)); break;
                    case 1: p.increment (1); break;
                    case 2: m.toggle(); break;
                    case 3: signals[0]->setValue (w); break;
                    default: break;
                }

                reads += p.getValue() >= -1000 ? 1 : 0;
                reads += m.getValue() ? 1 : 0;
                reads += signals[0]->getValue() >= 0 ? 1 : 0;
            }
        });
    }

    // Meanwhile the console changes the same properties, and a second full state arrives.
    juce::Random random (99);
    const auto end = juce::Time::getMillisecondCounter() + 600;

    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        auto channel = findChildWithIndex (console.deviceTree, ids::CHANNEL, random.nextInt (numChannels));
        channel.setProperty (ids::channelListenSource, 1000 + random.nextInt (100), nullptr);
        channel.setProperty (ids::channelOutputMute, random.nextBool(), nullptr);

        if (round == 50)
        {
            console.sendFullState();
            console.dispatchPendingMessages();
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    for (auto& t : workers)
        t.join();

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        for (int i = 0; i < numChannels; ++i)
            if (sources[(size_t) i]->isUpdatePending() || mutes[(size_t) i]->isUpdatePending())
                return false;

        return ! signals[0]->isUpdatePending();
    }));

    EXPECT_FALSE (check.offThread.load());
    EXPECT_GT (check.notifications, 0);
    EXPECT_GT (reads.load(), 0);

    // Once everything has been delivered, every cache, the mirror and the console agree.
    for (int i = 0; i < numChannels; ++i)
    {
        const auto mirror = findChildWithIndex (console.root, ids::CHANNEL, i);
        const auto device = findChildWithIndex (console.deviceTree, ids::CHANNEL, i);
        EXPECT_EQ (sources[(size_t) i]->getValue(), (int) mirror[ids::channelListenSource]);
        EXPECT_EQ (mutes[(size_t) i]->getValue(), (bool) mirror[ids::channelOutputMute]);
        EXPECT_EQ (mirror[ids::channelListenSource], device[ids::channelListenSource]);
        EXPECT_EQ (mirror[ids::channelOutputMute], device[ids::channelOutputMute]);
    }

    for (auto& p : sources)
        p->removeListener (&check);
}
