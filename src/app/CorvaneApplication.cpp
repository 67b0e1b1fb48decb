#include "app/CorvaneApplication.h"

#include <X11/Xlib.h>

bool CorvaneApplication::isDisplayAvailable()
{
    // JUCE's X11 layer dereferences a null display instead of failing, so look first.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

void CorvaneApplication::initialise (const juce::String&)
{
    // A logout, `kill` or Ctrl+C quits the way the close button does.
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void CorvaneApplication::shutdown()
{
    mainWindow = nullptr;

    // Last, so that a second signal during the steps above still ends a hung shutdown at once.
    quitSignals = nullptr;
}

void CorvaneApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
CorvaneApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    centreWithSize (1280, 800);
    setVisible (true);
}

void CorvaneApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
