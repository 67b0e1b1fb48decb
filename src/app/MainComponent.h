#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class CorvaneEngine;
class CorvanePropertyEngine;
class SidebarPanel;
class OutputDeviceWatcher;
class Session;
class SyncMultiClient;
struct DeviceStateProperties;

namespace VlSyncTypes
{
    class Shows;
    class SoundPads;
    class StorageVolumes;
}

/** The content of the main window: the sidebar and the page area beside it, with the overlays
    and windows that cover them, and the UI state through which they talk. For now it holds
    the sidebar with its device list on the left of the 1200 x 649 area and keeps what the
    page area will be built from. Message thread. */
class MainComponent : public juce::Component
{
public:
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 649;

    /** The model groups are the engine's, handed on to the page area unchanged. */
    MainComponent (CorvaneEngine& engine, Session& session, ApplicationSettings& settings,
                   OutputDeviceWatcher& outputWatcher, Property<bool>& dimmed, sigslot::signal_st<>& restartSignal,
                   SyncMultiClient& syncClient, VlSyncTypes::SoundPads& soundPads, VlSyncTypes::Shows& shows,
                   VlSyncTypes::StorageVolumes& storageVolumes, DeviceStateProperties& deviceState,
                   Property<juce::Colour>& sidebarColour);
    ~MainComponent() override;

    //==============================================================================
    /** The set of devices may have changed: the sidebar rebuilds its list. */
    sigslot::signal_st<> refreshDevices;
    /** An update tile asks for a device's firmware update. */
    sigslot::signal_st<> firmwareUpdateRequested;
    /** An update tile asks for the application's update (a video console too new for it). */
    sigslot::signal_st<> appUpdateRequired;

    SidebarPanel& getSidebar() noexcept { return *sidebar; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Emitted with the channel index whenever the selected console selects a channel. */
    sigslot::signal_st<int> channelSelected;

    /** The selected console's current channel and calling model, for the pages. */
    CorvanePropertyEngine& getPropertyEngine() noexcept { return *propertyEngine; }

private:
    /** What follows a refresh of the device list here: the title bar's colour. */
    void refreshDeviceList();

    CorvaneEngine& engine;
    Session& session;
    Property<bool>& dimmed;
    Property<juce::Colour>& sidebarColour;
    ApplicationSettings& settings;
    std::unique_ptr<CorvanePropertyEngine> propertyEngine;

    std::unique_ptr<SidebarPanel> sidebar;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
