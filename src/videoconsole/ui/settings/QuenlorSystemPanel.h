#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DeviceSelection;
class QuenlorBluetoothPanel;
class VideoConsoleHandle;

/** The video console's "System" settings: one sub-panel at a time, chosen by `mode` while
    the page is `shown`. A sub-panel follows the console and runs its timers only while its own
    `shown` is set, so while this page is hidden none is. Message thread. */
class QuenlorSystemPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        None = 0,
        DateAndTime = 1,
        Storage = 2,
        Bluetooth = 4,
        Info = 5
    };

    class TimeAndDatePanel;
    class StoragePanel;
    class InfoPanel;

    /** All three outlive the page; the information panel writes noticesRequest. */
    QuenlorSystemPanel (const VideoConsoleHandle&, DeviceSelection&, Property<unsigned char>& noticesRequest);
    ~QuenlorSystemPanel() override;

    /** Set by the device configuration page only. */
    Property<bool> shown { false };
    Property<Mode> mode { Mode::DateAndTime };

    /** Date and time, storage, Bluetooth, information. */
    std::array<juce::Component*, 4> getSubPanels() const;
    /** Their `shown` flags, in the same order. */
    std::array<Property<bool>*, 4> getSubPanelFlags() const;

    void resized() override;

private:
    void applyMode (Mode m);

    std::unique_ptr<TimeAndDatePanel> dateAndTime;
    std::unique_ptr<StoragePanel> storage;
    std::unique_ptr<QuenlorBluetoothPanel> bluetooth;
    std::unique_ptr<InfoPanel> info;
    sigslot::scoped_connection shownConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorSystemPanel)
};
