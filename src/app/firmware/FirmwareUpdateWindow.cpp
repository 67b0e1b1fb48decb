#include "app/firmware/FirmwareUpdateWindow.h"

#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"

FirmwareUpdateWindow::FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& updater,
                                            FirmwareUpdateJob backUp, FirmwareUpdateJob factoryResetter, FirmwareDataOTA* firmwareData)
    : juce::DocumentWindow ({}, juce::Colour (0x00000000), 0, false)
{
    content = std::make_unique<FirmwareUpdateComponent> (session, hidDevices, updater, std::move (backUp), std::move (factoryResetter),
                                                         open, busy, firmwareData);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (21);
    setContentNonOwned (content.get(), true);

    closeConnection = content->closeRequested.connect ([this] {
        removeFromDesktop();

        if (open.get())
            open.set (false);
    });
}

FirmwareUpdateWindow::~FirmwareUpdateWindow()
{
    closeConnection.disconnect();

    // The rows and their connections go while the window still stands.
    if (open.get())
        open.set (false);

    clearContentComponent();
    content.reset();
}

int FirmwareUpdateWindow::getDesktopWindowStyleFlags() const
{
    // On the task bar, with a shadow; no native title bar or buttons, not resizable.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

void FirmwareUpdateWindow::show (juce::Component& parent)
{
    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop();
        setAlwaysOnTop (true);
        setCentrePosition (parent.getScreenBounds().getCentre());
        setVisible (true);
    }

    toFront (true);

    if (! open.get())
        open.set (true);
}
