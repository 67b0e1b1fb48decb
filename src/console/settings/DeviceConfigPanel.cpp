#include "console/settings/DeviceConfigPanel.h"

#include "console/processing/MasterProcPopup.h"
#include "console/settings/BrightnessConfig.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/DeviceInfo.h"
#include "console/settings/HapticsConfig.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/ListenConfig.h"
#include "console/settings/MasterProcessingConfig.h"
#include "console/settings/MeteringConfig.h"
#include "console/settings/MidiConfig.h"
#include "console/settings/MonitorConfig.h"
#include "console/settings/MultitrackConfig.h"
#include "console/settings/NetworkInfo.h"
#include "console/settings/RecButtonConfig.h"
#include "console/settings/RoutingConfig.h"
#include "console/settings/SIPAdvanced.h"
#include "engine/session/CurrentConsole.h"
#include "model/SystemAndOutputProperties.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    struct TabLook
    {
        const char* label;
        const char* description;
        const char* icon;
        int iconWidth, iconHeight;
    };

    constexpr TabLook tabLooks[] {
        { "Output", "Outputs", "settings/tab-output.svg", 38, 23 },
        { "Display", "Display", "settings/tab-display.svg", 36, 24 },
        { "System", "System", "settings/tab-system.svg", 29, 29 },
    };

    constexpr int tabLabelHeight = 40;
    // The routing page reaches under the selector's right edge and stops short of the container's.
    constexpr int routingLeftOverlap = 27;
    constexpr int routingRightMargin = 9;
}

//==============================================================================
DeviceConfigPanel::ConfigPageTab::ConfigPageTab (ConfigTabType tabIndex, Property<int>& tab)
    : juce::Button ({}),
      tabProperty (tab),
      index (tabIndex)
{
    const auto& look = tabLooks[(int) index];

    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setText (juce::translate (look.label), juce::dontSendNotification);
    addAndMakeVisible (label);
    setDescription (look.description);

    icon = loadIcon (look.icon);
    iconBox.setSize (look.iconWidth, look.iconHeight);

    onClick = [this] { tabProperty.set ((int) index); };
    tabConnection = tabProperty.changed.connect ([this] (int value) { tabChanged (value); });
    tabChanged (tabProperty.get());
}

DeviceConfigPanel::ConfigPageTab::~ConfigPageTab()
{
    tabConnection.disconnect();
}

void DeviceConfigPanel::ConfigPageTab::tabChanged (int value)
{
    selected = value == (int) index;
    label.setAlpha (selected ? 1.0f : 0.5f);
    topColour = getColour (selected ? 171 : 173);
    bottomColour = getColour (selected ? 172 : 174);
    repaint();
}

void DeviceConfigPanel::ConfigPageTab::resized()
{
    const auto labelHeight = juce::jmin (getHeight(), tabLabelHeight);
    label.setBounds (0, getHeight() - labelHeight, getWidth(), labelHeight);
    iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, (getHeight() - labelHeight) / 2 - iconBox.getHeight() / 2 + 10);
}

void DeviceConfigPanel::ConfigPageTab::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, (float) getHeight()));
    g.fillAll();

    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

