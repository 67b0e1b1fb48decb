// The auto switching page in the main window on a simulated video console found on loopback
// and selected: the introduction and its setting, the item editor, the audio links and the
// minimum hold, each change reaching the console once. Discovery broadcasts: run inside
// scripts/in-sandbox.

#include "VideoSettingsOnScreen.h"
#include "engine/session/VideoConsoleSlots.h"

#include "engine/ApplicationSettings.h"
#include "processors/ParameterRotary.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitchingWidgets.h"
#include "support/NeedsDisplay.h"

namespace autoswitchingtests
{
    using Mode = QuenlorAutoSwitching::Mode;

    QuenlorAutoSwitching& open (VideoSettingsOnScreen& f)
    {
        f.page().getTile (QuenlorSettings::autoSwitchingTile).triggerClick();
        testsupport::drainMessageLoop();
        return f.page().getAutoSwitching();
    }

    void snap (VideoSettingsOnScreen& f, const juce::String& name)
    {
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (testsupport::renderToPng (*f.main, name).existsAsFile());
    }

    /** Links the item to the sources of these bits, as the console would report them. */
    void linkSources (VideoSettingsOnScreen& f, int item, std::initializer_list<int> bits)
    {
        std::uint64_t mask = 0;

        for (auto b : bits)
            mask |= std::uint64_t (1) << b;

        f.mirror().autoSwitching.items[(size_t) item].linksMask.set (mask);
        testsupport::drainMessageLoop();
    }
}

TEST (VideoAutoSwitching, TheIntroductionLeadsToTheEditorAndItsSettingSkipsIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace autoswitchingtests;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& settings = *f.shell.settings;
    ASSERT_FALSE (settings.dontShowQNAutoSwitching.get());

    auto& page = open (f);
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.mode.get(), Mode::Introduction);
    EXPECT_TRUE (page.getSkipButton().isVisible());
    EXPECT_FALSE (page.getItemButton (0).isVisible());
    snap (f, "video-autoswitch-introduction.png");

    page.getNextButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.mode.get(), Mode::Instructions);
    EXPECT_TRUE (page.getGetStartedButton().isVisible());
    snap (f, "video-autoswitch-instructions.png");

    page.getDontShowToggle().setToggleState (true, juce::dontSendNotification);
    page.getGetStartedButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.mode.get(), Mode::Editor);
    EXPECT_TRUE (settings.dontShowQNAutoSwitching.get());
    ASSERT_TRUE (settings.flush());
    auto stored = juce::XmlDocument::parse (settings.getFile());
    ASSERT_NE (stored, nullptr);
    auto* value = stored->getChildByAttribute ("name", "DontShowQNAutoSwitching");
    ASSERT_NE (value, nullptr) << settings.getFile().loadFileAsString();
    EXPECT_TRUE (value->getBoolAttribute ("val"));

    // Leaving and coming back opens the editor at once.
    f.main->goBack();
    EXPECT_FALSE (page.isVisible());
    open (f);
    EXPECT_EQ (page.mode.get(), Mode::Editor);

    // Skip opens the editor and leaves the setting as it was.
    settings.dontShowQNAutoSwitching.set (false);
    f.main->goBack();
    open (f);
    EXPECT_EQ (page.mode.get(), Mode::Introduction);
    page.getSkipButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.mode.get(), Mode::Editor);
    EXPECT_FALSE (settings.dontShowQNAutoSwitching.get());
}

