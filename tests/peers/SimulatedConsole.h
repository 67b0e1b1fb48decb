#pragma once

#include "model/SyncTree.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedHid.h"
#include "updates/firmware/FirmwareVolumes.h"
#include "core/FirmwareVersion.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Velmaro2UpdateTiming;

namespace peers
{
    /** A USB console on a simulated HID bus.

        It holds its own tree (every node type and property of the console vocabulary, shaped
        as its product's, at rest: nothing asked for or under way that locks the application
        out, see settleAtRest) and its own value-tree synchroniser, as the real console does:
        - it answers the full-synchronisation request with its whole state;
        - it applies the application's changes to its tree, without sending them back;
        - it sends its own changes (setProperty, as when a user turns a knob on it).
        Messages travel framed in input report 4 (to the application) and output report 3
        (from it), paced as a USB link paces them.

        Beside the synchronisation it takes firmware updates as the real console does: on
        report 1 (both ways, 63 bytes) it answers the update commands; in mass-storage mode a
        temporary folder is its drive, carrying its volume serial number; told to install, it
        checks the package on that drive (the checksum file against the archive, the version
        inside the archive), leaves the bus, and comes back a little later reporting the new
        version to the registry. Seen from the computer, it is also the list of drives: its
        own while mounted, and any other a test adds.

        Everything here may be called from any thread.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedConsole console (bus);          // plugged, main console
            HidDevices devices (bus->createBackend());
            ... attach a HidSyncMultiClientConnection to console.getDeviceId() ...
            console.setProperty ({ ConsoleIds::CHANNEL }, 2, ConsoleIds::compressorOn, true);
    */
    class SimulatedConsole : public FirmwareVolumes
    {
    public:
        /** How the console takes a firmware update. */
        struct UpdateBehaviour
        {
            /** What it answers to the volume-id command (nine characters at most). */
            juce::String reportedVolumeId = "ABCD-1234";
            /** The serial number of its drive. */
            juce::String driveSerial = "ABCD1234";
            bool answerCommands = true;
            bool mountsOnRequest = true;
            bool mountedAtStart = false;
            std::uint8_t massStorageReply = 0x41;
            /** The product id it comes back under after installing (a new device id with
                the same serial number); 0: its own. */
            std::uint16_t productIdAfterInstall = 0;
            int mountDelayMs = 50;
            int leaveDelayMs = 50;
            /** Long enough for the registry's scan to see it gone. */
            int absentMs = 1000;
        };

        /** How its wireless receiver pairs a transmitter. A source type written to
            "radioPair" stays reported there while it pairs; after the delay the console fills
            the first free "RADIOTX" record (empty "txDeviceSN"), writes the serial to the
            source's "inputWirelessSN", fires "radioPaired" with the source type and reports
            -1 again (also when no record is free). A serial written to "radioUnpair" clears
            that record. Idle, "radioPair" is -1. */
        struct PairingBehaviour
        {
            int delayMs = 200;
            /** The serials given, numbered from 1. */
            juce::String serialPrefix = "TX-SIM-";
            int deviceType = 0;
        };

        struct Options
        {
            /** The main console by default. */
            std::uint16_t productId = 0x30;
            juce::String serialNumber = "VT2-000001";
            /** Empty: the shape of the product's console family. */
            std::optional<ConsoleTreeShape> shape;
            /** Time between two reports the console sends. */
            int reportIntervalMicroseconds = 500;
            bool plugged = true;
            /** What it reports to the registry; minor and patch below 16. */
            FirmwareVersion firmwareVersion { 1, 2, 3 };
            UpdateBehaviour update;
            PairingBehaviour pairing;

            /** A console of the product with the small tree most tests need. */
            static Options withSmallTree (std::uint16_t product, const juce::String& serial)
            {
                Options o;
                o.productId = product;
                o.serialNumber = serial;
                o.shape = ConsoleTreeShape::small();
                return o;
            }
        };

