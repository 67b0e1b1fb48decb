#include "console/streamer/CustomMixStore.h"

#include "support/SaveTrace.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <cstdlib>

using namespace std::chrono_literals;

namespace
{
    using Levels = std::array<float, CustomMixProfile::numLevels>;
    using Links = std::array<bool, CustomMixProfile::numSources>;

    constexpr float d = CustomMixProfile::defaultLevel;

    // The two profiles of the reviewed file tests/console/streamer/data/TwoCustomMixes.settings.
    CustomMixProfile podcast()
    {
        return { juce::String::fromUTF8 ("Podcast \xc3\xbc"),
                 Levels { 1.0f, 0.5f, d, 0.0f, 0.25f, d, d, 1.0f, 0.75f, d, d, d, d, d },
                 Links { true, false, true, true, true, true, true } };
    }

    CustomMixProfile lateShow()
    {
        Levels levels;
        levels.fill (d);
        return { "Late show", levels, Links { false, false, true, false, false, false, false } };
    }

    juce::File goldenFile()
    {
        return juce::File (VELMARO_SOURCE_DIR).getChildFile ("tests/console/streamer/data/TwoCustomMixes.settings");
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    void expectSameProfiles (const std::vector<CustomMixProfile>& actual, const std::vector<CustomMixProfile>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].name, expected[i].name) << i;
            EXPECT_EQ (actual[i].levels, expected[i].levels) << expected[i].name;
            EXPECT_EQ (actual[i].links, expected[i].links) << expected[i].name;
        }
    }

    /** One element of a profile's array as a reader should find it. */
    juce::String element (const juce::String& key, const juce::String& value)
    {
        return "{\"key\":\"" + key + "\",\"value\":" + value + "}";
    }

    /** A profile's array with every key at the given number, less the keys left out, with the
        elements given added in front (so they are the first occurrence of their keys). */
    juce::String profileArray (const juce::String& value, const juce::StringArray& leftOut = {}, const juce::StringArray& first = {})
    {
        juce::StringArray elements (first);

        for (int i = 0; i < CustomMixProfile::numLevels; ++i)
            if (! leftOut.contains (CustomMixProfile::customMixLevelKey (i)))
                elements.add (element (CustomMixProfile::customMixLevelKey (i), value));

        for (int i = 0; i < CustomMixProfile::numSources; ++i)
            if (! leftOut.contains (CustomMixProfile::customMixLinkKey (i)))
                elements.add (element (CustomMixProfile::customMixLinkKey (i), "1"));

        return "[" + elements.joinIntoString (",") + "]";
    }

    constexpr const char* saveLoopVariable = "VELMARO_CUSTOM_MIX_SAVE_LOOP";
}

TEST (CustomMixStore, SavingTwoProfilesGivesTheReviewedFileByteForByte)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");

    {
        CustomMixStore store (file);
        EXPECT_TRUE (store.addMix (podcast()));
        EXPECT_TRUE (store.addMix (lateShow()));
    }

    const auto written = bytesOf (file);
    const auto golden = bytesOf (goldenFile());
    ASSERT_GT (golden.getSize(), 0u);
    EXPECT_TRUE (written == golden) << written.toString();

    // The reviewed file reads back to the same names, levels and links, in order, and the
    // load rewrites nothing.
    const auto before = file.getLastModificationTime();
    CustomMixStore again (file);
    expectSameProfiles (again.getMixes(), { podcast(), lateShow() });
    EXPECT_EQ (file.getLastModificationTime(), before);
}

TEST (CustomMixStore, LivesBesideTheSettingsAndItsFolderIsMadeByTheFirstSave)
{
    testsupport::ScopedTempFolder temp;
    testsupport::ScopedEnvironment config ("XDG_CONFIG_HOME", temp.folder.getFullPathName());

    CustomMixStore store;
    const auto expected = temp.folder.getChildFile ("ZORV/ZORV Corvane Plektra Custom Mixes.settings");
    EXPECT_EQ (store.getCustomMixesFile(), expected);
    EXPECT_EQ (store.getNumMixes(), 0);

    // A fresh machine: no folder yet. The first profile must not be lost.
    ASSERT_FALSE (expected.getParentDirectory().exists());
    ASSERT_TRUE (store.addMix (podcast()));
    ASSERT_TRUE (store.waitUntilSaved());
    ASSERT_TRUE (expected.existsAsFile());

    CustomMixStore again;
    expectSameProfiles (again.getMixes(), { podcast() });
}

