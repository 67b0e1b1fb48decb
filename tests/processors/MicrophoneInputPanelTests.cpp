// The USB microphones' processor pages (compressor, noise gate, high-pass filter) and the
// basic panel's layout, in the audio setup of the main component with simulated microphones.

#include "usbmic/audiosetup/AudioSetupOnMain.h"

#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

namespace microphoneInputPanelTests
{
    using namespace audiosetuptests;

    namespace
    {
        /** The overlay open on the microphone in advanced mode, showing the page. */
        InputProcessingPanel& openPage (AudioSetupOnMain& f, DeviceUID key, Page id)
        {
            f.openAudioSetup (key);
            f.record (key).microphone.depthSparklePunch.advancedProcessing.set (true);
            f.basic().selectedPanel.set (id);
            EXPECT_TRUE (f.page (id).isVisible());
            return f.page (id);
        }

        CompressorParams modeTwoCompressor()
        {
            CompressorParams p;
            p.mode = 2;
            p.threshold = -25.0f;
            p.ratio = 2.0f;
            p.attack = 0.7f;
            p.release = 21.0f;
            p.makeUpGain = 3.0f;
            p.enabled = 1;
            return p;
        }
    }

    TEST (MicrophoneInputPanels, CompressorKnobsReachTheRecordAtTheNextTickOnlyInTheSecondLayout)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;
        auto& compressor = f.record (key).microphone.aphexFx[0].compressor;
        compressor.set (modeTwoCompressor());
        auto& page = openPage (f, key, Page::compressorPage);

        EXPECT_EQ (page.getRotary (0).value.get(), -25.0f);
        EXPECT_EQ (page.getRotary (4).value.get(), 3.0f);
        EXPECT_TRUE (page.getPowerSwitch().powerState.get());
        testsupport::renderToPng (f.panel(), "audiosetup-page-compressor.png");

