#include "app/MainComponent.h"

#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "ui/toolkit/theme/ColourTheme.h"

MainComponent::MainComponent (CorvaneEngine& e, Session& s, ApplicationSettings& appSettings, OutputDeviceWatcher&,
                              Property<bool>& dimmedFlag, sigslot::signal_st<>&, SyncMultiClient& syncClient,
                              VlSyncTypes::SoundPads&, VlSyncTypes::Shows&, VlSyncTypes::StorageVolumes&,
                              DeviceStateProperties&, Property<juce::Colour>& sidebar)
    : engine (e),
      session (s),
      dimmed (dimmedFlag),
      sidebarColour (sidebar),
      settings (appSettings),
      propertyEngine (std::make_unique<CorvanePropertyEngine> (syncClient, s, e.selectedDevice, channelSelected))
{
    setOpaque (true);
    setSize (defaultWidth, defaultHeight);

    // The device list is empty until the sidebar lists devices: the title bar takes the
    // empty list's colour, which leaves only its Settings button.
    sidebarColour.set (getColour (32));
}

MainComponent::~MainComponent() = default;

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
