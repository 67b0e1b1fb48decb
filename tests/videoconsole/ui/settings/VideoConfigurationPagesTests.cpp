// The video console's video configuration pages (outputs, frame rate, switching, recording)
// in the main window, with a simulated video console found on loopback and selected: what
// each control sends to the console, what the console's reports do to the controls, and the
// message boxes that guard a change. Discovery broadcasts: run inside scripts/in-sandbox.

#include "ConfigurationPages.h"

#include "processors/ParameterRotary.h"
#include "videoconsole/ui/settings/QuenlorFrameRatePanel.h"
#include "videoconsole/ui/settings/QuenlorRecordingPanel.h"
#include "videoconsole/ui/settings/QuenlorSwitchingPanel.h"
#include "videoconsole/ui/settings/QuenlorVideoOutputsPanel.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"

namespace videoconfig
{
    using Mode = QuenlorVideoPanel::Mode;
    using Outputs = QuenlorVideoPanel::OutputsPanel;
    using Card = Outputs::Card;

    juce::StringArray entries (juce::ComboBox& list)
    {
        juce::StringArray texts;

        for (int i = 0; i < list.getNumItems(); ++i)
            texts.add (list.getItemText (i));

        return texts;
    }

    /** The user picks the entry of that id from the card's list. */
    void choose (VideoOutputItem& card, int id)
    {
        card.getList().setSelectedId (id, juce::sendNotificationSync);
    }

    juce::String lit (QuenlorVideoPanel::FrameRatePanel& page)
    {
        for (auto& b : page.getButtons())
            if (b->findColour (juce::TextButton::buttonColourId) == juce::Colours::white)
                return b->getButtonText();

        return "-";
    }

    juce::TextButton& rateButton (QuenlorVideoPanel::FrameRatePanel& page, const juce::String& text)
    {
        for (auto& b : page.getButtons())
            if (b->getButtonText() == text)
                return *b;

        ADD_FAILURE() << "no button " << text;
        return *page.getButtons().front();
    }
}

TEST (VideoConfigurationPages, TheOutputCardsEditTheirOwnOutputAndListTheConsolesInputs)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace videoconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openVideo<Outputs> (f, Mode::Outputs);
    auto &hdmiA = page.getCard (Outputs::hdmiA), &hdmiB = page.getCard (Outputs::hdmiB), &usb = page.getCard (Outputs::usb1),
         &ndi = page.getCard (Outputs::ndi);

    ASSERT_TRUE (page.isShowing());
    EXPECT_TRUE (hdmiB.isVisible());
    EXPECT_EQ (usb.getX(), hdmiB.getRight() + 30);

    // The full board offers six cameras; only NDI offers "Off".
    const juce::StringArray sources { "Program", "Preview", "Multi-view", "Camera 1", "Camera 2", "Camera 3", "Camera 4", "Camera 5", "Camera 6" };
    EXPECT_EQ (entries (hdmiA.getList()), sources);
    EXPECT_EQ (entries (usb.getList()), sources);
    auto withOff = sources;
    withOff.insert (0, "Off");
    EXPECT_EQ (entries (ndi.getList()), withOff);

    // "HDMI A" is the console's second HDMI output, "HDMI B" its first.
    ASSERT_TRUE (f.reported ("/show/hdmiOut/2", { juce::OSCArgument ("multi") }));
    EXPECT_EQ (hdmiA.getList().getText(), "Multi-view");
    EXPECT_EQ (hdmiB.getList().getText(), "Program");
    f.forgetSent();
    choose (hdmiA, 2);
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/show/hdmiOut/2 s:program"));
    choose (hdmiB, 6);
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/show/hdmiOut/1 s:camera2"));
    choose (hdmiB, 6);
    EXPECT_TRUE (configpages::sent (f).isEmpty()) << "the current entry sends nothing";

    // A named input shows its name in every list; emptied, its number again.
    ASSERT_TRUE (f.reported ("/videoIn/2/name", { juce::OSCArgument ("Lectern") }));

    for (auto c : { Outputs::hdmiA, Outputs::hdmiB, Outputs::usb1, Outputs::ndi })
        EXPECT_TRUE (entries (page.getCard (c).getList()).contains ("Lectern")) << c;

    EXPECT_EQ (hdmiB.getList().getText(), "Lectern");
    ASSERT_TRUE (f.reported ("/videoIn/2/name", { juce::OSCArgument ("") }));
    EXPECT_EQ (hdmiB.getList().getText(), "Camera 2");

    // Instant switching has no preview: greyed out everywhere, still shown where current.
    ASSERT_TRUE (f.reported ("/show/usbOut/1", { juce::OSCArgument ("preview") }));
    ASSERT_TRUE (f.reported ("/show/switchingMode", { juce::OSCArgument ("instant") }));

    for (auto c : { Outputs::hdmiA, Outputs::hdmiB, Outputs::usb1, Outputs::ndi })
        EXPECT_FALSE (page.getCard (c).getList().isItemEnabled (3)) << c;

    EXPECT_EQ (usb.getList().getText(), "Preview");
    ASSERT_TRUE (f.reported ("/show/switchingMode", { juce::OSCArgument ("studioLeft") }));
    EXPECT_TRUE (usb.getList().isItemEnabled (3));

    // NDI needs the wired link or USB-C 2: both down first.
    ASSERT_TRUE (f.reported ("/device/wired/status"));
    ASSERT_TRUE (f.reported ("/device/usb2/status", { juce::OSCArgument (0) }));
    EXPECT_FALSE (ndi.isEnabled());
    EXPECT_NEAR (ndi.getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (page.getNote().isVisible());
    configpages::snap (f, "video-outputs-model-0-no-ndi.png");
    ASSERT_TRUE (f.reported ("/device/usb2/status", { juce::OSCArgument (1) }));
    EXPECT_TRUE (ndi.isEnabled());
    EXPECT_NEAR (ndi.getAlpha(), 1.0f, 0.01f);
    EXPECT_FALSE (page.getNote().isVisible());
    ASSERT_TRUE (f.reported ("/device/usb2/status", { juce::OSCArgument (0) }));
    EXPECT_FALSE (ndi.isEnabled());
    ASSERT_TRUE (f.reported ("/device/wired/status", { juce::OSCArgument ((int) 0xc0a80102), juce::OSCArgument ((int) 0xffffff00),
                                                       juce::OSCArgument ((int) 0xc0a80101) }));
    EXPECT_TRUE (ndi.isEnabled());

    ASSERT_TRUE (f.reported ("/show/ndisender/outputType", { juce::OSCArgument ("program") }));
    EXPECT_EQ (ndi.getList().getText(), "Program");
    f.forgetSent();
    choose (ndi, 1);
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/show/ndisender/outputType s:off"));
    configpages::snap (f, "video-outputs-model-0.png");
}

