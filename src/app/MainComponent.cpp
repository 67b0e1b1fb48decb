#include "app/MainComponent.h"

#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/Session.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"

MainComponent::MainComponent (CorvaneEngine& e, Session& s, ApplicationSettings& appSettings, OutputDeviceWatcher&,
                              Property<bool>& dimmedFlag, sigslot::signal_st<>&, SyncMultiClient& syncClient,
                              VlSyncTypes::SoundPads&, VlSyncTypes::Shows&, VlSyncTypes::StorageVolumes& storageVolumes,
                              DeviceStateProperties&, Property<juce::Colour>& sidebarColourToSet)
    : engine (e),
      session (s),
      dimmed (dimmedFlag),
      sidebarColour (sidebarColourToSet),
      settings (appSettings),
      propertyEngine (std::make_unique<CorvanePropertyEngine> (syncClient, s, e.selectedDevice, channelSelected))
{
    sidebar = std::make_unique<SidebarPanel> (SidebarSources { session, *engine.hidDevices, *engine.usbWatcher, refreshDevices,
                                                               firmwareUpdateRequested, appUpdateRequired, engine.selectedDevice,
                                                               engine.audioSetupDevice, engine.uiMode, storageVolumes, settings },
                                              sidebarColour);
    setOpaque (true);
    addAndMakeVisible (*sidebar);
    setSize (defaultWidth, defaultHeight);

    // Every change of the set of devices rebuilds the device list.
    auto refresh = [this] { refreshDevices(); };
    connections.emplace_back (session.deviceListChanged.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (session.transmitterRemoved.connect ([refresh] (DeviceUID) { refresh(); }));
    // A device held back for a firmware update fills no slot, but is listed as an update tile.
    connections.emplace_back (session.updateRequired.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (engine.hidDevices->deviceRemoved.connect ([refresh] (int) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceArrived.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceRemoved.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (refreshDevices.connect ([this] { refreshDeviceList(); }));
    connections.emplace_back (settings.localContentsPath.changed.connect ([this] (const juce::String&) { refreshDeviceList(); }));

    refreshDeviceList();
}

MainComponent::~MainComponent()
{
    connections.clear();
    sidebar.reset();
}

void MainComponent::refreshDeviceList()
{
    auto entries = buildDeviceList (session, *engine.hidDevices, *engine.usbWatcher);

    if (settings.localContentsPath.get().isNotEmpty())
        entries.push_back (localRecordingsUID);

    // The title bar takes the sidebar's colour: the empty list's, or the list's.
    sidebarColour.set (getColour (entries.empty() ? 32 : 28));
}

void MainComponent::resized()
{
    sidebar->setBounds (0, 0, juce::jmin (getWidth(), SidebarPanel::maxWidth), getHeight());
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
