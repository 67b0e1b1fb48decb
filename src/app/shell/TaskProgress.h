#pragma once

#include "core/Property_Base.h"

#include <vector>

class CorvaneEngine;
class PopUpHost;
class ProgressOverlay;

/** The main window's answers to long jobs: one shared progress overlay for exports,
    deletions of recordings and the pad assigner's jobs. It dims the window and shows a
    title, a message, a bar and at most one button. Message thread. */
class TaskProgress
{
public:
    /** Registers the overlay with the host, at this place of its stack, and follows the
        engine's exporter, pad assigner and transmitter formatter. */
    TaskProgress (PopUpHost& host, CorvaneEngine& engine, Property<bool>& dimmed);
    ~TaskProgress();

    /** Reports the recordings a page could not delete (it emits how many). */
    void followDeletionFailures (sigslot::signal_st<int>& failed);

    ProgressOverlay& getOverlay() noexcept { return overlay; }
    void open();
    void close();

    /** The pad assigner's start and end: progress with Cancel, then closed, or on failure
        the text of its error code with Close or Dismiss. */
    void onPadAssignStarted (int state);
    void onPadAssignFinished (int state);
    /** The exporter's start and end: progress with Cancel, then the outcome with Close. */
    void onExportStarted (int state);
    void onExportFinished (int state);
    /** A transmitter's storage being cleared. */
    void onRecordingsDeleteStarted (int state);
    void onRecordingsDeleteFinished (int state);
    /** Some of the recordings the user deleted are still there: how many. */
    void onRecordingsDeleteFailed (int count);

private:
    CorvaneEngine& engine;
    Property<bool>& dimmed;
    ProgressOverlay& overlay;
    std::vector<sigslot::scoped_connection> connections;
};
