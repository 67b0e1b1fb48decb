#include "ProcessorPanelHost.h"

#include "processors/ProcessorPower.h"
#include "processors/ProcessorSelector.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace processorSelectorPowerTests
{
    using namespace processorpanels;

    namespace
    {
        struct SelectorPowerHost : public Host
        {
            Property<ChannelProcessorType> selectedProcessor { processorNone };

            void select (int processor) { selectedProcessor.set ((ChannelProcessorType) processor); }
        };

        void press (juce::Button& button)
        {
            testsupport::click (button, { button.getWidth() / 2, button.getHeight() / 2 });
        }

        template <typename Column>
        void layOut (Column& column, int width, int height)
        {
            column.setSize (width, height);
        }
    }

    //==============================================================================
    TEST (AphexProcessorSelector, ArrowsStepAndWrapAtBothEnds)
    {
        struct Case
        {
            int from;
            bool next;
            int to;
        };

        SelectorPowerHost host;
        AphexProcessorSelectorPK selector (host.selectedProcessor, host.sourceType);
        selector.setSize (338, 44);

        for (auto [from, next, to] : { Case { 6, true, 0 }, { 0, false, 6 }, { -1, false, 6 }, { -1, true, 0 }, { 3, true, 4 }, { 3, false, 2 } })
        {
            host.select (from);
            press (next ? selector.nextButton : selector.previousButton);
            EXPECT_EQ (host.selectedProcessor.get(), to) << from << (next ? " next" : " previous");
        }
    }

    TEST (AphexProcessorSelector, NameFollowsTheValueAndKeepsItOutsideTheRange)
    {
        SelectorPowerHost host;
        AphexProcessorSelectorPK selector (host.selectedProcessor, host.sourceType);
        EXPECT_EQ (selector.nameLabel.getText(), "");
        EXPECT_EQ (selector.getDescription(), "");

        host.select (3);
        EXPECT_EQ (selector.nameLabel.getText(), " COMPRESSOR ");

        host.select (9);
        EXPECT_EQ (selector.nameLabel.getText(), " COMPRESSOR ");
        EXPECT_EQ (selector.getDescription(), " COMPRESSOR ");

        host.select (0);
        EXPECT_EQ (selector.nameLabel.getText(), "HIGH-PASS FILTER");
        host.select (-1);
        EXPECT_EQ (selector.nameLabel.getText(), "HIGH-PASS FILTER");
    }

    TEST (AphexProcessorSelector, ArrowsHideWhileTheHostedRecordIsInUse)
    {
        SelectorPowerHost host;
        AphexProcessorSelectorVL console (host.selectedProcessor, &host.tree, host.hostedDeviceHasProcessing, host.hostedInputSelected);
        AphexProcessorSelectorPK streamer (host.selectedProcessor, host.sourceType);
        EXPECT_TRUE (console.nextButton.isVisible() && console.previousButton.isVisible());
        EXPECT_TRUE (streamer.nextButton.isVisible());

        host.hostedInputSelected.set (true);
        EXPECT_TRUE (console.nextButton.isVisible());
        host.hostedDeviceHasProcessing.set (true);
        EXPECT_FALSE (console.nextButton.isVisible() || console.previousButton.isVisible());

        host.sourceType.set (6);
        EXPECT_FALSE (streamer.nextButton.isVisible() || streamer.previousButton.isVisible());
        host.sourceType.set (2);
        EXPECT_TRUE (streamer.nextButton.isVisible() && streamer.previousButton.isVisible());
    }

    //==============================================================================
    namespace
    {
        /** What the power column shows and toggles for each selected processor, with every
            processor on in both records. */
        struct PowerCase
        {
            int processor;
            bool lit;
            std::function<bool (ChannelState&)> on;
        };

        std::vector<PowerCase> powerCases()
        {
            return {
                { -1, false, nullptr },
                { 0, true, [] (ChannelState& r) { return r.hpf.on.get(); } },
                { 1, true, [] (ChannelState& r) { return r.deesser.on.get(); } },
                { 2, true, [] (ChannelState& r) { return r.noiseGate.get().enabled != 0; } },
                { 3, true, [] (ChannelState& r) { return r.compressor.get().enabled != 0; } },
                { 4, false, nullptr },
                { 5, true, [] (ChannelState& r) { return r.auralExciter.get().enabled != 0 && r.bigBottom.get().enabled != 0; } },
                { 6, true, [] (ChannelState& r) { return r.panning.on.get(); } },
                { 9, false, nullptr },
            };
        }
    }

    TEST (AphexProcessorPower, LampAndPressFollowTheSelectedProcessorInTheRecordInUse)
    {
        for (const auto& c : powerCases())
        {
            for (bool hostedNow : { false, true })
            {
                SelectorPowerHost host;
                host.useHostedDevice (hostedNow);
                AphexProcessorPowerVL power (host.selectedProcessor, host.channel, host.hosted, host.hostedDeviceHasProcessing,
                                             host.hostedInputSelected);
                layOut (power, 109, 320);
                host.select (c.processor);
                EXPECT_EQ (power.isLampLit(), c.lit) << c.processor;

                // Panning always edits the channel's own record.
                auto& inUse = hostedNow && c.processor != 6 ? host.hosted : host.channel;
                auto& other = &inUse == &host.channel ? host.hosted : host.channel;

                press (power.powerButton);

                if (c.on != nullptr)
                {
                    EXPECT_FALSE (c.on (inUse)) << c.processor << " hosted " << hostedNow;
                    EXPECT_TRUE (c.on (other)) << c.processor << " hosted " << hostedNow;
                    EXPECT_FALSE (power.isLampLit()) << c.processor;
                    press (power.powerButton);
                    EXPECT_TRUE (c.on (inUse) && power.isLampLit()) << c.processor;
                }
                else
                {
                    EXPECT_FALSE (power.isLampLit()) << c.processor;
                }
            }
        }
    }

    TEST (AphexProcessorPower, PressOfAnUnshownProcessorChangesNoRecord)
    {
        SelectorPowerHost host;
        AphexProcessorPowerPK power (host.selectedProcessor, host.channel, host.hosted, host.sourceType);
        layOut (power, 109, 320);

        for (int processor : { -1, 4, 9 })
        {
            host.select (processor);
            testsupport::PropertyEmissions<bool> hpf (host.channel.hpf.on), eq (host.channel.eq.on);
            testsupport::PropertyEmissions<CompressorParams> compressor (host.channel.compressor);
            press (power.powerButton);
            EXPECT_EQ (hpf.count() + eq.count() + compressor.count(), 0) << processor;
        }
    }

    TEST (AphexProcessorPower, ExciterFlipsEachFlagOnItsOwn)
    {
        SelectorPowerHost host;
        AphexProcessorPowerPK power (host.selectedProcessor, host.channel, host.hosted, host.sourceType);
        layOut (power, 109, 320);
        host.select (5);

        auto bottom = host.channel.bigBottom.get();
        bottom.enabled = 0;
        host.channel.bigBottom.set (bottom);
        EXPECT_TRUE (power.isLampLit());

        testsupport::PropertyEmissions<AuralExciterParams> aural (host.channel.auralExciter);
        press (power.powerButton);
        EXPECT_EQ (host.channel.auralExciter.get().enabled, 0);
        EXPECT_EQ (host.channel.bigBottom.get().enabled, 1);
        EXPECT_EQ (aural.count(), 1);
        EXPECT_TRUE (power.isLampLit());
    }

    TEST (AphexProcessorPower, LampFollowsBothRecordsAndTheRule)
    {
        SelectorPowerHost host;
        AphexProcessorPowerPK power (host.selectedProcessor, host.channel, host.hosted, host.sourceType);
        host.select (0);
        host.hosted.hpf.on.set (false);
        EXPECT_TRUE (power.isLampLit());

        host.sourceType.set (6);
        EXPECT_FALSE (power.isLampLit());
        host.hosted.hpf.on.set (true);
        EXPECT_TRUE (power.isLampLit());
        host.channel.hpf.on.set (false);
        EXPECT_TRUE (power.isLampLit());

        // Panning reads the channel's record whatever the rule says.
        host.select (6);
        host.hosted.panning.on.set (false);
        EXPECT_TRUE (power.isLampLit());
        host.channel.panning.on.set (false);
        EXPECT_FALSE (power.isLampLit());
    }

    //==============================================================================
    TEST (AphexEQPower, EachSwitchFlipsOneFieldOnlyWhileTheEqualiserIsSelected)
    {
        SelectorPowerHost host;
        AphexEQPowerVL column (host.selectedProcessor, host.channel, host.hosted, host.hostedDeviceHasProcessing, host.hostedInputSelected);
        layOut (column, 109, 320);
        host.useHostedDevice (true);

        struct Case
        {
            DeviceConfigButton& button;
            Property<bool> EqPropertyGroup::*field;
        };

        const Case cases[] = { { column.eqPowerButton, &EqPropertyGroup::on },
                               { column.eqHighButton, &EqPropertyGroup::highOn },
                               { column.eqMidButton, &EqPropertyGroup::midOn },
                               { column.eqLowButton, &EqPropertyGroup::lowOn } };

        host.select (3);
        for (const auto& c : cases)
        {
            press (c.button);
            EXPECT_TRUE ((host.hosted.eq.*c.field).get());
            EXPECT_FALSE (c.button.isActive());
        }

        host.select (4);
        for (const auto& c : cases)
        {
            EXPECT_TRUE (c.button.isActive());
            press (c.button);
            for (const auto& d : cases)
            {
                EXPECT_EQ ((host.hosted.eq.*d.field).get(), &d.button != &c.button) << c.button.getDescription();
                EXPECT_TRUE ((host.channel.eq.*d.field).get());
            }
            EXPECT_FALSE (c.button.isActive());
            press (c.button);
        }

        // Back to the channel's record: the switches show its values.
        host.channel.eq.midOn.set (false);
        host.hostedInputSelected.set (false);
        EXPECT_FALSE (column.eqMidButton.isActive());
        EXPECT_TRUE (column.eqHighButton.isActive());
    }

    TEST (AphexEQPower, SwitchesAreStackedInQuarters)
    {
        SelectorPowerHost host;
        AphexEQPowerPK column (host.selectedProcessor, host.channel, host.hosted, host.sourceType);
        column.setSize (109, 260);

        // H 240, quarters of 60 from y 10; W 102.
        EXPECT_EQ (column.eqPowerButton.getBounds(), juce::Rectangle<int> (38, 20, 40, 40));
        EXPECT_EQ (column.eqHighButton.getY(), 80);
        EXPECT_EQ (column.eqMidButton.getY(), 140);
        EXPECT_EQ (column.eqLowButton.getY(), 200);
    }

    TEST (ProcessorColumns, RenderSelectorPowerAndEqualiserColumns)
    {
        SelectorPowerHost compressorHost, eqHost;
        AphexProcessorSelectorPK selector (compressorHost.selectedProcessor, compressorHost.sourceType);
        AphexProcessorPowerPK power (compressorHost.selectedProcessor, compressorHost.channel, compressorHost.hosted, compressorHost.sourceType);
        AphexEQPowerPK eq (eqHost.selectedProcessor, eqHost.channel, eqHost.hosted, eqHost.sourceType);
        compressorHost.select (3);
        eqHost.select (4);
        eqHost.channel.eq.midOn.set (false);

        juce::Component board;
        board.setSize (600, 320);
        selector.setBounds (250, 15, 338, 44);
        power.setBounds (0, 0, 109, 320);
        eq.setBounds (120, 0, 109, 320);
        board.addAndMakeVisible (selector);
        board.addAndMakeVisible (power);
        board.addAndMakeVisible (eq);

        juce::Image sheet (juce::Image::ARGB, 600, 320, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xffd4d7d6u));
            board.paintEntireComponent (g, false);
        }
        EXPECT_TRUE (testsupport::writePng (sheet, "processor-columns.png").existsAsFile());
    }
}
