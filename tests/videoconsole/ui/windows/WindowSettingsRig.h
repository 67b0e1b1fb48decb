#pragma once

#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "peers/FakeAudioDevices.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <memory>
#include <vector>

namespace windowrigs
{
    /** The application settings a video window takes, in a configuration folder of its own
        over a fake audio system. Declare it before the window, which must go first. */
    struct WindowSettingsRig
    {
        explicit WindowSettingsRig (const juce::String& folderName) : temp (testsupport::createUniqueTempFolder (folderName))
        {
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
            settings = std::make_unique<ApplicationSettings> (*watcher);
        }

        ~WindowSettingsRig()
        {
            settings.reset();
            watcher.reset();
            temp.deleteRecursively();
        }

        juce::File temp;
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName() };
        peers::FakeAudioSystem audio;
        std::unique_ptr<OutputDeviceWatcher> watcher;
        std::unique_ptr<ApplicationSettings> settings;

        JUCE_DECLARE_NON_COPYABLE (WindowSettingsRig)
    };
}
