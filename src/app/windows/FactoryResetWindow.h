#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class GenericFirmwareUpdater;
class HidDevices;
class Session;

/** The factory reset of one USB device. A stand-in until the window is built: it shows its
    name and closes. */
class FactoryResetWindow : public PlaceholderWindow
{
public:
    FactoryResetWindow (HidDevices&, GenericFirmwareUpdater&, Session&) : PlaceholderWindow ("FactoryResetWindow") { followOpenFlag (isOpen); }

    /** Puts the window on the desktop over the main window and opens it. */
    void show (juce::Component& mainComponent)
    {
        if (! (isOnDesktop() && isVisible()))
        {
            addToDesktop (juce::ComponentPeer::windowHasDropShadow);
            setAlwaysOnTop (true);
            setCentrePosition (mainComponent.getScreenBounds().getCentre());
            setVisible (true);
        }

        toFront (true);
        isOpen.set (true);
    }

    /** True while the window is shown. */
    Property<bool> isOpen { false };
    /** True while a reset runs. */
    Property<bool> isBusy { false };
};
