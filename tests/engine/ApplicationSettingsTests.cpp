#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "peers/FakeAudioDevices.h"
#include "support/MessageLoop.h"
#include "support/SaveTrace.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace
{
    struct Settings : public ::testing::Test
    {
        juce::File temp = testsupport::createUniqueTempFolder ("settings");
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName() };
        peers::FakeAudioSystem audio;
        std::unique_ptr<OutputDeviceWatcher> watcher;

        Settings()
        {
            audio.setOutputs ({ { "Speakers" }, { "Console Out" } });
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
        }

        ~Settings() override
        {
            watcher.reset();
            temp.deleteRecursively();
        }

        juce::File settingsFile() const { return temp.getChildFile ("config/ZORV/Velmaro App.settings"); }

        /** Writes a settings file as the application writes it. */
        void store (std::initializer_list<std::pair<const char*, const char*>> values)
        {
            juce::XmlElement root ("PROPERTIES");

            for (const auto& [name, value] : values)
            {
                auto* e = root.createNewChildElement ("VALUE");
                e->setAttribute ("name", name);
                e->setAttribute ("val", value);
            }

            settingsFile().getParentDirectory().createDirectory();
            ASSERT_TRUE (root.writeTo (settingsFile()));
        }

        /** The keys and values of the file on disk. */
        std::map<juce::String, juce::String> stored() const
        {
            std::map<juce::String, juce::String> values;

            if (auto xml = juce::parseXML (settingsFile()))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");

            return values;
        }

        static int modeOf (const juce::File& f)
        {
            struct stat st
            {};
            return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? (int) (st.st_mode & 0777) : -1;
        }
    };
}

TEST_F (Settings, FirstRunWritesTheEightKeysThreeSecondsLaterPrivately)
{
    ApplicationSettings settings (*watcher);

    EXPECT_EQ (settings.velmaro2Port.get(), 1234);
    EXPECT_EQ (settings.skipCorvaneUpdate.get(), "");
    EXPECT_FALSE (settings.dontCheckManifest.get());
    EXPECT_EQ (settings.outputDevice.get(), "Speakers");
    EXPECT_EQ (settings.language.get(), "en");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return settingsFile().existsAsFile(); }, std::chrono::milliseconds (30000)));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 2500.0);

    const std::map<juce::String, juce::String> expected {
        { "Velmaro2Ip", "" },
        { "Velmaro2Port", "1234" },
        { "SkipCorvaneUpdate", "" },
        { "DontAskAutomount", "0" },
        { "DontCheckManifest", "0" },
        { "DontShowQNAutoSwitching", "0" },
        { "lastQNMediaPath", "" },
        { "PlektraCustomMix", "" },
    };
    EXPECT_EQ (stored(), expected);

    EXPECT_EQ (modeOf (settingsFile()), 0600);
    EXPECT_EQ (modeOf (settingsFile().getParentDirectory()), 0700);
}

TEST_F (Settings, StoredOutputDeviceIsTakenOnlyWhilePresent)
{
    struct Case
    {
        const char* storedName;
        const char* expected;
    };

    for (const auto& c : { Case { "Console Out", "Console Out" }, Case { "Unplugged Interface", "Speakers" } })
    {
        store ({ { "OutputDevice", c.storedName } });
        {
            ApplicationSettings settings (*watcher);
            EXPECT_EQ (settings.outputDevice.get(), juce::String (c.expected)) << c.storedName;
        }
        // The absent name stays in the file until the setting next changes.
        EXPECT_EQ (stored()["OutputDevice"], juce::String (c.storedName));
    }
}

TEST_F (Settings, TheStoredValuesAreReadAndLanguageIsAlwaysEnglish)
{
    store ({ { "Velmaro2Port", "4321" },
             { "SkipCorvaneUpdate", "2.1.0" },
             { "DontCheckManifest", "1" },
             { "Appearance", "7" },
             { "Language", "de" },
             { "MakerVendorId", "4096" },
             { "UpdateServer", "updates.example.net" } });

    ApplicationSettings settings (*watcher);
    EXPECT_EQ (settings.velmaro2Port.get(), 4321);
    EXPECT_EQ (settings.skipCorvaneUpdate.get(), "2.1.0");
    EXPECT_TRUE (settings.dontCheckManifest.get());
    // A number outside the enumeration is kept as read.
    EXPECT_EQ ((int) settings.appearance.get(), 7);
    EXPECT_EQ (settings.language.get(), "en");
    EXPECT_EQ (settings.getHidVendorIds().maker, 4096);
    EXPECT_EQ (settings.getHidVendorIds().second, HidVendorIds::defaultSecondVendorId);
    EXPECT_EQ (settings.getUpdateServerSettings().updateServer, "updates.example.net");
}