TEST (CustomMixStore, EmptyListsEmptyFilesAndEmptyObjects)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");

    {
        CustomMixStore store (file);
        ASSERT_TRUE (store.addMix (podcast()));
        store.removeMix (podcast().name);
        EXPECT_EQ (store.getNumMixes(), 0);
    }

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);

    {
        CustomMixStore store (file);
        EXPECT_FALSE (store.load());
        EXPECT_EQ (store.getNumMixes(), 0);
    }

    file.replaceWithText ("{}");
    {
        CustomMixStore store (file);
        EXPECT_TRUE (store.load());
        EXPECT_EQ (store.getNumMixes(), 0);
    }

    // No file at all: nothing, and nothing is created by reading.
    CustomMixStore missing (temp.file ("none.settings"));
    EXPECT_FALSE (missing.load());
    EXPECT_FALSE (temp.file ("none.settings").exists());
}

TEST (CustomMixStore, ReadsLenientlyAndRewritesProfilesThatLackKeys)
{
    struct Case
    {
        const char* what;
        juce::String json;
        bool rewritten;   // the load saved the file again with all keys
        std::vector<CustomMixProfile> expected;
    };

    Levels all1;
    all1.fill (1.0f);
    Links linked;
    linked.fill (true);

    auto with = [] (Levels levels, Links links, std::function<void (Levels&, Links&)> change) {
        change (levels, links);
        return std::make_pair (levels, links);
    };

    const auto micsUnequal = with (all1, linked, [] (Levels& l, Links& k) { l[7] = 0.5f; k[0] = false; });
    const auto wifiDefault = with (all1, linked, [] (Levels& l, Links&) { l[9] = d; });
    const auto clamped = with (all1, linked, [] (Levels& l, Links&) { l[0] = 1.0f; l[1] = 0.0f; l[2] = d; });

    const Case cases[] = {
        { "integers are numbers", "{\"A\":" + profileArray ("1") + "}", false, { { "A", all1, linked } } },
        { "missing link, equal levels: linked",
          "{\"A\":" + profileArray ("1", { "micsLink" }) + "}",
          true,
          { { "A", all1, linked } } },
        { "missing link, unequal levels: not linked",
          "{\"A\":" + profileArray ("1", { "micsLink", "micsHdphn" }, { element ("micsHdphn", "0.5") }) + "}",
          true,
          { { "A", micsUnequal.first, micsUnequal.second } } },
        { "missing level: the default", "{\"A\":" + profileArray ("1", { "wifiHdphn" }) + "}", true, { { "A", wifiDefault.first, wifiDefault.second } } },
        { "first occurrence of a key, unknown keys and extra members, any member order",
          "{\"A\":" + profileArray ("1", {}, { "{\"value\":1,\"extra\":[1,2],\"key\":\"micsStream\"}", element ("micsStream", "0"), element ("other", "3") })
              + "}",
          false,
          { { "A", all1, linked } } },
        { "levels beyond 0..1 are limited, a huge one is the default",
          "{\"A\":" + profileArray ("1", {}, { element ("micsStream", "2.5"), element ("hdstStream", "-1"), element ("wifiStream", "1e300") })
              + "}",
          false,
          { { "A", clamped.first, clamped.second } } },
        { "a name twice is one profile, read from its first place",
          "{\"B\":" + profileArray ("1") + ",\"A\":" + profileArray ("1") + ",\"B\":" + profileArray ("0") + "}",
          false,
          { { "B", all1, linked }, { "A", all1, linked } } },
        { "names differ by case and by trailing spaces; an empty name is kept",
          "{\"a\":" + profileArray ("1") + ",\"A\":" + profileArray ("1") + ",\"A \":" + profileArray ("1") + ",\"\":" + profileArray ("1") + "}",
          false,
          { { "a", all1, linked }, { "A", all1, linked }, { "A ", all1, linked }, { "", all1, linked } } },
        { "names outside ASCII", juce::String::fromUTF8 ("{\"\xe6\xb7\xb7\xe9\x9f\xb3 \xc3\xa9\":") + profileArray ("1") + "}", false, { { juce::String::fromUTF8 ("\xe6\xb7\xb7\xe9\x9f\xb3 \xc3\xa9"), all1, linked } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testsupport::ScopedTempFolder temp;
        const auto file = temp.file ("mixes.settings");
        ASSERT_TRUE (file.replaceWithText (c.json));

        CustomMixStore store (file);
        ASSERT_TRUE (store.waitUntilSaved());
        expectSameProfiles (store.getMixes(), c.expected);

        const auto text = file.loadFileAsString();
        EXPECT_EQ (text != c.json, c.rewritten);

        if (c.rewritten)
        {
            // From now on the file holds every key of every profile.
            EXPECT_TRUE (text.contains ("\"micsLink\"") && text.contains ("\"wifiHdphn\""));
            CustomMixStore again (file);
            expectSameProfiles (again.getMixes(), c.expected);
            EXPECT_EQ (file.loadFileAsString(), text);
        }
    }
}

TEST (CustomMixStore, AFileThatDoesNotReadWholeIsSetAsideBeforeTheNextSave)
{
    const auto good = "\"Good\":" + profileArray ("1").toStdString();

    struct Case
    {
        const char* what;
        std::string bytes;
        int profilesRead;   // those before the member that broke the format
    };

    const Case cases[] = {
        { "a string value",
          "{" + good + ",\"Bad\":" + profileArray ("1", { "hdstStream" }, { element ("hdstStream", "\"loud\"") }).toStdString()
              + ",\"Later\":" + profileArray ("1").toStdString() + "}",
          1 },
        { "not an array", "{" + good + ",\"Bad\":{}}", 1 },
        { "an element that is not an object", "{" + good + ",\"Bad\":[1]}", 1 },
        { "an element without its key", "{" + good + ",\"Bad\":[{\"value\":1}]}", 1 },
        { "not JSON", "{" + good + ",\"Bad\":", 0 },
        { "a top level that is not an object", "[" + profileArray ("1").toStdString() + "]", 0 },
        { "bytes that are not UTF-8", "{\"\xff\":" + profileArray ("1").toStdString() + "}", 0 },
        { "a name escaping a lone low surrogate", "{" + good + ",\"A\\udddd\":" + profileArray ("1").toStdString() + "}", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testsupport::ScopedTempFolder temp;
        const auto file = temp.file ("mixes.settings");
        const juce::MemoryBlock original (c.bytes.data(), c.bytes.size());
        ASSERT_TRUE (file.replaceWithData (original.getData(), original.getSize()));

        CustomMixStore store (file);
        EXPECT_FALSE (store.load());

        // The profiles before the broken member are listed; the load rewrites nothing.
        EXPECT_EQ (store.getNumMixes(), c.profilesRead);
        EXPECT_TRUE (bytesOf (file) == original);

        ASSERT_TRUE (store.addMix (lateShow()));
        EXPECT_TRUE (store.hasMix ("Late show"));

        const auto aside = temp.file ("mixes.settings.unreadable");
        ASSERT_TRUE (aside.existsAsFile());
        EXPECT_TRUE (bytesOf (aside) == original);

        // Set aside once: later saves replace only the new file.
        store.removeMix (lateShow().name);
        ASSERT_TRUE (store.waitUntilSaved());
        EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles), 2);
        EXPECT_TRUE (bytesOf (aside) == original);
    }
}

TEST (CustomMixStore, ListOperationsSaveAndSignal)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");
    CustomMixStore store (file);
    int emissions = 0;
    sigslot::scoped_connection counting = store.mixesChanged.connect ([&] { ++emissions; });

    // Blank names are refused: a member without a name could not be picked again.
    EXPECT_FALSE (store.addMix ({ "", {}, {} }));
    EXPECT_FALSE (store.addMix ({ "  \t", {}, {} }));
    EXPECT_EQ (emissions, 0);
    EXPECT_FALSE (file.exists());

    ASSERT_TRUE (store.addMix (podcast()));
    ASSERT_TRUE (store.addMix (lateShow()));
    ASSERT_TRUE (store.addMix ({ "late show", {}, {} }));
    EXPECT_EQ (emissions, 3);
    EXPECT_TRUE (store.hasMix ("Late show"));
    EXPECT_FALSE (store.hasMix ("Late show "));

    // No lookup on add: the same name twice is kept twice, and remove takes the first.
    ASSERT_TRUE (store.addMix ({ "Late show", {}, {} }));
    store.removeMix ("Late show");
    EXPECT_EQ (store.getMix ("Late show").levels, Levels {});

    // Removing a name that is not there still rewrites the file and signals.
    ASSERT_TRUE (store.waitUntilSaved());
    file.replaceWithText ("changed behind our back");
    store.removeMix ("nobody");
    ASSERT_TRUE (store.waitUntilSaved());
    EXPECT_EQ (emissions, 6);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("{\r\n"));

    const auto unknown = store.getMix ("nobody");
    EXPECT_EQ (unknown.name, "Custom");
    EXPECT_TRUE (std::all_of (unknown.levels.begin(), unknown.levels.end(), [] (float l) { return l == d; }));
    EXPECT_TRUE (std::all_of (unknown.links.begin(), unknown.links.end(), [] (bool l) { return l; }));
    EXPECT_EQ (unknown.getLevel (14), d);
    EXPECT_EQ (unknown.getLevel (-1), d);
}

