#include "app/ApplicationWithLifeCycleSupport.h"

ApplicationWithLifeCycleSupport::ApplicationWithLifeCycleSupport()
{
    restartConnection = restartSignal.connect (&ApplicationWithLifeCycleSupport::restartApplication, this);
}

ApplicationWithLifeCycleSupport::~ApplicationWithLifeCycleSupport()
{
    restartConnection.disconnect();
}

void ApplicationWithLifeCycleSupport::suspended()
{
    if (! isSuspended.get())
        isSuspended.set (true);
}

void ApplicationWithLifeCycleSupport::resumed()
{
    if (isSuspended.get())
        isSuspended.set (false);
}

void ApplicationWithLifeCycleSupport::restartApplication()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i))
            c->setVisible (false);

    juce::PopupMenu::dismissAllActiveMenus();
    shutdown();
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    initialise ({});
}
