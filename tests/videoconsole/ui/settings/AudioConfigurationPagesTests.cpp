// The video console's audio configuration pages (headphones, multitrack, monitor, HDMI
// output) in the main window, with a simulated video console found on loopback and selected:
// what each control sends, what the console's reports do to the controls, and the boxes that
// guard a change; then every configuration page as it looks on both board sizes. Discovery
// broadcasts: run inside scripts/in-sandbox.

#include "ConfigurationPages.h"

#include "processors/ParameterRotary.h"
#include "videoconsole/ui/settings/QuenlorHDMIOutputPanel.h"
#include "videoconsole/ui/settings/QuenlorHeadphonesPanel.h"
#include "videoconsole/ui/settings/QuenlorMonitorPanel.h"
#include "videoconsole/ui/settings/QuenlorMultitrackPanel.h"
#include "support/NeedsDisplay.h"

namespace audioconfig
{
    using Mode = QuenlorOutputsPanel::Mode;
    using Phones = QuenlorOutputsPanel::HeadphonesPanel;
    using Multitrack = QuenlorOutputsPanel::MultitrackPanel;

    /** The lit preset of a row, as its column (-1 for none). */
    int litPreset (Phones& page, int row)
    {
        int lit = -1;

        for (auto p : { Phones::kvh100, Phones::highSensitivity, Phones::lowSensitivity })
            if (page.getButton (row, p).getToggleState())
                lit = lit == -1 ? (int) p : 99;

        return lit;
    }

    bool report (VideoSettingsOnScreen& f, const char* setting, int value)
    {
        return f.reported (juce::String ("/audio_settings/") + setting, { juce::OSCArgument (value) });
    }
}

TEST (AudioConfigurationPages, LeavingHighSensitivityIsConfirmedAndEachRowEditsItsOwnOutput)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace audioconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openAudio<Phones> (f, Mode::Headphones);
    ASSERT_TRUE (page.isShowing());
    const juce::String asked ("This will increase the headphone output. Please turn down your headphones first. [Cancel|Continue]");

    struct Row
    {
        const char* what;
        int row, before;
        Phones::Preset press;
        juce::String asked;
        const char* choice;
        const char* sent;
        int after;
    };

    const Row rows[] {
        { "High to Low, Cancel", 0, 1, Phones::lowSensitivity, asked, "Cancel", "", 1 },
        { "High to Low, Escape", 0, 1, Phones::lowSensitivity, asked, "Escape", "", 1 },
        { "High to Low, Continue", 0, 1, Phones::lowSensitivity, asked, "Continue", "/audio_settings/phones1type i:2", 2 },
        { "High to KVH-100, Return", 0, 1, Phones::kvh100, asked, "Return", "/audio_settings/phones1type i:0", 0 },
        { "KVH-100 to Low", 0, 0, Phones::lowSensitivity, "-", "", "/audio_settings/phones1type i:2", 2 },
        { "Low to High", 0, 2, Phones::highSensitivity, "-", "", "/audio_settings/phones1type i:1", 1 },
        { "KVH-100 to High", 0, 0, Phones::highSensitivity, "-", "", "/audio_settings/phones1type i:1", 1 },
        { "the current preset", 0, 1, Phones::highSensitivity, "-", "", "", 1 },
        { "row 2, High to KVH-100", 1, 1, Phones::kvh100, asked, "Continue", "/audio_settings/phones2type i:0", 0 },
        { "row 2, Low to KVH-100", 1, 2, Phones::kvh100, "-", "", "/audio_settings/phones2type i:0", 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The other output holds high sensitivity throughout: it never asks for this one.
        ASSERT_TRUE (report (f, row.row == 0 ? "phones2type" : "phones1type", 1));
        ASSERT_TRUE (report (f, row.row == 0 ? "phones1type" : "phones2type", row.before));
        EXPECT_EQ (litPreset (page, row.row), row.before);
        f.forgetSent();
        configpages::press (page.getButton (row.row, row.press));
        EXPECT_EQ (configpages::alertShown(), row.asked);

        if (row.asked != "-")
        {
            EXPECT_EQ (litPreset (page, row.row), row.before) << "nothing changes while the box is open";
            ASSERT_TRUE (configpages::answer (row.choice));
        }

        EXPECT_EQ (configpages::sent (f).joinIntoString ("\n"), row.sent);
        EXPECT_EQ (litPreset (page, row.row), row.after);
        EXPECT_EQ (litPreset (page, 1 - row.row), 1);
    }

    // The box as the user sees it.
    ASSERT_TRUE (report (f, "phones1type", 1));
    configpages::press (page.getButton (0, Phones::lowSensitivity));
    ASSERT_NE (configpages::currentAlert(), nullptr);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_TRUE (testsupport::renderToPng (*configpages::currentAlert(), "audio-headphones-confirm.png").existsAsFile());
    ASSERT_TRUE (configpages::answer ("Cancel"));
}

