#pragma once

#include "devices/wireless/WirelessDevice.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

/** The message thread's share of one poll of a wireless model: the poll runs on a thread of
    its own, as on the model's timer, then the message loop runs what it posted. change (i)
    gives the unit new values before round i, so that every apply stores and notifies. The
    median of the rounds, in microseconds. */
inline double medianPollApplyUs (WirelessDevice& model, int rounds, const std::function<void (int)>& change)
{
    std::vector<double> samples;

    for (int i = 0; i < rounds; ++i)
    {
        change (i);

        std::thread poller ([&model] { model.poll (false); });
        poller.join();

        double applied = 0.0;
        juce::MessageManager::callAsync ([&applied] { applied = juce::Time::getMillisecondCounterHiRes(); });

        const auto before = juce::Time::getMillisecondCounterHiRes();

        while (applied == 0.0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        samples.push_back ((applied - before) * 1000.0);
    }

    std::sort (samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}