TEST (VideoAutoSwitching, TheEditorSendsEachChangeOnceAndFollowsTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace autoswitchingtests;
    VideoSettingsOnScreen f;
    f.shell.settings->dontShowQNAutoSwitching.set (true);
    ASSERT_TRUE (f.selectConsole());
    auto& page = open (f);
    ASSERT_EQ (page.mode.get(), Mode::Editor);

    for (int i = 0; i < QuenlorAutoSwitching::itemCount; ++i)
        EXPECT_TRUE (page.getItemButton (i).isVisible()) << i;

    EXPECT_TRUE (page.getPlaceholderButton().isVisible());
    EXPECT_FALSE (page.getPlaceholderButton().isEnabled());

    // Input 2: its name from the console in the badge, "Input 2" while it has none.
    testsupport::click (page.getItemButton (8));
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.selectedItem.get(), 8);
    EXPECT_TRUE (page.getItemButton (8).selected.get());
    f.mirror().videoInputs[1].name.set ({});
    EXPECT_EQ (page.getTitleBadge().getButtonText(), "Input 2");
    f.mirror().videoInputs[1].name.set ("Wide shot");
    EXPECT_EQ (page.getTitleBadge().getButtonText(), "Wide shot");

    // The switch: on, then off; the console hears each once.
    f.forgetSent();
    const auto wasEnabled = f.mirror().autoSwitching.items[8].enabled.get();
    page.getEnableSwitch().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.sentSinceLast(), juce::StringArray ({ juce::String ("/auto_switching/9/enabled ") + (wasEnabled ? "i:0" : "i:1") }));
    EXPECT_EQ (page.getOnOffLabel().getText(), juce::translate (wasEnabled ? "OFF" : "ON"));
    page.getEnableSwitch().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.sentSinceLast().size(), 1);
    EXPECT_EQ (f.mirror().autoSwitching.items[8].enabled.get(), wasEnabled);

    // Off, the priority row and the links are dimmed.
    f.mirror().autoSwitching.items[8].enabled.set (false);
    testsupport::drainMessageLoop();
    f.forgetSent();
    EXPECT_FALSE (page.getPriorityToggle (1).isEnabled());
    EXPECT_NEAR (page.getPriorityToggle (1).getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (page.getPriorityLabel (1).isEnabled());
    snap (f, "video-autoswitch-item-disabled.png");
    f.mirror().autoSwitching.items[8].enabled.set (true);
    testsupport::drainMessageLoop();
    f.forgetSent();

    // Priority: Medium sends 1; the label of Low acts as its toggle; the current sends nothing.
    f.mirror().autoSwitching.items[8].priority.set (QuenlorInfo::AutoSwitchingPriority (2));
    testsupport::drainMessageLoop();
    f.forgetSent();
    page.getPriorityToggle (1).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.sentSinceLast(), juce::StringArray ({ "/auto_switching/9/priority i:1" }));
    EXPECT_TRUE (page.getPriorityToggle (1).getToggleState());
    // The page hears the label's press as its mouse listener.
    const auto now = juce::Time::getCurrentTime();
    page.mouseDown (testsupport::mouseEventAt (page.getPriorityLabel (0), page.getPriorityLabel (0), { 5, 5 }, now, now));
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.sentSinceLast(), juce::StringArray ({ "/auto_switching/9/priority i:0" }));
    page.getPriorityToggle (0).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.sentSinceLast().isEmpty());

    // Links: the TARSEN II "USB 1 Main" sets bit 55 and shows its grey-barred item.
    page.addLink (7 + 49);
    testsupport::drainMessageLoop();
    auto sent = f.sentSinceLast();
    ASSERT_EQ (sent.size(), 1);
    EXPECT_TRUE (sent[0].startsWith ("/auto_switching/9/links_mask")) << sent[0];
    EXPECT_EQ (f.mirror().autoSwitching.items[8].linksMask.get(), std::uint64_t (1) << 55);
    ASSERT_EQ (page.getLinkItems().size(), 1u);
    EXPECT_NE (dynamic_cast<QuenlorAutoSwitching::LinkItemVlt2*> (page.getLinkItems()[0].get()), nullptr);
    EXPECT_EQ (page.getLinkItems()[0]->getName(), "USB 1 Main");

    // A dismissed menu sends nothing.
    page.addLink (0);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.sentSinceLast().isEmpty());

    // Its remove button, shown only while hovered, clears the bit.
    auto& link = *page.getLinkItems()[0];
    EXPECT_FALSE (link.getRemoveButton().isVisible());
    link.getRemoveButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.mirror().autoSwitching.items[8].linksMask.get(), 0u);
    EXPECT_TRUE (page.getLinkItems().empty());

    // Five console sources linked, one of them switched off: the strip scrolls and the add
    // button moves below its scroll bar; removing them one after another, from their own clicks.
    for (int i : { 0, 1, 2, 3, 4, 5 })
    {
        f.mirror().audioSources[(size_t) i].enabled.set (i != 2);
        f.mirror().audioSources[(size_t) i].name.set ("Mic " + std::to_string (i + 1));
    }

    linkSources (f, 8, { 0, 1, 2, 3, 4, 5 });
    ASSERT_EQ (page.getLinkItems().size(), 6u);
    EXPECT_FALSE (page.getLinkItems()[2]->active.get());
    EXPECT_GT (page.getAddLinkButton().getY(), page.getViewport().getY());
    snap (f, "video-autoswitch-editor-board0.png");

    while (! page.getLinkItems().empty())
    {
        const auto count = page.getLinkItems().size();
        page.getLinkItems()[0]->getRemoveButton().triggerClick();
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return page.getLinkItems().size() == count - 1; }));
    }

    EXPECT_EQ (f.mirror().autoSwitching.items[8].linksMask.get(), 0u);

    // The minimum hold follows the console; a click changes it on the console.
    f.forgetSent();
    const auto before = (int) f.mirror().autoSwitching.minHold.get();
    testsupport::click (page.getMinHoldToggle());
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.sentSinceLast().joinIntoString ("\n"), "/auto_switching/min_hold i:" + juce::String (before >= 0 && before < 2 ? before + 1 : 0));

    // No console: the page keeps its contents and a click sends nothing.
    f.page().deviceUid.set (noDeviceUID);
    const auto badge = page.getTitleBadge().getButtonText();
    testsupport::click (page.getMinHoldToggle());
    page.getEnableSwitch().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.sentSinceLast().isEmpty());
    EXPECT_EQ (page.getTitleBadge().getButtonText(), badge);
}

