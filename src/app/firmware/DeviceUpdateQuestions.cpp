#include "app/firmware/DeviceUpdateQuestions.h"

#include "engine/FirmwareVersionTable.h"

DeviceUpdateQuestions::DeviceUpdateQuestions (HidDevices& d, AnswerCallback callback)
    : juce::Thread ("Device Update Questions"), devices (d), onAnswer (std::move (callback))
{
    startThread();
}

DeviceUpdateQuestions::~DeviceUpdateQuestions()
{
    signalThreadShouldExit();
    notify();
    // A question under way is not cut short: it ends within its three exchanges.
    stopThread (10000);
}

std::optional<bool> DeviceUpdateQuestions::answerFor (int deviceId)
{
    if (const auto it = answers.find (deviceId); it != answers.end())
        return it->second;

    if (asked.insert (deviceId).second)
    {
        {
            const std::scoped_lock sl (queueLock);
            queue.emplace_back (deviceId, generation.load());
        }

        notify();
    }

    return std::nullopt;
}

void DeviceUpdateQuestions::forget()
{
    ++generation;
    answers.clear();
    asked.clear();

    const std::scoped_lock sl (queueLock);
    queue.clear();
}

void DeviceUpdateQuestions::run()
{
    while (! threadShouldExit())
    {
        std::optional<std::pair<int, int>> next;

        {
            const std::scoped_lock sl (queueLock);

            if (! queue.empty())
            {
                next = queue.front();
                queue.pop_front();
            }
        }

        if (! next.has_value())
        {
            wait (-1);
            continue;
        }

        const int deviceId = next->first;
        const int askedIn = next->second;

        if (askedIn != generation.load())
            continue;

        const bool needed = askDeviceWhetherUpdateNeeded (deviceId, devices);

        juce::MessageManager::callAsync ([weak = juce::WeakReference<DeviceUpdateQuestions> (this), deviceId, askedIn, needed] {
            auto* q = weak.get();

            if (q == nullptr || askedIn != q->generation.load())
                return;

            q->answers[deviceId] = needed;

            if (q->onAnswer)
                q->onAnswer (deviceId, needed);
        });
    }
}
