// The KV-USB+ page through the main component's settings container, on a simulated KV-USB+
// with a fake capture mixer.

#include "usbmic/MicrophonePagesOnMain.h"

#include "support/Snapshot.h"

#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace kvUsbPlusSettingsTests
{
    using namespace usbmictests;

    namespace
    {
        struct KvUsbPlusOnMain : MicrophonePagesOnMain
        {
            explicit KvUsbPlusOnMain (bool alsoYdMicro = false)
            {
                auto& m = plug (kvUsbPlusId, "KV1");
                m.mixer->range = { 0.0f, 100.0f, 1.0f };
                m.mixer->levels = { 37.0f };

                if (alsoYdMicro)
                    plug (ydMicroId, "YD1");

                startMain();
            }

            Microphone& mic() { return mics[kvUsbPlusId]; }
            BaseSessionInfo& rec() { return record (mic().key); }
            KvUsbPlusSettings& openPage() { return open<KvUsbPlusSettings> (mic().key); }

            /** Every slot the page may have connected to the record. */
            size_t slotsOnRecord()
            {
                auto& r = rec();
                auto& fx = r.microphone.aphexFx[0];
                return r.microphone.endpointVolume[0].level.changed.slot_count() + r.microphone.endpointVolume[0].available.changed.slot_count()
                     + r.microphone.highPassFilter[0].changed.slot_count() + fx.noiseGate.changed.slot_count() + fx.compressor.changed.slot_count()
                     + fx.auralExciter.changed.slot_count() + fx.bigBottom.changed.slot_count();
            }
        };
    }

    TEST (KvUsbPlusSettings, OnAZeroTo100RangeGain37ShowsLevel37AndBackWithoutALoop)
    {
        KvUsbPlusOnMain f;
        auto& page = f.openPage();
        auto& rec = f.rec();
        auto& mixer = *f.mic().mixer;

        EXPECT_EQ (page.getInputLevel().level.get(), 37);
        EXPECT_TRUE (mixer.writes.empty());

        int gainChanges = 0;
        sigslot::scoped_connection c = rec.microphone.endpointVolume[0].level.changed.connect ([&] (float) { ++gainChanges; });
        page.getInputLevel().callout.getSlider().setValue (80);
        letTimerRun();
        page.getInputLevel().callout.getSlider().setValue (37);
        letTimerRun();

        EXPECT_EQ (rec.microphone.endpointVolume[0].level.get(), 37.0f);
        EXPECT_EQ (page.getInputLevel().level.get(), 37);
        EXPECT_EQ (mixer.writes, (std::vector<std::pair<int, float>> { { CaptureMixer::master, 80.0f }, { CaptureMixer::master, 37.0f } }));
        EXPECT_LE (gainChanges, 4);   // each change, and the session binding's echo of it
    }

    TEST (KvUsbPlusSettings, NoiseGateSwitchesOnWithTheMicrophonesDefaultsInOneWriteAndOffKeepingThem)
    {
        KvUsbPlusOnMain f;
        auto& page = f.openPage();
        auto& gate = f.rec().microphone.aphexFx[0].noiseGate;
        int saveEnabled = 0;
        sigslot::scoped_connection c = page.settingsChanged.connect ([&] { ++saveEnabled; });

        auto changes = 0;
        sigslot::scoped_connection g = gate.changing.connect ([&] (const NoiseGateParams&) { ++changes; });
        f.mic().device->clearLog();

        press (page.getNoiseGateButton());
        const auto on = gate.get();
        EXPECT_EQ (on.enabled, 1);
        EXPECT_EQ (on.threshold, -40.0f);
        EXPECT_EQ (on.attack, 30.0f);
        EXPECT_EQ (on.hold, 0.05f);
        EXPECT_EQ (on.release, 0.2f);
        EXPECT_EQ (on.range, -9.0f);
        EXPECT_EQ (on.hysteresis, 0.2f);
        EXPECT_EQ (changes, 1);
        EXPECT_EQ (page.getNoiseGateButton().getButtonText(), juce::translate ("ON"));
        EXPECT_TRUE (page.getNoiseGateButton().getToggleState());
        EXPECT_EQ (saveEnabled, 1);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.mic().device->getProcessorRequests().empty(); }));
        testsupport::runMessageLoopFor (100ms);
        const auto writesOn = f.mic().device->getProcessorRequests().size();
        testsupport::renderToPng (f.container(), "kvusbplus-gate-on.png");

        press (page.getNoiseGateButton());
        auto off = gate.get();
        EXPECT_EQ (off.enabled, 0);
        off.enabled = 1;
        EXPECT_EQ (off, on);
        EXPECT_EQ (changes, 2);
        EXPECT_EQ (page.getNoiseGateButton().getButtonText(), "Off");
        EXPECT_EQ (saveEnabled, 2);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.mic().device->getProcessorRequests().size() > writesOn; }));
    }

    TEST (KvUsbPlusSettings, ACompressorOutsideMode2OnlyFlipsItsFlag)
    {
        KvUsbPlusOnMain f;
        auto& page = f.openPage();
        auto& compressor = f.rec().microphone.aphexFx[0].compressor;

        for (int mode : { 0, 1 })
        {
            SCOPED_TRACE (mode);
            CompressorParams p;
            p.mode = mode;
            p.modeOneValues = { -20.0f, 3.0f, 5.0f, 1.0f, 2.0f, 4.0f };
            p.threshold = -10.0f;
            compressor.set (p);

            press (page.getCompressorButton());
            auto now = compressor.get();
            EXPECT_EQ (now.enabled, 1);
            EXPECT_EQ (now.modeOneValues, p.modeOneValues);
            EXPECT_EQ (now.threshold, -10.0f);

            press (page.getCompressorButton());
            EXPECT_EQ (compressor.get().enabled, 0);
        }

        // In mode 2 switching on brings the microphone's mode-2 defaults.
        CompressorParams p;
        p.mode = 2;
        compressor.set (p);
        press (page.getCompressorButton());
        EXPECT_EQ (compressor.get().threshold, -25.0f);
        EXPECT_EQ (compressor.get().makeUpGain, 3.0f);
        EXPECT_EQ (compressor.get().enabled, 1);
    }

    TEST (KvUsbPlusSettings, HighPassCyclesWithItsPictures)
    {
        KvUsbPlusOnMain f;
        auto& page = f.openPage();
        auto& hpf = page.getHighPass();
        EXPECT_EQ (hpf.edgeIndentFactor.get(), 0.3f);

        const juce::Drawable* previous = hpf.getNormalImage();

        for (auto [value, inset] : { std::pair { 1, 0.25f }, std::pair { 2, 0.25f }, std::pair { 0, 0.3f } })
        {
            press (hpf);
            EXPECT_EQ ((int) f.rec().microphone.highPassFilter[0].get(), value);
            EXPECT_EQ (hpf.edgeIndentFactor.get(), inset);
            EXPECT_NE (hpf.getNormalImage(), previous);
            previous = hpf.getNormalImage();
            testsupport::renderToPng (hpf, "kvusbplus-hpf-" + juce::String (value) + ".png", 2.0f);
        }
    }

    TEST (KvUsbPlusSettings, VisibleControlsAreCentred78ApartAndWideCaptionsWidenAroundTheirControl)
    {
        KvUsbPlusOnMain f;
        auto& page = f.openPage();
        f.container().setSize (640, 600);
        const auto& rows = page.getRows();
        ASSERT_EQ (rows.size(), 6u);
        EXPECT_EQ (rows[0].control->getX(), (640 - (78 * 6 - 22)) / 2);

        // "Aural Exciter" is wider than 51 px at 11 points.
        const auto& caption = *rows[4].caption;
        const auto textWidth = (int) std::ceil (caption.getFont().getStringWidthFloat (caption.getText()));
        ASSERT_GT (textWidth, 51);
        EXPECT_EQ (caption.getWidth(), textWidth + 5);
        EXPECT_NEAR (caption.getBounds().getCentreX(), rows[4].control->getBounds().getCentreX(), 1);

        rows[1].control->setVisible (false);
        rows[3].control->setVisible (false);
        page.resized();
        const auto left = (640 - (78 * 4 - 22)) / 2;
        int i = 0;

        for (const auto& row : rows)
        {
            if (! row.control->isVisible())
            {
                EXPECT_FALSE (row.caption->isVisible());
                continue;
            }

            EXPECT_EQ (row.control->getX(), left + 78 * i++);
        }

        EXPECT_EQ (i, 4);
    }

    TEST (KvUsbPlusSettings, AnEditEnablesSaveToMicrophoneAndPressingItSavesOnce)
    {
        KvUsbPlusOnMain f;
        f.openPage();
        auto& save = f.container().getSaveButton();
        EXPECT_TRUE (save.isVisible());
        EXPECT_FALSE (save.isEnabled());
        EXPECT_EQ (save.getButtonText(), "Save to Microphone");

        press (f.page<KvUsbPlusSettings>().getBigBottomButton());
        EXPECT_TRUE (save.isEnabled());
        EXPECT_EQ (f.rec().microphone.aphexFx[0].bigBottom.get().drive, 80.0f);
        testsupport::renderToPng (f.container(), "kvusbplus-edited.png");

        f.mic().device->clearLog();
        save.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (save.isEnabled());
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.setsOf (f.mic(), 10).empty(); }));
        testsupport::runMessageLoopFor (100ms);
        EXPECT_EQ (f.setsOf (f.mic(), 10), (std::vector<int> { 0 }));
    }

    TEST (KvUsbPlusSettings, MovingToAnotherKindDropsTheRecordTimerAndCallOut)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        KvUsbPlusOnMain f (true);
        const auto before = f.slotsOnRecord();
        auto& page = f.openPage();
        EXPECT_GT (f.slotsOnRecord(), before);
        EXPECT_TRUE (page.isTimerRunning());

        f.main->addToDesktop (0);
        f.main->setVisible (true);
        press (page.getInputLevel());
        auto* box = openBoxOf (page.getInputLevel().callout);
        ASSERT_NE (box, nullptr);
        testsupport::renderToPng (*box, "kvusbplus-level-callout.png", 2.0f);

        f.open<YdMicroSettings> (f.mics[f.ydMicroId].key);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return openBoxOf (page.getInputLevel().callout) == nullptr; }));
        EXPECT_EQ (f.slotsOnRecord(), before);
        EXPECT_FALSE (page.isTimerRunning());
        EXPECT_EQ (page.getHeight(), UsbMicSettingsPage::pageHeight);
        EXPECT_FALSE (f.container().getSaveButton().isVisible());
        f.main->removeFromDesktop();
    }
}
