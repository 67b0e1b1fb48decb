#include "app/windows/FactoryResetWindow.h"

#include "core/FirmwareVersion.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "model/ProcessingParams.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/dialogs/ToolWindows.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/GenericFirmwareUpdater.h"

#include <algorithm>
#include <cmath>

namespace FactoryResetTexts
{
    struct Texts
    {
        const char* title;
        const char* message;
    };

    Texts of (int state)
    {
        switch (state)
        {
            case FactoryResetComponent::unplugAll: return { "UNPLUG_ALL_TITLE", "UNPLUG_ALL_MESSAGE" };
            case FactoryResetComponent::connectDevice: return { "CONNECT_A_DEVICE_TITLE", "CONNECT_A_DEVICE_MESSAGE" };
            case FactoryResetComponent::offerReset: return { "FACTORY_RESET", "FACTORY_RESET_MESSAGE" };
            case FactoryResetComponent::confirmReset: return { "FACTORY_RESET", "FACTORY_RESET_CONFIRMATION_MESSAGE" };
            case FactoryResetComponent::updatingFirmware: return { "Firmware Update", "FACTORY_RESET_IN_PROGRESS_MESSAGE" };
            case FactoryResetComponent::resettingWireless: return { "FACTORY_RESET", "FACTORY_RESET_IN_PROGRESS_MESSAGE" };
            case FactoryResetComponent::failed: return { "FACTORY_RESET", "FACTORY_RESET_ERROR_MESSAGE" };
            case FactoryResetComponent::complete: return { "FACTORY_RESET", "FACTORY_RESET_COMPLETE_MESSAGE" };
            default: return { "", "" };
        }
    }

    juce::String translated (const char* key) { return *key == 0 ? juce::String() : juce::translate (key); }

    /** The maker's hubs, which never count as the device to reset. */
    bool isHub (const std::optional<HidDeviceInfo>& info) { return info.has_value() && (info->productId == 101 || info->productId == 103); }

    /** The wireless units that come back under another identity after their update. */
    std::uint16_t productAfterUpdate (std::uint16_t productId) { return productId == 31 ? 46 : (productId == 30 ? 45 : productId); }
}

//==============================================================================
FactoryResetComponent::FactoryResetComponent (HidDevices& d, WLumo2FactoryResetter& r, GenericFirmwareUpdater& u, Session& sess,
                                              Property<bool>& busy)
    : devices (d), resetter (r), updater (u), session (sess), isBusy (busy)
{
    setSize (defaultWidth, defaultHeight);

    addAndMakeVisible (dialogPage);
    addChildComponent (progressPage);

    titleLabel.setFont (getFontWithPointHeight (14.0f, true));
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    message.setMultiLine (true, true);
    message.setReadOnly (true);
    message.setInterceptsMouseClicks (false, false);
    message.setFont (getFontWithPointHeight (13.0f, false));
    message.setJustification (juce::Justification::centredLeft);

    deviceName.setFont (getFontWithPointHeight (14.0f, false));
    deviceName.setJustificationType (juce::Justification::centred);
    deviceName.setInterceptsMouseClicks (false, false);
    versionLabel.setFont (getFontWithPointHeight (13.0f, false));
    versionLabel.setJustificationType (juce::Justification::centred);

    cancelButton.setButtonText (juce::translate ("CANCEL"));
    sureButton.setButtonText (juce::translate ("IM_SURE"));
    resetButton.setButtonText (juce::translate ("FACTORY_RESET"));
    doneButton.setButtonText (juce::translate ("DONE"));

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &message, &deviceName, &versionLabel, &cancelButton, &sureButton,
                                                             &resetButton, &doneButton })
        dialogPage.addAndMakeVisible (c);

    for (auto* b : { &cancelButton, &sureButton, &resetButton, &doneButton })
        b->addListener (this);

    progressTitle.setFont (getFontWithPointHeight (14.0f, true));
    progressTitle.setJustificationType (juce::Justification::centred);
    progressMessage.setFont (getFontWithPointHeight (14.0f, false));
    progressMessage.setJustificationType (juce::Justification::centred);
    progressMessage.setText (juce::translate ("FACTORY_RESET_IN_PROGRESS_MESSAGE"), juce::dontSendNotification);
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, getColour (1));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff65c979));
    statusLabel.setFont (getFontWithPointHeight (14.0f, true));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    statusLabel.setMinimumHorizontalScale (0.8f);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks (false, false);

    for (auto* c : std::initializer_list<juce::Component*> { &progressTitle, &progressMessage, &progressBar, &statusLabel })
        progressPage.addAndMakeVisible (c);

    connections.emplace_back (state.changed.connect ([this] (State t) { stateChanged (t); }));
    // The job is shared with the update window: only a run this window handed over moves it.
    connections.emplace_back (resetter.started.connect ([this] (int) {
        if (jobIsOurs && state.get() == updatingFirmware)
            state.set (resettingWireless);
    }));
    connections.emplace_back (resetter.finished.connect ([this] (int s) { resetJobFinished (s); }));
    connections.emplace_back (resetter.progress.changed.connect ([this] (double p) { progressValue = p; }));
    connections.emplace_back (updater.resetStarted.connect ([this] {
        if (state.get() == confirmReset)
            state.set (updatingFirmware);
    }));
    // Its end, not its first state change: a wireless unit goes to the reset job only once
    // its update is over.
    connections.emplace_back (updater.finished.connect ([this] (FirmwareUpdater::State s) { updaterFinished ((int) s); }));
    connections.emplace_back (updater.progress.changed.connect ([this] (double p) { progressValue = p; }));
    connections.emplace_back (updater.target.changed.connect ([this] (const juce::String& t) { statusLabel.setText (t, juce::dontSendNotification); }));
    addedConnection = devices.deviceAdded.connect ([this] (int) { devicesChanged(); });
    removedConnection = devices.deviceRemoved.connect ([this] (int) { devicesChanged(); });

    lookAndFeelChanged();
    stateChanged (state.get());
}

