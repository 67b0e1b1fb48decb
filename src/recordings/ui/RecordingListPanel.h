#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CorvaneContents;
class FilePlayer;
class Recordings;
class RecordingSelectionPanel;

/** The left column of the recordings page: the selection bar over the scrolling list, tied to
    the folder the page hands it. Message thread. */
class RecordingListPanel : public juce::Component
{
public:
    static constexpr int selectionBarHeight = 92;

    RecordingListPanel (CorvaneContents&, FilePlayer&, sigslot::signal_st<>& clearSelection, Property<DeviceUID>& deviceIdentity);
    ~RecordingListPanel() override;

    /** The folder listed; every notification (even of the same path) reloads the list. */
    Property<juce::String> path;
    /** -1 all colour tags, else only recordings of that tag. */
    Property<int> colourFilter { -1 };
    sigslot::signal_st<> expandAllShows;

    Recordings& getRecordings() noexcept { return *recordings; }
    RecordingSelectionPanel& getSelectionPanel() noexcept { return *selectionPanel; }

    /** The library's key suffix for a device: its id, then "type" and its kind. */
    static juce::String keySuffixFor (DeviceUID device);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void onRecordingsChanged();
    void onPathChanged (const juce::String& newPath);

    CorvaneContents& library;
    Property<DeviceUID>& deviceIdentity;
    std::unique_ptr<Recordings> recordings;
    std::unique_ptr<RecordingSelectionPanel> selectionPanel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingListPanel)
};
