#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "recordings/MarkerSearch.h"

class ApplicationSettings;
class AudioExporter;
class CorvaneContents;
class FilePlayer;
class HidDevices;
class Session;

namespace juce
{
    class AudioFormatManager;
}

/** The recordings pages of the selected storage, transmitter, console or local folder.
    A stand-in until the pages are built: it shows its name. */
class RecordingsPanel : public PlaceholderPage
{
public:
    RecordingsPanel (Session&, Property<DeviceUID>& /*selectedDevice*/, HidDevices&, FilePlayer&, juce::AudioFormatManager&,
                     Property<juce::uint64>& /*nextMarker*/, Property<juce::uint64>& /*previousMarker*/,
                     Property<MarkerSearch>& /*markerSearch*/, AudioExporter&, CorvaneContents&,
                     sigslot::signal_st<>& /*clearSelection*/, ApplicationSettings&, Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("RecordingsPanel")
    {
    }
};