FactoryResetComponent::~FactoryResetComponent()
{
    addedConnection.disconnect();
    removedConnection.disconnect();
    stopTimer();
}

int FactoryResetComponent::countDevices() const
{
    const auto ids = devices.getDeviceIds();
    return (int) std::count_if (ids.begin(), ids.end(), [this] (int id) { return ! FactoryResetTexts::isHub (devices.getDeviceInfo (id)); });
}

std::optional<FactoryResetComponent::FoundDevice> FactoryResetComponent::findDevice() const
{
    for (auto id : devices.getDeviceIds())
        if (const auto info = devices.getDeviceInfo (id); info.has_value() && ! FactoryResetTexts::isHub (info))
            return FoundDevice { id, *info };

    return std::nullopt;
}

void FactoryResetComponent::devicesChanged()
{
    const auto n = countDevices();

    switch (state.get())
    {
        case unplugAll:
            if (n == 0)
                state.set (connectDevice);
            break;

        case connectDevice:
            if (n != 0)
                state.set (n == 1 ? offerReset : unplugAll);
            break;

        case offerReset:
        case confirmReset:
            if (n != 1)
                state.set (n == 0 ? connectDevice : unplugAll);
            break;

        default:
            break;
    }
}

void FactoryResetComponent::buttonClicked (juce::Button* b)
{
    if (b == &cancelButton || b == &doneButton)
        closeRequested();
    else if (b == &resetButton)
        state.set (confirmReset);
    else if (b == &sureButton)
        startReset();
}

void FactoryResetComponent::startReset()
{
    const auto found = findDevice();

    if (! found.has_value())
        return;

    resetDeviceInfo = found->info;
    resetDevice = makeDeviceUID (found->info, found->id);
    jobIsOurs = false;

    // Armed before the device is named: an update that needs no download starts at once,
    // and must already know that it flashes every part.
    updater.factoryReset();
    updater.deviceId.set (found->id);
}

