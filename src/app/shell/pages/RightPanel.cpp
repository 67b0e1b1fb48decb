#include "app/shell/pages/RightPanel.h"

#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/DeviceList.h"
#include "audio/recordings/CorvaneContents.h"
#include "core/DevicePresence.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

RightPanel::RightPanel (DevicePresence& s, Property<DeviceUID>& settingsDeviceToFollow, Property<DeviceUID>& selected,
                        Property<VLT2UIMode>& mode, CorvaneContents& contents, ApplicationSettings& appSettings,
                        const RightPanelPages& pages)
    : presence (s),
      settingsDevice (settingsDeviceToFollow),
      selectedDevice (selected),
      uiMode (mode),
      settings (appSettings)
{
    settingsPage = pages.createSettingsPage (*this);
    recordingsPage = pages.createRecordingsPage (*this);

    hint.setText (juce::translate ("Select a device to get started"), juce::dontSendNotification);
    hint.setFont (getFontWithPointHeight (14.0f, false));
    hint.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (hint);
    addAndMakeVisible (*recordingsPage);
    addAndMakeVisible (*settingsPage);

    // The settings container follows the engine's settings device one way.
    if (! (settingsPage->device.get() == settingsDevice.get()))
        settingsPage->device.set (settingsDevice.get());

    connections.emplace_back (settingsDevice.changed.connect ([this] (DeviceUID key) { settingsPage->device.set (key); }));

    auto update = [this] { updateVisibility(); };
    connections.emplace_back (presence.deviceListChanged.connect ([update] (DeviceUID) { update(); }));
    connections.emplace_back (contents.selectedIndex.changed.connect ([update] (int) { update(); }));
    connections.emplace_back (selectedDevice.changed.connect ([update] (DeviceUID) { update(); }));
    connections.emplace_back (settingsDevice.changed.connect ([update] (DeviceUID) { update(); }));
    connections.emplace_back (uiMode.changed.connect ([update] (VLT2UIMode) { update(); }));
    connections.emplace_back (settings.localContentsPath.changed.connect ([update] (const juce::String&) { update(); }));
    connections.emplace_back (heldBackNotice.changed.connect ([update] (const juce::String&) { update(); }));

    updateVisibility();
}

RightPanel::~RightPanel()
{
    connections.clear();
    removeAllChildren();
    recordingsPage.reset();
    settingsPage.reset();
}

void RightPanel::updateVisibility()
{
    const auto settingsKey = settingsDevice.get();
    const auto selected = selectedDevice.get();
    const auto consoleRecordings = isConsoleKind (settingsKey.kind) && uiMode.get() == VLT2UIMode::transferPage;

    settingsPage->setVisible (settingsKey.isDevice() && ! consoleRecordings);

    const auto kind = selected.kind;
    const auto recordsOnBoard = kind == 4 || kind == 6 || kind == 11 || kind == 12 || kind == 14;
    recordingsPage->setVisible (recordsOnBoard || consoleRecordings || selected == localRecordingsUID);

    const auto count = presence.getConnectedDeviceUIDs().size() + (settings.localContentsPath.get().isNotEmpty() ? 1u : 0u);
    const auto nothingChosen = ! selected.isDevice() && ! settingsKey.isDevice();

    // With only devices that wait for an update listed, the area says so rather than staying
    // empty: there is nothing the user could select.
    const auto notice = count == 0 ? heldBackNotice.get() : juce::String();
    hint.setText (notice.isNotEmpty() ? notice : juce::translate ("Select a device to get started"), juce::dontSendNotification);
    hint.setVisible (nothingChosen && (count > 0 || notice.isNotEmpty()));
}

void RightPanel::resized()
{
    const auto area = getLocalBounds();
    hint.setBounds (area);
    settingsPage->setBounds (area);
    recordingsPage->setBounds (area);
}

void RightPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