TEST (CustomMixStore, AStoreOpenedWhileAnotherSavesReadsWhatThatSaveLeaves)
{
    // A page rebuilt for another console opens its store before the last page's is gone, and
    // a save of the last page may still be on its way to the disk. Had the new store read the
    // file before that save, its own next save would have dropped the profile just saved.
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        auto first = std::make_unique<CustomMixStore> (file);
        ASSERT_TRUE (first->addMix ({ "Round " + juce::String (round), {}, {} }));

        CustomMixStore next (file);
        first.reset();
        ASSERT_EQ (next.getNumMixes(), round + 1);
        EXPECT_TRUE (next.hasMix ("Round " + juce::String (round)));
    }
}

TEST (CustomMixStore, ASaveThatCannotWriteSaysSoAndKeepsTheList)
{
    testsupport::ScopedTempFolder temp;
    ASSERT_TRUE (temp.file ("blocked").replaceWithText ("a file where the folder should be"));

    CustomMixStore store (temp.file ("blocked/mixes.settings"));
    int emissions = 0;
    sigslot::scoped_connection counting = store.mixesChanged.connect ([&] { ++emissions; });

    // Each change is made in memory and signalled, and its write says that it was not saved.
    EXPECT_TRUE (store.addMix (podcast()));
    EXPECT_FALSE (store.waitUntilSaved());
    EXPECT_TRUE (store.replaceMix (lateShow()));
    EXPECT_FALSE (store.waitUntilSaved());
    EXPECT_EQ (store.getNumMixes(), 2);
    EXPECT_TRUE (store.removeMix (podcast().name));
    EXPECT_FALSE (store.waitUntilSaved());
    EXPECT_EQ (store.getNumMixes(), 1);
    EXPECT_FALSE (store.save());
    EXPECT_EQ (emissions, 3);

    // Once the folder can be made, the next save writes what the list holds.
    ASSERT_TRUE (temp.file ("blocked").deleteFile());
    EXPECT_TRUE (store.addMix (podcast()));
    EXPECT_TRUE (store.waitUntilSaved());
    CustomMixStore again (temp.file ("blocked/mixes.settings"));
    expectSameProfiles (again.getMixes(), { lateShow(), podcast() });
}

