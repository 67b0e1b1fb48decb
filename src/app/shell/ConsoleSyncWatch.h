#pragma once

#include "core/Property_Base.h"

#include <juce_events/juce_events.h>

#include <vector>

class SyncingOverlay;
class SyncMultiClient;

/** Keeps the synchronising overlay over the selected console's pages until the console's
    whole state is mirrored, and makes sure the wait ends: the mirror asks the console again
    meanwhile, and when the state has still not come after patienceMs the overlay says so,
    with a retry that asks once more and waits again. The state arriving at any time, even
    after the message, takes the overlay away. Message thread. */
class ConsoleSyncWatch : private juce::Timer
{
public:
    static constexpr int patienceMs = 8000;

    ConsoleSyncWatch (SyncingOverlay& overlay, SyncMultiClient& syncClient);
    ~ConsoleSyncWatch() override;

    /** Follows this readiness of the selected console (the overlay shows while it is false);
        null stops following and leaves the overlay to its other users. */
    void watch (Property<bool>* synchronised);

    /** What the overlay says when the state did not come. */
    static juce::String getFailureText();

private:
    void timerCallback() override;
    void onReadyChanged (bool ready);
    void retry();

    SyncingOverlay& overlay;
    SyncMultiClient& syncClient;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (ConsoleSyncWatch)
};