void FactoryResetComponent::updaterFinished (int s)
{
    if (state.get() != updatingFirmware)
        return;

    if (s == (int) FirmwareUpdater::State::Failed)
    {
        state.set (failed);
        return;
    }

    const auto kind = resetDevice.kind;

    if (isWirelessKind (kind))
    {
        const auto productId = resetDeviceInfo.has_value() ? resetDeviceInfo->productId : (std::uint16_t) 0;

        // These come back from their update as another product, found by their serial number.
        if (productId == 30 || productId == 31)
            resetDevice.id = hashDeviceIdentity (getHidVendorIds().maker, FactoryResetTexts::productAfterUpdate (productId),
                                                 resetDeviceInfo->serialNumber);

        if (resetter.deviceId.get() != resetDevice.id)
            resetter.deviceId.set (resetDevice.id);

        jobIsOurs = true;
        resetter.start();
        return;
    }

    switch (kind)
    {
        case DeviceKind::ydMicro:
        case DeviceKind::clLumo2:
        case DeviceKind::kvUsbPlus:
        case DeviceKind::talvoUsb:
        case DeviceKind::kv1FifthGen:
            if (session.deviceIntakePaused.get())
                session.deviceIntakePaused.set (false);

            microphoneWaitStart = juce::Time::getMillisecondCounter();
            waitingForMicrophoneModel = false;
            startTimer (microphonePollMs);
            timerCallback();
            return;

        default:
            state.set (complete);
            return;
    }
}

void FactoryResetComponent::resetJobFinished (int s)
{
    // Only the run this window handed over, and only while it is shown as running.
    if (! std::exchange (jobIsOurs, false) || state.get() != resettingWireless)
        return;

    state.set (s == WLumo2FactoryResetter::Failed ? failed : complete);
}

void FactoryResetComponent::timerCallback()
{
    if (juce::Time::getMillisecondCounter() - microphoneWaitStart >= (juce::uint32) microphoneWaitMs)
    {
        stopTimer();
        state.set (failed);
        return;
    }

    if (waitingForMicrophoneModel)
        return;

    auto& record = session.findDeviceSessionInfo (resetDevice);

    if (record.isFree() || ! session.isDeviceConnected (resetDevice))
        return;

    // What the model first reads from the microphone is still on its way: the factory values
    // go in once it has been stored, or that read-out would overwrite them. The time limit
    // keeps running meanwhile.
    if (auto* model = dynamic_cast<UsbMicrophoneModel*> (record.device.get()))
    {
        waitingForMicrophoneModel = true;
        model->afterQueuedRequests ([safe = juce::Component::SafePointer<FactoryResetComponent> (this), device = resetDevice] {
            if (safe != nullptr)
                safe->microphoneModelSettled (device);
        });
        return;
    }

    finishMicrophoneReset();
}

void FactoryResetComponent::microphoneModelSettled (DeviceUID device)
{
    // The run timed out (or another began) while the model was answering.
    if (! waitingForMicrophoneModel || device != resetDevice || state.get() != updatingFirmware)
        return;

    waitingForMicrophoneModel = false;
    auto& record = session.findDeviceSessionInfo (resetDevice);

    if (record.isFree() || ! session.isDeviceConnected (resetDevice))
        return;

    finishMicrophoneReset();
}

void FactoryResetComponent::finishMicrophoneReset()
{
    writeMicrophoneDefaults (resetDevice.kind);
    stopTimer();
    state.set (complete);
}

