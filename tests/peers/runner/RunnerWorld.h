#pragma once

#include "core/DeviceUID.h"
#include "core/FirmwareVersion.h"
#include "devices/wireless/WirelessProtocol.h"
#include "peers/ConsoleDrives.h"
#include "peers/FakeAudioDevices.h"
#include "peers/FakeSoundCards.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedConsole.h"
#include "peers/SimulatedHid.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedVideoConsoleFull.h"
#include "peers/SimulatedWirelessUnit.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

struct CorvaneEngineOptions;
struct VideoConsoleOptions;

namespace runner
{
    /** A USB device to plug: its product id (hex, with "@2" under the second vendor id),
        firmware and serial number, and for a wireless unit the firmware an update gives it. */
    struct DeviceArgument
    {
        std::uint16_t productId = 0x30;
        bool secondVendor = false;
        FirmwareVersion firmware;
        juce::String serial;
        FirmwareVersion updatedFirmware { 9, 9, 9 };
        /** The unit says it needs an update until it runs the updated firmware. */
        bool asksForUpdate = false;

        static std::optional<DeviceArgument> parse (const juce::String& productText, const juce::String& firmwareText,
                                                    const juce::String& serialText, const juce::String& updatedText = {},
                                                    const juce::String& flag = {});
    };

    /** A video console on loopback: its OSC side, its discovery answers, and unless started
        bare its show, files and picture. */
    using VideoConsole = peers::FullVideoConsole;

    /** Lets the application's OSC link into each video console, as the console accepts it. */
    class VideoConsoleAcceptor : public juce::Thread
    {
    public:
        explicit VideoConsoleAcceptor (std::map<juce::String, std::unique_ptr<VideoConsole>>& c)
            : juce::Thread ("Runner Video Consoles"), consoles (c)
        {
        }

        ~VideoConsoleAcceptor() override { stopThread (5000); }

        void run() override;

        /** Held while the list of consoles changes. */
        std::mutex lock;

    private:
        std::map<juce::String, std::unique_ptr<VideoConsole>>& consoles;
    };

    /** The simulated world the application runs in. Message thread. */
    struct World
    {
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::map<juce::String, std::unique_ptr<peers::SimulatedConsole>> consoles;
        std::map<juce::String, std::unique_ptr<peers::SimulatedWirelessUnit>> wirelessUnits;
        std::map<juce::String, std::unique_ptr<peers::SimulatedUsbMicrophone>> microphones;
        std::map<juce::String, std::unique_ptr<VideoConsole>> videoConsoles;
        VideoConsoleAcceptor acceptor { videoConsoles };
        peers::FakeAudioSystem audio;
        /** The microphones' sound cards, with their capture volumes. */
        peers::FakeSoundCards soundCards;
        juce::File sysfs;
        /** The consoles' drives, where the firmware updater finds them in mass-storage mode. */
        std::shared_ptr<peers::ConsoleDrives> drives = std::make_shared<peers::ConsoleDrives>();
        /** Video consoles are discovered as the application does (inside the sandbox only). */
        bool discover = false;
        /** Where a USB transmitter told to show its storage shows it: a vfat volume whose id
            is its serial number, holding test-made recordings, in the storage layer's fakes
            (mount table, sysfs, volume ids) that the application's session reads. */
        peers::FakeRemovableDrives transmitterDrives;
        int transmitterDriveCount = 0;
        /** From the mass-storage command to the transmitter leaving the bus. */
        static constexpr int transmitterSwitchMs = 400;

        /** What the wireless units' threads share with the message thread: the transmitters
            each receiver has in radio contact (given again to a unit that comes back from an
            update), and the serials in the order their units entered update mode. */
        std::mutex wirelessLock;
        std::map<juce::String, std::map<int, WirelessProtocol::TransmitterStatus>> links;
        juce::StringArray updateOrder;
        /** Units whose next update mode leaves the bus after this many main-image blocks. */
        std::map<juce::String, int> pullAfterBlocks;
        /** The battery level a unit reports (given again to a unit that comes back). */
        std::map<juce::String, std::uint8_t> batteries;
        /** The USB transmitters that stay on the bus beside the drive their storage shows. */
        juce::StringArray storageStaysOnBus;

        /** The port every video console serves its files on (each at its own address). */
        int consoleFilesPort = 0;

        ~World();

        /** A transmitter in radio contact with the receiver's slot n is one paired in that
            slot: the slot reports it, and reads as paired. */
        static void linkSlot (peers::SimulatedWireless& unit, int n, const WirelessProtocol::TransmitterStatus& status);

        /** The normal-mode unit of that serial now on the bus, or null. */
        peers::SimulatedWireless* normalUnit (const juce::String& serial) const;

        /** The storage of the transmitter with this serial appears as a drive. */
        void showTransmitterStorage (const juce::String& serial);

        /** Plugs the device of that product (again, when its serial was plugged before); false
            for a product no simulated device plays. */
        bool plug (const DeviceArgument& c);

        /** Pulls or plugs again the USB device of that serial; false when none was plugged. */
        bool setPlugged (const juce::String& serial, bool plugged);

        /** The one key the application logs in to every video console's files with, and where
            it keeps their host keys (in the runner's home). */
        juce::File consoleKey() const;

        /** A video console at a loopback address (empty: a free one), answering discovery
            with its name and the firmware version, with the studio show, its files and its
            picture unless bare; its address, or nothing when it cannot listen there or the
            application does not discover (its answers would reach the discovery tests beside
            the runner, whose lock only --discover takes). */
        std::optional<juce::String> addVideoConsole (const juce::String& address, const juce::String& firmware, bool bare);

        /** Stops the video console at that address: it answers nothing more. */
        bool removeVideoConsole (const juce::String& address);

        /** The session key of what was plugged under the name (a serial, or a video console's
            address). */
        std::optional<DeviceUID> keyOf (const juce::String& name) const;

        /** Makes the key and picks the port, then points the consoles' file clients at them:
            each console serves its own base folder to sessions started in it. */
        void reachConsoleFiles (VideoConsoleOptions& v);

        CorvaneEngineOptions makeEngineOptions();
    };
}