TEST (VideoAutoSwitching, ASmallerBoardShowsFiveScenesAndFourInputs)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace autoswitchingtests;
    VideoSettingsOnScreen f (1);
    f.shell.settings->dontShowQNAutoSwitching.set (true);
    ASSERT_TRUE (f.selectConsole());
    auto& page = open (f);

    for (int i = 0; i < QuenlorAutoSwitching::itemCount; ++i)
        EXPECT_EQ (page.getItemButton (i).isVisible(), i < 5 || (i >= 7 && i < 11)) << i;

    EXPECT_TRUE (page.getPlaceholderButton().isVisible());
    EXPECT_EQ (page.getPlaceholderButton().getY(), page.getItemButton (7).getY());
    EXPECT_EQ (page.getPlaceholderButton().getX(), page.getItemButton (10).getRight() + 4);

    for (int i : { 0, 1, 2, 3, 4 })
    {
        f.mirror().audioSources[(size_t) i].enabled.set (true);
        f.mirror().audioSources[(size_t) i].name.set ("Mic " + std::to_string (i + 1));
    }

    linkSources (f, 0, { 0, 1, 2, 3, 4, 55 });
    snap (f, "video-autoswitch-editor-board1.png");
}

TEST (VideoAutoSwitching, TheMinimumHoldFollowsTheSelectedConsoleOnly)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace autoswitchingtests;
    // A second console, answering before the session starts, so that both are found at once.
    peers::SimulatedVideoConsole other;
    ASSERT_TRUE (other.start());
    peers::VideoConsoleDiscoveryPeer otherAnswers (other.getAddress());
    otherAnswers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Second Zephan", "ZPH-85", "2.4.1"));
    ASSERT_TRUE (otherAnswers.start());
    const DeviceUID otherKey { QuenlorDevices::parseIPv4 (other.getAddress()), DeviceKind::videoConsole };

    VideoSettingsOnScreen f;
    f.shell.settings->dontShowQNAutoSwitching.set (true);
    ASSERT_TRUE (f.selectConsole());
    auto& page = open (f);
    f.mirror().autoSwitching.minHold.set (QuenlorInfo::AutoSwitchingMinHold (0));
    EXPECT_EQ (page.getMinHoldToggle().getText(), "RELAXED");

    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return f.session().findSessionInfo (otherKey).connected.get(); }));
    f.shell.engine->selectedDevice.set (otherKey);
    ASSERT_TRUE (other.acceptClient());
    auto& otherMirror = f.session().getVideoConsoles().findQuenlorInfo (otherKey);
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return f.session().findSessionInfo (otherKey).video.oscLinkUp.get(); }));
    open (f);
    EXPECT_EQ (page.getMinHoldToggle().value.get(), otherMirror.autoSwitching.minHold.get());

    f.forgetSent();
    other.nothingReceivedWithin (300);

    while (other.nextMessage (0))
        ;

    const auto before = (int) otherMirror.autoSwitching.minHold.get();
    testsupport::click (page.getMinHoldToggle());
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) otherMirror.autoSwitching.minHold.get(), before >= 0 && before < 2 ? before + 1 : 0);
    EXPECT_EQ ((int) f.mirror().autoSwitching.minHold.get(), 0) << "the first console keeps its own";
    EXPECT_TRUE (f.sentSinceLast().isEmpty());
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return other.storedValue ("/auto_switching/min_hold").has_value(); }));
}
