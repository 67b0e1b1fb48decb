#include "console/VlT2Settings.h"

#include "console/VLT2HomePanel.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/setup/AudioSetupPanel.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraDeviceSettings.h"
#include "audio/streams/FilePlayer.h"
#include "core/DevicePresence.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/PadAssigner.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/StorageVolume.h"
#include "engine/session/CurrentConsole.h"
#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SoundPads.h"
#include "model/SystemAndOutputProperties.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
    /** The streamer's pad page changed with firmware 1.1.5. */
    constexpr int lastLegacyPadsFirmware = 0x010104;

    /** Emits a value's two signals again with its unchanged value. */
    void reannounce (Property<int>& p)
    {
        const auto value = p.get();
        p.changing (value);
        p.changed (value);
    }
}

VlT2Settings::Family VlT2Settings::getFamily (int productId) noexcept
{
    if (ConsoleProductIds::isMainConsole (productId))
        return Family::mainConsole;

    if (ConsoleProductIds::isCompactConsole (productId))
        return Family::compactConsole;

    if (ConsoleProductIds::isStreamerConsole (productId))
        return Family::streamer;

    return Family::none;
}

VlT2Settings::VlT2Settings (CorvaneEngine& e, ConsoleHandle s, SyncTree& tree, ConsolePageLinks pageLinks)
    : engine (e),
      records (s),
      syncTree (tree),
      links (pageLinks)
{
    setOpaque (true);
    showControl = std::make_unique<ShowControlState> (&syncTree);
    deviceConfigPanel = std::make_unique<DeviceConfigPanel> (
        links.configTab, links.configButton, *engine.brightness, syncTree, *engine.network, *engine.deviceState, *engine.masterChannel,
        *engine.systemState, settingsAccessible, *engine.currentConsole, *engine.deviceSelection, *engine.hidDevices, records, links.configRequest, links.mixType,
        links.resetInfoRequested, links.noticesRequested);
    // The device settings page is accessible while nothing covers it: the overlay's news,
    // which says true while covered, would hide it from screen readers once an overlay closed.
    uncoveredConnection = overlayShown.connect ([this] (bool shown) { pagesUncovered (! shown); });
    plektraDeviceSettings = std::make_unique<PlektraDeviceSettings> (*engine.brightness, pagesUncovered, links.resetInfoRequested,
                                                                     links.plektraInfoRequested);
    recordingLockout = std::make_unique<LockoutOverlays> (LockoutOverlays::recording);
    showImportLockout = std::make_unique<LockoutOverlays> (LockoutOverlays::showImport);
    showExportLockout = std::make_unique<LockoutOverlays> (LockoutOverlays::showExport);

    engine.recorder->recordState.addListener (this);
    engine.padRecorder->padRecordState.addListener (this);
    showControl->showControlImport.addListener (this);
    showControl->showControlLockoutCorvane.addListener (this);

    for (auto* child : getFixedChildren())
        addChildComponent (child);

    // Also when the selected console's slot is released or filled again under the same key:
    // the pages are built anew on the slot's records as they are then.
    deviceConnection = engine.currentConsole->moved.connect ([this] { buildModelPages(); });
    buildModelPages();
    backConnection = engine.backRequested.connect ([this] { backRequested(); });
}

VlT2Settings::~VlT2Settings()
{
    showControl->showControlLockoutCorvane.removeListener (this);
    showControl->showControlImport.removeListener (this);
    engine.padRecorder->padRecordState.removeListener (this);
    engine.recorder->recordState.removeListener (this);

    for (auto* c : { &deviceConnection, &stateFlagConnection, &isShownConnection, &uiModeConnection, &backConnection })
        c->disconnect();

    removeAllChildren();
    showExportLockout.reset();
    showImportLockout.reset();
    recordingLockout.reset();
    plektraDeviceSettings.reset();
    deviceConfigPanel.reset();
    padsPage.reset();
    plektraAudioSetup.reset();
    audioSetupPanel.reset();
    homePage.reset();
    showControl.reset();
}

std::vector<juce::Component*> VlT2Settings::getFixedChildren() const
{
    return { deviceConfigPanel.get(), plektraDeviceSettings.get(), recordingLockout.get(), showImportLockout.get(),
             showExportLockout.get() };
}

