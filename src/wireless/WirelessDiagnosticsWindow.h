#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HidDevices;
class WirelessHandle;
class WLumo2Checker;
class WirelessDiagnosticsComponent;

/** The wireless diagnostics wizard's small borderless window. Built once by the main
    component; each opening starts again at the first step with no results. */
class WirelessDiagnosticsWindow : public juce::DocumentWindow
{
public:
    static constexpr int titleBarHeight = 21;

    WirelessDiagnosticsWindow (HidDevices& devices, WirelessHandle records, WLumo2Checker& checker, sigslot::signal_st<>& firmwareUpdateRequested);
    ~WirelessDiagnosticsWindow() override;

    /** True while the window is on the desktop. */
    Property<bool> isOpen { false };

    /** Puts the window over the given component, in front. */
    void show (juce::Component& centreOn);
    /** Takes the window off the desktop. */
    void close();

    void closeButtonPressed() override { close(); }
    int getDesktopWindowStyleFlags() const override;

    WirelessDiagnosticsComponent& getContent() noexcept { return *content; }

private:
    std::unique_ptr<WirelessDiagnosticsComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsWindow)
};
