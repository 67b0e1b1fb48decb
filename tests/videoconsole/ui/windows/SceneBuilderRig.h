#pragma once

#include "audio/devices/OutputDeviceWatcher.h"
#include "core/DeviceSelection.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/FakeAudioDevices.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/toolkit/windows/QueuedXInputDispatcher.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"

#include <memory>
#include <vector>

namespace scenebuildertests
{
    /** The scene builder's content on the mirror of a simulated video console in a slot of the
        session (of `consoles` consoles), with settings of a home of its own; bind() points it at
        the first console. */
    struct BuilderOnConsole
    {
        explicit BuilderOnConsole (int consoles = 1) : c (consoles)
        {
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
            settings = std::make_unique<ApplicationSettings> (*watcher);
            builder = std::make_unique<VLZephanSceneBuilderComponent> (VideoConsoleHandle (c.session(), uid), selection, *settings, dim, busy);
        }

        ~BuilderOnConsole()
        {
            builder.reset();
            settings.reset();
            watcher.reset();
            temp.deleteRecursively();
        }

        void bind()
        {
            if (c.ok)
                uid = c.key();
        }

        QuenlorInfo& m() { return c.mirror(); }
        bool report (std::vector<juce::OSCMessage> r) { return c.reportAndRoute (0, std::move (r)); }

        void useLayer (int scene)
        {
            m().scenes[(size_t) scene].layers[0].index.set (0);
        }

        /** As the application has from start-up: the X input and exposures that the window's
            buffer swaps read into Xlib's queue are handed to the toolkit. */
        QueuedXInputDispatcher queuedInput;
        juce::File temp = testsupport::createUniqueTempFolder ("scenebuilder");
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName() };
        peers::FakeAudioSystem audio;
        std::unique_ptr<OutputDeviceWatcher> watcher;
        std::unique_ptr<ApplicationSettings> settings;
        audiopages::ConsolesInSlots c;
        Property<DeviceUID> uid { noDeviceUID };
        DeviceSelection selection { uid, c.session() };
        Property<bool> dim { false };
        Property<juce::String> busy;
        std::unique_ptr<VLZephanSceneBuilderComponent> builder;
    };
}
