// The processing page's lists: the advanced processor rows for the channel and for the
// devices on the console's USB host input, the basic knobs and the effects buttons.

#include "ProcessingPageHost.h"

#include "console/processing/lists/EffectsBasicControls.h"
#include "console/processing/lists/ProcessingAdvancedControls.h"
#include "console/processing/lists/ProcessingBasicControls.h"
#include "console/processing/page/ProcessingTabs.h"
#include "console/setup/ConfigRotarySlider.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <gtest/gtest.h>

namespace processingListsTests
{
    using namespace processingpage;

    using ListRow = ProcessingAdvancedControls::Row;

    namespace
    {
        enum class Variant
        {
            console,
            streamer
        };

        /** The list of either variant at 304 x 180 (a working area of 264 x 158), on the hosted
            device of that product, or on the channel itself for product -1. */
        std::unique_ptr<ProcessingAdvancedControls> makeList (PageHost& host, Variant v, int product, sigslot::signal_st<>& pressed)
        {
            std::unique_ptr<ProcessingAdvancedControls> list;
            host.hostedProductId.set (product < 0 ? 65535 : product);

            if (v == Variant::console)
            {
                host.hostedDeviceHasProcessing.set (product >= 0);
                host.hostedInputSelected.set (product >= 0);
                list = std::make_unique<ProcessingAdvancedControlsVL> (&host.tree, host.selectedProcessor, pressed, host.hostedProductId,
                                                                       host.hostedInputSelected, host.channel, host.hosted,
                                                                       host.hostedDeviceHasProcessing);
            }
            else
            {
                list = std::make_unique<ProcessingAdvancedControlsPK> (host.sourceType, host.selectedProcessor, host.channel, host.hosted,
                                                                       host.hostedProductId);
                host.sourceType.set (product < 0 ? 0 : 6);
            }

            list->setSize (304, 180);
            return list;
        }

        std::vector<int> shownRows (ProcessingAdvancedControls& list)
        {
            std::vector<int> rows;

            for (int i = 0; i < ProcessingAdvancedControls::numRows; ++i)
                if (list.getRow (i).isVisible())
                    rows.push_back (i);

            return rows;
        }

        juce::Rectangle<int> at (int x, int y) { return { x, y, 66, 66 }; }
    }

    TEST (ProcessingAdvancedList, TheHostedProductDecidesRowsPlacesAndClicks)
    {
        struct Case
        {
            int product;
            Variant variant;
            std::vector<int> rows;
            std::vector<std::pair<int, juce::Rectangle<int>>> places;
        };

        const auto vl = Variant::console, pk = Variant::streamer;
        const std::vector<Case> cases {
            { -1, vl, { 0, 1, 2, 3, 4, 5, 6, 7 }, { { 0, at (20, 17) }, { 3, at (218, 17) }, { 4, at (20, 96) }, { 7, at (218, 96) }, { 8, at (86, 17) } } },
            { -1, pk, { 0, 1, 2, 3, 4, 5, 6, 7 }, { { 1, at (86, 17) }, { 6, at (152, 96) } } },
            { 99, vl, { 0, 1, 2, 3, 4, 5, 6, 7 }, { { 2, at (152, 17) } } },
            { 21, vl, { 2, 3, 5, 6 }, { { 2, at (20, 56) }, { 3, at (86, 56) }, { 5, at (152, 56) }, { 6, at (218, 56) } } },
            { 21, pk, { 2, 3, 5, 6 }, { { 6, at (218, 56) } } },
            { 51, vl, { 0, 2, 3, 5, 6 }, { { 0, at (31, 17) }, { 2, at (119, 17) }, { 3, at (207, 17) }, { 5, at (75, 96) }, { 6, at (163, 96) } } },
            { 74, pk, { 0, 2, 3, 5, 6 }, { { 5, at (75, 96) } } },
            { 26, vl, { 0, 2, 3, 5, 6, 8 }, { { 8, at (31, 96) }, { 5, at (119, 96) }, { 6, at (207, 96) } } },
            { 28, pk, { 0, 2, 3, 5, 6, 8 }, { { 3, at (207, 17) } } },
            { 88, vl, { 7 }, { { 7, at (119, 96) } } },
            { 88, pk, {}, {} },
        };

        for (const auto& c : cases)
        {
            PageHost host;
            sigslot::signal_st<> pressed;
            auto list = makeList (host, c.variant, c.product, pressed);
            const auto label = juce::String (c.product) + (c.variant == vl ? " VL" : " PK");

            EXPECT_EQ (shownRows (*list), c.rows) << label;

            for (const auto& [row, bounds] : c.places)
                EXPECT_EQ (list->getRow (row).getBounds(), bounds) << label << " row " << row;
        }
    }

