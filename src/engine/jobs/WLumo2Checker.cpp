#include "engine/jobs/WLumo2Checker.h"

#include "devices/wireless/WirelessCommands.h"
#include "devices/wireless/WirelessProtocol.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>
#include <array>
#include <random>

namespace CheckerTexts
{
    constexpr const char* notConnected = "Device not connected.";
    constexpr const char* commsFailure = "Comms failure.";
    constexpr const char* updateFlagSet = "Firmware update flag set.";
    constexpr const char* otaRunning = "OTA running.";
    constexpr const char* invalidBatteryProfile = "Invalid battery profile.";
    constexpr const char* invalidRfid = "Invalid RFID.";
    constexpr const char* storageMountError = "Mass Storage mount error.";
    constexpr const char* storageDetectionError = "Mass Storage detection error.";
    constexpr const char* bridgeNotEnabled = "Could not enable button bridge.";
    constexpr const char* pressNotChecked = "Could not check button bridge press.";
    constexpr const char* unknown = "Unknown.";
}

namespace ButtonReport
{
    /** The parameter command that turns the unit's button report on or off, and the first
        byte of the reports it then sends. */
    constexpr std::uint8_t control = 0x1D;
    constexpr std::uint8_t buttons = 0x1C;
    constexpr int length = 36;
    constexpr int answerWaitMs = 250;
    /** How long one slice listens for the button report. */
    constexpr int listenMs = 10;
}

//==============================================================================
/** The unit's button report, on while this lives: the unit then reports its buttons as a
    mask, and the bridge watches the bit of the button under test. A button already held
    when the test begins only counts once it has been seen released. */
class WLumo2Checker::ButtonBridge
{
public:
    ButtonBridge (HidDevices& d, int id, int buttonType)
        : devices (d), deviceId (id), handle (&d, id)
    {
        const auto info = devices.getDeviceInfo (deviceId);
        bit = buttonBitFor (info.has_value() ? info->productId : 0, buttonType);
        enabled = turnReport (true);
    }

    ~ButtonBridge()
    {
        if (enabled && devices.getDeviceInfo (deviceId).has_value())
            turnReport (false);
    }

    bool isEnabled() const noexcept { return enabled; }
    bool wasPressed() const noexcept { return pressed; }

    /** Listens for one button report for a short while. */
    void listen()
    {
        if (pressed)
            return;

        const auto begin = juce::Time::getMillisecondCounter();
        std::array<std::uint8_t, ButtonReport::length> report {};

        while (juce::Time::getMillisecondCounter() - begin < (juce::uint32) ButtonReport::listenMs)
        {
            if (! devices.readReport (deviceId, report.data(), (std::uint8_t) report.size(), ButtonReport::listenMs))
                continue;

            if (report[0] != ButtonReport::buttons)
                continue;

            if (report[1] == WirelessProtocol::accepted)
            {
                const bool down = (report[2] & (1u << bit)) != 0;

                if (! down)
                    seenReleased = true;
                else if (seenReleased)
                    pressed = true;
            }

            break;
        }
    }

private:
    bool turnReport (bool on)
    {
        std::array<std::uint8_t, ButtonReport::length> request {}, reply {};
        request[0] = ButtonReport::control;
        request[2] = on ? 1 : 0;

        return sendHidRequest (WirelessProtocol::parameterReport, ButtonReport::control, request.data(), (std::uint16_t) request.size(),
                               reply.data(), (std::uint8_t) reply.size(), deviceId, devices, true, ButtonReport::answerWaitMs)
                == hidRequestOk
            && reply[1] == WirelessProtocol::accepted;
    }

    HidDevices& devices;
    const int deviceId;
    const HidDeviceHandle handle;
    std::uint8_t bit = 0;
    bool enabled = false, seenReleased = false, pressed = false;
};

//==============================================================================
WLumo2Checker::WLumo2Checker (HidDevices& d, juce::TimeSliceThread& t)
    : WirelessJob (d, t), findDrive ([] (const juce::String& serial) { return WirelessTxDevice::findStorageDrive (serial); })
{
}

