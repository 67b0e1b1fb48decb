#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A JUCE application with an observable suspended state and an in-place restart.

    `isSuspended` follows the computer's sleep: suspended sets it, resumed clears it, each
    notifying only on a real change. Emitting `restartSignal` rebuilds the whole application
    inside the running message loop: every desktop window is hidden, pop-up menus close,
    shutdown runs, the typeface cache is cleared, the default look-and-feel is reset, and
    initialise runs again with an empty command line. Message thread. */
class ApplicationWithLifeCycleSupport : public juce::JUCEApplication
{
public:
    ApplicationWithLifeCycleSupport();
    ~ApplicationWithLifeCycleSupport() override;

    Property<bool> isSuspended { false };
    sigslot::signal_st<> restartSignal;

    void initialise (const juce::String&) override {}
    void shutdown() override {}
    void suspended() override;
    void resumed() override;

    void restartApplication();

private:
    sigslot::scoped_connection restartConnection;
};
