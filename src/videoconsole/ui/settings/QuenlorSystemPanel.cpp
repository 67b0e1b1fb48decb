#include "videoconsole/ui/settings/QuenlorSystemPanel.h"

#include "videoconsole/ui/settings/QuenlorBluetoothPanel.h"
#include "videoconsole/ui/settings/QuenlorInfoPanel.h"
#include "videoconsole/ui/settings/QuenlorStoragePanel.h"
#include "videoconsole/ui/settings/QuenlorTimeAndDatePanel.h"

QuenlorSystemPanel::QuenlorSystemPanel (const VideoConsoleHandle& console, DeviceSelection& selection, Property<unsigned char>& noticesRequest)
    : dateAndTime (std::make_unique<TimeAndDatePanel> (console)),
      storage (std::make_unique<StoragePanel> (console)),
      bluetooth (std::make_unique<QuenlorBluetoothPanel> (console, selection)),
      info (std::make_unique<InfoPanel> (console, noticesRequest))
{
    setVisible (false);

    for (auto* panel : getSubPanels())
        addChildComponent (panel);

    shownConnection = shown.changed.connect ([this] (bool s) {
        applyMode (s ? mode.get() : Mode::None);
        setVisible (s);
    });
    // While hidden a mode change switches nothing on: a sub-panel shown then would ask the
    // console for its clock or make it discoverable with nothing on screen.
    modeConnection = mode.changed.connect ([this] (Mode m) { applyMode (shown.get() ? m : Mode::None); });
}

QuenlorSystemPanel::~QuenlorSystemPanel()
{
    shownConnection.disconnect();
    modeConnection.disconnect();
    info.reset();
    bluetooth.reset();
    storage.reset();
    dateAndTime.reset();
}

std::array<juce::Component*, 4> QuenlorSystemPanel::getSubPanels() const
{
    return { dateAndTime.get(), storage.get(), bluetooth.get(), info.get() };
}

std::array<Property<bool>*, 4> QuenlorSystemPanel::getSubPanelFlags() const
{
    return { &dateAndTime->shown, &storage->shown, &bluetooth->shown, &info->shown };
}

void QuenlorSystemPanel::applyMode (Mode m)
{
    constexpr Mode panelModes[] { Mode::DateAndTime, Mode::Storage, Mode::Bluetooth, Mode::Info };
    const auto panelFlags = getSubPanelFlags();

    for (size_t i = 0; i < panelFlags.size(); ++i)
        panelFlags[i]->set (m == panelModes[i]);
}

void QuenlorSystemPanel::resized()
{
    for (auto* panel : getSubPanels())
        panel->setBounds (getLocalBounds());
}