void FactoryResetComponent::writeMicrophoneDefaults (juce::int32 kind)
{
    auto& record = session.findDeviceSessionInfo (resetDevice);

    const auto setInput = [&record] (size_t input, bool enabled, juce::uint8 level) {
        record.microphone.highPassFilter[input].set (HighPassFiltrable (0));
        record.microphone.inputLevel[input].enabled.set (enabled);
        record.microphone.inputLevel[input].level.set (level);
    };

    const auto setProcessing = [&record] (std::uint16_t productId) {
        auto& fx = record.microphone.aphexFx[0];
        applyDefaultCompressorParams (fx.compressor, productId);
        applyDefaultNoiseGateParams (fx.noiseGate, productId);
        applyDefaultAuralExciterParams (fx.auralExciter, productId);
        applyDefaultBigBottomParams (fx.bigBottom, productId);
    };

    const auto setVoice = [&record] (juce::uint8 depth, juce::uint8 sparkle, juce::uint8 punch, bool advanced, bool on) {
        auto& v = record.microphone.depthSparklePunch;
        v.depth.set (depth);
        v.sparkle.set (sparkle);
        v.punch.set (punch);
        v.advancedProcessing.set (advanced);
        v.processingOn.set (on);
    };

    switch (kind)
    {
        case DeviceKind::ydMicro:
            for (size_t input = 0; input < 2; ++input)
            {
                auto& volume = record.microphone.endpointVolume[input];
                const auto low = volume.minimum.get();
                volume.level.set (std::round (low + 0.2f * (volume.maximum.get() - low)));
                record.microphone.highPassFilter[input].set (HighPassFiltrable (0));
                record.microphone.inputLevel[input].enabled.set (true);
                record.microphone.inputLevel[input].level.set (40);
            }

            session.getYdMicroChannelModeById (resetDevice).set (MicrophoneTypes::ChannelModeType (0));
            break;

        case DeviceKind::clLumo2:
        {
            record.microphone.endpointVolume[0].level.set (0.0f);
            setInput (0, true, 40);
            auto& switches = session.getClLumo2PropertyById (resetDevice);
            switches[0].set (false);
            switches[1].set (false);
            break;
        }

        case DeviceKind::kvUsbPlus:
            record.microphone.endpointVolume[0].level.set (12.0f);
            setProcessing (53);
            setParamsEnabled (record.microphone.aphexFx[0].noiseGate, false);
            setParamsEnabled (record.microphone.aphexFx[0].compressor, true);
            setParamsEnabled (record.microphone.aphexFx[0].auralExciter, true);
            setParamsEnabled (record.microphone.aphexFx[0].bigBottom, true);
            record.microphone.highPassFilter[0].set (HighPassFiltrable (0));
            break;

        case DeviceKind::talvoUsb:
            record.microphone.endpointVolume[0].level.set (50.0f);
            setProcessing (74);
            record.microphone.highPassFilter[0].set (HighPassFiltrable (0));
            setVoice (75, 80, 70, false, true);
            break;

        case DeviceKind::kv1FifthGen:
            record.microphone.endpointVolume[0].level.set (24.0f);
            setProcessing (76);
            record.microphone.highPassFilter[0].set (HighPassFiltrable (0));
            setVoice (70, 74, 70, false, false);
            break;

        default:
            break;
    }
}

void FactoryResetComponent::stateChanged (State t)
{
    const bool busy = t == updatingFirmware || t == resettingWireless;
    isBusy.set (busy);
    dialogPage.setVisible (! busy);
    progressPage.setVisible (busy);

    const auto texts = FactoryResetTexts::of (t);
    titleLabel.setText (FactoryResetTexts::translated (texts.title), juce::dontSendNotification);
    progressTitle.setText (FactoryResetTexts::translated (texts.title), juce::dontSendNotification);
    message.setText (FactoryResetTexts::translated (texts.message), false);

    cancelButton.setVisible (t <= confirmReset);
    sureButton.setVisible (t == confirmReset);
    resetButton.setEnabled (t == offerReset);
    resetButton.setVisible (t == connectDevice || t == offerReset);
    doneButton.setVisible (t == failed || t == complete);

    const auto found = findDevice();
    deviceName.setVisible (t >= offerReset);
    versionLabel.setVisible (t >= offerReset);

    if (t != failed && t != complete && found.has_value())
    {
        const auto& info = found->info;
        deviceName.setText (info.name, juce::dontSendNotification);
        versionLabel.setText (juce::translate ("VERSION") + " "
                                  + FirmwareVersion { info.versionMajor, info.versionMinor, info.versionPatch }.toString(),
                              juce::dontSendNotification);
    }

    updatePicture();

    if (t == complete)
    {
        auto excluded = session.excludedDeviceIds.get();
        excluded.erase (std::remove (excluded.begin(), excluded.end(), resetDevice.id), excluded.end());
        session.excludedDeviceIds.set (excluded);
    }

    if (t == failed || t == complete)
    {
        resetDevice = {};
        resetDeviceInfo.reset();
    }

    repaint();
}