void VlT2Settings::buildModelPages()
{
    const auto uid = engine.currentConsole->followedKey().get();
    const auto held = engine.currentConsole->heldConsole (*engine.hidDevices);

    stateFlagConnection.disconnect();
    isShownConnection.disconnect();
    uiModeConnection.disconnect();

    for (auto* page : std::initializer_list<juce::Component*> { homePage.get(), audioSetupPanel.get(), plektraAudioSetup.get(),
                                                                padsPage.get() })
        if (page != nullptr)
            removeChildComponent (page);

    homePage.reset();
    audioSetupPanel.reset();
    plektraAudioSetup.reset();
    padsPage.reset();

    if (! held.info.has_value())
        return;

    const auto& info = *held.info;
    productCode.set (info.productId);
    const auto firmware = (info.versionMajor << 16) | (info.versionMinor << 8) | info.versionPatch;
    buildPageSet (getFamily (info.productId), uid, firmware, held.mixer);

    // The overlays stay over the pages.
    for (auto* page : std::initializer_list<juce::Component*> { homePage.get(), audioSetupPanel.get(), plektraAudioSetup.get(),
                                                                padsPage.get() })
        if (page != nullptr)
            addChildComponent (page, 0);

    for (auto key : records.presence().getConnectedDeviceUIDs())
    {
        auto& state = records.stateOf (key);
        state.attached.set (key == uid);

        if (key == uid)
        {
            stateFlagConnection = state.synchronised.changed.connect ([this] (bool ready) {
                if (ready)
                    updateLockouts();
            });

            if (state.synchronised.get())
                updateLockouts();
        }
    }

    isShownConnection = isShown.changed.connect ([this] (bool) { showPage (engine.uiMode.get()); });
    uiModeConnection = engine.uiMode.changed.connect ([this] (VLT2UIMode mode) { showPage (mode); });
    showPage (engine.uiMode.get());
    resized();
}

void VlT2Settings::buildPageSet (Family family, DeviceUID uid, int firmware, MixerRecords<19, 9>* mixer)
{
    if (family == Family::none)
        return;

    auto& pagesAccessible = engine.pagesAccessible;
    auto& volume = (*engine.storageVolumes)[0];

    auto makePads = [&] (auto tag, Property<bool>* presenterMode, auto&... variantFirst) {
        using Page = typename decltype (tag)::type;
        return std::make_unique<Page> (variantFirst..., *engine.soundPads, links.effectsIndex, *engine.formats, records, engine.selectedDevice,
                                       *engine.hidDevices, *engine.padAssigner, links.effectsPopupType, syncTree, pagesAccessible,
                                       presenterMode, overlayShown, *engine.selectedBank, *engine.player, sectionSelectionChanged);
    };

    if (family == Family::streamer)
    {
        // The pages follow the record's mirror, never the model: the model is deleted when the
        // console is unplugged, before the pages are rebuilt. Without a model there is no
        // presentation mode to show.
        auto* presenterMode = records.hasModel (uid) ? &records.streamerOf (uid).presenterMode : nullptr;
        homePage = std::make_unique<VLT2HomePanelPlektra> (engine.uiMode, *engine.currentShow, *showControl, *engine.systemState, volume,
                                                           pagesAccessible, syncTree, links.presentationInfoRequested, presenterMode);
        plektraAudioSetup = std::make_unique<PlektraAudioSetup> (syncTree, links.streamerConfigIndex, *engine.streamMixLevels, overlayShown,
                                                                 engine.settings->plektraCustomMix, usb2SetupAvailable, *engine.hidDevices,
                                                                 engine.selectedDevice, records);

        if (firmware > lastLegacyPadsFirmware)
            padsPage = makePads (std::type_identity<CustomizePadsPagePlektra> {}, presenterMode, links.presentationInfoRequested);
        else
            padsPage = makePads (std::type_identity<CustomizePadsPagePlektra_Legacy> {}, presenterMode, links.presentationInfoRequested);

        return;
    }

    homePage = std::make_unique<VLT2HomePanelVLT2Brisa> (engine.uiMode, *engine.currentShow, *showControl, *engine.systemState, volume,
                                                         pagesAccessible);

    if (family == Family::mainConsole)
    {
        audioSetupPanel = std::make_unique<AudioSetupPanelVLT2> (&syncTree, mixer->channels, pagesAccessible,
                                                                 *engine.deviceState, links.channelConfigRequested);
        padsPage = makePads (std::type_identity<CustomizePadsPageVLT2> {}, nullptr);
    }
    else
    {
        audioSetupPanel = std::make_unique<AudioSetupPanelBrisa> (&syncTree, mixer->channels, pagesAccessible,
                                                                  *engine.deviceState, links.channelConfigRequested);
        padsPage = makePads (std::type_identity<CustomizePadsPageBrisa> {}, nullptr);
    }
}

