#include "app/MainWindow.h"

#include "app/MainComponent.h"
#include "app/shell/TitleBar.h"
#include "engine/CorvaneEngine.h"
#include "engine/session/CorvaneSession.h"
#include "ui/toolkit/theme/ColourTheme.h"

CorvaneApplication::MainWindow::MainWindow (const juce::String& name, CorvaneEngine& engine,
                                            OutputDeviceWatcher& outputWatcher, ApplicationSettings& settings,
                                            sigslot::signal_st<>& restartSignal)
    : DocumentWindow (name, getColour (2), DocumentWindow::minimiseButton | DocumentWindow::maximiseButton | DocumentWindow::closeButton, true)
{
    titleBarLookAndFeel = std::make_unique<CorvaneLookAndFeelWithTitlebar> (sidebarColour, engine.backRequested, engine.appSettingsVisible,
                                                                            engine.uiMode, *engine.currentShow, engine.selectedDevice,
                                                                            engine.audioSetupDevice, engine.pagesAccessible, engine.busyText);
    setLookAndFeel (titleBarLookAndFeel.get());

    setWantsKeyboardFocus (false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (CorvaneLookAndFeelWithTitlebar::titleBarHeight);

    auto& session = *engine.session;
    setContentOwned (std::make_unique<MainComponent> (engine, session, settings, outputWatcher, dimmed, restartSignal,
                                                      session.getSyncClient(), *engine.soundPads, *engine.shows,
                                                      *engine.storageVolumes, *engine.deviceState, sidebarColour)
                         .release(),
                     true);

    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    sidebarColourConnection = sidebarColour.changed.connect ([this] (juce::Colour) { repaint(); });
}

CorvaneApplication::MainWindow::~MainWindow()
{
    sidebarColourConnection.disconnect();
    // The main component holds on to this window's properties: it goes while they exist.
    clearContentComponent();
    // The panel and buttons JUCE made from this look-and-feel go before it does.
    setLookAndFeel (nullptr);
    titleBarLookAndFeel.reset();
}

MainComponent& CorvaneApplication::MainWindow::getMainComponent() const
{
    return *dynamic_cast<MainComponent*> (getContentComponent());
}

void CorvaneApplication::MainWindow::activeWindowStatusChanged()
{
    DocumentWindow::activeWindowStatusChanged();

    if (auto* panel = getMaximiseButton())
        panel->setEnabled (true);
}

void CorvaneApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
