// The stream profiles page in the main window, on a simulated video console found on loopback
// and selected: the console's profiles listed, edited, made active, added and deleted, the
// quality, the live overlay, and the stream key kept out of the log. Discovery broadcasts: run
// inside scripts/in-sandbox.

#include "VideoSettingsOnScreen.h"
#include "engine/session/VideoConsoleSlots.h"

#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "transport/osc/OscConnection.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"

#include <mutex>

namespace streamprofilestests
{
    using Profile = peers::SimulatedVideoConsole::StreamProfile;

    /** The page open on a console that holds these profiles. */
    struct OpenPage
    {
        explicit OpenPage (std::vector<Profile> profiles)
        {
            // The console reports its profiles twice: in its show document and one by one.
            f.console.setShowXml (showWith (profiles));
            f.console.setStreamProfiles (std::move (profiles));
        }

        /** The console's show document with these profiles. */
        static juce::String showWith (const std::vector<Profile>& profiles)
        {
            auto xml = peers::SimulatedVideoConsole::defaultShowXml();
            const auto start = xml.indexOf ("\t<Streams>"), end = xml.indexOf ("\t</Streams>");
            juce::String streams ("\t<Streams>\n");

            for (const auto& p : profiles)
            {
                juce::XmlElement e ("Stream");
                e.setAttribute ("name", p.name);
                e.setAttribute ("enabled", p.enabled ? "true" : "false");
                e.setAttribute ("server", p.server);
                e.setAttribute ("stream_key", p.streamKey);
                e.setAttribute ("bit_rate", p.bitRate);
                streams << "\t\t" << e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << "\n";
            }

            return xml.substring (0, start) + streams + xml.substring (end);
        }

        bool open()
        {
            if (! f.selectConsole())
                return false;

            f.page().getTile (QuenlorSettings::streamProfilesTile).triggerClick();
            return VideoSettingsOnScreen::until ([this] { return page().isShowing() && rowsSettled(); });
        }

        /** The rows match the console's profiles. */
        bool rowsSettled() { return page().getRows().size() == f.console.streamProfiles().size(); }

        QuenlorStreamProfiles& page() { return f.page().getStreamProfiles(); }

        juce::StringArray rowNames()
        {
            juce::StringArray names;

            for (auto& row : page().getRows())
                names.add (row->getName().isEmpty() ? "(Profile)" : row->getName());

            return names;
        }

        void selectRow (size_t index) { testsupport::click (*page().getRows()[index], { 100, 15 }); }

        /** As typing: the editor tells its listeners from the message loop. */
        void type (juce::TextEditor& editor, const juce::String& text)
        {
            editor.setText (text, true);
            testsupport::drainMessageLoop();
        }

        void snap (const juce::String& name)
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
            EXPECT_TRUE (testsupport::renderToPng (*f.main, name).existsAsFile());
        }

        VideoSettingsOnScreen f;
    };

    Profile profile (const char* name, const char* server, const char* key, bool enabled = false)
    {
        Profile p;
        p.name = name;
        p.server = server;
        p.streamKey = key;
        p.enabled = enabled;
        return p;
    }

    /** Collects the lines of the link's log. */
    struct LogLines : public juce::Logger
    {
        LogLines (juce::StringArray& l, std::mutex& m) : lines (l), lock (m) {}

        void logMessage (const juce::String& message) override
        {
            std::scoped_lock sl (lock);
            lines.add (message);
        }

        juce::StringArray& lines;
        std::mutex& lock;
    };
}

TEST (VideoStreamProfiles, AConsoleWithoutProfilesShowsAnEmptyListWithNothingToEdit)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    streamprofilestests::OpenPage p ({});
    ASSERT_TRUE (p.open());
    auto& page = p.page();

    EXPECT_TRUE (page.getRows().empty());

    for (auto* editor : { &page.getNameEditor(), &page.getServerEditor(), &page.getStreamKeyEditor() })
        EXPECT_FALSE (editor->isEnabled());

    EXPECT_FALSE (page.getDeleteButton().isEnabled());
    EXPECT_FALSE (page.getSaveButton().isEnabled());
    EXPECT_TRUE (page.getAddButton().isEnabled());

    // Add Profile asks the console once; its answer is listed.
    p.f.forgetSent();
    page.getAddButton().triggerClick();
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return page.getRows().size() == 1; }));
    const auto sent = p.f.sentSinceLast();
    EXPECT_EQ (sent.indexOf ("/show/stream/add s:New Profile"), 0) << sent.joinIntoString ("\n");
    EXPECT_EQ (sent.size(), 2) << "the request, then the quality for its slot: " << sent.joinIntoString ("\n");
    EXPECT_EQ (p.rowNames(), juce::StringArray ({ "New Profile" }));
}

