#pragma once

#include "updates/firmware/wireless/WirelessUpdateTiming.h"
#include "updates/firmware/wireless/WirelessUpdaterBase.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace juce
{
    class ZipFile;
}

/** Updates a Wireless Dravik system through its receiver, the one USB device of it: first
    each transmitter that needs it (its image goes through the receiver, addressed by its
    number), then the receiver itself. The archive holds one image per kind of unit.

    The worker runs one step per time slice on the "Firmware Updater" thread; every change
    the window sees is posted to the message thread, and a posted change that arrives after
    the updater has gone does nothing. */
class WDravikFirmwareUpdater : public WirelessUpdaterBase
{
public:
    using Timing = WirelessUpdateTiming;

    enum Step
    {
        Idle = 0,
        Downloading,
        WaitDevice,
        EnterUpdateMode,
        Flash,
        Reboot,
        Verify,
        Failed,
        Succeeded
    };

    /** The parts in the order they are flashed. */
    enum Part
    {
        firstTransmitter = 0,
        secondTransmitter = 1,
        receiver = 2
    };

    /** The archive used when no verified download is there; the maker's, and not carried by
        this build (a build that embeds it, or a test, registers it under this name). */
    static constexpr const char* builtInArchiveName = "WDravik_2.05.zip";

    static constexpr int commandBytes = 16;
    static constexpr int receiverBlockBytes = 1536;
    static constexpr int transmitterBlockBytes = 2016;
    static constexpr int oldTransmitterBlockBytes = 63;
    /** Failures retried over one update; the next one ends it. */
    static constexpr int retriedFailures = 4;
    /** Failures in a row after which a transmitter is left out. */
    static constexpr int transmitterAttempts = 3;
    /** Questions to a transmitter that does not answer before it is put into update mode anyway. */
    static constexpr int queryRetries = 5;
    static constexpr int readyPolls = 6;

    static constexpr juce::uint8 commandReport = 1;
    static constexpr juce::uint8 transmitterImageReport = 0x41;
    static constexpr juce::uint8 receiverImageReport = 7;
    static constexpr juce::uint8 accepted = 0x41;   // 'A'

    WDravikFirmwareUpdater (FirmwareDevices* devices, juce::TimeSliceThread* updaterThread, FirmwareDataOTA* firmwareData,
                            Timing timing = {});
    ~WDravikFirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;
    void forceFullUpdate() override;

    static bool isSupportedProduct (int productId);
    static State toPublicState (int step);
    /** "TX1", "TX2" or "RX". */
    static juce::String getPartName (int part);
    /** The text an archive entry's name contains for the part. */
    static juce::String getImageName (int part, int receiverProductId);

private:
    int useTimeSlice() override;

    void onDeviceIdChanged (int id);

    void chooseParts();
    bool transmitterNeedsUpdate (int number);
    /** The transmitter's version word, 0 when none answers the receiver; empty when the
        receiver does not take the question. */
    std::optional<juce::uint32> queryTransmitter (int number);
    bool hasImage (const juce::String& name) const;
    /** The first archive entry whose name contains the text; -1 for none. */
    int findEntry (const juce::String& name) const;
    bool enterUpdateMode();
    bool restartUnit();
    bool flashPart();
    bool sendBlock (const juce::uint8* block, int length, bool& stopped, char& status);
    void retryAfterFailure();
    void moveToPartAfter (int done);
    void finish (int endingStep);
    void fail (const char* reason) { WirelessUpdaterBase::fail (Failed, reason); }
    bool sendCommand (char letter, juce::uint8 argument, int replyMs);
    bool isTransmitterPart() const noexcept { return part < receiver; }

    std::array<juce::uint8, commandBytes> reply {};
    juce::uint32 flashOffset = 0;
    const Timing timing;

    FirmwareVersion manifestVersion;
    bool partsToChoose = false;
    /** Whether anything has been sent to the receiver in this update. */
    bool unitTouched = false;

    int failureCount = 0;
    int partRetryCount = 0;
    int queryRetryCount = 0;
    bool forceAll = false;
    std::unique_ptr<juce::ZipFile> archive;

    int part = firstTransmitter;
    std::vector<int> parts;
};