TEST (AudioConfigurationPages, UsbMultitrackOnOrOffIsConfirmedAndTheBypassFollowsTheEditedTarget)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace audioconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = configpages::openAudio<Multitrack> (f, Mode::Multitrack);
    const juce::String asked ("USB 1 will be interrupted. [Cancel|Continue]");

    struct Row
    {
        Multitrack::Mode target;
        int before, press;
        juce::String asked;
        const char* choice;
        const char* sent;
    };

    using T = Multitrack::Mode;
    const Row rows[] {
        { T::Usb, 1, 2, "-", "", "/audio_settings/usb_multi i:2" },
        { T::Usb, 1, 0, asked, "Cancel", "" },
        { T::Usb, 1, 0, asked, "Continue", "/audio_settings/usb_multi i:0" },
        { T::Usb, 0, 1, asked, "Continue", "/audio_settings/usb_multi i:1" },
        { T::Usb, 0, 2, asked, "Escape", "" },
        { T::Usb, 0, 0, "-", "", "" },
        { T::Recording, 0, 1, "-", "", "/audio_settings/rec_multi i:1" },
        { T::Recording, 1, 0, "-", "", "/audio_settings/rec_multi i:0" },
        { T::Recording, 2, 0, "-", "", "/audio_settings/rec_multi i:0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.target == T::Usb ? "USB " : "Recording ") + juce::String (row.before) + " to "
                      + juce::String (row.press));
        configpages::press (page.getTargetButton (row.target));
        EXPECT_EQ (page.mode.get(), row.target);
        ASSERT_TRUE (report (f, row.target == T::Usb ? "usb_multi" : "rec_multi", row.before));
        EXPECT_TRUE (page.getTypeButton (row.before).getToggleState());
        f.forgetSent();
        configpages::press (page.getTypeButton (row.press));
        EXPECT_EQ (configpages::alertShown(), row.asked);

        if (row.asked != "-")
        {
            ASSERT_TRUE (configpages::answer (row.choice));
        }

        EXPECT_EQ (configpages::sent (f).joinIntoString ("\n"), row.sent);
    }

    // The bypass toggle and its label only for Pre-fader; the label flips the edited target's.
    ASSERT_TRUE (report (f, "rec_multi", 1));
    ASSERT_TRUE (report (f, "usb_multi", 2));
    configpages::press (page.getTargetButton (T::Recording));
    EXPECT_TRUE (page.getBypassToggle (T::Recording).isVisible());
    EXPECT_FALSE (page.getBypassToggle (T::Usb).isVisible());
    EXPECT_TRUE (page.getBypassLabel().isVisible());
    configpages::snap (f, "audio-multitrack-pre-fader.png");
    f.forgetSent();
    configpages::clickHeardBy (page, page.getBypassLabel());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/rec_bypass_proc i:1"));
    EXPECT_TRUE (page.getBypassToggle (T::Recording).getToggleState());
    configpages::press (page.getBypassToggle (T::Recording));
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/rec_bypass_proc i:0"));

    configpages::press (page.getTargetButton (T::Usb));
    EXPECT_FALSE (page.getBypassToggle (T::Usb).isVisible());
    EXPECT_FALSE (page.getBypassLabel().isVisible());
    configpages::snap (f, "audio-multitrack-post-fader.png");
    ASSERT_TRUE (report (f, "usb_multi", 1)) << "the console's own change moves the page";
    EXPECT_TRUE (page.getBypassToggle (T::Usb).isVisible());
    f.forgetSent();
    configpages::clickHeardBy (page, page.getBypassLabel());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/usb_bypass_proc i:1"));

    // Recording or live: the choices lock, the target switch still works.
    for (const char* flag : { "/show/record", "/show/live" })
    {
        SCOPED_TRACE (flag);
        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (1) }));

        for (int t = 0; t < 3; ++t)
            EXPECT_FALSE (page.getTypeButton (t).isEnabled());

        EXPECT_FALSE (page.getBypassToggle (T::Usb).isEnabled());
        EXPECT_NEAR (page.getBypassToggle (T::Usb).getAlpha(), 0.5f, 0.01f);
        EXPECT_FALSE (page.getBypassLabel().isEnabled());
        f.forgetSent();
        configpages::clickHeardBy (page, page.getBypassLabel());
        EXPECT_TRUE (configpages::sent (f).isEmpty());
        configpages::press (page.getTargetButton (T::Recording));
        EXPECT_EQ (page.mode.get(), T::Recording);
        configpages::press (page.getTargetButton (T::Usb));
        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (0) }));
        EXPECT_TRUE (page.getTypeButton (0).isEnabled());
        EXPECT_NEAR (page.getBypassToggle (T::Usb).getAlpha(), 1.0f, 0.01f);
    }

    // A recording or stream started while the USB box is open is not interrupted.
    for (const char* flag : { "/show/record", "/show/live" })
    {
        SCOPED_TRACE (flag);
        ASSERT_TRUE (report (f, "usb_multi", 1));
        f.forgetSent();
        configpages::press (page.getTypeButton (0));
        EXPECT_EQ (configpages::alertShown(), asked);
        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (1) }));
        ASSERT_TRUE (configpages::answer ("Continue"));
        EXPECT_TRUE (configpages::sent (f).isEmpty());
        EXPECT_TRUE (page.getTypeButton (1).getToggleState());
        ASSERT_TRUE (f.reported (flag, { juce::OSCArgument (0) }));
    }
}

