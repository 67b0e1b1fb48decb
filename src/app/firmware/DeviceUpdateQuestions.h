#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

class HidDevices;

/** Asks devices whether they need a firmware update, one at a time on a thread of its own:
    a question holds the device for up to three exchanges of up to two seconds each, which
    the message thread must never wait for. Each answer is handed to the message thread;
    answers to questions asked before the last forget() are dropped. */
class DeviceUpdateQuestions : private juce::Thread
{
public:
    /** Called on the message thread with each answer that came. */
    using AnswerCallback = std::function<void (int deviceId, bool needsUpdate)>;

    DeviceUpdateQuestions (HidDevices& devices, AnswerCallback onAnswer);
    ~DeviceUpdateQuestions() override;

    /** The device's answer once it came; asks the device when it has not been asked yet.
        Message thread. */
    std::optional<bool> answerFor (int deviceId);

    /** Forgets every answer, and drops those still to come. Message thread. */
    void forget();

private:
    void run() override;

    HidDevices& devices;
    const AnswerCallback onAnswer;

    std::mutex queueLock;
    std::deque<std::pair<int, int>> queue;   // device id, generation; guarded by queueLock
    std::atomic<int> generation { 0 };

    // Message thread only.
    std::map<int, bool> answers;
    std::set<int> asked;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceUpdateQuestions)
};