//==============================================================================
DeviceConfigPanel::DeviceConfigPanel (Property<int>& tab, Property<int>& page, BrightnessProperties& brightness, SyncTree& syncTree,
                                      SIPHostProperties& networkSource, DeviceStateProperties& state, MasterChannelProperties& masterChannel,
                                      SystemSettingsProperties& recordingControl, Property<bool>& accessible,
                                      CurrentConsole& console, DeviceSelection& deviceSelection, HidDevices& devices,
                                      ConsoleHandle consoles, Property<std::pair<DeviceUID, bool>>& configRequest, Property<int>& selectedMix,
                                      sigslot::signal_st<bool>& resetWarningRequest, Property<unsigned char>& noticesRequest)
    : tabProperty (tab),
      pageProperty (page),
      network (networkSource),
      deviceState (state),
      settingsAccessible (accessible),
      selection (deviceSelection),
      hidDevices (devices)
{
    setOpaque (true);

    for (int i = 0; i < (int) tabs.size(); ++i)
        tabs[(size_t) i] = std::make_unique<ConfigPageTab> ((ConfigTabType) i, tabProperty);

    selector = std::make_unique<ConfigTypeSelectPanel> (pageProperty, tabProperty, syncTree);
    monitorPage = std::make_unique<MonitorConfig> (deviceState);
    routingPage = std::make_unique<RoutingConfig> (syncTree, consoles, console, hidDevices, selectedMix);
    listenPage = std::make_unique<ListenConfig> (deviceState);
    multitrackPage = std::make_unique<MultitrackConfig> (deviceState, applyRequest, settingsAccessible, configRequest, console.followedKey(),
                                                         applyTitle, syncTree);
    processingPage = std::make_unique<MasterProcessingConfig> (masterProcRequest, settingsAccessible);
    brightnessPage = std::make_unique<BrightnessConfig> (brightness);
    meteringPage = std::make_unique<MeteringConfig> (syncTree);
    hapticsPage = std::make_unique<HapticsConfig> (syncTree);
    recButtonPage = std::make_unique<RecButtonConfig> (recordingControl);
    midiPage = std::make_unique<MidiConfig> (syncTree, console, hidDevices);
    deviceInfoPage = std::make_unique<DeviceInfo> (syncTree, resetWarningRequest, noticesRequest, settingsAccessible);
    sipAdvancedPage = std::make_unique<SIPAdvanced> (syncTree);
    masterProcPopup = std::make_unique<MasterProcPopup> (masterChannel);
    applyDialog = std::make_unique<VLDialogPopup> (0, &settingsAccessible);

    for (auto& t : tabs)
        addAndMakeVisible (*t);

    addAndMakeVisible (*selector);

    for (auto* p : std::initializer_list<juce::Component*> { monitorPage.get(), routingPage.get(), listenPage.get(), multitrackPage.get(),
                                                             processingPage.get(), brightnessPage.get(), meteringPage.get(), hapticsPage.get(),
                                                             recButtonPage.get(), midiPage.get(), deviceInfoPage.get(), sipAdvancedPage.get(),
                                                             masterProcPopup.get(), applyDialog.get() })
        addChildComponent (*p);

    connections.emplace_back (shown.changed.connect ([this] (bool isShown) {
        // A dialog left open here does not come back over the page the next time it shows.
        if (! isShown)
            closeDialogs();

        showPage (pageProperty.get());
    }));
    connections.emplace_back (selector->ringloAvailabilityChanged.connect ([this] (bool) { showPage (pageProperty.get()); }));
    connections.emplace_back (tabProperty.changed.connect ([this] (int t) { tabChanged (t); }));
    connections.emplace_back (pageProperty.changed.connect ([this] (int p) { showPage (p); }));

    auto& dialog = *applyDialog->component;
    dialog.setContentComponent (loadIcon ("settings/apply-warning.svg", juce::Colours::black, getColour (118)));
    dialog.setNumButtons (2);
    dialog.setMessage (juce::translate ("Apply this setting now?"));
    dialog.setFirstButtonText (juce::translate ("Apply"));
    dialog.setFirstButtonStyle (getColour (118));
    dialog.setSecondButtonText (juce::translate ("Cancel"));

    tabChanged (tabProperty.get());
    showPage (pageProperty.get());

    connections.emplace_back (masterProcRequest.connect ([this] (MasterProcType t) { openMasterProcessing (t); }));
    connections.emplace_back (applyRequest.connect ([this] (const std::function<void()>& action) { askToApply (action); }));
    connections.emplace_back (applyDialog->visibilityRequest.connect ([this] (bool b) { overlayShown (b); }));
    connections.emplace_back (masterProcPopup->showPopup.connect ([this] (bool b) { overlayShown (b); }));
    connections.emplace_back (settingsAccessible.changed.connect ([this] (bool b) { setControlsAccessible (b); }));
    // What is open belongs to the console shown: the master processing pop-up and a question
    // to apply a change go with it, also when its slot is released or filled again.
    connections.emplace_back (console.moved.connect ([this, &console] {
        closeDialogs();
        buildModelPages (console.heldConsole (hidDevices));
    }));
    connections.emplace_back (applyTitle.connect ([this] (const juce::String& title) { setApplyTitle (title); }));

    buildModelPages (console.heldConsole (hidDevices));
}

DeviceConfigPanel::~DeviceConfigPanel()
{
    connections.clear();
    removeAllChildren();

    applyDialog.reset();
    masterProcPopup.reset();
    sipAdvancedPage.reset();
    networkPage.reset();
    deviceInfoPage.reset();
    midiPage.reset();
    recButtonPage.reset();
    hapticsPage.reset();
    meteringPage.reset();
    brightnessPage.reset();
    processingPage.reset();
    multitrackPage.reset();
    listenPage.reset();
    routingPage.reset();
    monitorPage.reset();
    headphonesPage.reset();
    selector.reset();

    for (auto& t : tabs)
        t.reset();
}

void DeviceConfigPanel::buildModelPages (const HeldConsole& held)
{
    for (auto* p : std::initializer_list<juce::Component*> { headphonesPage.get(), networkPage.get() })
        if (p != nullptr)
            removeChildComponent (p);

    headphonesPage.reset();
    networkPage.reset();

    if (held.isMainConsole())
    {
        headphonesPage = std::make_unique<HeadphonesConfigVLT2> (deviceState.headphones, settingsAccessible);
        networkPage = std::make_unique<NetworkInfoVLT2> (network);
    }
    else if (held.isCompactConsole())
    {
        headphonesPage = std::make_unique<HeadphonesConfigBrisa> (deviceState.headphones, settingsAccessible);
        networkPage = std::make_unique<NetworkInfoBrisa> (network);
    }

    if (headphonesPage != nullptr)
        addModelPage (*headphonesPage);

    if (networkPage != nullptr)
        addModelPage (*networkPage);

    showPage (pageProperty.get());
    resized();
}

void DeviceConfigPanel::addModelPage (juce::Component& page)
{
    // Below the two dialogs, which stay on top.
    addChildComponent (page, getIndexOfChildComponent (masterProcPopup.get()));
}

