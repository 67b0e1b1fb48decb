// What covers the main component, registered with its pop-up host bottom first, and the
// requests that open and close it.

#include "app/MainComponent.h"

#include "app/firmware/FirmwareUpdateWindow.h"
#include "app/shell/DeviceOverlays.h"
#include "app/shell/PresetPrompts.h"
#include "app/shell/TaskProgress.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/windows/FactoryResetWindow.h"
#include "app/windows/FirmwareUpdateJobs.h"
#include "app/windows/OnboardRecordingsWindow.h"
#include "console/ChanConfigPopup.h"
#include "console/calling/SIPCallRatingPopup.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/pads/EffectsPopup.h"
#include "console/settings/LicencesTreeDevicePop.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/PlektraInfoPop.h"
#include "console/streamer/PresentInfoPopup.h"
#include "core/DeviceSelection.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/jobs/WLumo2Checker.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "engine/jobs/WirelessJobs.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"
#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "updates/GenericFirmwareUpdater.h"
#include "usbmic/AppSettings.h"
#include "usbmic/UnrecognizedUSBMicPopup.h"
#include "usbmic/audiosetup/AudioSetupOverlay.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "wireless/WirelessDiagnosticsComponent.h"
#include "wireless/WirelessDiagnosticsWindow.h"

#include <memory>
#include <utility>

void MainComponent::addPopUps (OutputDeviceWatcher& outputWatcher)
{
    using Area = PopUpHost::Area;

    // The windows over the main window dim it while they are open.
    // A transmitter's recordings are backed up by the engine's job before an update that
    // erases them, and its settings are reset by another after an update that needs it.
    auto& firmware = popUps.add (std::make_unique<FirmwareUpdateWindow> (session, *engine.hidDevices, *engine.firmwareUpdater,
                                                                         makeBackUpJob (*engine.wirelessBackUp),
                                                                         makeFactoryResetJob (*engine.wirelessFactoryResetter),
                                                                         engine.firmwareData),
                                 Area::desktop);
    popUps.dimWhileOpen (firmware.open);
    auto& factoryReset = popUps.add (std::make_unique<FactoryResetWindow> (*engine.hidDevices, *engine.wirelessFactoryResetter,
                                                                           *engine.firmwareUpdater, session),
                                     Area::desktop);
    popUps.dimWhileOpen (factoryReset.isOpen);
    auto& diagnostics = popUps.add (std::make_unique<WirelessDiagnosticsWindow> (*engine.hidDevices, WirelessHandle { session }, *engine.wirelessChecker,
                                                                                 firmwareUpdateRequested),
                                    Area::desktop);
    popUps.dimWhileOpen (diagnostics.isOpen);
    settings.wirelessSupportPage.bindTo (diagnostics.getContent().supportPage);
    popUps.dimWhileOpen (
        popUps.add (std::make_unique<OnboardRecordingsWindow> (*engine.session, settings, engine.selectedDevice), Area::desktop).isOpen);

    // Bottom first.
    popUps.add (std::make_unique<NoDevicesOverlay>(), Area::window);
    popUps.add (std::make_unique<AppSettings> (settings, outputWatcher, firmwareUpdateRequested, factoryResetRequested), Area::pageArea);
    popUps.addDimmer();
    popUps.add (std::make_unique<ChanConfigPopup> (
                    syncClient, ConsoleHandle { session }, *engine.hidDevices, *engine.currentConsole, engine.pagesAccessible, channelConfigShowSignal,
                    ChannelDialogLinks { engine, *propertyEngine, advancedOffConfirmed, savePresetRequested, presetDeleteConfirmed,
                                         advancedOffPrompt, presetDeletePrompt, navigationPage, navigationSection, navigationTab,
                                         routingOutput, callingWindowRequested, sipConfigNavigation, callingInput }),
                Area::window, [this] (ChanConfigPopup&) { channelConfigShowSignal (false); });
    popUps.add (std::make_unique<PlektraConfigPopup> (
                    PlektraConfigInputs::of (&syncClient, streamerConfigIndex, *propertyEngine, *engine.radio, *engine.fxPresets),
                    engine.pagesAccessible, propertyEngine->hostedKnownProduct),
                Area::pageArea, [] (PlektraConfigPopup& popUp) { popUp.getContent().close(); });
    popUps.add (std::make_unique<PresentInfoPopup> (engine.pagesAccessible, presentationInfoRequested, engine.systemState->presenterSoftware),
                Area::window);
    audioSetupShown = &popUps.add (std::make_unique<AudioSetupOverlay> (MicrophoneHandle { session }, engine.audioSetupDevice), Area::window).shown;
    // The request is the attached console's: the lock-out follows whichever console the
    // session's client mirrors, and waits for the console selected when the reset began.
    popUps.add (std::make_unique<ResetDeviceLockout> (&session, &engine.selectedDevice, engine.systemUpdate->updateResetDeviceRequested),
                Area::window);
    // A warning left open must not reset the next console selected.
    popUps.add (std::make_unique<ResetTreeDevicePop> (*engine.systemUpdate, engine.pagesAccessible), Area::window,
                [] (ResetTreeDevicePop& warning) { warning.showSignal (false); });
    popUps.add (std::make_unique<LicencesTreeDevicePop> (engine.pagesAccessible, settings.audioNoticesSourceArchive,
                                                         settings.videoNoticesSourceArchive),
                Area::window, [] (LicencesTreeDevicePop& notices) { notices.showSignal (false); });
    popUps.add (std::make_unique<PlektraInfoPop> (syncClient, engine.pagesAccessible), Area::window);
    popUps.add (std::make_unique<SIPConfigPopup> (&syncClient, sipConfigNavigation, sipConfigIndex, channelConfigRequested, engine.uiMode,
                                                  configTab, configButton, *engine.currentConsole, *engine.hidDevices, ConsoleHandle { session },
                                                  SIPUtils::WebJoinSettings { settings.webJoinAddress, settings.webJoinHostText }),
                Area::pageArea, [] (SIPConfigPopup& popUp) { popUp.visibilityRequest (false); });
    // The notice follows the attached console's tree; while shown it takes the shared flag
    // that the other pop-ups also clear.
    popUps.add (std::make_unique<UnrecognizedUSBMicPopup> (syncClient, &engine.pagesAccessible), Area::pageArea);
    popUps.add (std::make_unique<SIPCallRatingPopup> (&syncClient), Area::pageArea,
                [] (SIPCallRatingPopup& popUp) { popUp.closeSignal (false); });
    popUps.add (std::make_unique<EffectsPopup> (effectsIndex, effectsPopupType, syncClient, *engine.soundPads), Area::window,
                [] (EffectsPopup& popUp) { popUp.showSignal (false); });
    taskProgress = std::make_unique<TaskProgress> (popUps, engine, dimmed);
    popUps.add (std::make_unique<PresetSavePrompt> (*engine.hidDevices, engine.selectedDevice, advancedOffPrompt, advancedOffConfirmed,
                                                    savePresetRequested, channelConfigShowSignal),
                Area::pageArea, [] (PresetSavePrompt& prompt) { prompt.visibilityRequest (false); });
    popUps.add (std::make_unique<PresetDeletePrompt> (presetDeletePrompt, presetDeleteConfirmed, channelConfigShowSignal), Area::pageArea,
                [] (PresetDeletePrompt& prompt) { prompt.visibilityRequest (false); });
    appUpdate = std::make_unique<AppUpdateFlow> (popUps, engine, settings);
    // Above the prompts: the synchronising overlay, then the busy overlay on top of all.
    popUps.add (std::make_unique<SyncingOverlay>(), Area::pageArea);
    popUps.add (std::make_unique<VLZProgressOverlay>(), Area::window);
}

