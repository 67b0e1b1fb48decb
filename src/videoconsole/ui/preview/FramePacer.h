#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Asks an OpenGL context for a frame whenever one is wanted (a new picture, a new viewport, a
    stream that ended), at most once a budget: a frame wanted sooner after the last one began
    is asked for when the budget is over. The waiting is a message-thread timer, so neither the
    render thread nor the message thread ever sleeps for it, and nothing holds a lock meanwhile.

    Any thread may want a frame; wants that come before a frame begins are all answered by that
    frame, which draws whatever is newest then. The host creates the pacer with its way to ask
    for a frame (called on the message thread), starts it once its context is attached, tells
    it when each frame begins and when it is done (on the render thread), and stops it before
    detaching. */
class FramePacer final : private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    static constexpr double defaultBudgetMs = 1000.0 / 60.0;

    explicit FramePacer (std::function<void()> askForFrame, double budgetMs = defaultBudgetMs);
    ~FramePacer() override;

    /** Message thread. */
    void start();
    void stop();

    /** Any thread: a frame is wanted. */
    void want();

    /** Render thread: a frame begins now. */
    void frameBegun();

    /** Render thread: the frame begun last has drawn what it draws while the context may hold
        the message thread (the context holds it for a frame that paints its panels). */
    void frameDone();

    /** Frames asked for so far (any thread). */
    int framesAskedFor() const noexcept { return asked.load(); }

    /** Wants put off because they came sooner than the budget after the last frame began
        (any thread): the frame that answers them is kept apart from the one before. */
    int framesKeptApart() const noexcept { return keptApart.load(); }

    /** Frames that, between frameBegun and frameDone, gave up their processor of their own
        accord: they slept, or waited for a lock or another thread, while they may have held the
        message thread (any thread). The kernel's count of the render thread's voluntary
        switches says so, however busy the machine is: being taken off the processor by the
        load is not counted. */
    int framesThatWaited() const noexcept { return waited.load(); }

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void askWhenDue();

    static double nowMs() noexcept;

    const std::function<void()> askForFrame;
    const double budgetMs;
    std::atomic<bool> running { false };
    /** When the oldest want not yet answered came (0 for none), and when the last frame began. */
    std::atomic<double> wantedSince { 0.0 }, lastBegun { 0.0 };
    std::atomic<int> asked { 0 }, keptApart { 0 }, waited { 0 };
    /** The render thread's voluntary switches when the frame begun last began (render thread). */
    long switchesAtBegin = -1;

    JUCE_DECLARE_NON_COPYABLE (FramePacer)
};