TEST (AudioConfigurationPages, TheMonitorLevelFlipsAndTheHdmiPageReadsTheConsoleWhenShown)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    using namespace audioconfig;
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());

    auto& monitor = configpages::openAudio<QuenlorOutputsPanel::MonitorPanel> (f, Mode::Monitor);
    ASSERT_TRUE (monitor.isShowing());
    ASSERT_TRUE (report (f, "fixed_level", 0));
    f.forgetSent();
    configpages::press (monitor.getToggle());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/fixed_level i:1"));
    EXPECT_TRUE (monitor.getToggle().getToggleState());
    configpages::press (monitor.getToggle());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/fixed_level i:0"));
    ASSERT_TRUE (report (f, "fixed_level", 1));
    EXPECT_TRUE (monitor.getToggle().getToggleState()) << "the console's change moves the toggle";

    auto& hdmi = configpages::openAudio<QuenlorOutputsPanel::HDMIOutputPanel> (f, Mode::HdmiOutput);
    ASSERT_TRUE (hdmi.isShowing());
    ASSERT_TRUE (report (f, "hdmi_out_enabled", 1));
    EXPECT_TRUE (hdmi.getLiveMixButton().getToggleState());
    EXPECT_FALSE (hdmi.getOffButton().getToggleState());

    // Changed while hidden: the page shows the console's value as soon as it is shown.
    configpages::openAudio<QuenlorOutputsPanel::MonitorPanel> (f, Mode::Monitor);
    ASSERT_TRUE (report (f, "hdmi_out_enabled", 0));
    EXPECT_TRUE (hdmi.getLiveMixButton().getToggleState()) << "hidden, it follows nothing";
    configpages::openAudio<QuenlorOutputsPanel::HDMIOutputPanel> (f, Mode::HdmiOutput);
    EXPECT_TRUE (hdmi.getOffButton().getToggleState());
    EXPECT_FALSE (hdmi.getLiveMixButton().getToggleState());

    f.forgetSent();
    configpages::press (hdmi.getOffButton());
    EXPECT_TRUE (configpages::sent (f).isEmpty()) << "Off when off";
    configpages::press (hdmi.getLiveMixButton());
    EXPECT_EQ (configpages::sent (f), juce::StringArray ("/audio_settings/hdmi_out_enabled i:1"));

    // No console: neither page shows the last console's state any more, and nothing reaches
    // any console.
    f.shell.engine->selectedDevice.set (noDeviceUID);
    EXPECT_FALSE (hdmi.getLiveMixButton().getToggleState()) << "the last console's live mix is not shown";
    EXPECT_TRUE (hdmi.getOffButton().getToggleState());
    EXPECT_FALSE (monitor.getToggle().getToggleState()) << "nor its fixed level";
    f.forgetSent();
    configpages::press (hdmi.getOffButton());
    configpages::press (monitor.getToggle());
    EXPECT_TRUE (configpages::sent (f).isEmpty());
}

TEST (ConfigurationPagesOnScreen, EveryVideoAndAudioPageOnBothBoardSizes)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();

    for (int model : { 0, 1 })
    {
        SCOPED_TRACE (model);
        VideoSettingsOnScreen f (model);
        ASSERT_TRUE (f.selectConsole());
        ASSERT_TRUE (f.reported ("/show/frameRate", { juce::OSCArgument (25) }));
        ASSERT_TRUE (f.reported ("/audio_settings/phones2type", { juce::OSCArgument (2) }));
        const juce::String prefix = "config-model-" + juce::String (model) + "-";
        const char* video[] { "outputs", "frame-rate", "switching", "recording" };
        const char* audio[] { "headphones", "monitor", "multitrack", "hdmi-output" };

        for (int m = 0; m < 4; ++m)
        {
            auto& panel = configpages::openVideo<juce::Component> (f, (QuenlorVideoPanel::Mode) m);
            EXPECT_TRUE (panel.isShowing()) << video[m];
            configpages::snap (f, prefix + video[m] + ".png");
        }

        for (int m = 1; m <= 4; ++m)
        {
            auto& panel = configpages::openAudio<juce::Component> (f, (QuenlorOutputsPanel::Mode) m);
            EXPECT_TRUE (panel.isShowing()) << audio[m - 1];
            configpages::snap (f, prefix + audio[m - 1] + ".png");
        }
    }
}
