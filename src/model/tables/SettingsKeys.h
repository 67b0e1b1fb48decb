#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Keys of the user's application settings file, their value types and the values used when
    a key is absent; and where that file lives. */
namespace SettingsKeys
{
    /** The file is "<applicationName><fileSuffix>" in the settings folder. */
    inline constexpr const char* applicationName = "Velmaro App";
    inline constexpr const char* fileSuffix = ".settings";
    inline constexpr const char* folderName = "ZORV";

    /** The file's XML, as JUCE's properties files write it: a root of VALUE elements, each
        with a name and a value. */
    inline constexpr const char* xmlRootTag = "PROPERTIES";
    inline constexpr const char* xmlValueTag = "VALUE";
    inline constexpr const char* xmlNameAttribute = "name";
    inline constexpr const char* xmlValueAttribute = "val";

    /** The user's settings folder: "ZORV" under $XDG_CONFIG_HOME when that is an absolute
        path, else under ~/.config. Everything the application keeps for the user between runs
        (the settings file, the video console's trusted host keys) lives here. */
    juce::File getSettingsFolder();

    inline const juce::String appearance { "Appearance" };
    inline const juce::String outputDevice { "OutputDevice" };
    inline const juce::String localContentsPath { "LocalContentsPath" };
    inline const juce::String velmaro2Ip { "Velmaro2Ip" };
    inline const juce::String velmaro2Port { "Velmaro2Port" };
    inline const juce::String skipCorvaneUpdate { "SkipCorvaneUpdate" };
    inline const juce::String dontAskAutomount { "DontAskAutomount" };
    inline const juce::String dontCheckManifest { "DontCheckManifest" };
    inline const juce::String dontShowQNAutoSwitching { "DontShowQNAutoSwitching" };
    inline const juce::String lastQNMediaPath { "lastQNMediaPath" };
    inline const juce::String plektraCustomMix { "PlektraCustomMix" };

    enum class Type
    {
        integer,   // stored as a number
        boolean,   // stored as a number
        text
    };

    struct Key
    {
        juce::String name;
        Type type;
        juce::var valueWhenAbsent;

        /** Written back right after loading, so that it is in the file from the first run on;
            the others are written only when they change. */
        bool writtenAfterLoading;
    };

    /** Every key, in the order the settings are loaded. */
    const std::vector<Key>& all();

    /** The entry of a key name, or nullptr. */
    const Key* find (const juce::String& name);
}