void VlT2Settings::showPage (VLT2UIMode uiMode)
{
    const auto mode = (int) uiMode;
    sectionSelectionChanged();

    if (padsPage != nullptr)
        padsPage->clearDialog->visibilityRequest (false);

    const auto family = getFamily (productCode.get());
    const auto mixingConsole = family == Family::mainConsole || family == Family::compactConsole;
    const auto streamer = family == Family::streamer;

    if (homePage != nullptr)
        homePage->setVisible (mode == 0);

    if (audioSetupPanel != nullptr)
        audioSetupPanel->setVisible (mode == 1);

    if (plektraAudioSetup != nullptr)
    {
        plektraAudioSetup->setVisible (streamer && mode == 1);
        plektraAudioSetup->pageShown.set (streamer && mode == 1);
    }

    // The configuration pages re-read their selection before they appear.
    if (mixingConsole && mode == 4)
    {
        reannounce (deviceConfigPanel->tabProperty);
        reannounce (deviceConfigPanel->pageProperty);
    }

    deviceConfigPanel->setVisible (mixingConsole && mode == 4);
    deviceConfigPanel->shown.set (deviceConfigPanel->isVisible());
    plektraDeviceSettings->setVisible (streamer && mode == 4);

    if (padsPage != nullptr)
        padsPage->setVisible (mode == 3);
}

void VlT2Settings::backRequested()
{
    if (deviceConfigPanel->shown.get())
        deviceConfigPanel->shown.set (false);

    const auto mode = (int) engine.uiMode.get();

    if (mode == 3)
        padsLeaveSignal();
    else if (mode == 2)
        links.transferPageSignal();
    else
        return;

    auto& transferMode = records.stateOf (engine.selectedDevice.get()).transferMode;

    if (transferMode.get() != transferModeNone)
        transferMode.set (transferModeNone);
}

void VlT2Settings::updateLockouts()
{
    const auto recordState = engine.recorder->recordState.getValue();
    const auto recording = recordState == 1 || recordState == 2 || engine.padRecorder->padRecordState.getValue() != 0;

    // Two captions drawn over each other cannot be read: the first running operation has the
    // pages, in the order of the lock-out types.
    const std::array<std::pair<LockoutOverlays*, bool>, 3> lockouts { { { recordingLockout.get(), recording },
                                                                        { showImportLockout.get(), showControl->showControlImport.getValue() >= 0 },
                                                                        { showExportLockout.get(), showControl->showControlLockoutCorvane.getValue() } } };
    const auto first = std::find_if (lockouts.begin(), lockouts.end(), [] (const auto& l) { return l.second; });

    if (recording)
        links.channelConfigShowSignal (false);

    for (auto it = lockouts.begin(); it != lockouts.end(); ++it)
        if (it != first)
            it->first->visibilityRequest (false);

    if (first == lockouts.end())
        return;

    // Shown again, so that it covers pages built since it was first shown.
    first->first->visibilityRequest (false);
    first->first->visibilityRequest (true);
}

void VlT2Settings::syncPropertyChanged (SyncPropertyBase<int>*)
{
    updateLockouts();
}

void VlT2Settings::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    updateLockouts();
}

void VlT2Settings::resized()
{
    const auto bounds = getLocalBounds();

    for (auto* page : std::initializer_list<juce::Component*> { homePage.get(), audioSetupPanel.get(), plektraAudioSetup.get(),
                                                                padsPage.get() })
        if (page != nullptr)
            page->setBounds (bounds);

    for (auto* child : getFixedChildren())
        child->setBounds (bounds);
}

void VlT2Settings::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (getColour (132), 0.0f, getColour (0), (float) getHeight()));
    g.fillAll();
}