        /** Rewrites a message the console is about to send (to garble or cut it); returning
            false drops it. */
        using OutgoingFilter = std::function<bool (juce::MemoryBlock&)>;

        explicit SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus);
        SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedConsole() override;

        //==============================================================================
        /** Plugs the console in (a fresh HID interface, as after re-plugging a cable). */
        void plug();
        /** Pulls the cable: reports not yet sent are lost, and its drive is gone. */
        void unplug();
        bool isPlugged() const;

        std::uint16_t getProductId() const noexcept;
        /** The id the registry gives this console. */
        int getDeviceId() const;
        /** The HID interface while plugged; nullptr otherwise. */
        std::shared_ptr<SimulatedHidDevice> getHidDevice() const;

        //==============================================================================
        /** Changes a value on the console, as its user would; the change is sent to the
            application. The node is found by its path from the root and, for repeated nodes,
            its position among its siblings of the last type (-1 for the first); missing nodes
            are created. */
        void setProperty (const SyncTreePath& path, int position, const juce::Identifier& name, const juce::var& value);
        /** A value of the console's tree; void when the node or property is missing. */
        juce::var getProperty (const SyncTreePath& path, int position, const juce::Identifier& name) const;
        /** A deep copy of the console's tree. */
        juce::ValueTree copyTree() const;

        /** Sends the whole state unasked. */
        void sendFullState();
        /** Sends one message exactly as given (framed as usual). */
        void sendMessage (const juce::MemoryBlock& message);
        /** Sends one report exactly as given, in turn with the console's other reports. */
        void sendReport (std::uint8_t reportId, std::vector<std::uint8_t> payload);

        void setOutgoingFilter (OutgoingFilter filter);

        //==============================================================================
        /** Full-synchronisation requests received from the application. */
        int getFullSyncRequestCount() const;
        /** Every other message received from the application, in order. */
        std::vector<juce::MemoryBlock> getReceivedChanges() const;
        /** Messages received that did not decode; never applied. */
        int getRejectedMessageCount() const;
        void clearReceived();

        /** Messages sent, after the filter, and the reports that carried them. */
        std::vector<juce::MemoryBlock> getSentMessages() const;
        int getSentReportCount() const;

        /** True once every report handed to the link has gone out. */
        bool isIdle() const;

        //==============================================================================
        /** The version it runs, as it reports it to the registry. */
        FirmwareVersion getFirmwareVersion() const;

        /** The folder that is its drive while it is in mass-storage mode. */
        juce::File getDriveFolder() const;
        bool isDriveMounted() const;

        /** A further drive on the computer that is not the console's. */
        void addOtherVolume (const juce::File& root, const juce::String& serial);

        /** Update command codes received (report 1), in order. */
        std::vector<std::uint8_t> getUpdateCommands() const;
        bool hasReceivedUpdateCommand (std::uint8_t code) const;

        /** Called with every update command before it is answered, on the thread that
            writes it (the registry is locked meanwhile: do not call it from there). */
        void setUpdateCommandObserver (std::function<void (std::uint8_t)> observer);

        /** Why the last install was refused; empty when it was accepted. */
        juce::String getInstallProblem() const;

        /** Refuses the next that many install commands, however good the package. */
        void refuseNextInstalls (int count);
        /** Install commands received, refused ones included: one per attempt. */
        int getInstallAttempts() const;

        /** The console updater's timing cut down to this console's own pace: slices every
            10 ms, replies within 300 ms, a second's install, 8 s a step, and the limit on its
            drive's appearance the test gives. */
        static Velmaro2UpdateTiming quickUpdateTiming (juce::uint32 volumeLimitMs);

        // FirmwareVolumes
        std::vector<Volume> listVolumes() override;
        void ejectVolume (const juce::File& root) override;

    private:
        class Core;
        std::shared_ptr<Core> core;

        JUCE_DECLARE_NON_COPYABLE (SimulatedConsole)
    };
}