TEST (VideoStreamProfiles, ProfilesAreListedEditedSavedMadeActiveAndGivenOneQuality)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace streamprofilestests;
    OpenPage p ({ profile ("Main", "rtmp://127.0.0.1/live", "fake-key-main", true), profile ("", "rtmp://127.0.0.1/backup", "fake-key-b") });
    ASSERT_TRUE (p.open());
    auto& page = p.page();
    EXPECT_EQ (p.rowNames(), juce::StringArray ({ "Main", "(Profile)" }));
    EXPECT_TRUE (page.getRows()[0]->active.get());
    EXPECT_FALSE (page.getRows()[1]->active.get());
    p.snap ("video-stream-profiles-list.png");

    // A row fills the editors; the key editor masks its text.
    p.selectRow (1);
    EXPECT_EQ (page.selectedProfile.get(), 1);
    EXPECT_TRUE (page.getRows()[1]->selected.get());
    EXPECT_EQ (page.getServerEditor().getText(), "rtmp://127.0.0.1/backup");
    EXPECT_EQ (page.getStreamKeyEditor().getText(), "fake-key-b");
    EXPECT_NE (page.getStreamKeyEditor().getPasswordCharacter(), 0);
    EXPECT_TRUE (page.getDeleteButton().isEnabled());
    EXPECT_FALSE (page.getSaveButton().isEnabled());
    p.snap ("video-stream-profiles-selected.png");

    // Typing enables Save; nothing reaches the console before it, then only the change, once.
    p.f.forgetSent();
    p.type (page.getServerEditor(), "rtmp://127.0.0.1/other");
    EXPECT_TRUE (page.getSaveButton().isEnabled());
    EXPECT_TRUE (p.f.sentSinceLast().isEmpty());
    page.getSaveButton().triggerClick();
    testsupport::drainMessageLoop();
    auto sent = p.f.sentSinceLast();
    EXPECT_EQ (sent, juce::StringArray ({ "/show/stream/2/server s:rtmp://127.0.0.1/other" }));
    EXPECT_FALSE (page.getSaveButton().isEnabled());
    EXPECT_EQ (page.selectedProfile.get(), 1) << "the row keeps its selection";

    // The toggle of the inactive row: the old profile off first, then the new one on.
    page.getRows()[1]->getToggle().triggerClick();
    testsupport::drainMessageLoop();
    sent = p.f.sentSinceLast();
    EXPECT_EQ (sent, juce::StringArray ({ "/show/stream/1/enabled s:false", "/show/stream/2/enabled s:true" }));
    EXPECT_FALSE (page.getRows()[0]->active.get());
    EXPECT_TRUE (page.getRows()[1]->active.get());

    // The active row's toggle changes nothing.
    page.getRows()[1]->getToggle().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (p.f.sentSinceLast().isEmpty());

    // Stream Settings: the quality buttons instead of the fields, and no selection.
    page.getStreamSettingsButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (page.streamSettingsShown.get());
    EXPECT_EQ (page.selectedProfile.get(), -1);
    EXPECT_FALSE (page.getNameEditor().isVisible());
    EXPECT_TRUE (page.getQualityButton (2).isVisible());
    EXPECT_EQ (page.getQualityButton (1).findColour (juce::TextButton::buttonColourId), juce::Colours::white) << "Medium is current";
    page.getQualityButton (2).triggerClick();
    testsupport::drainMessageLoop();
    // Every used slot hears the new rate (the mirror's binding to the console object repeats
    // a forced value, so each may hear it twice); nothing else is sent.
    sent = p.f.sentSinceLast();
    sent.removeDuplicates (false);
    sent.sort (false);
    EXPECT_EQ (sent, juce::StringArray ({ "/show/stream/1/bit_rate s:stream_high", "/show/stream/2/bit_rate s:stream_high" }))
        << sent.joinIntoString ("\n");
    EXPECT_EQ (page.getQualityButton (2).findColour (juce::TextButton::buttonColourId), juce::Colours::white);
    EXPECT_EQ (page.getQualityButton (1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2c2c2cu));
    p.snap ("video-stream-profiles-settings.png");

    // Live: the overlay covers the page; BACK returns to the menu; the tile is disabled.
    ASSERT_TRUE (p.f.reported ("/show/live", { juce::OSCArgument (1) }));
    auto& overlay = page.getOverlay();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.message.get(), "STREAMING ACTIVE");
    EXPECT_FALSE (page.streamSettingsShown.get());
    EXPECT_EQ (overlay.getBounds(), page.getLocalBounds());
    p.snap ("video-stream-profiles-live.png");
    overlay.getBackButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (p.f.main->videoUiMode.get(), 0);
    EXPECT_FALSE (page.isVisible());
    ASSERT_TRUE (p.f.reported ("/show/live", { juce::OSCArgument (0) }));
    EXPECT_FALSE (overlay.isVisible());
}

