#include "ProcessorPanelHost.h"

#include "processors/AphexProcessing.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace aphexProcessingTests
{
    using namespace processorpanels;

    namespace
    {
        /** The channel configuration's part as the processor page sees it: the host's selected
            processor and press signal, and the records and flags of the processor panels' host. */
        struct AphexPageHost : public Host
        {
            AphexPageHost()
            {
                // The tree's pan positions (0 to 1), as the bridges leave them.
                channel.panning.pan.set (0.76f);
            }

            void select (int processor) { selectedProcessor.set ((ChannelProcessorType) processor); }

            Property<ChannelProcessorType> selectedProcessor { processorNone };
            sigslot::signal_st<> pressed;
        };

        std::unique_ptr<AphexProcessingVL> makeConsolePage (AphexPageHost& host)
        {
            auto page = std::make_unique<AphexProcessingVL> (host.selectedProcessor, &host.tree, host.pressed, host.stereoPan, host.eqModes,
                                                             host.hostedInputSelected, host.channel, host.hosted,
                                                             host.hostedDeviceHasProcessing, host.hostedDeviceHasFixedHighPass);
            page->setSize (757, 346);
            return page;
        }

        std::unique_ptr<AphexProcessingPK> makeStreamerPage (AphexPageHost& host)
        {
            auto page = std::make_unique<AphexProcessingPK> (&host.tree, host.sourceType, host.selectedProcessor, host.channel, host.hosted,
                                                             host.hostedDeviceHasFixedHighPass, host.eqModes);
            page->setSize (757, 346);
            return page;
        }

        int shownPanel (AphexProcessingUI& page)
        {
            auto shown = -1;
            for (int k = 0; k < channelProcessorCount; ++k)
                if (page.panels[(size_t) k]->isVisible())
                    shown = shown == -1 ? k : -2;
            return shown;
        }

        int shownGraph (AphexProcessingUI& page)
        {
            auto shown = -1;
            for (int k = 0; k < channelProcessorCount; ++k)
                if (page.graphFor (k).isVisible())
                    shown = shown == -1 ? k : -2;
            return shown;
        }
    }

    TEST (AphexProcessingPage, ShowsThePanelGraphAndColumnOfTheSelectedProcessor)
    {
        for (bool console : { true, false })
        {
            AphexPageHost host;
            std::unique_ptr<AphexProcessingUI> page;
            if (console)
                page = makeConsolePage (host);
            else
                page = makeStreamerPage (host);

            // Nothing but the selector before the host selects.
            EXPECT_EQ (shownPanel (*page), -1);
            EXPECT_FALSE (page->deactivatedLabel.isVisible() || page->processorPower->isVisible());

            for (int processor : { 0, 1, 2, 3, 4, 5, 6, -1, 9 })
            {
                host.select (processor);
                const auto valid = processor >= 0 && processor < channelProcessorCount;
                EXPECT_EQ (shownPanel (*page), valid ? processor : -1) << processor;
                EXPECT_EQ (shownGraph (*page), valid ? processor : -1) << processor;
                EXPECT_EQ (page->processorPower->isVisible(), processor != 4) << processor;
                EXPECT_EQ (page->equaliserPower->isVisible(), processor == 4) << processor;
                EXPECT_EQ (page->deactivatedLabel.isVisible(), ! valid) << processor;
                EXPECT_EQ (page->noiseGateGraph.active.get(), processor == 2) << processor;
                EXPECT_TRUE (page->selector->isVisible());
            }
        }
    }

    TEST (AphexProcessingPage, AnOffProcessorShowsDeactivatedAndTheExciterGraphStays)
    {
        AphexPageHost host;
        auto page = makeStreamerPage (host);
        host.select (2);
        EXPECT_TRUE (page->noiseGateGraph.isVisible() && page->noiseGateGraph.isRunning());

        auto gate = host.channel.noiseGate.get();
        gate.enabled = 0;
        host.channel.noiseGate.set (gate);
        EXPECT_FALSE (page->noiseGateGraph.isVisible() || page->noiseGateGraph.isRunning());
        EXPECT_TRUE (page->deactivatedLabel.isVisible());

        gate.enabled = 1;
        host.channel.noiseGate.set (gate);
        EXPECT_TRUE (page->noiseGateGraph.isVisible() && page->noiseGateGraph.isRunning());
        EXPECT_FALSE (page->deactivatedLabel.isVisible());

        auto aural = host.channel.auralExciter.get();
        aural.enabled = 0;
        host.channel.auralExciter.set (aural);
        host.select (5);
        EXPECT_TRUE (page->exciterGraph->isVisible());
        EXPECT_FALSE (page->deactivatedLabel.isVisible());
    }

    TEST (AphexProcessingPage, GraphsFollowTheRecordInUseAndPanningTheChannel)
    {
        AphexPageHost host;
        auto page = makeConsolePage (host);
        host.select (3);
        EXPECT_FLOAT_EQ (page->compressorGraph.ratio.get(), 3.0f);
        EXPECT_FALSE (page->compressorGraph.showLevelDot);

        host.useHostedDevice (true);
        EXPECT_FLOAT_EQ (page->compressorGraph.ratio.get(), 4.0f);
        EXPECT_FLOAT_EQ (page->highPassGraph.frequency.get(), 71.0f);

        // A change of the record not in use reaches no graph; pan stays with the channel.
        auto c = host.channel.compressor.get();
        c.ratio = 8.0f;
        host.channel.compressor.set (c);
        EXPECT_FLOAT_EQ (page->compressorGraph.ratio.get(), 4.0f);

        host.channel.panning.pan.set (1.5f);
        EXPECT_FLOAT_EQ (page->panningGraph.pan.get(), 0.76f);
        host.channel.panning.pan.set (1.0f);
        EXPECT_FLOAT_EQ (page->panningGraph.pan.get(), 1.0f);

        host.stereoPan.set (true);
        EXPECT_TRUE (page->panningGraph.stereo.get());

        // The graph never writes back.
        page->compressorGraph.ratio.set (2.5f);
        EXPECT_FLOAT_EQ (host.hosted.compressor.get().ratio, 4.0f);
    }

    TEST (AphexProcessingPage, HostedHighPassPresetsAreWritten)
    {
        struct Case
        {
            bool fixed, lower, higher;
            float written;
        };

        for (auto [fixed, lower, higher, written] : { Case { true, false, false, 60.0f }, { false, true, false, 75.0f }, { false, false, true, 150.0f } })
        {
            AphexPageHost host;
            host.hostedDeviceHasFixedHighPass.set (fixed);
            auto page = makeConsolePage (host);
            host.select (0);
            host.useHostedDevice (true);
            host.hosted.hpf.spareFlag1.set (lower);
            host.hosted.hpf.spareFlag2.set (higher);
            EXPECT_FLOAT_EQ (host.hosted.hpf.frequency.get(), written) << written;
            EXPECT_FLOAT_EQ (host.channel.hpf.frequency.get(), 70.0f);
        }
    }

    TEST (AphexProcessingPage, APressAnywhereOnTheConsolePageIsReported)
    {
        AphexPageHost host;
        auto page = makeConsolePage (host);
        host.select (3);
        auto presses = 0;
        sigslot::scoped_connection c = host.pressed.connect ([&presses] { ++presses; });

        testsupport::click (*page, { 100, 300 });
        auto& knob = *page->panels[3];
        knob.mouseDown (testsupport::mouseEventAt (knob, knob, { 10, 10 }, juce::Time::getCurrentTime(), juce::Time::getCurrentTime()));
        EXPECT_GE (presses, 1);
    }

    TEST (AphexProcessingPage, OutlivedByTheRecordsAndFlagsItUsed)
    {
        for (bool console : { true, false })
        {
            AphexPageHost host;
            {
                std::unique_ptr<AphexProcessingUI> page;
                if (console)
                    page = makeConsolePage (host);
                else
                    page = makeStreamerPage (host);
                host.select (2);
                host.useHostedDevice (true);
                host.select (6);
                host.useHostedDevice (false);
            }

            host.stereoPan.set (true);
            host.select (4);
            host.useHostedDevice (true);
            host.hostedDeviceHasFixedHighPass.set (true);
            for (auto* r : { &host.channel, &host.hosted })
            {
                Host::fill (*r, 3.0f);
                for (auto* flag : { &r->hpf.on, &r->deesser.on, &r->eq.on, &r->eq.lowOn, &r->eq.midOn, &r->eq.highOn, &r->panning.on, &r->hpf.spareFlag1, &r->hpf.spareFlag2 })
                    flag->set (! flag->get());
                r->panning.pan.set (0.1f);
                r->panning.panL.set (0.2f);
                r->panning.panR.set (0.3f);
                r->hpf.slope.set (18.0f);
                r->deesser.threshold.set (-30.0f);
                r->eq.highGain.set (3.0f);
            }
            SUCCEED();
        }
    }

    TEST (AphexProcessingPage, RendersEveryProcessorAtTheHostSize)
    {
        AphexPageHost host;
        auto page = makeStreamerPage (host);

        for (int processor : { -1, 0, 1, 2, 3, 4, 5, 6, 9 })
        {
            host.select (processor);
            if (processor == 2)
                for (int i = 0; i < 40; ++i)
                {
                    host.channel.noiseGate.set (host.channel.noiseGate.get());
                    page->noiseGateGraph.level.set (0.02f + 0.5f * (float) (i % 10) / 10.0f);
                    page->noiseGateGraph.timerCallback();
                }

            EXPECT_TRUE (testsupport::renderToPng (*page, "processor-page-" + juce::String (processor) + ".png").existsAsFile());
        }
    }
}
