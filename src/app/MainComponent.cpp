#include "app/MainComponent.h"

#include "ui/toolkit/theme/ColourTheme.h"

MainComponent::MainComponent (CorvaneEngine& e, Session& s, ApplicationSettings& appSettings, OutputDeviceWatcher&,
                              Property<bool>& dimmedFlag, sigslot::signal_st<>&, SyncMultiClient&,
                              VlSyncTypes::SoundPads&, VlSyncTypes::Shows&, VlSyncTypes::StorageVolumes&,
                              DeviceStateProperties&, Property<juce::Colour>& sidebar)
    : engine (e),
      session (s),
      dimmed (dimmedFlag),
      sidebarColour (sidebar),
      settings (appSettings)
{
    setOpaque (true);
    setSize (defaultWidth, defaultHeight);
}

MainComponent::~MainComponent() = default;

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
