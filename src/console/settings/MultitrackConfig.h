#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <functional>
#include <utility>

class SyncTree;
struct DeviceStateProperties;

/** The multitrack, USB and recorder page of the device configuration. Its changes
    that interrupt the console's USB audio go through the container's apply request, titled by
    its apply title. A stand-in until the page is built: it shows its name. */
class MultitrackConfig : public PlaceholderPage
{
public:
    MultitrackConfig (DeviceStateProperties& /*deviceState*/, sigslot::signal_st<std::function<void()>>& /*applyRequest*/,
                      Property<bool>& /*settingsAccessible*/, Property<std::pair<DeviceUID, bool>>& /*configRequest*/,
                      Property<DeviceUID>& /*selectedDevice*/, sigslot::signal_st<juce::String>& /*applyTitle*/, SyncTree& /*syncTree*/)
        : PlaceholderPage ("MultitrackConfig") {}
};
