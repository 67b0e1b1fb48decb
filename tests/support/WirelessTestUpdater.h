#pragma once

#include "updates/firmware/wireless/WirelessFirmwareUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace testsupport
{
    /** A thin wireless model updater for tests: the products it accepts and its switches are
        given, its archive comes from the firmware data (a verified download) or else from
        the test. Its unit-side operations are open to the test while no pass runs. */
    class WirelessTestUpdater : public WirelessFirmwareUpdater
    {
    public:
        struct Switches
        {
            std::vector<int> products { 30, 31, 45, 46, 110, 112 };
            bool flashLoader = false;
            int passes = 1;
            /** The archive used when the firmware data has none to give. */
            std::function<std::unique_ptr<juce::InputStream>()> archive;
        };

        WirelessTestUpdater (FirmwareDevices* devices, juce::TimeSliceThread* thread, FirmwareDataOTA* data,
                             juce::uint16 makerVendor, Timing waits, Switches s)
            : WirelessFirmwareUpdater (devices, thread, data, makerVendor, waits), switches (std::move (s))
        {
        }

        ~WirelessTestUpdater() override { stopWorker(); }

        void prepareFirmware (int id) override
        {
            WirelessFirmwareUpdater::prepareFirmware (id);

            if (isRunning())
                return;

            std::unique_ptr<juce::InputStream> stream;

            if (firmwareData != nullptr)
                stream = firmwareData->takeFirmwareStream (hidDevices->getDeviceInfo (id));

            if (stream == nullptr && switches.archive)
                stream = switches.archive();

            archive = stream != nullptr ? std::make_unique<juce::ZipFile> (stream.release(), true) : nullptr;
            firmwareReady();
        }

        bool supportsDevice (int id) override
        {
            const auto info = hidDevices->getDeviceInfo (id);
            return info.has_value() && std::find (switches.products.begin(), switches.products.end(), (int) info->productId) != switches.products.end();
        }

        juce::StringArray getMainRxImageNames() override { return { "wtest_rx", "_ota" }; }
        juce::StringArray getMainTxImageNames() override { return { "wtest_tx", "_ota" }; }
        juce::ZipFile* getArchive() override { return archive.get(); }
        bool needsFlashLoader() override { return switches.flashLoader; }
        bool needsAnotherPass() override { return passesDone + 1 < switches.passes; }
        void passFinished (bool another) override { passesDone = another ? passesDone + 1 : 0; }

        using WirelessFirmwareUpdater::enterUpdateMode;
        using WirelessFirmwareUpdater::getLoaderReply;
        using WirelessFirmwareUpdater::openDeviceHandle;
        using WirelessFirmwareUpdater::prepareNextPass;
        using WirelessFirmwareUpdater::readImageSegments;
        using WirelessFirmwareUpdater::releaseDeviceHandle;
        using WirelessFirmwareUpdater::resetDevice;
        using WirelessFirmwareUpdater::uploadMainImage;
        using WirelessFirmwareUpdater::verifySegment;
        using WirelessFirmwareUpdater::writeSegment;

    private:
        Switches switches;
        std::unique_ptr<juce::ZipFile> archive;
        std::atomic<int> passesDone { 0 };
    };

    /** Waits short enough for tests; the ones a test measures keep their real length. */
    inline WirelessUpdateTiming quickWirelessTiming()
    {
        WirelessUpdateTiming t;
        t.sliceIntervalMs = 10;
        t.watchdogMs = 2500;
        // Long enough for the unit to leave the bus and for the registry to list it again.
        t.afterSwitchMs = 700;
        t.beforeRestartMs = 50;
        t.afterResetMs = 700;
        t.afterStartMs = 50;
        t.passEndMs = 50;
        t.ackMs = 1000;
        t.creditMs = 400;
        t.blockReplyMs = 1000;
        return t;
    }

    /** Intel HEX text of the segments (address, bytes), 16 bytes a record. */
    inline std::string intelHexText (const std::map<std::uint32_t, std::vector<std::uint8_t>>& segments)
    {
        std::string text;
        std::uint32_t upper = 0;

        const auto record = [&text] (int type, std::uint32_t offset, const std::uint8_t* bytes, size_t n) {
            std::uint8_t sum = (std::uint8_t) (n + (offset >> 8) + (offset & 0xFF) + (unsigned) type);
            char header[16];
            std::snprintf (header, sizeof (header), ":%02X%04X%02X", (unsigned) n, (unsigned) (offset & 0xFFFF), (unsigned) type);
            text += header;

            for (size_t i = 0; i < n; ++i)
            {
                char b[3];
                std::snprintf (b, sizeof (b), "%02X", bytes[i]);
                text += b;
                sum = (std::uint8_t) (sum + bytes[i]);
            }

            char c[4];
            std::snprintf (c, sizeof (c), "%02X\n", (std::uint8_t) (0 - sum));
            text += c;
        };

        for (const auto& [start, bytes] : segments)
        {
            for (size_t at = 0; at < bytes.size();)
            {
                const auto address = start + (std::uint32_t) at;

                if ((address >> 16) != upper || text.empty())
                {
                    upper = address >> 16;
                    const std::uint8_t value[2] = { (std::uint8_t) (upper >> 8), (std::uint8_t) upper };
                    record (4, 0, value, 2);
                }

                const auto n = std::min<size_t> ({ 16, bytes.size() - at, (size_t) (0x10000 - (address & 0xFFFF)) });
                record (0, address & 0xFFFF, bytes.data() + at, n);
                at += n;
            }
        }

        record (1, 0, nullptr, 0);
        return text;
    }

    /** A ZIP archive holding the named entries. */
    inline juce::MemoryBlock zipArchive (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [name, bytes] : entries)
            builder.addEntry (new juce::MemoryInputStream (bytes, true), 6, name, juce::Time (2026, 0, 1, 0, 0));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock asBlock (const std::string& text) { return { text.data(), text.size() }; }

    inline std::vector<std::uint8_t> randomBytes (size_t n, int seed)
    {
        juce::Random random (seed);
        std::vector<std::uint8_t> bytes (n);

        for (auto& b : bytes)
            b = (std::uint8_t) random.nextInt (256);

        return bytes;
    }

    /** A product line's archive: its Nordic image, a flash image under the line's flash
        entry name and a main image under the line's main entry name. */
    struct WirelessLineArchive
    {
        juce::String mainName = "wsarn_tx_1.33_test_ota.bin";
        juce::String nordicName = "wlumo2.5_nordic_tx_0.25_test.hex";
        juce::String flashName = "TrinaTx.spihex";
        using Bytes = std::vector<std::uint8_t>;

        std::map<std::uint32_t, Bytes> nordic { { 0x1000, randomBytes (500, 21) } };
        std::map<std::uint32_t, Bytes> flash { { 0x20000, randomBytes (900, 22) } };
        Bytes main = randomBytes (2 * 1536 + 300, 23);
        /** Another main image ahead of the line's own, under a name the line must not take
            (or that another unit of the line takes). */
        juce::String decoyName;

        juce::MemoryBlock zip() const
        {
            std::vector<std::pair<juce::String, juce::MemoryBlock>> entries {
                { nordicName, asBlock (intelHexText (nordic)) },
                { flashName, asBlock (intelHexText (flash)) },
            };

            if (decoyName.isNotEmpty())
            {
                const auto decoy = randomBytes (main.size(), 24);
                entries.push_back ({ decoyName, juce::MemoryBlock (decoy.data(), decoy.size()) });
            }

            entries.push_back ({ mainName, juce::MemoryBlock (main.data(), main.size()) });
            return zipArchive (entries);
        }
    };
}