void MainComponent::connectWindows()
{
    auto& firmware = popUps.get<FirmwareUpdateWindow>();
    auto& factoryReset = popUps.get<FactoryResetWindow>();
    auto& diagnostics = popUps.get<WirelessDiagnosticsWindow>();
    connections.emplace_back (firmwareUpdateRequested.connect ([this, &firmware] { firmware.show (*this); }));
    connections.emplace_back (wirelessDiagnosticsRequested.connect ([this, &diagnostics] { diagnostics.show (*this); }));
    connections.emplace_back (factoryResetRequested.connect ([this, &factoryReset] { factoryReset.show (*this); }));

    // The reset and diagnostics windows keep arriving devices out of the session while they
    // work on the devices themselves.
    for (auto* open : { &factoryReset.isOpen, &diagnostics.isOpen })
        connections.emplace_back (open->changed.connect ([this] (bool isOpen) { session.deviceIntakePaused.set (isOpen); }));

    auto& appSettingsPage = popUps.get<AppSettings>();
    connections.emplace_back (engine.appSettingsVisible.changed.connect ([&appSettingsPage] (bool b) { appSettingsPage.setVisible (b); }));
    appSettingsPage.setVisible (engine.appSettingsVisible.get());

    connections.emplace_back (engine.busyText.changed.connect ([&busy = popUps.get<VLZProgressOverlay>()] (const juce::String& text) {
        busy.message.set (text);
        busy.finished.set (false);
        busy.progress.set (-1.0f);
        busy.shown.set (text.isNotEmpty());

        if (busy.isVisible())
            busy.toFront (false);
    }));

    // 6 is no effect: the window opens for any other and closes for it, never twice.
    auto& effects = popUps.get<EffectsPopup>();
    connections.emplace_back (effectsPopupType.changed.connect ([&effects] (int type) {
        if (effects.isVisible() && type == 6)
            effects.showSignal (false);
        else if (! effects.isVisible() && type != 6)
            effects.showSignal (true);
    }));
    connections.emplace_back (effects.showSignal.connect ([this] (bool shown) { engine.pagesAccessible.set (! shown); }));

    auto& notices = popUps.get<LicencesTreeDevicePop>();
    connections.emplace_back (presentationInfoRequested.connect ([&p = popUps.get<PresentInfoPopup>()] (bool b) { p.visibilityRequest (b); }));
    connections.emplace_back (resetInfoRequested.connect ([&p = popUps.get<ResetTreeDevicePop>()] (bool b) { p.showSignal (b); }));
    connections.emplace_back (plektraInfoRequested.connect ([&p = popUps.get<PlektraInfoPop>()] (bool b) { p.visibilityRequest (b); }));
    connections.emplace_back (noticesRequested.changed.connect ([&notices] (unsigned char list) {
        if (list != 1 && list != 2)
            return;

        notices.selectDocument (list == 2);
        notices.showSignal (true);
    }));

    // The calling windows hold the console's calls and phone-book index even while hidden:
    // they forget them when the selection leaves the console.
    connections.emplace_back (engine.deviceSelection->deviceLeft.connect ([&calling = popUps.get<SIPConfigPopup>(),
                                                                           &rating = popUps.get<SIPCallRatingPopup>()] (const DeviceDeparture&) {
        calling.forgetDevice();
        rating.forgetCalls();
    }));

    auto& callRating = popUps.get<SIPCallRatingPopup>();
    connections.emplace_back (callRatingCloseRequested.connect ([&callRating] (bool b) { callRating.closeSignal (b); }));
    connections.emplace_back (callRating.closeSignal.connect ([this] (bool) { channelConfigShowSignal (false); }));
    // The card's own request: it shows or hides itself; either way the channel window goes.
    connections.emplace_back (callRating.visibilityRequest.connect ([this, &callRating] (bool shown) {
        channelConfigShowSignal (false);

        if (! shown)
            callRating.closeSignal (false);
    }));

    // The microphone notice takes the channel window's place while it is up; dismissed, it
    // gives the window back if the notice covered it and the console still has a channel
    // selected. A window that was closed stays closed: a console always reports a channel.
    auto& channel = popUps.get<ChanConfigPopup>();
    connections.emplace_back (popUps.get<UnrecognizedUSBMicPopup>().showRequest.connect (
        [this, &channel, covered = std::make_shared<bool> (false)] (bool shown) {
            if (shown)
            {
                *covered = *covered || channel.isVisible();

                if (channel.isVisible())
                    channelConfigShowSignal (false);

                // The channel window gave the pages back as it closed; the notice still holds them.
                if (engine.pagesAccessible.get())
                    engine.pagesAccessible.set (false);

                return;
            }

            const auto giveBack = std::exchange (*covered, false);

            if (const auto& current = propertyEngine->currentChannel;
                giveBack && current != nullptr && current->systemChannelSelected.getValue() >= 0)
                channelConfigShowSignal (true);
        }));

    // A channel strip's gear: the console selects that channel, and its window opens.
    connections.emplace_back (channelConfigRequested.connect ([this] (int channelIndex) {
        if (auto& current = propertyEngine->currentChannel; current != nullptr && current->systemChannelSelected.getValue() != channelIndex)
            current->systemChannelSelected.setValue (channelIndex);

        channelConfigShowSignal (true);
    }));

    // The channel and calling windows belong to the audio setup page (mode 1): any other page
    // closes them.
    connections.emplace_back (engine.uiMode.changed.connect ([this, &channel, &calling = popUps.get<SIPConfigPopup>()] (VLT2UIMode mode) {
        if ((int) mode == 1)
            return;

        if (channel.isVisible())
            channelConfigShowSignal (false);

        if (calling.isVisible())
            calling.visibilityRequest (false);
    }));

    connectCallingWindow();
}

void MainComponent::connectCallingWindow()
{
    auto& calling = popUps.get<SIPConfigPopup>();
    connections.emplace_back (callingWindowRequested.connect ([&calling] (bool visible) { calling.visibilityRequest (visible); }));
    connections.emplace_back (calling.visibilityRequest.connect ([this, &calling] (bool visible) {
        channelConfigShowSignal (false);
        calling.setVisible (visible);
    }));

    // A call coming in opens the calling window on top of the page it was left at, or on its
    // home page; a notice that was waiting when the console attached opens it the same way.
    connections.emplace_back (propertyEngine->incomingCallDetails.changed.connect ([this, &calling] (const juce::String& notice) {
        if (notice.isEmpty())
            return;

        channelConfigShowSignal (false);
        auto pages = sipConfigNavigation.get();

        if (pages.empty())
            pages.push_back (SIPUtils::SIPConfigNav::Home);

        pages.push_back (SIPUtils::SIPConfigNav::IncomingCall);
        sipConfigNavigation.set (pages);
        calling.visibilityRequest (true);
    }));
}