WLumo2Checker::~WLumo2Checker()
{
    thread.removeTimeSliceClient (this);
}

std::uint8_t WLumo2Checker::buttonBitFor (std::uint16_t productId, int buttonType) noexcept
{
    if (buttonType < EnableButtonBridge || buttonType > LastButtonType)
        return 0;

    using Row = std::array<std::uint8_t, 6>;
    const auto column = (size_t) (buttonType - EnableButtonBridge);
    const auto rowOf = [productId] (std::initializer_list<std::uint16_t> products) {
        return std::find (products.begin(), products.end(), productId) != products.end();
    };

    if (rowOf ({ 31, 42, 46, 106, 112, 125, 129, 88, 97 }))
        return Row { 2, 1, 0, 1, 0, 1 }[column];

    if (rowOf ({ 86, 95 }))
        return Row { 0, 1, 0, 1, 0, 1 }[column];

    if (productId == 99)
        return Row { 0, 2, 0, 1, 0, 1 }[column];

    return 0;
}

bool WLumo2Checker::isInvalidRfid (juce::uint32 value) noexcept
{
    return value == 0x00000000u || value == 0xFFFF0000u || value == 0xFFFFFFFFu;
}

void WLumo2Checker::start (int stageToRun, int firstState)
{
    cancelRequested = false;
    stage = stageToRun;
    workingId = deviceId.get();
    stageStartMs = juce::Time::getMillisecondCounterHiRes();

    {
        const juce::ScopedLock sl (errorLock);
        errors.clear();
    }

    progress.set (0.0);
    beginRun (firstState);
    started();
}

void WLumo2Checker::cancel()
{
    cancelRequested = true;
    thread.moveToFrontOfQueue (this);
}

juce::StringArray WLumo2Checker::getErrors() const
{
    const juce::ScopedLock sl (errorLock);
    return errors;
}

void WLumo2Checker::addError (const juce::String& text)
{
    const juce::ScopedLock sl (errorLock);
    errors.add (text);
}

void WLumo2Checker::runEnded()
{
    stage = noStage;
}

bool WLumo2Checker::checkPresence (int id)
{
    const auto info = devices.getDeviceInfo (id);

    if (! info.has_value() || ! isWirelessProductId (info->productId))
        return false;

    serialText = info->serialNumber;
    return true;
}

int WLumo2Checker::useTimeSlice()
{
    constexpr int interval = 500;
    const auto s = state.load();

    if (s == Finished || s == Failed || cancelRequested.load())
    {
        const auto finalState = cancelRequested.exchange (false) ? (int) Cancelled : s;
        workingId = -1;
        storageMountMs.reset();
        bridge.reset();   // turns the button report off
        endRun (finalState);
        return interval;
    }

    // Ended, and waiting for the message thread to take it off the thread.
    if (s == Idle)
        return interval;

    const int id = workingId;
    const auto currentStage = stage.load();

    if (currentStage == integrityStage || currentStage == memoryStage)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (s == QueryUpdateFlag || s == CheckBatteryProfile)
        {
            stageStartMs = now;
            postProgress (progress, 0.0);
        }
        else
        {
            postProgress (progress, (now - stageStartMs.load()) / (double) stageMs);
        }

        // The unit leaves the bus as its storage turns into a drive.
        if (s != DetectStorage && ! checkPresence (id))
        {
            addError (CheckerTexts::notConnected);
            state = Failed;
            return interval;
        }

        state = currentStage == integrityStage ? stepIntegrity (id, s) : stepMemory (id, s);
        return interval;
    }

    if (currentStage == buttonStage)
    {
        if (! checkPresence (id))
        {
            addError (CheckerTexts::notConnected);
            state = Failed;
            return interval;
        }

        state = stepButtons (id, s);
        return 1;
    }

    state = Failed;
    return interval;
}

