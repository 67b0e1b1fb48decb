#include "app/shell/ConsoleSyncWatch.h"

#include "app/shell/DeviceOverlays.h"
#include "transport/sync/SyncMultiClient.h"

ConsoleSyncWatch::ConsoleSyncWatch (SyncingOverlay& o, SyncMultiClient& client) : overlay (o), syncClient (client) {}

ConsoleSyncWatch::~ConsoleSyncWatch()
{
    stopTimer();
    connections.clear();
}

juce::String ConsoleSyncWatch::getFailureText()
{
    return juce::translate ("The console did not send its settings. Check its USB connection, then retry.");
}

void ConsoleSyncWatch::watch (Property<bool>* synchronised)
{
    stopTimer();
    connections.clear();

    if (synchronised == nullptr)
        return;

    connections.emplace_back (synchronised->changed.connect ([this] (bool ready) { onReadyChanged (ready); }));
    connections.emplace_back (overlay.retryRequested.connect ([this] { retry(); }));
    onReadyChanged (synchronised->get());
}

void ConsoleSyncWatch::onReadyChanged (bool ready)
{
    overlay.shown.set (! ready);

    if (ready)
        stopTimer();
    else
        startTimer (patienceMs);
}

void ConsoleSyncWatch::timerCallback()
{
    stopTimer();
    overlay.failureText.set (getFailureText());
}

void ConsoleSyncWatch::retry()
{
    if (overlay.failureText.get().isNotEmpty())
        overlay.failureText.set ({});

    syncClient.askForWholeStateAgain();
    startTimer (patienceMs);
}
