#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/groups/ShowControlState.h"
#include "engine/session/ConsoleHandle.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

enum class VLT2UIMode : int;
class AudioSetupPanel;
class CorvaneEngine;
class CustomizePadsPage;
class DeviceConfigPanel;
class LockoutOverlays;
class PlektraAudioSetup;
class PlektraDeviceSettings;
class SyncTree;
class VLT2HomePanel;

/** What the console pages take from the main component: its signals and the selections it
    keeps for the pages. */
struct ConsolePageLinks
{
    sigslot::signal_st<int>& channelConfigRequested;
    /** Shows (true) or hides the channel configuration dialog. */
    sigslot::signal_st<bool>& channelConfigShowSignal;
    /** Leaving the transfer page with the title bar's Back. */
    sigslot::signal_st<>& transferPageSignal;
    Property<int>& configTab;
    Property<int>& configButton;
    Property<int>& streamerConfigIndex;
    Property<int>& effectsIndex;
    Property<int>& effectsPopupType;
    sigslot::signal_st<bool>& presentationInfoRequested;
    sigslot::signal_st<bool>& resetInfoRequested;
    sigslot::signal_st<bool>& plektraInfoRequested;
    /** A page asks for the settings of the first listed device of the key's kind. */
    Property<std::pair<DeviceUID, bool>>& configRequest;
    /** The mix the routing page and the channel configuration edit. */
    Property<int>& mixType;
    /** 1 or 2 opens the open-source notices on that list. */
    Property<unsigned char>& noticesRequested;
};

/** The pages of the three USB consoles, filling the settings container while a console is
    selected. Each selection of a device throws the model's pages away and builds the page set
    of the selected console's family (by its USB product id); the page mode (`uiMode`) decides
    which page is on screen. The device configuration pages and the streamer's device settings
    are built once; three lock-out overlays cover the pages while the console records or
    imports or exports a show.

    Everything it binds to is on the engine's synchronisation client, which mirrors the
    selected console. Message thread only. */
class VlT2Settings : public juce::Component,
                     private SyncPropertyBase<int>::Listener,
                     private SyncPropertyBase<bool>::Listener
{
public:
    enum class Family
    {
        none,
        mainConsole,
        compactConsole,
        streamer
    };

    static Family getFamily (int productId) noexcept;

    VlT2Settings (CorvaneEngine& engine, ConsoleHandle records, SyncTree& syncTree, ConsolePageLinks links);
    ~VlT2Settings() override;

    /** Rebuilds the model's pages for the console the current console holds (none while it
        holds none). */
    void buildModelPages();
    /** Shows the pages of a page mode. */
    void showPage (VLT2UIMode mode);
    /** Shows the lock-out of the first operation the console runs, in the order recording,
        show import, show export, and hides the others: one at a time, and the next as soon
        as the first ends. Recording also closes the channel configuration dialog. */
    void updateLockouts();

    /** The settings container writes the page's own visibility here. */
    Property<bool> isShown { false };
    /** False while a dialog of the device configuration covers it. */
    Property<bool> settingsAccessible { true };
    /** The product id of the console whose pages are built; 65535 before the first. */
    Property<unsigned short> productCode { 65535 };
    /** Whether the streamer's USB 2 input can be set up (its strip shows a set-up button). */
    Property<bool> usb2SetupAvailable { false };
    /** Emitted when the user leaves the pads page with the title bar's Back. */
    sigslot::signal_st<> padsLeaveSignal;
    /** Carries true while an overlay of the pads page covers it. */
    sigslot::signal_st<bool> overlayShown;
    /** The same news the other way round (true: nothing covers the pages), for the pages
        that take their accessibility from the root. */
    sigslot::signal_st<bool> pagesUncovered;
    /** Emitted whenever the page mode is applied: what a page previews (the censor sound of
        a mixer pad) stops then. */
    sigslot::signal_st<> sectionSelectionChanged;

    ShowControlState& getShowControl() noexcept { return *showControl; }
    VLT2HomePanel* getHomePage() const noexcept { return homePage.get(); }
    AudioSetupPanel* getAudioSetupPanel() const noexcept { return audioSetupPanel.get(); }
    PlektraAudioSetup* getPlektraAudioSetup() const noexcept { return plektraAudioSetup.get(); }
    CustomizePadsPage* getPadsPage() const noexcept { return padsPage.get(); }
    DeviceConfigPanel& getDeviceConfigPanel() noexcept { return *deviceConfigPanel; }
    PlektraDeviceSettings& getPlektraDeviceSettings() noexcept { return *plektraDeviceSettings; }
    LockoutOverlays& getRecordingLockout() noexcept { return *recordingLockout; }
    LockoutOverlays& getShowImportLockout() noexcept { return *showImportLockout; }
    LockoutOverlays& getShowExportLockout() noexcept { return *showExportLockout; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void backRequested();
    /** `mixer`: the held main or compact console's records, for those two families. */
    void buildPageSet (Family family, DeviceUID uid, int firmware, MixerRecords<19, 9>* mixer);
    std::vector<juce::Component*> getFixedChildren() const;

    CorvaneEngine& engine;
    ConsoleHandle records;
    SyncTree& syncTree;
    ConsolePageLinks links;
    std::unique_ptr<ShowControlState> showControl;

    std::unique_ptr<VLT2HomePanel> homePage;
    std::unique_ptr<AudioSetupPanel> audioSetupPanel;
    std::unique_ptr<PlektraAudioSetup> plektraAudioSetup;
    std::unique_ptr<CustomizePadsPage> padsPage;
    std::unique_ptr<DeviceConfigPanel> deviceConfigPanel;
    std::unique_ptr<PlektraDeviceSettings> plektraDeviceSettings;
    std::unique_ptr<LockoutOverlays> recordingLockout, showImportLockout, showExportLockout;

    sigslot::scoped_connection deviceConnection, stateFlagConnection, isShownConnection, uiModeConnection, backConnection;
    sigslot::scoped_connection uncoveredConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VlT2Settings)
};