    TEST (ProcessingAdvancedList, SomeMicrophonesSwitchTheirProcessorsInsteadOfOpeningThem)
    {
        struct Case
        {
            int product;
            int row;
            ChannelProcessorType selected;
            std::function<bool (ChannelState&)> hostedChange;
        };

        auto compressorOn = [] (ChannelState& r) { return r.compressor.get().enabled != 0; };
        const std::vector<Case> cases {
            { -1, ListRow::compressorRow, processorCompressor, nullptr },
            { -1, ListRow::bigBottomRow, processorExciter, nullptr },
            { 51, ListRow::compressorRow, processorCompressor, nullptr },
            { 74, ListRow::noiseGateRow, processorNoiseGate, nullptr },
            { 88, ListRow::panningRow, processorPanning, nullptr },
            { 21, ListRow::compressorRow, processorNone, compressorOn },
            { 53, ListRow::noiseGateRow, processorNone, [] (ChannelState& r) { return r.noiseGate.get().enabled != 0; } },
            { 26, ListRow::highBoostRow, processorNone, [] (ChannelState& r) { return r.eq.on.get(); } },
        };

        for (const auto& c : cases)
        {
            for (auto v : { Variant::console, Variant::streamer })
            {
                PageHost host;
                sigslot::signal_st<> pressed;
                auto list = makeList (host, v, c.product, pressed);
                const auto label = juce::String (c.product) + " row " + juce::String (c.row);

                list->getRow (c.row).triggerClick();
                testsupport::drainMessageLoop();

                EXPECT_EQ (host.selectedProcessor.get(), c.selected) << label;

                // A switch click flips the device's processor; the row follows the record.
                if (c.hostedChange != nullptr)
                {
                    EXPECT_TRUE (c.hostedChange (host.hosted)) << label;
                    EXPECT_TRUE (list->getRow (c.row).selected.get()) << label;
                    EXPECT_FALSE (c.hostedChange (host.channel)) << label;
                }
            }
        }
    }

    TEST (ProcessingAdvancedList, TheExciterRowsSwitchBothStagesTogether)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        auto list = makeList (host, Variant::console, 28, pressed);

        host.hosted.auralExciter.set ({ 1, 50.0f, 1700.0f, 0.0f });
        host.hosted.bigBottom.set ({ 0, 50.0f, 120.0f, 0.0f });
        EXPECT_TRUE (list->getRow (ListRow::exciterRow).selected.get());
        EXPECT_FALSE (list->getRow (ListRow::bigBottomRow).selected.get());

