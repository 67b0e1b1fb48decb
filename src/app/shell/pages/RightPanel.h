#pragma once

#include "audio/recordings/MarkerSearch.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ApplicationSettings;
class CorvaneContents;
class DevicePresence;
class RightPanel;
class SettingsPage;
enum class VLT2UIMode : int;

/** How the right-hand area gets its two pages. The application builds them (the recordings
    pages and the model pages sit above the shell), after the panel's shared members exist. */
struct RightPanelPages
{
    std::function<std::unique_ptr<SettingsPage> (RightPanel&)> createSettingsPage;
    std::function<std::unique_ptr<juce::Component> (RightPanel&)> createRecordingsPage;
};

/** The area right of the sidebar: the settings of the device open in settings, the recordings
    pages, or a one-line hint while nothing is chosen. It owns the marker state and the
    clear-selection signal the recordings pages share. Message thread. */
class RightPanel : public juce::Component
{
public:
    RightPanel (DevicePresence& presence, Property<DeviceUID>& settingsDevice, Property<DeviceUID>& selectedDevice,
                Property<VLT2UIMode>& uiMode, CorvaneContents& contents, ApplicationSettings& settings, const RightPanelPages& pages);
    ~RightPanel() override;

    /** Shown in the hint's place while nothing can be chosen because every device listed
        waits for its firmware update: what is wrong and what to do. Empty: nothing waits. */
    Property<juce::String> heldBackNotice;

    /** Sample positions of the next and previous markers; all bits set for none. */
    Property<juce::uint64> nextMarker { ~juce::uint64 {} };
    Property<juce::uint64> previousMarker { ~juce::uint64 {} };
    Property<MarkerSearch> markerSearch { MarkerSearch::markers };
    /** Asks the recordings list to clear its selection. */
    sigslot::signal_st<> clearSelection;

    /** Shows the settings container, the recordings pages or the hint for the current selection. */
    void updateVisibility();

    SettingsPage& getSettingsPage() noexcept { return *settingsPage; }
    juce::Component& getRecordingsPage() noexcept { return *recordingsPage; }
    juce::Label& getHint() noexcept { return hint; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    DevicePresence& presence;
    Property<DeviceUID>& settingsDevice;
    Property<DeviceUID>& selectedDevice;
    Property<VLT2UIMode>& uiMode;
    ApplicationSettings& settings;
    std::unique_ptr<SettingsPage> settingsPage;
    std::unique_ptr<juce::Component> recordingsPage;
    juce::Label hint;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanel)
};