TEST (VideoConfigurationPages, TheSmallerBoardHasOneHdmiOutputAndFourCameras)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace videoconfig;
    VideoSettingsOnScreen f (1);
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openVideo<Outputs> (f, Mode::Outputs);
    auto &hdmiA = page.getCard (Outputs::hdmiA), &usb = page.getCard (Outputs::usb1);

    EXPECT_FALSE (page.getCard (Outputs::hdmiB).isVisible());
    EXPECT_EQ (usb.getX(), hdmiA.getRight() + 30) << "USB 1 moves next to HDMI A";
    EXPECT_EQ (entries (usb.getList()), juce::StringArray ({ "Program", "Preview", "Multi-view", "Camera 1", "Camera 2", "Camera 3", "Camera 4" }));

    // A camera the board lacks has no entry: nothing is selected.
    ASSERT_TRUE (f.reported ("/show/usbOut/1", { juce::OSCArgument ("camera6") }));
    EXPECT_EQ (usb.getList().getSelectedId(), 0);
    EXPECT_EQ (usb.getList().getText(), "");
    configpages::snap (f, "video-outputs-model-1.png");

    // The list as the user opens it, over the page.
    ASSERT_TRUE (f.reported ("/show/switchingMode", { juce::OSCArgument ("instant") }));
    // The list's menu opens from a message, late on a loaded machine, and stays open until it
    // is dismissed.
    hdmiA.getList().showPopup();
    auto* menu = testsupport::waitForOpenMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (testsupport::renderToPng (*menu, "video-outputs-list-open.png").existsAsFile());
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
}