TEST (VideoStreamProfiles, SavingTheOnlyProfileMakesItActiveAndNoLogLineHoldsItsKey)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace streamprofilestests;
    OpenPage p ({ profile ("Solo", "rtmp://127.0.0.1/solo", "fake-key-old") });
    ASSERT_TRUE (p.open());
    auto& page = p.page();

    juce::StringArray lines;
    std::mutex linesLock;
    p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (std::make_unique<LogLines> (lines, linesLock));

    p.selectRow (0);
    p.f.forgetSent();
    p.type (page.getStreamKeyEditor(), "fake-secret-7781");
    page.getSaveButton().triggerClick();
    testsupport::drainMessageLoop();
    const auto sent = p.f.sentSinceLast();
    EXPECT_EQ (sent, juce::StringArray ({ "/show/stream/1/stream_key s:fake-secret-7781", "/show/stream/1/enabled s:true" }))
        << sent.joinIntoString ("\n");
    EXPECT_EQ (p.f.console.streamProfiles()[0].streamKey, "fake-secret-7781");

    // The console's report of the key comes back through the log too.
    ASSERT_TRUE (p.f.reported ("/show/stream/1/stream_key", { juce::OSCArgument (juce::String ("fake-secret-7781")) }));
    p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (nullptr);
    std::scoped_lock sl (linesLock);
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("/show/stream/1/stream_key")) << lines.joinIntoString ("\n");

    for (auto& line : lines)
        EXPECT_FALSE (line.contains ("fake-secret-7781")) << line;
}

TEST (VideoStreamProfiles, TwentyFiveProfilesDisableAddUntilOneIsDeleted)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace streamprofilestests;
    std::vector<Profile> full;

    for (int i = 1; i <= 25; ++i)
        full.push_back (profile (("Profile " + juce::String (i)).toRawUTF8(), "rtmp://127.0.0.1/live", "fake-key"));

    OpenPage p (full);
    ASSERT_TRUE (p.open());
    auto& page = p.page();
    EXPECT_EQ (page.getRows().size(), 25u);
    EXPECT_FALSE (page.getAddButton().isEnabled());
    EXPECT_EQ (page.getViewport().getViewedComponent()->getHeight(), 25 * 36);

    p.selectRow (3);
    p.f.forgetSent();
    page.getDeleteButton().triggerClick();
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return page.getRows().size() == 24; }));
    EXPECT_EQ (p.f.sentSinceLast().indexOf ("/show/stream/delete i:4"), 0);
    EXPECT_TRUE (page.getAddButton().isEnabled());
    EXPECT_EQ (page.selectedProfile.get(), -1) << "the console's new list drops the selection";
    EXPECT_EQ (p.rowNames()[3], "Profile 5");
}

TEST (VideoStreamProfiles, LongAndControlCharacterTextIsSentOnceAsTypedAndSlotsOutsideTheListChangeNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace streamprofilestests;
    OpenPage p ({ profile ("Edge", "rtmp://127.0.0.1/edge", "fake-key-e") });
    ASSERT_TRUE (p.open());
    auto& page = p.page();

    const auto longText = juce::String::repeatedString ("n", 10000);
    const juce::String control = juce::String ("tab\there bell") + juce::String::charToString (7) + "end";
    p.selectRow (0);
    p.f.forgetSent();
    p.type (page.getNameEditor(), longText);
    p.type (page.getServerEditor(), control);
    p.type (page.getStreamKeyEditor(), longText + "k");
    page.getSaveButton().triggerClick();
    testsupport::drainMessageLoop();
    // The three fields, each once, and the only profile made active.
    const auto sent = p.f.sentSinceLast (300);
    EXPECT_EQ (sent.size(), 4) << sent.joinIntoString ("\n").substring (0, 300);
    EXPECT_TRUE (sent.contains ("/show/stream/1/enabled s:true"));
    const auto stored = p.f.console.streamProfiles()[0];
    EXPECT_EQ (stored.name, page.getNameEditor().getText());
    EXPECT_EQ (stored.name.length(), 10000);
    EXPECT_EQ (stored.server, page.getServerEditor().getText());
    EXPECT_EQ (stored.server, control);
    EXPECT_EQ (stored.streamKey.length(), 10001);
    ASSERT_EQ (page.getRows().size(), 1u);
    EXPECT_EQ (page.getRows()[0]->getName().length(), 10000);
    p.snap ("video-stream-profiles-long-name.png");

    // Reports for slot numbers outside 1 to 25 reach no slot.
    for (auto number : { 0, 26 })
        ASSERT_TRUE (p.f.reported ("/show/stream/" + juce::String (number) + "/name", { juce::OSCArgument (juce::String ("Stray")) }));

    EXPECT_EQ (page.getRows().size(), 1u);

    for (auto& slot : p.f.mirror().streamList.streams)
        EXPECT_NE (slot.name.get(), "Stray");
}
