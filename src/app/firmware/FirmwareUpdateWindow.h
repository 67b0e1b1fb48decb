#pragma once

#include "app/firmware/FirmwareUpdateComponent.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The firmware update window: the devices' rows and their updates, backups and factory
    resets (FirmwareUpdateComponent does the work). The main component builds it once, shows
    it, follows `open` (it dims the main window) and reads `busy` (device-list refreshes wait
    for it). It has no title bar and no way out but its Close button, which is disabled while
    a job runs. Message thread. */
class FirmwareUpdateWindow : public juce::DocumentWindow
{
public:
    /** The session, registry, updater and firmware data outlive the window. */
    FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& updater, FirmwareUpdateJob backUp,
                          FirmwareUpdateJob factoryResetter, FirmwareDataOTA* firmwareData);
    ~FirmwareUpdateWindow() override;

    /** True while the window is on the desktop; turning true rebuilds every row. */
    Property<bool> open { false };
    /** True while an update, backup or factory reset runs. */
    Property<bool> busy { false };

    /** Puts the window on the desktop over the parent, in front, and sets `open`. */
    void show (juce::Component& parent);

    FirmwareUpdateComponent& getContent() noexcept { return *content; }

    int getDesktopWindowStyleFlags() const override;
    /** No frame: the title bar and the content fill the window. */
    juce::BorderSize<int> getBorderThickness() override { return {}; }
    void closeButtonPressed() override {}

private:
    std::unique_ptr<FirmwareUpdateComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateWindow)
};
