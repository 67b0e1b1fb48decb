#include "wireless/WirelessDiagnosticsWindow.h"

#include "ui/toolkit/dialogs/ToolWindows.h"
#include "wireless/WirelessDiagnosticsComponent.h"

WirelessDiagnosticsWindow::WirelessDiagnosticsWindow (HidDevices& devices, WirelessHandle records, WLumo2Checker& checker,
                                                      sigslot::signal_st<>& firmwareUpdateRequested)
    : juce::DocumentWindow ({}, juce::Colour (0x00000000), 0, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    content = std::make_unique<WirelessDiagnosticsComponent> (devices, records, checker, firmwareUpdateRequested, isOpen.changed);
    setContentNonOwned (content.get(), true);
    closeConnection = content->closeRequested.connect ([this] { close(); });
}

WirelessDiagnosticsWindow::~WirelessDiagnosticsWindow()
{
    clearContentComponent();
}

int WirelessDiagnosticsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

void WirelessDiagnosticsWindow::show (juce::Component& centreOn)
{
    showToolWindowOver (*this, centreOn, getDesktopWindowStyleFlags());
    isOpen.set (true);
}

void WirelessDiagnosticsWindow::close()
{
    hideToolWindow (*this);
    isOpen.set (false);
}
