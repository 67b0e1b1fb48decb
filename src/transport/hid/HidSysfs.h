#pragma once

#include "transport/hid/HidReportDescriptor.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Reads what hidraw's sysfs nodes tell about a HID interface: its report descriptor and
    the sibling USB interface of its composite device. The root is /sys on a real system;
    tests point it at a tree of their own.

    Layout used (as the kernel lays it out):
      <root>/class/hidraw/<node>/device            -> the HID device directory
      <device>/report_descriptor                   the descriptor bytes
      <device>/..                                  the USB interface (bInterfaceNumber)
      <device>/../..                               the USB device, whose children
                                                   "<name>:<config>.<n>" are its interfaces */
class HidSysfs
{
public:
    explicit HidSysfs (juce::File root = juce::File ("/sys"));

    /** "hidraw3" from "/dev/hidraw3"; empty for a path that names no hidraw node. */
    static juce::String nodeNameFromPath (const juce::String& path);

    std::optional<HidReportDescriptorSummary> readReportDescriptor (const juce::String& node) const;

    /** The sysfs path of the composite device's companion interface: its first interface,
        or that interface's next sibling when the first is not the named one ("MI_03" names
        interface 3). Empty when the device has no such parent or children. */
    juce::String findCompanionInterface (const juce::String& node, const juce::String& interfaceName) const;

private:
    juce::File hidDeviceDirectory (const juce::String& node) const;

    juce::File root;
};