TEST_F (Settings, AStoredNumberOfAnySizeReadsClampedIntoAnInt)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        { "4321", 4321 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "2147483648", std::numeric_limits<int>::max() },
        // Wrapped round, these digits would read as a small number.
        { "4294967297", std::numeric_limits<int>::max() },
        { "-99999999999999999999999", std::numeric_limits<int>::min() },
        { "port", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        store ({ { "Velmaro2Port", c.text }, { "Appearance", c.text }, { "MakerVendorId", c.text } });

        ApplicationSettings settings (*watcher);
        EXPECT_EQ (settings.velmaro2Port.get(), c.value);
        EXPECT_EQ ((int) settings.appearance.get(), c.value);
        EXPECT_EQ (settings.makerVendorId.get(), c.value);
    }
}

TEST_F (Settings, SettingAnEqualValueWritesNothingAndAChangeIsSaved)
{
    store ({ { "Velmaro2Port", "1234" }, { "OutputDevice", "Speakers" } });
    ApplicationSettings settings (*watcher);
    ASSERT_TRUE (settings.flush());
    const auto before = settingsFile().loadFileAsString();
    const auto written = settingsFile().getLastModificationTime();

    settings.velmaro2Port.set (1234);
    settings.outputDevice.set ("Speakers");
    settings.dontAskAutomount.set (false);
    EXPECT_FALSE (settings.getUserSettings()->needsToBeSaved());

    // Copied from the system's default output even when equal; the stored text is the same,
    // so nothing is written.
    watcher->defaultOutputName.forceSet ("Speakers");
    EXPECT_FALSE (settings.getUserSettings()->needsToBeSaved());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_EQ (settingsFile().getLastModificationTime(), written);

    settings.outputDevice.set ("Console Out");
    EXPECT_TRUE (settings.getUserSettings()->needsToBeSaved());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return stored()["OutputDevice"] == "Console Out"; }, std::chrono::milliseconds (30000)));
}

TEST_F (Settings, ANewSystemDefaultOutputBecomesTheSetting)
{
    ApplicationSettings settings (*watcher);
    juce::StringArray seen;
    settings.outputDevice.changed.connect ([&] (const juce::String& name) { seen.add (name); });

    audio.setOutputs ({ { "Headset" }, { "Speakers" } });
    watcher->scanOutputDevices();

    EXPECT_EQ (settings.outputDevice.get(), "Headset");
    EXPECT_EQ (seen, juce::StringArray ({ "Headset" }));
    ASSERT_TRUE (settings.flush());
    EXPECT_EQ (stored()["OutputDevice"], "Headset");
}

TEST_F (Settings, ASaveReplacesTheFileWholeSoAnInterruptedOneLeavesTheOldFile)
{
    store ({ { "Velmaro2Ip", "10.0.0.2" }, { "PlektraCustomMix", "old mix" } });
    const auto oldText = settingsFile().loadFileAsString();

    // A save cut short leaves at most a stray temporary sibling behind; it is not read.
    settingsFile().getSiblingFile ("Velmaro App_temp1234.settings").replaceWithText ("<PROPERTIES><VALUE name=\"Velm");

    // The old file, held open as a reader would hold it while the application saves.
    std::ifstream oldFile (settingsFile().getFullPathName().toStdString());
    ASSERT_TRUE (oldFile.good());

    {
        ApplicationSettings settings (*watcher);
        EXPECT_EQ (settings.velmaro2Ip.get(), "10.0.0.2");
        settings.plektraCustomMix.set ("new mix");
        ASSERT_TRUE (settings.flush());
    }

    // The old file was never written into: it was replaced by a rename.
    std::stringstream oldContents;
    oldContents << oldFile.rdbuf();
    EXPECT_EQ (juce::String (oldContents.str()), oldText);

    EXPECT_EQ (stored()["PlektraCustomMix"], "new mix");
    EXPECT_EQ (stored()["Velmaro2Ip"], "10.0.0.2");
    EXPECT_EQ (modeOf (settingsFile()), 0600);
}