TEST (CustomMixStore, ALevelTheFileCannotHoldIsTakenAsItEntersAndLaterProfilesAreStillSaved)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float level, stored;
    };

    for (auto c : { Case { nan, d }, Case { inf, d }, Case { -inf, d }, Case { 1.5f, 1.0f }, Case { -0.25f, 0.0f } })
    {
        SCOPED_TRACE (c.level);
        testsupport::ScopedTempFolder temp;
        const auto file = temp.file ("mixes.settings");
        CustomMixStore store (file);

        auto odd = lateShow();
        odd.levels[3] = c.level;
        EXPECT_TRUE (store.addMix (odd));
        EXPECT_TRUE (store.addMix (podcast()));
        EXPECT_EQ (store.getMix (odd.name).levels[3], c.stored);
        ASSERT_TRUE (store.waitUntilSaved());

        CustomMixStore again (file);
        auto expected = odd;
        expected.levels[3] = c.stored;
        expectSameProfiles (again.getMixes(), { expected, podcast() });
    }
}

TEST (CustomMixStore, NamesThatDifferOnlyByANulAreProfilesOfTheirOwn)
{
    // A NUL cannot stay in a name; the profile keeps a name of its own instead.
    const auto replacement = juce::String::fromUTF8 ("\xef\xbf\xbd");

    struct Case
    {
        const char* what;
        juce::StringArray names;   // as the file spells them, JSON escapes included
        juce::StringArray expected;
    };

    const Case cases[] = {
        { "a NUL at the end", { "A", "A\\u0000" }, { "A", "A" + replacement } },
        { "a NUL inside, first", { "A\\u0000B", "A" }, { "A" + replacement + "B", "A" } },
        { "the same name twice is still one", { "A\\u0000", "A\\u0000" }, { "A" + replacement } },
        { "meeting a name that already holds the replacement", { "A\\ufffd", "A\\u0000" }, { "A" + replacement, "A" + replacement + "1" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testsupport::ScopedTempFolder temp;
        const auto file = temp.file ("mixes.settings");
        juce::StringArray members;

        for (int i = 0; i < c.names.size(); ++i)
            members.add ("\"" + c.names[i] + "\":" + profileArray (juce::String (0.125 * (i + 1))));

        ASSERT_TRUE (file.replaceWithText ("{" + members.joinIntoString (",") + "}"));

        CustomMixStore store (file);
        EXPECT_TRUE (store.load());
        ASSERT_EQ (store.getNumMixes(), c.expected.size());

        for (int i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ (store.getMixes()[(size_t) i].name, c.expected[i]) << i;
            EXPECT_FLOAT_EQ (store.getMixes()[(size_t) i].levels[0], 0.125f * (float) (i + 1)) << i;
        }

        // Saved and read again, the profiles stay as they are.
        const auto before = store.getMixes();
        ASSERT_TRUE (store.save());
        CustomMixStore again (file);
        expectSameProfiles (again.getMixes(), before);
    }
}

/** Not a test of its own: the body of the child process that the next test kills while it
    saves. */
TEST (CustomMixStoreChild, SavesUntilKilled)
{
    const auto* path = std::getenv (saveLoopVariable);

    if (path == nullptr)
        GTEST_SKIP() << "run by SaveKilledMidwayLeavesThePreviousFileWhole";

    CustomMixStore store { juce::File (path) };

    // Each add writes the whole list: a file that grows to some hundred kilobytes.
    for (int i = 0; i < 400; ++i)
        store.addMix ({ "Mix " + juce::String (i), Levels {}, Links {} });

    for (;;)
        if (! store.save())
            std::abort();
}

TEST (CustomMixStore, SaveKilledMidwayLeavesThePreviousFileWhole)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");

    {
        CustomMixStore store (file);
        store.addMix (podcast());
    }

    for (int round = 0; round < 2; ++round)
    {
        testsupport::ScopedEnvironment loop (saveLoopVariable, file.getFullPathName());
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                     "--gtest_filter=CustomMixStoreChild.SavesUntilKilled"),
                                  0));

        // Killed while a temporary file is being written.
        auto writing = [&] { return temp.folder.findChildFiles (juce::File::findFiles, false, ".mixes_temp*").size() > 0; };
        ASSERT_TRUE (testsupport::runMessageLoopUntil (writing, 30s));
        child.kill();
        child.waitForProcessToFinish (5000);

        // Whichever version was last renamed into place reads whole.
        CustomMixStore read (file);
        EXPECT_TRUE (read.load()) << "round " << round;
        EXPECT_EQ (read.getMixes().front().name, podcast().name);

        for (const auto& leftover : temp.folder.findChildFiles (juce::File::findFiles, false, ".mixes_temp*"))
            leftover.deleteFile();
    }
}

TEST (CustomMixStore, ASaveIsPrivateFromItsCreationAndOnTheDiskBeforeAndAfterItsRename)
{
    testsupport::ScopedTempFolder temp;
    const auto file = temp.file ("mixes.settings");
    juce::String problem;
    const auto steps = testsupport::traceSave ("CustomMixStoreTracedChild.SavesOnce", file, problem);

    EXPECT_EQ (steps.joinIntoString (", "), "create 0600, fsync file, rename, fsync folder") << problem;
    EXPECT_TRUE (file.existsAsFile());
}

// Started by the test above, under strace: one save of the file named by the variable.
TEST (CustomMixStoreTracedChild, SavesOnce)
{
    const auto target = juce::SystemStats::getEnvironmentVariable (testsupport::savedFileVariable, {});

    if (target.isEmpty())
        GTEST_SKIP() << "run by ASaveIsPrivateFromItsCreationAndOnTheDiskBeforeAndAfterItsRename";

    CustomMixStore store { juce::File (target) };
    ASSERT_TRUE (store.addMix (podcast()));
}
