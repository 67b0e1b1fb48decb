// The YD-Micro page through the main component's settings container, on a simulated YD-Micro
// with a two-channel fake capture mixer.

#include "usbmic/MicrophonePagesOnMain.h"

#include "support/Snapshot.h"

#include "devices/usbmic/YdMicro.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace ydMicroSettingsTests
{
    using namespace usbmictests;

    using ChannelMode = MicrophoneTypes::ChannelModeType;

    namespace
    {
        struct YdMicroOnMain : MicrophonePagesOnMain
        {
            explicit YdMicroOnMain (CaptureVolumeRange range = { -96.0f, 30.0f, 1.0f }, std::vector<float> levels = { 12.0f, -30.0f })
            {
                auto& m = plug (ydMicroId, "YD1");
                m.mixer->range = range;
                m.mixer->levels = std::move (levels);
            }

            Microphone& mic() { return mics[ydMicroId]; }
            BaseSessionInfo& rec() { return record (mic().key); }
            YdMicroSettings& openPage() { return open<YdMicroSettings> (mic().key); }

            /** The user drags the level's call-out slider; the page's timer commits it. */
            void moveLevel (InputLevelControl& control, int percent)
            {
                control.callout.getSlider().setValue (percent);
                letTimerRun();
            }
        };
    }

    TEST (YdMicroSettings, IsOneRowOfSixControls112HighCentredInTheContainer)
    {
        YdMicroOnMain f;
        f.startMain();
        auto& page = f.openPage();

        EXPECT_EQ (page.getHeight(), UsbMicSettingsPage::pageHeight);
        f.container().setSize (600, 700);
        ASSERT_EQ (page.getWidth(), 600);

        const auto& rows = page.getRows();
        ASSERT_EQ (rows.size(), 6u);

        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].control->getBounds(), juce::Rectangle<int> (77 + 78 * (int) i, 19, 56, 56)) << i;
            EXPECT_EQ (rows[i].caption->getY(), 77);
            EXPECT_EQ (rows[i].caption->getBounds().getCentreX(), rows[i].control->getBounds().getCentreX()) << i;
        }

        EXPECT_EQ (rows[1].caption->getText(), "Input Level 1");
        EXPECT_EQ (rows[4].caption->getText(), "Input 2 HPF");
        EXPECT_FALSE (rows[0].caption->isAccessible());
        EXPECT_EQ (page.getInputLevel (1).getDescription(), "Input Level 1");
        EXPECT_EQ (page.getModeButton().getButtonText(), "Merged");
        EXPECT_EQ (page.getModeButton().getDescription(), "Mode Merged");
        testsupport::renderToPng (f.container(), "ydmicro-merged.png");
    }

    TEST (YdMicroSettings, ModeStepsMergedSplitStereoMergedAndStereoLinksInput2ToInput1)
    {
        YdMicroOnMain f;
        f.startMain();
        auto& page = f.openPage();
        auto& rec = f.rec();
        auto& mixer = *f.mic().mixer;
        f.mic().device->clearLog();

        press (page.getModeButton());
        EXPECT_EQ (page.getModeButton().getButtonText(), "Split");
        testsupport::renderToPng (f.container(), "ydmicro-split.png");
        EXPECT_EQ (page.getInputLevel (2).getAlpha(), 1.0f);
        EXPECT_TRUE (page.getHighPass (2).isEnabled());

        press (page.getModeButton());
        EXPECT_EQ (page.getModeButton().getButtonText(), "Stereo 1");
        EXPECT_EQ (page.getModeButton().getDescription(), "Mode Stereo 1");
        const auto& rows = page.getRows();

        for (size_t row : { 2u, 4u })
        {
            EXPECT_NEAR (rows[row].control->getAlpha(), 0.5f, 0.01f) << row;
            EXPECT_NEAR (rows[row].caption->getAlpha(), 0.5f, 0.01f) << row;
            EXPECT_FALSE (rows[row].control->isEnabled()) << row;
        }

        EXPECT_EQ (rows[1].control->getAlpha(), 1.0f);
        EXPECT_TRUE (page.areLevelsLinked());
        // Linking shows input 1's level on input 2 and writes nothing.
        EXPECT_EQ (page.getInputLevel (2).level.get(), page.getInputLevel (1).level.get());
        EXPECT_TRUE (mixer.writes.empty());
        testsupport::renderToPng (f.container(), "ydmicro-stereo.png");

        // Moving input 1 in stereo moves both endpoint volumes.
        f.moveLevel (page.getInputLevel (1), 50);
        EXPECT_EQ (page.getInputLevel (2).level.get(), page.getInputLevel (1).level.get());
        EXPECT_EQ (rec.microphone.endpointVolume[0].level.get(), -33.0f);
        EXPECT_EQ (rec.microphone.endpointVolume[1].level.get(), -33.0f);
        EXPECT_EQ (mixer.levels, (std::vector<float> { -33.0f, -33.0f }));

        press (page.getModeButton());
        EXPECT_EQ (page.getModeButton().getButtonText(), "Merged");
        EXPECT_FALSE (page.areLevelsLinked());
        EXPECT_TRUE (page.getInputLevel (2).isEnabled());
        EXPECT_EQ (rows[2].control->getAlpha(), 1.0f);

        // The link has ended: input 1 alone moves.
        const auto writesBefore = mixer.writes.size();
        f.moveLevel (page.getInputLevel (1), 75);
        EXPECT_EQ (rec.microphone.endpointVolume[0].level.get(), -2.0f);
        EXPECT_EQ (rec.microphone.endpointVolume[1].level.get(), -33.0f);
        EXPECT_EQ (page.getInputLevel (2).level.get(), 50);
        EXPECT_EQ (mixer.writes.size(), writesBefore + 1);

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.setsOf (f.mic(), 0).size() >= 3; }));
        testsupport::runMessageLoopFor (100ms);
        EXPECT_EQ (f.setsOf (f.mic(), 0), (std::vector<int> { 1, 2, 0 }));
    }

    TEST (YdMicroSettings, ADeviceAlreadyInStereoIsLinkedBeforeItsLevelsAreShown)
    {
        YdMicroOnMain f;
        f.mic().device->setSetting (0, 2);
        f.startMain();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.rec().microphone.channelMode.get() == ChannelMode::StereoInput1; }));

        auto& page = f.openPage();

        // Input 1 is at 12 dB (85 %), input 2 at -30 dB: both rows show input 1's level.
        EXPECT_TRUE (page.areLevelsLinked());
        EXPECT_EQ (page.getInputLevel (1).level.get(), 85);
        EXPECT_EQ (page.getInputLevel (2).level.get(), 85);
        EXPECT_FALSE (page.getInputLevel (2).isEnabled());
        EXPECT_TRUE (f.mic().mixer->writes.empty());

        // A report on input 2 does not break the link's display.
        f.rec().microphone.endpointVolume[1].level.set (0.0f);
        EXPECT_EQ (page.getInputLevel (2).level.get(), 85);
        EXPECT_EQ (page.getInputLevel (1).level.get(), 85);
    }

    TEST (YdMicroSettings, ShowingAnEndpointLevelNeverWritesItBack)
    {
        struct Case
        {
            CaptureVolumeRange range;
            float level;
            int percent;
        };

        // 12 dB on -96..30 dB is 85.7 %: written back as 85 % it would walk to 11 dB, then lower.
        for (auto c : { Case { { -96.0f, 30.0f, 1.0f }, 12.0f, 85 }, Case { { -12.0f, 36.0f, 0.5f }, 10.5f, 46 } })
        {
            SCOPED_TRACE (c.level);
            YdMicroOnMain f (c.range, { c.level, c.level });
            f.startMain();
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.rec().microphone.endpointVolume[1].level.get() == c.level; }));
            auto& page = f.openPage();
            letTimerRun();

            EXPECT_EQ (page.getInputLevel (1).level.get(), c.percent);
            EXPECT_EQ (page.getInputLevel (2).level.get(), c.percent);
            EXPECT_EQ (f.rec().microphone.endpointVolume[0].level.get(), c.level);
            EXPECT_EQ (f.rec().microphone.endpointVolume[1].level.get(), c.level);
            EXPECT_TRUE (f.mic().mixer->writes.empty());

            // A report from the computer is shown, and still not written.
            f.mic().mixer->levels = { c.range.maximumDb, c.level };
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getInputLevel (1).level.get() == 100; }));
            letTimerRun();
            EXPECT_TRUE (f.mic().mixer->writes.empty());
        }
    }

    TEST (YdMicroSettings, HighPassStepsOffTo75To150AndAnythingFrom2StepsToOff)
    {
        YdMicroOnMain f;
        f.startMain();
        auto& page = f.openPage();
        auto& rec = f.rec();
        f.mic().device->clearLog();

        press (page.getHighPass (1));
        ASSERT_TRUE (testsupport::settleDevices (f.session()));
        EXPECT_EQ (rec.microphone.highPassFilter[0].get(), 1);
        EXPECT_EQ (page.getHighPass (1).getDescription(), "Input 1 HPF 75Hz");
        EXPECT_EQ (page.getHighPass (1).edgeIndentFactor.get(), 0.25f);
        press (page.getHighPass (1));
        ASSERT_TRUE (testsupport::settleDevices (f.session()));
        EXPECT_EQ (rec.microphone.highPassFilter[0].get(), 2);
        EXPECT_EQ (page.getHighPass (1).getDescription(), "Input 1 HPF 150Hz");
        press (page.getHighPass (1));
        ASSERT_TRUE (testsupport::settleDevices (f.session()));
        EXPECT_EQ (rec.microphone.highPassFilter[0].get(), 0);
        EXPECT_EQ (page.getHighPass (1).getDescription(), "Input 1 HPF Disabled");
        EXPECT_EQ (page.getHighPass (1).edgeIndentFactor.get(), 0.3f);

        // A value the table lacks is named with its raw number, never left blank.
        rec.microphone.highPassFilter[1].set (HighPassFiltrable (7));
        EXPECT_EQ (page.getHighPass (2).getDescription(), "Input 2 HPF Unknown (7)");
        press (page.getHighPass (2));
        EXPECT_EQ (rec.microphone.highPassFilter[1].get(), 0);
        EXPECT_EQ (rec.microphone.highPassFilter[0].get(), 0);

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.setsOf (f.mic(), 3).size() >= 3; }));
        EXPECT_EQ (f.setsOf (f.mic(), 3), (std::vector<int> { 1, 2, 0 }));
    }

    TEST (YdMicroSettings, DirectMonitoringShowsChannel1AndWritesChannel1Then2)
    {
        YdMicroOnMain f;
        f.startMain();
        auto& page = f.openPage();
        auto& rec = f.rec();
        auto& dm = page.getDirectMonitor();
        f.mic().device->clearLog();

        // The session's binding echoes each record change once; count each write once.
        std::vector<std::string> writes;
        std::vector<sigslot::scoped_connection> cs;
        auto note = [&writes] (std::string what) {
            if (writes.empty() || writes.back() != what)
                writes.push_back (what);
        };

        for (int channel : { 0, 1 })
        {
            cs.emplace_back (rec.microphone.inputLevel[(size_t) channel].enabled.changed.connect ([note, channel] (bool) {
                note ("enabled" + std::to_string (channel + 1));
            }));
            cs.emplace_back (rec.microphone.inputLevel[(size_t) channel].level.changed.connect ([note, channel] (juce::uint8) {
                note ("level" + std::to_string (channel + 1));
            }));
        }

        // The call-out's on/off button.
        dm.callout.getToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (rec.microphone.inputLevel[0].enabled.get());
        EXPECT_TRUE (rec.microphone.inputLevel[1].enabled.get());

        dm.callout.getSlider().setValue (40);
        letTimerRun();
        EXPECT_EQ (rec.microphone.inputLevel[0].level.get(), 40);
        EXPECT_EQ (rec.microphone.inputLevel[1].level.get(), 40);
        EXPECT_EQ (writes, (std::vector<std::string> { "enabled1", "enabled2", "level1", "level2" }));

        // The microphone switches both channels on once and takes the level of both.
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
            const auto l1 = f.setsOf (f.mic(), 2), l2 = f.setsOf (f.mic(), 6);
            return ! l1.empty() && l1.back() == 40 && ! l2.empty() && l2.back() == 40;
        }));
        EXPECT_EQ (f.setsOf (f.mic(), 1), (std::vector<int> { 1 }));
        EXPECT_EQ (f.setsOf (f.mic(), 5), (std::vector<int> { 1 }));

        // A change on channel 2 alone is not shown; one on channel 1 is, and is not copied to
        // channel 2.
        rec.microphone.inputLevel[1].level.set (90);
        EXPECT_EQ (dm.level.get(), 40);
        rec.microphone.inputLevel[0].level.set (20);
        EXPECT_EQ (dm.level.get(), 20);
        EXPECT_EQ (rec.microphone.inputLevel[1].level.get(), 90);
    }

    TEST (YdMicroSettings, ADirectMonitorReportOnChannel1IsShownAndWritesNothing)
    {
        for (bool whileOpen : { false, true })
        {
            SCOPED_TRACE (whileOpen ? "reported while the page is open" : "read before the page opens");
            YdMicroOnMain f;
            auto& mic = *f.mic().device;

            // Channel 1 monitors at 70, channel 2 is off at 30.
            const auto report = [&mic] {
                mic.setSetting (1, 1);
                mic.setSetting (2, 70);
                mic.setSetting (5, 0);
                mic.setSetting (6, 30);
            };

            if (! whileOpen)
                report();

            f.startMain();
            auto& page = f.openPage();

            if (whileOpen)
            {
                // The model reads the device again, as it does when it is handed over.
                report();
                auto* model = dynamic_cast<YdMicro*> (f.rec().device.get());
                ASSERT_NE (model, nullptr);
                model->readAll();
                ASSERT_TRUE (testsupport::settleDevices (f.session()));
            }

            letTimerRun();
            testsupport::runMessageLoopFor (200ms);

            auto& dm = page.getDirectMonitor();
            EXPECT_TRUE (dm.enabled.get());
            EXPECT_EQ (dm.level.get(), 70);
            EXPECT_FALSE (f.rec().microphone.inputLevel[1].enabled.get());
            EXPECT_EQ (f.rec().microphone.inputLevel[1].level.get(), 30);

            for (std::uint8_t number : { 1, 2, 5, 6 })
                EXPECT_TRUE (f.setsOf (f.mic(), number).empty()) << (int) number;

            EXPECT_EQ (mic.getSetting (5), 0);
            EXPECT_EQ (mic.getSetting (6), 30);

            if (whileOpen)
                testsupport::renderToPng (f.container(), "ydmicro-direct-monitor-report.png");
        }
    }

    TEST (YdMicroSettings, WithoutAnEndpointVolumeTheSlidersMoveAndNothingIsWritten)
    {
        YdMicroOnMain f;
        f.mic().mixer->hardwareVolume = false;
        f.startMain();
        auto& page = f.openPage();
        auto& rec = f.rec();
        ASSERT_FALSE (rec.microphone.endpointVolume[0].available.get());
        const auto before = rec.microphone.endpointVolume[0].level.get();

        f.moveLevel (page.getInputLevel (1), 60);
        f.moveLevel (page.getInputLevel (2), 30);

        EXPECT_EQ (page.getInputLevel (1).level.get(), 60);
        EXPECT_EQ (page.getInputLevel (2).level.get(), 30);
        EXPECT_EQ (rec.microphone.endpointVolume[0].level.get(), before);
        EXPECT_TRUE (f.mic().mixer->writes.empty());
    }

    TEST (YdMicroSettings, SelectingAnotherDeviceClosesAnOpenCallOutAndUnbinds)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        YdMicroOnMain f;
        f.plug (f.clLumo2Id, "CL1");
        f.startMain();
        auto& page = f.openPage();
        f.main->addToDesktop (0);
        f.main->setVisible (true);

        press (page.getInputLevel (1));
        auto* box = openBoxOf (page.getInputLevel (1).callout);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (page.getInputLevel (1).callout.getBounds().getWidth(), InputLevelCallout::width);
        testsupport::renderToPng (*box, "ydmicro-input-level-callout.png", 2.0f);

        f.open<ClLumo2Settings> (f.mics[f.clLumo2Id].key);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return openBoxOf (page.getInputLevel (1).callout) == nullptr; }));
        EXPECT_FALSE (page.isTimerRunning());
        EXPECT_FALSE (page.isVisible());
        EXPECT_EQ (page.getHeight(), UsbMicSettingsPage::pageHeight);

        // Unbound: record changes reach the page no more.
        const auto shown = page.getInputLevel (1).level.get();
        f.rec().microphone.endpointVolume[0].level.set (30.0f);
        EXPECT_EQ (page.getInputLevel (1).level.get(), shown);
        f.main->removeFromDesktop();
    }
}