void FactoryResetComponent::updatePicture()
{
    const auto t = state.get();
    picture.reset();

    if (t == unplugAll)
        picture = VelmaroResources::createDrawable ("shell/factory-reset-unplug.svg");
    else if (t == connectDevice)
        picture = VelmaroResources::createDrawable ("shell/factory-reset-connect.svg");
    else if (t == offerReset || t == confirmReset)
        if (const auto found = findDevice())
            picture = createDeviceDrawable (found->info.productId);
}

void FactoryResetComponent::lookAndFeelChanged()
{
    for (auto* b : { &cancelButton, &resetButton })
    {
        b->setColour (juce::TextButton::buttonColourId, getColour (38));
        b->setColour (juce::TextButton::buttonOnColourId, getColour (38));
    }

    for (auto [b, colour] : { std::pair { &doneButton, 43 }, std::pair { &sureButton, 26 } })
    {
        b->setColour (juce::TextButton::buttonColourId, getColour (colour));
        b->setColour (juce::TextButton::buttonOnColourId, getColour (colour));
        b->setColour (juce::TextButton::textColourOffId, getColour (1));
        b->setColour (juce::TextButton::textColourOnId, getColour (1));
    }

    message.setColour (juce::TextEditor::textColourId, getColour (41));
    message.applyColourToAllText (getColour (41));

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::shadowColourId, juce::TextEditor::focusedOutlineColourId })
        message.setColour (id, getColour (2));

    message.setColour (juce::CaretComponent::caretColourId, getColour (2));
    updatePicture();
}

void FactoryResetComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (46));
    const auto t = state.get();

    if (t == updatingFirmware || t == resettingWireless)
        return;

    const juce::Rectangle<float> box (15.0f, 13.0f, 102.0f, 102.0f);
    g.setColour (getColour (14));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (getColour (22));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    if (picture == nullptr)
        return;

    juce::Rectangle<float> area;

    if (t == unplugAll)
        area = box.reduced (5.0f);
    else if (t == connectDevice)
        area = juce::Rectangle<float> (40.0f, 40.0f).withCentre (box.getCentre());
    else
        area = { 43.0f, 22.0f, 46.0f, 46.0f };

    picture->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void FactoryResetComponent::resized()
{
    const auto w = getWidth();
    dialogPage.setBounds (getLocalBounds());
    progressPage.setBounds (getLocalBounds());

    titleLabel.setBounds (133, 16, w - 113, 20);
    message.setBounds (133, 35, 300, 56);
    cancelButton.setBounds (138, 91, 84, 21);
    const auto resetWidth = std::max (144, resetButton.getBestWidthForHeight (21));
    resetButton.setBounds (228, 91, resetWidth, 21);
    sureButton.setBounds (resetButton.getBounds());
    doneButton.setBounds (cancelButton.getBounds());
    deviceName.setBounds (15, 72, 102, 16);
    versionLabel.setBounds (15, 92, 102, 11);

    progressTitle.setBounds (0, 16, w, 20);
    progressMessage.setBounds (0, 41, w, 20);
    progressBar.setBounds (21, 81, 404, 28);
    statusLabel.setBounds (progressBar.getBounds());
}

//==============================================================================
FactoryResetWindow::FactoryResetWindow (HidDevices& devices, WLumo2FactoryResetter& resetter, GenericFirmwareUpdater& updater,
                                        Session& session)
    : juce::DocumentWindow ({}, getColour (2), 0, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    content = std::make_unique<FactoryResetComponent> (devices, resetter, updater, session, isBusy);
    setContentNonOwned (content.get(), true);
    closeConnection = content->closeRequested.connect ([this] { close(); });
}

FactoryResetWindow::~FactoryResetWindow()
{
    clearContentComponent();
}

int FactoryResetWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

void FactoryResetWindow::show (juce::Component& centreOn)
{
    auto& c = *content;

    // A reset under way is never restarted: the window only comes to the front.
    if (! isBusy.get())
        c.state.forceSet (c.countDevices() == 0 ? FactoryResetComponent::connectDevice : FactoryResetComponent::unplugAll);

    showToolWindowOver (*this, centreOn, getDesktopWindowStyleFlags());
    isOpen.set (true);
}

void FactoryResetWindow::close()
{
    hideToolWindow (*this);
    isOpen.set (false);
}