int WLumo2Checker::stepIntegrity (int id, int s)
{
    switch (s)
    {
        case QueryUpdateFlag:
        {
            bool flagClear = true;

            if (! hidCommand8 (id, flagClear, devices))
            {
                addError (CheckerTexts::commsFailure);
                return Failed;
            }

            if (! flagClear)
                addError (CheckerTexts::updateFlagSet);

            return IntegrityPause;
        }

        case IntegrityPause:
            return QueryOta;

        case QueryOta:
        {
            bool running = false;

            if (! hidCommand6 (id, running, devices))
            {
                addError (CheckerTexts::commsFailure);
                return Failed;
            }

            if (running)
                addError (CheckerTexts::otaRunning);

            return StageSettle;
        }

        case StageSettle:
            return juce::Time::getMillisecondCounterHiRes() - stageStartMs.load() > stageMs - 1 ? Finished : StageSettle;

        default:
            addError (CheckerTexts::unknown);
            return Failed;
    }
}

int WLumo2Checker::stepMemory (int id, int s)
{
    switch (s)
    {
        case CheckBatteryProfile:
            if (! hidCommandWV (id, devices))
                addError (CheckerTexts::invalidBatteryProfile);

            return ReadRfid;

        case ReadRfid:
        case RereadRfid:
        {
            juce::uint32 value = 0;

            if (! WirelessTxDevice::readRfid (id, devices, value))
            {
                addError (CheckerTexts::commsFailure);
                return Failed;
            }

            if (! isInvalidRfid (value))
                return StageSettle;

            if (s == ReadRfid)
                return WriteRfid;

            addError (CheckerTexts::invalidRfid);
            return StageSettle;
        }

        case WriteRfid:
        {
            // A draw that is itself one of the invalid values is drawn again.
            std::random_device random;
            juce::uint32 value = 0;

            do
                value = (juce::uint32) random();
            while (isInvalidRfid (value));

            if (! WirelessTxDevice::writeRfid (id, devices, value))
                addError (CheckerTexts::commsFailure);

            return RereadRfid;
        }

        case MountStorage:
        {
            postProgress (progress, -1.0);
            bool shown = false;

            {
                WirelessTxDevice transmitter (devices, 1);
                transmitter.active.set (false);
                transmitter.deviceId.set (id);
                shown = transmitter.enterStorageMode (true);
            }

            storageMountMs = juce::Time::getMillisecondCounterHiRes();

            if (! shown)
            {
                addError (CheckerTexts::storageMountError);
                return Failed;
            }

            return DetectStorage;
        }

        case DetectStorage:
        {
            const auto since = juce::Time::getMillisecondCounterHiRes() - storageMountMs.value_or (0.0);

            if (since < storageLookFromMs)
                return DetectStorage;

            if (since > storageLimitMs)
            {
                addError (CheckerTexts::storageDetectionError);
                return Failed;
            }

            const auto drive = findDrive != nullptr ? findDrive (serialText) : juce::String();

            // Never the system root, whatever a lookup says.
            return drive.isNotEmpty() && drive != "/" ? Finished : DetectStorage;
        }

        case StageSettle:
            return stepIntegrity (id, s);

        default:
            addError (CheckerTexts::unknown);
            return Failed;
    }
}

int WLumo2Checker::stepButtons (int id, int s)
{
    if (s >= EnableButtonBridge && s <= LastButtonType)
    {
        bridge.reset();
        bridge = std::make_unique<ButtonBridge> (devices, id, s);

        if (bridge->isEnabled())
            return WaitForButtonPress;

        addError (CheckerTexts::bridgeNotEnabled);
        return Failed;
    }

    if (s == WaitForButtonPress)
    {
        // A wait begun without the report turned on would never see a press.
        if (bridge == nullptr)
        {
            addError (CheckerTexts::pressNotChecked);
            return Failed;
        }

        bridge->listen();
        return bridge->wasPressed() ? Finished : WaitForButtonPress;
    }

    return Finished;
}
