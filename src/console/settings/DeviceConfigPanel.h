#pragma once

#include "console/processing/MasterProcType.h"
#include "console/settings/ConfigTypes.h"
#include "core/DeviceSelection.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class BrightnessConfig;
class ConfigTypeSelectPanel;
class CurrentConsole;
struct HeldConsole;
class DeviceInfo;
class HapticsConfig;
class HeadphonesConfig;
class HidDevices;
class ListenConfig;
class MasterProcessingConfig;
class MasterProcPopup;
class MeteringConfig;
class MidiConfig;
class MonitorConfig;
class MultitrackConfig;
class NetworkInfo;
class RecButtonConfig;
class RoutingConfig;
class SIPAdvanced;
class SyncTree;
class VLDialogPopup;
struct BrightnessProperties;
struct DeviceStateProperties;
struct MasterChannelProperties;
struct SIPHostProperties;
struct SystemSettingsProperties;

/** The "Device Configuration" area of the main and compact consoles: three category tabs
    along the top, the page selector down the left, and every settings page, one shown at a
    time, with the "Apply this setting now?" dialog and the master-processing dialog over them.

    The shell owns the tab and page values; a new tab selects its first page, the selector
    moves within the tab, and the container shows the page of the page value. The headphone
    and network pages depend on the console's model and are built again whenever the selected
    device changes; the Ringlo page is offered from firmware 1.6.0 on. Message thread only. */
class DeviceConfigPanel : public juce::Component
{
public:
    class ConfigPageTab;

    DeviceConfigPanel (Property<int>& tabProperty, Property<int>& pageProperty, BrightnessProperties& brightness, SyncTree& syncTree,
                       SIPHostProperties& network, DeviceStateProperties& deviceState, MasterChannelProperties& masterChannel,
                       SystemSettingsProperties& recordingControl, Property<bool>& settingsAccessible, CurrentConsole& console,
                       DeviceSelection& selection, HidDevices& hidDevices, ConsoleHandle consoles,
                       Property<std::pair<DeviceUID, bool>>& configRequest, Property<int>& selectedMix,
                       sigslot::signal_st<bool>& resetWarningRequest, Property<unsigned char>& noticesRequest);
    ~DeviceConfigPanel() override;

    /** The owner keeps it equal to the container's visibility; every change shows the page again. */
    Property<bool> shown { false };
    /** Opens the master-processing dialog on that processor. */
    sigslot::signal_st<MasterProcType> masterProcRequest;
    /** Asks the user to confirm; the action runs only on "Apply", and only while the
        selection is still on the console it was asked for: leaving that console closes the
        question unanswered. */
    sigslot::signal_st<std::function<void()>> applyRequest;
    /** The title of the next confirmation. */
    sigslot::signal_st<juce::String> applyTitle;

    Property<int>& tabProperty;
    Property<int>& pageProperty;

    /** Builds the model's headphone and network pages for a device (none without device
        information or for a product that is no mixing console). */
    void buildModelPages (const HeldConsole& held);
    /** Shows the page of that value and hides every other. */
    void showPage (int page);
    /** Closes the master processing and apply dialogs, as their own back or cancel would. */
    void closeDialogs();

    /** The Ringlo page is offered: the console's firmware text is 1.6.0 or later, the rule the
        selector's Ringlo row follows. */
    bool isSipAllowed() const noexcept;
    ConfigPageTab& getTab (int index) const { return *tabs[(size_t) index]; }
    ConfigTypeSelectPanel& getSelector() const noexcept { return *selector; }
    HeadphonesConfig* getHeadphonesPage() const noexcept { return headphonesPage.get(); }
    NetworkInfo* getNetworkPage() const noexcept { return networkPage.get(); }
    RoutingConfig& getRoutingPage() const noexcept { return *routingPage; }
    /** The page shown for a value; null for a reserved value or a model page not built. */
    juce::Component* getPage (ConfigButtonType type) const;
    VLDialogPopup& getApplyDialog() const noexcept { return *applyDialog; }
    MasterProcPopup& getMasterProcPopup() const noexcept { return *masterProcPopup; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int tabBarHeight = 83;
    static constexpr int selectorWidth = 249;

    //==============================================================================
    /** A category tab: an icon over its label, brighter while its tab is selected. */
    class ConfigPageTab : public juce::Button
    {
    public:
        ConfigPageTab (ConfigTabType index, Property<int>& tabProperty);
        ~ConfigPageTab() override;

        void tabChanged (int value);

        bool isSelectedTab() const noexcept { return selected; }
        juce::Label& getLabel() noexcept { return label; }
        juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }
        std::pair<juce::Colour, juce::Colour> getGradient() const noexcept { return { topColour, bottomColour }; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        Property<int>& tabProperty;
        const ConfigTabType index;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Label label;
        juce::Colour topColour, bottomColour;
        bool selected = false;
        sigslot::scoped_connection tabConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigPageTab)
    };

private:
    void tabChanged (int tab);
    void openMasterProcessing (MasterProcType type);
    void askToApply (const std::function<void()>& action);
    void closeApplyQuestion();
    void setApplyTitle (const juce::String& title);
    void overlayShown (bool isShown);
    void setControlsAccessible (bool accessible);
    void addModelPage (juce::Component& page);

    std::array<std::unique_ptr<ConfigPageTab>, 3> tabs;
    SIPHostProperties& network;
    DeviceStateProperties& deviceState;
    Property<bool>& settingsAccessible;
    DeviceSelection& selection;
    HidDevices& hidDevices;

    std::unique_ptr<ConfigTypeSelectPanel> selector;
    std::unique_ptr<HeadphonesConfig> headphonesPage;
    std::unique_ptr<MonitorConfig> monitorPage;
    std::unique_ptr<RoutingConfig> routingPage;
    std::unique_ptr<ListenConfig> listenPage;
    std::unique_ptr<MultitrackConfig> multitrackPage;
    std::unique_ptr<MasterProcessingConfig> processingPage;
    std::unique_ptr<BrightnessConfig> brightnessPage;
    std::unique_ptr<MeteringConfig> meteringPage;
    std::unique_ptr<HapticsConfig> hapticsPage;
    std::unique_ptr<RecButtonConfig> recButtonPage;
    std::unique_ptr<MidiConfig> midiPage;
    std::unique_ptr<DeviceInfo> deviceInfoPage;
    std::unique_ptr<NetworkInfo> networkPage;
    std::unique_ptr<SIPAdvanced> sipAdvancedPage;
    std::unique_ptr<MasterProcPopup> masterProcPopup;
    std::unique_ptr<VLDialogPopup> applyDialog;
    /** The console the open question was asked for. */
    DeviceHold applyHold;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigPanel)
};