TEST (VideoConfigurationPages, FrameRateChangesAreConfirmedAndRefusedWhileIsoRecordingRecordingOrLive)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace videoconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openVideo<QuenlorVideoPanel::FrameRatePanel> (f, Mode::FrameRate);

    juce::StringArray texts;

    for (auto& b : page.getButtons())
        texts.add (b->getButtonText());

    EXPECT_EQ (texts, juce::StringArray ({ "23.98fps", "24fps", "25fps", "29.97fps", "30fps", "50fps", "59.94fps", "60fps" }));

    using Report = std::pair<const char*, int>;
    const auto confirm = juce::String ("All functions will be interrupted\n while the frame rate is changed. [Cancel|Continue]");
    const auto isoRefusal = juce::String ("Not available with ISO recording. [Dismiss]");

    struct Row
    {
        const char* what;
        std::vector<Report> before;
        const char* press;
        juce::String asked;
        const char* choice;
        std::vector<Report> meanwhile;
        juce::String answered;
        const char* sent;
    };

    const Row rows[] {
        { "the current rate", {}, "24fps", "-", "", {}, "-", "" },
        { "Cancel", {}, "50fps", confirm, "Cancel", {}, "-", "" },
        { "Escape", {}, "50fps", confirm, "Escape", {}, "-", "" },
        { "Continue", {}, "50fps", confirm, "Continue", {}, "-", "/show/frameRate i:50" },
        { "ISO at 50", { { "/show/videoInRec", 1 }, { "/device/updateMode", 2 } }, "50fps", isoRefusal, "Dismiss", {}, "-", "" },
        { "ISO at 59.94", { { "/show/videoInRec", 1 }, { "/device/updateMode", 2 } }, "59.94fps", isoRefusal, "Dismiss", {}, "-", "" },
        { "ISO at 60", { { "/show/videoInRec", 1 }, { "/device/updateMode", 2 } }, "60fps", isoRefusal, "Dismiss", {}, "-", "" },
        { "ISO at 30", { { "/show/videoInRec", 1 }, { "/device/updateMode", 2 } }, "30fps", confirm, "Continue", {}, "-", "/show/frameRate i:30" },
        { "ISO, update mode 3", { { "/show/videoInRec", 1 }, { "/device/updateMode", 3 } }, "60fps", confirm, "Return", {}, "-", "/show/frameRate i:60" },
        { "ISO switched on meanwhile", {}, "60fps", confirm, "Continue", { { "/show/videoInRec", 1 } }, isoRefusal, "" },
        { "a recording started meanwhile", {}, "25fps", confirm, "Continue", { { "/show/record", 1 } }, "Cannot change whilst recording. [Dismiss]", "" },
        { "gone live meanwhile", {}, "25fps", confirm, "Continue", { { "/show/live", 1 } }, "Cannot change whilst live. [Dismiss]", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);

        for (Report r : { Report { "/show/videoInRec", 0 }, Report { "/device/updateMode", 0 }, Report { "/show/record", 0 },
                          Report { "/show/live", 0 }, Report { "/show/frameRate", 24 } })
            ASSERT_TRUE (f.reported (r.first, { juce::OSCArgument (r.second) }));

        for (auto [address, value] : row.before)
            ASSERT_TRUE (f.reported (address, { juce::OSCArgument (value) }));

        f.forgetSent();
        configpages::press (rateButton (page, row.press));
        EXPECT_EQ (configpages::alertShown(), row.asked);
        EXPECT_EQ (lit (page), "24fps") << "the click itself lights nothing";

        for (auto [address, value] : row.meanwhile)
            ASSERT_TRUE (f.reported (address, { juce::OSCArgument (value) }));

        if (row.asked != "-")
        {
            ASSERT_TRUE (configpages::answer (row.choice));
        }

        EXPECT_EQ (configpages::alertShown(), row.answered);

        if (row.answered != "-")
        {
            ASSERT_TRUE (configpages::answer ("Dismiss"));
        }

        EXPECT_EQ (configpages::sent (f).joinIntoString ("\n"), row.sent);
    }

    // The highlight follows the console's rate.
    ASSERT_TRUE (f.reported ("/show/frameRate", { juce::OSCArgument (59) }));
    EXPECT_EQ (lit (page), "59.94fps");

    // Recording or live: every button is disabled.
    ASSERT_TRUE (f.reported ("/show/live", { juce::OSCArgument (0) }));
    for (const char* flag : { "/show/record", "/show/live" })
    {
        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (1) }));

        for (auto& b : page.getButtons())
            EXPECT_FALSE (b->isEnabled()) << flag;

        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (0) }));
        EXPECT_TRUE (page.getButtons().front()->isEnabled());
    }
}