        page.getRotary (0).value.set (-12.0f);
        EXPECT_EQ (compressor.get().threshold, -25.0f) << "not before the tick";
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return compressor.get().threshold == -12.0f; }, 30s));

        // A record in the first layout is not the knobs' business.
        auto modeOne = modeTwoCompressor();
        modeOne.mode = 1;
        modeOne.modeOneValues = { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f };
        compressor.set (modeOne);
        page.getRotary (1).value.set (4.0f);
        AudioSetupOnMain::letTicksRun();
        EXPECT_EQ (compressor.get().ratio, 2.0f);
        EXPECT_EQ (compressor.get().modeOneValues[5], 6.0f);

        // Power off clears the flag and disables the knobs; a record change moves the switch
        // without a write.
        compressor.set (modeTwoCompressor());
        usbmictests::press (page.getPowerSwitch().getButton());
        EXPECT_EQ (compressor.get().enabled, 0);
        EXPECT_FALSE (page.getRotary (0).isEnabled());

        testsupport::PropertyEmissions<CompressorParams> emitted (compressor);
        compressor.set (modeTwoCompressor());
        EXPECT_TRUE (page.getPowerSwitch().powerState.get());
        EXPECT_TRUE (page.getRotary (0).isEnabled());
        EXPECT_EQ (emitted.count(), 1);
    }

    TEST (MicrophoneInputPanels, GateRangeShowsNegatedAndTurningItWritesTheNegative)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;
        auto& gate = f.record (key).microphone.aphexFx[0].noiseGate;
        NoiseGateParams p { 1, -40.0f, 30.0f, 0.05f, 0.2f, -40.0f, 0.2f };
        gate.set (p);
        auto& page = openPage (f, key, Page::noiseGatePage);
        auto& range = page.getRotary (4);

        EXPECT_EQ (range.value.get(), 40.0f);
        EXPECT_EQ (range.valueLabel.getText(), "-40.0dB");
        EXPECT_EQ (page.getRotary (5).valueLabel.getText(), "20%");
        testsupport::renderToPng (f.panel(), "audiosetup-page-noise-gate.png");

        range.value.set (10.0f);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return gate.get().range == -10.0f; }, 30s));
        EXPECT_EQ (gate.get().threshold, -40.0f);
    }

    TEST (MicrophoneInputPanels, HighPassShowsTheMicrophonesCutOffsAndFollowsTheRecord)
    {
        AudioSetupOnMain f;

        struct Row
        {
            const char* name;
            DeviceUID key;
            const char* lowText;
            bool highShown;
        };

        const Row rows[] = {
            { "Talvo USB", f.talvo().key, "60 Hz", false },
            { "KV1 5th Gen", f.kv1().key, "75 Hz", true },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto& page = dynamic_cast<InputHighPassPanel&> (openPage (f, row.key, Page::highPassPage));
            auto& filter = f.record (row.key).microphone.highPassFilter[0];
            EXPECT_EQ (page.lowCutLabel.getText(), row.lowText);
            EXPECT_EQ (page.highCutToggle.isVisible(), row.highShown);
            EXPECT_EQ (page.highCutLabel.isVisible(), row.highShown);
            testsupport::renderToPng (f.panel(), juce::String ("audiosetup-page-high-pass-") + (row.highShown ? "kv1" : "talvo") + ".png");

            filter.set (HighPassFiltrable (0));
            usbmictests::press (page.getPowerSwitch().getButton());
            EXPECT_EQ ((int) filter.get(), 1) << "power on chooses the lower cut-off";
            usbmictests::press (page.lowCutToggle);
            EXPECT_EQ ((int) filter.get(), 0);
            EXPECT_FALSE (page.getPowerSwitch().powerState.get());

            testsupport::PropertyEmissions<HighPassFiltrable> emitted (filter);
            filter.set (HighPassFiltrable (2));
            EXPECT_TRUE (page.getPowerSwitch().powerState.get());
            EXPECT_TRUE (page.highCutToggle.getToggleState());
            EXPECT_FALSE (page.lowCutToggle.getToggleState());
            // The session's binding may pass the value on more than once; the page adds no other.
            for (auto v : emitted.values)
                EXPECT_EQ ((int) v, 2) << "following the record writes nothing";

            usbmictests::press (page.getPowerSwitch().getButton());
            EXPECT_EQ ((int) filter.get(), 0);
            f.overlay().shown.set (false);
        }
    }

    TEST (MicrophoneInputPanels, ArrowsStepThroughTheFourPagesBothWays)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;
        openPage (f, key, Page::compressorPage);
        auto& selected = f.basic().selectedPanel;

        for (auto expected : { Page::noiseGatePage, Page::highPassPage, Page::exciterPage, Page::compressorPage })
        {
            usbmictests::press (f.page (selected.get()).getNavigation().nextButton);
            EXPECT_EQ (selected.get(), expected);
            EXPECT_TRUE (f.page (expected).isVisible());
        }

        for (auto expected : { Page::exciterPage, Page::highPassPage, Page::noiseGatePage, Page::compressorPage })
        {
            usbmictests::press (f.page (selected.get()).getNavigation().previousButton);
            EXPECT_EQ (selected.get(), expected);
        }
    }

    TEST (MicrophoneInputPanels, KnobGridsAndTheBasicPanelAreLaidOutOnTheFaceplate)
    {
        AudioSetupOnMain f;
        f.openAudioSetup (f.kv1().key);

        struct Grid
        {
            Page page;
            std::vector<juce::Rectangle<int>> cells;
        };

        const Grid grids[] = {
            { Page::compressorPage, { { 390, 91, 142, 53 }, { 532, 91, 142, 53 }, { 390, 154, 142, 53 }, { 532, 154, 142, 53 }, { 390, 217, 142, 53 } } },
            { Page::noiseGatePage,
              { { 390, 91, 142, 53 }, { 532, 91, 142, 53 }, { 390, 154, 142, 53 }, { 532, 154, 142, 53 }, { 390, 217, 142, 53 }, { 532, 217, 142, 53 } } },
            { Page::exciterPage, { { 390, 154, 142, 53 }, { 532, 154, 142, 53 }, { 390, 217, 142, 53 }, { 532, 217, 142, 53 } } },
        };

        for (const auto& grid : grids)
        {
            auto& page = f.page (grid.page);
            SCOPED_TRACE ((int) grid.page);
            ASSERT_EQ (page.getRotaries().size(), grid.cells.size());

            for (size_t i = 0; i < grid.cells.size(); ++i)
                EXPECT_EQ (page.getRotary (i).getBounds(), grid.cells[i]) << i;

            EXPECT_EQ (page.getPowerSwitch().getBounds(), juce::Rectangle<int> (263, 7, 86, 280));
            EXPECT_EQ (page.getNavigation().getBounds(), juce::Rectangle<int> (378, 28, 312, 40));
        }

        // A hidden knob takes the last placed cell and leaves no gap.
        auto& compressor = f.page (Page::compressorPage);
        compressor.getRotary (1).setVisible (false);
        compressor.resized();
        EXPECT_EQ (compressor.getRotary (1).getBounds(), juce::Rectangle<int> (390, 91, 142, 53));
        EXPECT_EQ (compressor.getRotary (2).getBounds(), juce::Rectangle<int> (532, 91, 142, 53));
        compressor.getRotary (1).setVisible (true);
        compressor.resized();

        // The basic panel: the processing switch at x = 100 and its caption from 130, or squeezed
        // left on a panel narrower than 130.
        struct Width
        {
            int width;
            juce::Rectangle<int> toggle, label;
        };

        for (const auto& w : { Width { 345, { 100, 224, 30, 30 }, { 130, 211, 215, 53 } }, Width { 120, { 95, 224, 30, 30 }, { 120, 211, 0, 53 } } })
        {
            SCOPED_TRACE (w.width);
            auto& basic = f.basic();
            basic.setSize (w.width, 316);
            EXPECT_EQ (basic.getProcessingToggle().getBounds(), w.toggle);
            EXPECT_EQ (basic.getProcessingLabel().getBounds(), w.label);
            EXPECT_EQ (basic.getAdvancedButton().getBounds(), juce::Rectangle<int> (0, 263, w.width, 53));
        }
    }
}
