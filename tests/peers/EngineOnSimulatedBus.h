#pragma once

#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "peers/FakeAudioDevices.h"
#include "peers/FakeSoundCards.h"
#include "peers/FakeUsbSysfs.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedHid.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "transport/hid/HidModels.h"

#include <memory>

namespace peers
{
    /** The application's engine on a simulated HID bus, fake audio outputs, a fake sysfs tree
        and fake sound cards, with its settings in a temporary home of its own. The settings
        exist from the start; the engine once a test starts it, so that the test can set up
        the outputs, the settings and the options first. */
    struct EngineOnSimulatedBus
    {
        EngineOnSimulatedBus (const juce::String& tempName, std::vector<FakeOutputSpec> outputs)
            : temp (testsupport::createUniqueTempFolder (tempName))
        {
            setHidVendorIds (HidVendorIds {});
            audio.setOutputs (std::move (outputs));
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
            settings = std::make_unique<ApplicationSettings> (*watcher);
        }

        ~EngineOnSimulatedBus()
        {
            stopEngine();
            setHidVendorIds (HidVendorIds {});
            temp.deleteRecursively();
        }

        /** The engine's options on these peers; video console discovery stays quiet. */
        CorvaneEngine::Options engineOptions()
        {
            CorvaneEngine::Options o;
            o.hidBackend = bus->createBackend();
            o.audioDeviceTypes = [this] { return audio.createType(); };
            o.sysfsRoot = usb.root;
            o.captureEndpoints = soundCards.access();
            o.videoConsoleDiscovery = quietDiscovery();
            return o;
        }

        void startEngine (CorvaneEngine::Options options, CorvaneAppUpdater* appUpdater = nullptr, FirmwareDataOTA* firmwareData = nullptr)
        {
            engine = std::make_unique<CorvaneEngine> (*settings, appUpdater, firmwareData, suspended, std::move (options));
        }

        /** The engine goes first, then the settings and the output watcher it uses. */
        void stopEngine()
        {
            engine.reset();
            settings.reset();
            watcher.reset();
        }

        juce::File temp;
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName() };
        FakeAudioSystem audio;
        FakeUsbSysfs usb { temp.getChildFile ("sys") };
        FakeSoundCards soundCards;
        std::shared_ptr<SimulatedHidBus> bus = SimulatedHidBus::create();
        Property<bool> suspended { false };
        std::unique_ptr<OutputDeviceWatcher> watcher;
        std::unique_ptr<ApplicationSettings> settings;
        std::unique_ptr<CorvaneEngine> engine;
    };
}
