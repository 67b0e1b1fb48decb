#pragma once

#include "updates/firmware/wireless/WirelessUpdateTiming.h"
#include "updates/firmware/wireless/WirelessUpdaterBase.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <optional>
#include <vector>

namespace juce
{
    class ZipFile;
}

/** Updates a wireless receiver or transmitter over USB HID: puts the unit into update mode,
    optionally starts its flash loader, writes and checks its Nordic and flash memory from
    Intel HEX images, uploads its main image block by block, and restarts it into the new
    firmware. The per-model updaters only choose the archive, its entries and a few switches.

    The worker runs one step per time slice on the "Firmware Updater" thread; every change
    the window sees is posted to the message thread. */
class WirelessFirmwareUpdater : public WirelessUpdaterBase
{
public:
    using Timing = WirelessUpdateTiming;

    enum Step
    {
        Idle = 0,
        Downloading,
        WaitForDevice,
        EnterUpdateMode,
        Reattach,
        LoadFlashLoader,
        WaitFlashLoader,
        WriteFlash,
        WriteNordic,
        UploadMain,
        Restart,
        WaitRestart,
        Failed,
        Done
    };

    /** A run of consecutive image bytes, started on a 256-byte page. */
    struct Segment
    {
        juce::uint32 startPage = 0, endPage = 0;
        juce::uint32 start = 0, end = 0;
        std::vector<juce::uint8> data;
    };

    static constexpr int pageBytes = 256;
    static constexpr int mainBlockBytes = 1536;
    static constexpr int bulkReportBytes = 1072;
    static constexpr int commandReportBytes = 16;
    static constexpr int loaderReplyBytes = 12;
    static constexpr int deviceReportBytes = 60;
    static constexpr int blockReplyBytes = 8;
    static constexpr int deviceBufferBytes = 15000;
    static constexpr int creditReserveBytes = 1000;
    static constexpr int maxFailures = 5;
    /** The most memory an image may cover, Nordic, flash or main: more than any unit holds. An
        image that claims more, or whose addresses run past the 32-bit space, is refused before
        anything is written. */
    static constexpr juce::uint32 maxImageBytes = 8u << 20;
    /** The longest HEX text read from an archive: a HEX line carries 16 bytes in 44 characters. */
    static constexpr juce::int64 maxHexTextBytes = (juce::int64) 4 * maxImageBytes;

    static constexpr juce::uint8 commandReport = 1;
    static constexpr juce::uint8 loaderReport = 3;
    static constexpr juce::uint8 bulkReport = 5;
    static constexpr juce::uint8 blockReport = 7;
    static constexpr juce::uint8 accepted = 0x41;   // 'A'

    WirelessFirmwareUpdater (FirmwareDevices* devices, juce::TimeSliceThread* updaterThread,
                             FirmwareDataOTA* firmwareData, juce::uint16 makerVendorId, Timing timing = {});
    ~WirelessFirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;
    void forceFullUpdate() override {}

    virtual bool supportsDevice (int deviceId) = 0;
    virtual juce::StringArray getNordicRxImageNames() { return { "wlumo2.5_nordic_rx" }; }
    virtual juce::StringArray getNordicTxImageNames() { return { "wlumo2.5_nordic_tx" }; }
    virtual juce::StringArray getMainRxImageNames() { return {}; }
    virtual juce::StringArray getMainTxImageNames() { return {}; }
    virtual juce::StringArray getFlashRxImageNames() { return { "VeskoFp", "-no-nrf" }; }
    virtual juce::StringArray getFlashTxImageNames() { return { "VeskoPp", "-no-nrf" }; }
    /** The archive in use, or null; read by the worker while a pass runs. */
    virtual juce::ZipFile* getArchive() = 0;
    virtual bool needsStartCommand() { return false; }
    virtual bool getOpenFlag() { return true; }
    virtual bool needsFlashLoader() { return false; }
    virtual bool needsNordicPrepare() { return true; }
    virtual bool waitsAfterSwitch() { return true; }
    virtual bool needsAnotherPass() { return false; }
    virtual void beforeUpdateMode() {}
    virtual void selectPass (int /*role*/) {}
    virtual void passFinished (bool /*anotherPass*/) {}

    static State stepToState (int step);

    /** The segments of an Intel HEX image, cut into runs of whole pages. False when the image
        does not decode cleanly, lacks its end record, or does not fit a unit (maxImageBytes,
        the 32-bit address space): nothing of it may be written then. */
    static bool readImageSegments (juce::InputStream& stream, std::vector<Segment>& segments);

    /** 0 receiver, 1 transmitter, 2 any other device. */
    int getRole() const noexcept { return role.load(); }

protected:
    enum class Image
    {
        NordicRx,
        NordicTx,
        MainRx,
        MainTx,
        FlashRx,
        FlashTx
    };

    /** Whether a pass is running (an archive must not be replaced meanwhile). */
    bool isRunning() const noexcept { return step.load() > Downloading; }

    //==============================================================================
    // The unit's side of the update: every exchange runs on the worker, or in a test while
    // no pass runs.
    bool sendByteCommand (char letter, int timeoutMs, juce::uint8 parameter = 0);
    bool sendLoaderCommand (char letter, const void* payload, int length);
    bool enterUpdateMode();
    bool resetDevice();
    bool switchToApplication();
    bool prepareNextPass();
    bool sendBulkData (const juce::uint8* data, int length, bool withLength);
    bool uploadLoaderStream (juce::InputStream& program);
    bool waitForAck (std::optional<char> command, std::optional<juce::uint32> value);
    bool waitForCredit (juce::uint32 sentSoFar, juce::uint32 startAddress, juce::uint32& credit);
    bool writeSegment (Segment& segment, bool nordic);
    bool verifySegment (juce::uint32 address, std::vector<juce::uint8>& data, bool nordic, bool& matches);
    bool uploadMainImage();

    std::unique_ptr<juce::InputStream> createImageStream (Image image);

    int getWorkerDeviceId() const noexcept { return workerDeviceId.load(); }

    const std::array<juce::uint8, loaderReplyBytes>& getLoaderReply() const noexcept { return loaderReply; }
    juce::uint32 getResumeOffset() const noexcept { return resumeOffset; }

private:
    int useTimeSlice() override;
    void writeImage (bool nordic);
    void failedWrite (bool nordic);
    void endPass (int endingStep);
    void fail (const char* reason) { WirelessUpdaterBase::fail (Failed, reason); }

    bool sendImageBlock (const juce::uint8* block, char& status, bool& stopped);
    std::optional<FirmwareDeviceInfo> workerDeviceInfo();

    void onDeviceIdChanged (int id);

    void addProgress (double amount);

    std::array<juce::uint8, commandReportBytes> reply {};
    std::array<juce::uint8, loaderReplyBytes> loaderReply {};
    juce::uint32 resumeOffset = 0;
    const juce::uint16 makerVendorId;
    const Timing timing;

    std::atomic<int> role { 2 };
    int failureCount = 0;
};
