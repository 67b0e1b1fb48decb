#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/dialogs/VLDialog.h"

#include <vector>

class HidDevices;

/** The prompt before advanced processing is left ("Clear", "Save Preset", "Cancel"), on the
    main and compact consoles only: the streamer console asks with its own overlay. It takes
    the channel configuration window's place and each answer gives the window back. */
class PresetSavePrompt : public VLDialogPopup
{
public:
    /** `requested` shows (true) or hides it; the answers emit `advancedOffConfirmed`, after
        `savePresetRequested` for "Save Preset". */
    PresetSavePrompt (HidDevices& hidDevices, Property<DeviceUID>& selectedDevice, sigslot::signal_st<bool>& requested,
                      sigslot::signal_st<>& advancedOffConfirmed, sigslot::signal_st<>& savePresetRequested,
                      sigslot::signal_st<bool>& channelConfigShowSignal);

private:
    std::vector<sigslot::scoped_connection> connections;
};

/** The confirmation before a channel preset is deleted. It takes the channel configuration
    window's place and either answer gives the window back. */
class PresetDeletePrompt : public VLDialogPopup
{
public:
    /** `requested` shows (true) or hides it; "Delete" emits `deleteConfirmed`. */
    PresetDeletePrompt (sigslot::signal_st<bool>& requested, sigslot::signal_st<>& deleteConfirmed,
                        sigslot::signal_st<bool>& channelConfigShowSignal);

private:
    std::vector<sigslot::scoped_connection> connections;
};
