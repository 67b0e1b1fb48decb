#pragma once

#include "app/shell/sidebar/DeviceTiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class FirmwareDataOTA;
class HidDevices;
class Session;
enum class VLT2UIMode : int;

namespace Usb
{
    class FilteredDetector;
}

namespace VlSyncTypes
{
    class StorageVolumes;
}

/** What the sidebar is built on: the session's devices, the application-wide selections and
    the main component's signals. Everything is owned elsewhere and outlives the sidebar. */
struct SidebarSources
{
    Session& session;
    HidDevices& hidDevices;
    Usb::FilteredDetector& usbMonitor;
    /** Emitted by the main component whenever the set of devices may have changed. */
    sigslot::signal_st<>& refreshDevices;
    /** Handed to every update tile. */
    sigslot::signal_st<>& firmwareUpdateRequested;
    sigslot::signal_st<>& appUpdateRequired;
    DeviceKeyProperty& selectedDevice;
    DeviceKeyProperty& settingsDevice;
    Property<VLT2UIMode>& uiMode;
    VlSyncTypes::StorageVolumes& storageVolumes;
    ApplicationSettings& settings;
    /** What the update tiles know of published firmware; may be null. */
    FirmwareDataOTA* firmwareData = nullptr;
};

/** The tiles of the device list, stacked with 1 px gaps; with a device selected only its tile
    (or the charge case holding it) stays, at the top. */
class DeviceListPanel : public juce::Component,
                        private juce::ComponentListener
{
public:
    static constexpr int tileWidth = 311;
    static constexpr int storageTileHeight = 97;
    static constexpr int tileHeight = 90;

    explicit DeviceListPanel (SidebarSources sources);
    ~DeviceListPanel() override;

    /** The selected tile's bounds inside the list; empty when no tile matches. */
    Property<juce::Rectangle<int>> selectedTileBounds;

    /** Recreates every tile from the device list. */
    void rebuild();
    /** Shows, stacks and sizes the tiles; publishes selectedTileBounds. */
    void layoutTiles();

    const juce::OwnedArray<DeviceComponent>& getTiles() const noexcept { return tiles; }

    void paint (juce::Graphics&) override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void addTile (std::unique_ptr<DeviceComponent> tile, int height);
    void seatInChargeCase (BaseSessionInfo& entry, int caseCount, int receiverCount, int transmitterCount);

    SidebarSources sources;
    juce::OwnedArray<DeviceComponent> tiles;
    std::vector<sigslot::scoped_connection> tileConnections;
    std::vector<sigslot::scoped_connection> connections;
    bool layingOut = false;
};

/** The bar at the foot of the sidebar while a device is selected: how many other devices are
    connected; a press clears the selection. */
class OtherDevices : public juce::Component
{
public:
    explicit OtherDevices (DeviceKeyProperty& selectedDevice);
    ~OtherDevices() override;

    Property<int> otherDeviceCount { 0 };

    juce::String getText() const { return text.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

private:
    void updateText();

    DeviceKeyProperty& selectedDevice;
    juce::TextEditor text;
    std::unique_ptr<juce::Drawable> chevron;
    sigslot::scoped_connection countConnection;
};

/** The left column of the main window: the device list in a viewport and, while a device is
    selected, the bar that counts the others. Message thread. */
class SidebarPanel : public juce::Component
{
public:
    static constexpr int maxWidth = DeviceListPanel::tileWidth;
    static constexpr int maxBarHeight = 80;

    SidebarPanel (SidebarSources sources, Property<juce::Colour>& sidebarColour);
    ~SidebarPanel() override;

    /** Counts the other devices and shows or hides the bar. */
    void updateOtherDevices();

    DeviceListPanel& getList() noexcept { return *list; }
    OtherDevices& getOtherDevices() noexcept { return *otherDevices; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SidebarSources sources;
    Property<juce::Colour>& sidebarColour;
    juce::Viewport viewport;
    std::unique_ptr<DeviceListPanel> list;
    std::unique_ptr<OtherDevices> otherDevices;
    std::vector<sigslot::scoped_connection> connections;
};