TEST (VideoConfigurationPages, StudioKeepsTheSideTheConsoleUsesAndTheCurrentModeSendsNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace videoconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openVideo<QuenlorVideoPanel::SwitchingPanel> (f, Mode::Switching);

    struct Row
    {
        const char* reported;
        bool instantOn, studioOn;
        bool pressStudio;
        const char* sent;
    };

    const Row rows[] {
        { "preview", false, false, true, "/show/switchingMode s:studioLeft" },
        { "studioRight", false, true, true, "" },
        { "studioLeft", false, true, true, "" },
        { "instant", true, false, false, "" },
        { "instant", true, false, true, "/show/switchingMode s:studioLeft" },
        { "studioRight", false, true, false, "/show/switchingMode s:instant" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.reported) + (row.pressStudio ? ", Studio" : ", Instant"));
        ASSERT_TRUE (f.reported ("/show/switchingMode", { juce::OSCArgument (row.reported) }));
        EXPECT_EQ (page.getInstantToggle().getToggleState(), row.instantOn);
        EXPECT_EQ (page.getStudioToggle().getToggleState(), row.studioOn);
        f.forgetSent();
        configpages::press (row.pressStudio ? (juce::Button&) page.getStudioToggle() : (juce::Button&) page.getInstantToggle());
        EXPECT_EQ (configpages::sent (f).joinIntoString ("\n"), row.sent);
    }

    // With no console selected the toggles keep their state and nothing is sent.
    f.shell.engine->selectedDevice.set (noDeviceUID);
    f.forgetSent();
    configpages::press (page.getStudioToggle());
    EXPECT_TRUE (configpages::sent (f).isEmpty());
}

TEST (VideoConfigurationPages, IsoRecordingIsRefusedAbove30FpsAndTheRecordingLocksThePage)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace videoconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openVideo<QuenlorVideoPanel::RecordingPanel> (f, Mode::Recording);

    struct Row
    {
        int frameRate, updateMode, isoBefore;
        juce::String refusal;
        const char* sent;
    };

    const Row rows[] {
        { 30, 0, 0, "-", "/show/videoInRec i:1" },
        { 29, 2, 0, "-", "/show/videoInRec i:1" },
        { 50, 2, 0, "ISO not available above 30FPS [Dismiss]", "" },
        { 60, 0, 0, "ISO not available above 30FPS [Dismiss]", "" },
        { 60, 3, 0, "-", "/show/videoInRec i:1" },
        { 60, 0, 1, "-", "/show/videoInRec i:0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.frameRate) + " fps, update mode " + juce::String (row.updateMode) + ", ISO " + juce::String (row.isoBefore));
        ASSERT_TRUE (f.reported ("/show/frameRate", { juce::OSCArgument (row.frameRate) }));
        ASSERT_TRUE (f.reported ("/device/updateMode", { juce::OSCArgument (row.updateMode) }));
        ASSERT_TRUE (f.reported ("/show/videoInRec", { juce::OSCArgument (row.isoBefore) }));
        EXPECT_EQ (page.getIsoSwitch().getToggleState(), row.isoBefore != 0);
        f.forgetSent();
        configpages::press (page.getIsoSwitch());
        const auto refusal = configpages::alertShown();
        EXPECT_EQ (refusal, row.refusal);

        if (refusal != "-")
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
            EXPECT_TRUE (testsupport::renderToPng (*configpages::currentAlert(), "video-recording-iso-refused.png").existsAsFile());
            ASSERT_TRUE (configpages::answer ("Dismiss"));
        }

        EXPECT_EQ (configpages::sent (f).joinIntoString ("\n"), row.sent);
    }

    // Quality: only the console's value lights a button; an unknown one lights neither.
    ASSERT_TRUE (f.reported ("/audio_settings/pgm_record_mode", { juce::OSCArgument (1) }));
    EXPECT_TRUE (page.getHighButton().getToggleState());
    EXPECT_FALSE (page.getNormalButton().getToggleState());
    f.forgetSent();
    configpages::press (page.getHighButton());
    EXPECT_TRUE (configpages::sent (f).isEmpty());
    configpages::press (page.getNormalButton());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/pgm_record_mode i:0"));
    EXPECT_TRUE (page.getQualityDescription().startsWith ("Optimised for direct upload"));
    ASSERT_TRUE (f.reported ("/audio_settings/pgm_record_mode", { juce::OSCArgument (2) }));
    EXPECT_FALSE (page.getHighButton().getToggleState());
    EXPECT_FALSE (page.getNormalButton().getToggleState());
    EXPECT_TRUE (page.getQualityDescription().startsWith ("Higher bit-rate"));

    // Recording: the switch dims and the four controls lock until it stops.
    ASSERT_TRUE (f.reported ("/show/record", { juce::OSCArgument (1) }));
    EXPECT_NEAR (page.getIsoSwitch().getAlpha(), 0.5f, 0.01f);

    for (juce::Component* c : { (juce::Component*) &page.getIsoLabel(), (juce::Component*) &page.getIsoSwitch(),
                                (juce::Component*) &page.getNormalButton(), (juce::Component*) &page.getHighButton() })
        EXPECT_FALSE (c->isEnabled());

    configpages::snap (f, "video-recording-while-recording.png");
    ASSERT_TRUE (f.reported ("/show/record", { juce::OSCArgument (0) }));
    EXPECT_NEAR (page.getIsoSwitch().getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (page.getHighButton().isEnabled());
}