        list->getRow (ListRow::exciterRow).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.hosted.auralExciter.get().enabled, 0);
        EXPECT_EQ (host.hosted.bigBottom.get().enabled, 0);

        host.hosted.auralExciter.set ({ 1, 50.0f, 1700.0f, 0.0f });
        list->getRow (ListRow::bigBottomRow).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.hosted.auralExciter.get().enabled, 1);
        EXPECT_EQ (host.hosted.bigBottom.get().enabled, 1);
        EXPECT_EQ (host.selectedProcessor.get(), processorNone);
    }

    TEST (ProcessingAdvancedList, RowsFollowTheRecordInUseAndPanningAlwaysTheChannel)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        auto list = makeList (host, Variant::console, -1, pressed);

        host.channel.hpf.on.set (true);
        host.hosted.hpf.on.set (false);
        host.hosted.panning.on.set (true);
        EXPECT_TRUE (list->getRow (ListRow::highPassRow).selected.get());
        EXPECT_FALSE (list->getRow (ListRow::panningRow).selected.get());

        // The hosted input without processing of its own keeps the channel's record.
        host.hostedInputSelected.set (true);
        EXPECT_FALSE (list->isUsingHostedDevice());
        EXPECT_TRUE (list->getRow (ListRow::highPassRow).selected.get());

        host.hostedProductId.set (99);
        host.hostedDeviceHasProcessing.set (true);
        EXPECT_TRUE (list->isUsingHostedDevice());
        EXPECT_FALSE (list->getRow (ListRow::highPassRow).selected.get());
        EXPECT_FALSE (list->getRow (ListRow::panningRow).selected.get());

        // Compressor and gate rows follow their records one way.
        auto c = host.hosted.compressor.get();
        c.enabled = 1;
        host.hosted.compressor.set (c);
        EXPECT_TRUE (list->getRow (ListRow::compressorRow).selected.get());
        host.channel.panning.on.set (true);
        EXPECT_TRUE (list->getRow (ListRow::panningRow).selected.get());
    }

    TEST (ProcessingAdvancedList, HoverShowsTheTagUntilAnotherApplicationTakesTheForeground)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        auto list = makeList (host, Variant::console, -1, pressed);
        auto foreground = true;
        list->isForegroundProcess = [&] { return foreground; };

        auto& row = list->getRow (ListRow::compressorRow);
        list->mouseMove (testsupport::dragEventAt (row, { 30, 30 }, { 30, 30 }));
        EXPECT_TRUE (list->getBubble (ListRow::compressorRow).isVisible());
        EXPECT_FALSE (list->getBubble (ListRow::highPassRow).isVisible());
        EXPECT_TRUE (list->isHoverCheckRunning());
        EXPECT_EQ (list->getLastAnnounced(), "Compressor");

        testsupport::runMessageLoopFor (std::chrono::milliseconds (80));
        EXPECT_TRUE (list->getBubble (ListRow::compressorRow).isVisible());

        foreground = false;
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! list->getBubble (ListRow::compressorRow).isVisible(); }, std::chrono::milliseconds (30000)));
        EXPECT_FALSE (list->isHoverCheckRunning());

        // Choosing a processor hides the tag at once; leaving the rows hides it too.
        foreground = true;
        list->mouseMove (testsupport::dragEventAt (row, { 30, 30 }, { 30, 30 }));
        row.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (list->getBubble (ListRow::compressorRow).isVisible());

        list->mouseMove (testsupport::dragEventAt (row, { 30, 30 }, { 30, 30 }));
        list->mouseExit (testsupport::dragEventAt (*list, { 1, 1 }, { 1, 1 }));
        EXPECT_FALSE (list->getBubble (ListRow::compressorRow).isVisible());
        EXPECT_FALSE (list->isHoverCheckRunning());
        EXPECT_EQ (list->getLastAnnounced(), "");
    }

    TEST (ProcessingAdvancedList, BypassDimsOnceAndPressesReachTheDialog)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        int presses = 0;
        sigslot::scoped_connection c = pressed.connect ([&] { ++presses; });
        auto list = makeList (host, Variant::console, -1, pressed);
        list->setVisible (true);
        auto& recorder = testsupport::RepaintRecorder::attachTo (*list);

        list->setBypassed (true);
        EXPECT_FLOAT_EQ (list->getAlpha(), 0.4f);
        EXPECT_FALSE (list->getRow (ListRow::deesserRow).isEnabled());
        EXPECT_FALSE (recorder.isEmpty());

        recorder.clear();
        list->setBypassed (true);
        EXPECT_TRUE (recorder.isEmpty());

        list->setBypassed (false);
        EXPECT_FLOAT_EQ (list->getAlpha(), 1.0f);
        EXPECT_TRUE (list->getRow (ListRow::deesserRow).isEnabled());

        // The list hears presses on its rows.
        list->mouseDown (testsupport::dragEventAt (list->getRow (ListRow::equaliserRow), { 5, 5 }, { 5, 5 }));
        EXPECT_EQ (presses, 1);
    }

    TEST (ProcessingAdvancedList, TinyBoundsOverlapTheCornerInsteadOfFailing)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        auto list = makeList (host, Variant::console, -1, pressed);
        list->setSize (30, 10);
        EXPECT_EQ (list->getRow (ListRow::highPassRow).getBounds(), juce::Rectangle<int> (-13, -22, 66, 66));
    }

    //==============================================================================
    TEST (ProcessingBasicKnobs, TheKnobsFollowTheRecordInUseBothWays)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        ProcessingBasicControlsVL knobs (pressed, host.channel, host.hosted, host.hostedDeviceHasProcessing, host.hostedInputSelected);
        knobs.setSize (300, 220);

        knobs.getKnob (1).getSlider().setValue (37.0, juce::sendNotificationSync);
        EXPECT_EQ (host.channel.sparkle.get(), 37);

        host.channel.punch.set (80);
        testsupport::drainMessageLoop();
        EXPECT_DOUBLE_EQ (knobs.getKnob (2).getSlider().getValue(), 80.0);

        // Hosted input without processing: still the channel; with it: the device.
        host.hostedInputSelected.set (true);
        EXPECT_EQ (knobs.getBoundRecord(), &host.channel);
        host.hosted.depth.set (12);
        host.hostedDeviceHasProcessing.set (true);
        EXPECT_EQ (knobs.getBoundRecord(), &host.hosted);
        EXPECT_EQ (knobs.getKnob (0).value.get(), 12);

        knobs.getKnob (0).getSlider().setValue (55.0, juce::sendNotificationSync);
        EXPECT_EQ (host.hosted.depth.get(), 55);
        EXPECT_NE (host.channel.depth.get(), 55);
    }

    TEST (ProcessingBasicKnobs, TheStreamerKnobsBindBySourceType)
    {
        PageHost host;
        ProcessingBasicControlsPK knobs (host.sourceType, host.channel, host.hosted);
        EXPECT_EQ (knobs.getBoundRecord(), nullptr);

        host.sourceType.set (6);
        EXPECT_EQ (knobs.getBoundRecord(), &host.hosted);
        host.sourceType.set (2);
        EXPECT_EQ (knobs.getBoundRecord(), &host.channel);

        // Source 4: the knobs keep their values, unbound.
        host.sourceType.set (4);
        EXPECT_EQ (knobs.getBoundRecord(), nullptr);
        knobs.getKnob (1).getSlider().setValue (61.0, juce::sendNotificationSync);
        EXPECT_NE (host.channel.sparkle.get(), 61);
    }

    TEST (ProcessingBasicKnobs, LayoutAndBypass)
    {
        PageHost host;
        ProcessingBasicControlsPK knobs (host.sourceType, host.channel, host.hosted);
        knobs.setSize (300, 200);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (knobs.getKnob (i).getBounds(), juce::Rectangle<int> (7 + 100 * i, 57, 85, 85)) << i;
            EXPECT_EQ (knobs.getLabel (i).getWidth(), 86) << i;
            EXPECT_EQ (knobs.getLabel (i).getBounds().getCentreY(), 152) << i;
        }

        knobs.setBypassed (true);
        EXPECT_FALSE (knobs.getKnob (0).isEnabled());
        EXPECT_FLOAT_EQ (knobs.getAlpha(), 0.4f);
        knobs.setBypassed (false);
        EXPECT_TRUE (knobs.getKnob (2).isEnabled());
        EXPECT_FLOAT_EQ (knobs.getAlpha(), 1.0f);
    }

    //==============================================================================
    TEST (ProcessingEffectsList, TheButtonsShowTheCurrentChannelsEffects)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        host.selectChannel (5);
        EffectsBasicControls effects (&host.tree, host.fxType, pressed);
        effects.setSize (300, 200);

        host.consoleSets (ConsoleIds::EFFECTS_PARAMETERS, 3, ConsoleIds::echoOn, true);
        EXPECT_FALSE (effects.getEchoButton().isActive());

        host.selectChannel (3);
        EXPECT_TRUE (effects.getEchoButton().isActive());
        EXPECT_FALSE (effects.getReverbButton().isActive());

        host.consoleSets (ConsoleIds::EFFECTS_PARAMETERS, 3, ConsoleIds::reverbOn, true);
        EXPECT_TRUE (effects.getReverbButton().isActive());

        // A channel the effect sets do not cover leaves the buttons as they are.
        host.selectChannel (9);
        EXPECT_TRUE (effects.getEchoButton().isActive());

        EXPECT_EQ (effects.getEchoButton().getBounds(), juce::Rectangle<int> (45, 60, 80, 80));
        EXPECT_EQ (effects.getReverbButton().getBounds(), juce::Rectangle<int> (175, 60, 80, 80));
        EXPECT_EQ (effects.getEchoLabel().getBounds(), juce::Rectangle<int> (45, 140, 80, 20));
        EXPECT_EQ (effects.getReverbLabel().getBounds(), juce::Rectangle<int> (175, 140, 80, 20));
    }

    TEST (ProcessingEffectsList, ClicksChooseTheEditorOnce)
    {
        PageHost host;
        sigslot::signal_st<> pressed;
        EffectsBasicControls effects (&host.tree, host.fxType, pressed);
        int changes = 0;
        sigslot::scoped_connection c = host.fxType.changed.connect ([&] (ChannelFXTypes) { ++changes; });

        effects.getReverbButton().triggerClick();
        effects.getReverbButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.fxType.get(), channelFxReverb);
        EXPECT_EQ (changes, 1);

        effects.getEchoButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.fxType.get(), channelFxEcho);
    }
}
