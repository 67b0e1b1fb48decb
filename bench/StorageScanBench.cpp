#include "devices/StorageVolumes.h"
#include "devices/endpoints/CaptureMixer.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/StorageVolumeWatch.h"
#include "peers/FakeStorage.h"
#include "peers/QuietVideoConsoles.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{
    /** No HID device at all. */
    struct NoStorageBusDevices : public HidBackend
    {
        std::vector<HidInterfaceDescription> enumerate() override { return {}; }
        std::unique_ptr<HidBackendDevice> open (const juce::String&) override { return {}; }
    };

    /** Sixteen USB drives mounted as the kernel shows them: a mountinfo file, a sysfs tree of
        their disks and udev's label links for half of them; read by the real storage layer. */
    struct SixteenMountedDrives
    {
        static constexpr int count = 16;

        SixteenMountedDrives()
        {
            namespace fs = std::filesystem;
            const fs::path sys = base.getChildFile ("sys").getFullPathName().toStdString();
            fs::create_directories (sys / "dev/block");
            fs::create_directories (sys / "class/block");
            base.getChildFile ("by-label").createDirectory();
            juce::String table = peers::FakeMountTable::line (1, 8, 1, "/", "ext4", "/dev/sda1");

            for (int i = 0; i < count; ++i)
            {
                const auto disk = "sd" + std::string (1, (char) ('b' + i));
                const auto diskDir = sys / ("devices/pci0000:00/usb1/1-" + std::to_string (i + 1) + "/host/block") / disk;
                fs::create_directories (diskDir / (disk + "1"));
                juce::File ((diskDir / "removable").string()).replaceWithText ("1\n");
                fs::create_directory_symlink (diskDir / (disk + "1"), sys / "dev/block" / ("8:" + std::to_string (16 * (i + 1) + 1)));
                fs::create_directory_symlink (diskDir / (disk + "1"), sys / "class/block" / (disk + "1"));

                const juce::String node = "/dev/" + disk + "1";

                if (i % 2 == 0)
                    juce::File::createSymbolicLink (base.getChildFile ("by-label").getChildFile ("DRIVE\\x20" + juce::String (i)), node, true);

                const auto root = base.getChildFile ("media").getChildFile ("DRIVE" + juce::String (i));
                root.createDirectory();
                table << peers::FakeMountTable::line (100 + i, 8, 16 * (i + 1) + 1, root.getFullPathName(), "vfat", node);
            }

            base.getChildFile ("mountinfo").replaceWithText (table);
            volumes = std::make_shared<StorageVolumes> (std::make_shared<MountInfoFile> (base.getChildFile ("mountinfo")),
                                                        std::make_shared<SysfsStorageDeviceSource> (base.getChildFile ("sys")),
                                                        std::make_shared<peers::FakeEjector>(), base.getChildFile ("by-label"));
        }

        ~SixteenMountedDrives() { base.deleteRecursively(); }

        juce::File base = testsupport::createUniqueTempFolder ("velmaro-bench-drives");
        std::shared_ptr<StorageVolumes> volumes;
    };
}

/** One scan of the drives that finds the list unchanged: what the message thread pays twice a
    second while sixteen volumes stay mounted. */
static void storage_scan_ms (benchmark::State& state)
{
    SixteenMountedDrives drives;
    HidDevices devices { std::make_unique<NoStorageBusDevices>() };
    GenericFirmwareUpdater updater { nullptr, nullptr, nullptr, {} };
    Property<bool> appSuspended { false };
    const auto sysfs = testsupport::createUniqueTempFolder ("velmaro-bench-sound-sysfs");
    CaptureEndpointAccess access;
    access.sysfsRoot = sysfs;

    {
        Session session (devices, updater, appSuspended, access, peers::quietVideoConsoles());
        session.getStorageVolumeWatch().setStorageVolumes (drives.volumes);
        auto& watch = session.getStorageVolumeWatch();
        // The first scan takes the volumes up; the ones measured find nothing new.
        watch.scanStorageVolumes();

        double totalMs = 0.0;
        int runs = 0;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            watch.scanStorageVolumes();
            totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            ++runs;
        }

        int held = 0;

        for (int i = 0; i < Session::slotCount; ++i)
            held += session.getSlot (i).uid.kind == DeviceKind::storageVolume ? 1 : 0;

        if (held != SixteenMountedDrives::count)
            state.SkipWithError ("the sixteen volumes were not all taken up");

        state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
        state.SetLabel ("ms");
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    sysfs.deleteRecursively();
}
BENCHMARK (storage_scan_ms)->Iterations (200);