TEST_F (Settings, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    settingsFile().getParentDirectory().createDirectory();
    const juce::String garbage ("<PROPERTIES><VALUE name=\"Velmaro2Port\" val=\"99");
    ASSERT_TRUE (settingsFile().replaceWithText (garbage));

    {
        ApplicationSettings settings (*watcher);
        EXPECT_EQ (settings.velmaro2Port.get(), 1234);

        const auto aside = settings.getSetAsideFile();
        ASSERT_TRUE (aside.existsAsFile());
        EXPECT_NE (aside, settingsFile());
        EXPECT_EQ (aside.loadFileAsString(), garbage);
        ASSERT_TRUE (settings.flush());
    }

    EXPECT_EQ (stored()["Velmaro2Port"], "1234");
    EXPECT_EQ (settingsFile().getSiblingFile ("Velmaro App.settings.unreadable").loadFileAsString(), garbage);
}

TEST (ApplicationSettingsFile, ASaveIsPrivateFromItsCreationAndOnTheDiskBeforeAndAfterItsRename)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.folder.getChildFile ("config/ZORV/Velmaro App.settings");
    juce::String problem;
    const auto steps = testsupport::traceSave ("ApplicationSettingsTracedChild.SavesOnce", file, problem);

    EXPECT_EQ (steps.joinIntoString (", "), "create 0600, fsync file, rename, fsync folder") << problem;
    EXPECT_TRUE (file.existsAsFile());
}

// Started by the test above, under strace: one save of the settings named by the variable.
TEST (ApplicationSettingsTracedChild, SavesOnce)
{
    const auto target = juce::SystemStats::getEnvironmentVariable (testsupport::savedFileVariable, {});

    if (target.isEmpty())
        GTEST_SKIP() << "run by ASaveIsPrivateFromItsCreationAndOnTheDiskBeforeAndAfterItsRename";

    testsupport::ScopedEnvironment configHome ("XDG_CONFIG_HOME", juce::File (target).getParentDirectory().getParentDirectory().getFullPathName());
    peers::FakeAudioSystem audio;
    audio.setOutputs ({ { "Speakers" } });
    OutputDeviceWatcher watcher (std::vector<juce::String> {}, [&audio] { return audio.createType(); });

    ApplicationSettings settings (watcher);
    settings.velmaro2Ip.set ("10.0.0.9");
    ASSERT_TRUE (settings.flush());
    ASSERT_EQ (settings.getFile().getFullPathName(), target);
}

// While another program keeps the disk busy, a sync can take seconds: the timed save hands its
// text to a writer, so the message thread goes on meanwhile, and the settings' end waits for
// the file to be in place.
TEST (ApplicationSettingsFile, ATimedSaveNeverHoldsTheMessageThreadWhileTheDiskIsSlow)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.folder.getChildFile ("config/ZORV/Velmaro App.settings");
    juce::String problem;

    EXPECT_TRUE (testsupport::runWithSlowSyncs ("ApplicationSettingsSlowDiskChild.SavesWhileTheMessageThreadGoesOn", file,
                                                std::chrono::seconds (8), problem))
        << problem;
    EXPECT_TRUE (file.existsAsFile());
}

// Started by the test above, with every sync of the disk held for seconds.
TEST (ApplicationSettingsSlowDiskChild, SavesWhileTheMessageThreadGoesOn)
{
    const juce::File target (juce::SystemStats::getEnvironmentVariable (testsupport::savedFileVariable, {}));

    if (target == juce::File())
        GTEST_SKIP() << "run by ATimedSaveNeverHoldsTheMessageThreadWhileTheDiskIsSlow";

    testsupport::ScopedEnvironment configHome ("XDG_CONFIG_HOME", target.getParentDirectory().getParentDirectory().getFullPathName());
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    peers::FakeAudioSystem audio;
    audio.setOutputs ({ { "Speakers" } });
    OutputDeviceWatcher watcher (std::vector<juce::String> {}, [&audio] { return audio.createType(); });

    const auto folder = target.getParentDirectory();
    const auto writing = [&] { return ! folder.findChildFiles (juce::File::findFiles, false, ".Velmaro App_temp*").isEmpty(); };

    {
        ApplicationSettings settings (watcher);
        settings.velmaro2Ip.set ("10.0.0.9");

        // The timed save has created its temporary file; its sync now waits on the disk.
        ASSERT_TRUE (testsupport::runMessageLoopUntil (writing, std::chrono::seconds (60)));

        bool handled = false;
        juce::MessageManager::callAsync ([&] { handled = true; });
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return handled; }, std::chrono::seconds (60)));
        EXPECT_TRUE (writing());
        EXPECT_FALSE (target.existsAsFile());
    }

    // Their end waited for the write.
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_FALSE (writing());
}