juce::Component* DeviceConfigPanel::getPage (ConfigButtonType type) const
{
    switch (type)
    {
        case ConfigButtonType::Headphones: return headphonesPage.get();
        case ConfigButtonType::Monitor: return monitorPage.get();
        case ConfigButtonType::Routing: return routingPage.get();
        case ConfigButtonType::Listen: return listenPage.get();
        case ConfigButtonType::Multitrack: return multitrackPage.get();
        case ConfigButtonType::Processing: return processingPage.get();
        case ConfigButtonType::Brightness: return brightnessPage.get();
        case ConfigButtonType::Metering: return meteringPage.get();
        case ConfigButtonType::Haptics: return hapticsPage.get();
        case ConfigButtonType::RecButton: return recButtonPage.get();
        case ConfigButtonType::Midi: return midiPage.get();
        case ConfigButtonType::Information: return deviceInfoPage.get();
        case ConfigButtonType::Network: return networkPage.get();
        case ConfigButtonType::Ringlo: return sipAdvancedPage.get();
        case ConfigButtonType::Recording:
        case ConfigButtonType::DateTime:
        case ConfigButtonType::Language:
        default: return nullptr;
    }
}

void DeviceConfigPanel::tabChanged (int tab)
{
    const auto first = DeviceConfig::firstPageOfTab (tab);

    if (first >= 0)
        pageProperty.set (first);
}

void DeviceConfigPanel::showPage (int page)
{
    if (headphonesPage != nullptr)
    {
        if (! shown.get() || page != (int) ConfigButtonType::Headphones)
            headphonesPage->closePicker();

        headphonesPage->setVisible (page == (int) ConfigButtonType::Headphones);
    }

    using T = ConfigButtonType;

    for (auto type : { T::Monitor, T::Routing, T::Listen, T::Multitrack, T::Processing, T::Brightness, T::Metering, T::Haptics,
                       T::RecButton, T::Midi, T::Information, T::Network })
        if (auto* p = getPage (type))
            p->setVisible (page == (int) type);

    routingPage->pageActive.set (routingPage->isVisible() && shown.get());
    sipAdvancedPage->setVisible (isSipAllowed() && page == (int) T::Ringlo);
}

bool DeviceConfigPanel::isSipAllowed() const noexcept { return selector->isRingloAvailable(); }

void DeviceConfigPanel::closeDialogs()
{
    if (masterProcPopup->isVisible())
        masterProcPopup->showPopup (false);

    closeApplyQuestion();
}

void DeviceConfigPanel::openMasterProcessing (MasterProcType type)
{
    masterProcPopup->setBounds (getLocalBounds());
    masterProcPopup->procType.set (type);
    masterProcPopup->showPopup (true);
}

void DeviceConfigPanel::askToApply (const std::function<void()>& action)
{
    // The question is the selected console's. The pages work on the session's one client,
    // which follows the next console once the selection moves: an "Apply" that came then
    // would write into that one.
    applyHold.takeSelected (selection, [this] (const DeviceDeparture&) { closeApplyQuestion(); });
    applyDialog->component->setFirstButtonCallback ([this, action] {
        // Asked for a console the selection has left since (asked with none, it is no one's).
        if (applyHold.getDevice().isDevice() && ! applyHold.isHeld())
            return;

        applyHold.release();

        if (action)
            action();
    });
    applyDialog->visibilityRequest (true);
}

void DeviceConfigPanel::closeApplyQuestion()
{
    applyDialog->component->setFirstButtonCallback ({});

    if (applyDialog->isVisible())
        applyDialog->visibilityRequest (false);
}

void DeviceConfigPanel::setApplyTitle (const juce::String& title)
{
    applyDialog->component->setTitle (title);
}

void DeviceConfigPanel::overlayShown (bool isShown)
{
    settingsAccessible.set (! isShown);
}

void DeviceConfigPanel::setControlsAccessible (bool accessible)
{
    for (auto& t : tabs)
        t->setAccessible (accessible);

    selector->setAccessible (accessible);
}

void DeviceConfigPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    applyDialog->setBounds (0, 0, w, h);

    const auto t = juce::jmin (h, tabBarHeight);
    tabs[0]->setBounds (0, 0, w / 3, t);
    tabs[1]->setBounds (w / 3, 0, w / 3, t);
    tabs[2]->setBounds (2 * (w / 3), 0, w - 2 * (w / 3), t);

    const auto s = juce::jmin (w, selectorWidth);
    selector->setBounds (0, t, s, h - t);

    for (auto* child : getChildren())
        if (child != tabs[0].get() && child != tabs[1].get() && child != tabs[2].get() && child != selector.get()
            && child != applyDialog.get() && child != masterProcPopup.get() && child != routingPage.get())
            child->setBounds (s, t, w - s, h - t);

    routingPage->setBounds (s - routingLeftOverlap, t, juce::jmax (0, w - s + routingLeftOverlap - routingRightMargin), juce::jmax (0, h - t));
}

void DeviceConfigPanel::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (getColour (132), 0.0f, getColour (0), (float) getHeight()));
    g.fillAll();
}
