#pragma once

#include "transport/hid/HidBackend.h"
#include "transport/hid/HidSysfs.h"

/** HID interfaces through the kernel's hidraw nodes.

    hidapi enumerates the nodes and gives each device's serial number and release number;
    sysfs gives what hidapi 0.13 does not: the whole report descriptor (every top-level
    usage page, every report's length) and the composite device's sibling interfaces.
    Reports are read and written on the node's own file descriptor, so the registry's reader
    and writer threads never share library state. */
class HidrawBackend : public HidBackend
{
public:
    explicit HidrawBackend (HidSysfs sysfs = HidSysfs());
    ~HidrawBackend() override;

    std::vector<HidInterfaceDescription> enumerate() override;
    std::unique_ptr<HidBackendDevice> open (const juce::String& path) override;

private:
    HidSysfs sysfs;
};
