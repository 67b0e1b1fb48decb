#pragma once

#include "core/DeviceUID.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class HidDevices;
class Session;

namespace Usb
{
    class FilteredDetector;
}

/** The key of a video console that is attached over USB (seen as a USB network adapter) and
    has not been found on the network yet. */
inline constexpr DeviceUID usbVideoConsolePlaceholderUID { -1, 32 };

/** Everything the sidebar lists, in list order: video consoles on USB not yet discovered,
    HID devices the session does not hold (such as devices held back for a firmware update;
    not those it is still asking whether they need one), discovered video consoles the
    session does not hold, then the session's connected
    devices by kind and id. A second console the session does not hold is left out while one
    is connected; transmitters seen through their receivers never show. Message thread. */
std::vector<DeviceUID> buildDeviceList (Session& session, HidDevices& hidDevices, Usb::FilteredDetector& usbMonitor);

/** The kind's default name when the name is empty and the kind has one; else the name. */
juce::String getDefaultDeviceName (const juce::String& name, int kind);

/** "RX" for the receivers with a badge, "TX" for the transmitters with one, else empty. */
juce::String getRxTxLabel (int kind);

/** The 20 x 12 "RX" or "TX" badge of the kind, drawn in black for the caller to recolour;
    null for the other kinds. */
std::unique_ptr<juce::Drawable> createRxTxBadgeDrawable (int kind);

/** The picture of the device: by a representative product of its kind, the storage picture,
    the video console's, or by the product the HID registry reports; null when none. */
std::unique_ptr<juce::Drawable> createDeviceKindDrawable (DeviceUID uid, HidDevices& hidDevices, Session& session);

/** Whether a tile of the kind shows a battery gauge. */
bool showsBattery (int kind);

/** Whether the kind's selected tile shows the settings (gear) button. */
bool hasSettingsButton (int kind);
