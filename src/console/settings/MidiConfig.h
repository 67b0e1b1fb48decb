#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class HidDevices;
class SyncTree;

/** The MIDI control page of the device configuration. A stand-in until the page is built: it shows its name. */
class MidiConfig : public PlaceholderPage
{
public:
    MidiConfig (SyncTree& /*syncTree*/, Property<DeviceUID>& /*selectedDevice*/, HidDevices& /*hidDevices*/)
        : PlaceholderPage ("MidiConfig") {}
};
