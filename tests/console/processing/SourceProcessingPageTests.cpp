// The channel processing page in its console and streamer forms: modes and tabs by the
// channel's source, the switches' records, the hosted devices, and what it looks like.

#include "ProcessingPageHost.h"

#include "console/calling/SIPHostControl.h"
#include "console/processing/lists/EffectsBasicControls.h"
#include "console/processing/lists/ProcessingAdvancedControls.h"
#include "console/processing/lists/ProcessingBasicControls.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <gtest/gtest.h>

namespace sourceProcessingPageTests
{
    using namespace processingpage;

    namespace ids = ConsoleIds;

    namespace
    {
        /** The channel's source as the console and the property engine both report it. */
        void setSource (PageHost& host, int channel, int source)
        {
            host.consoleSets (ids::CHANNEL, channel, ids::channelInputSource, source);
            host.inputSourceType.set ((InputSourceType) source);
        }

        /** The dialog's panel behind the page, so that the picture shows what the user sees. */
        struct Backdrop : juce::Component
        {
            explicit Backdrop (juce::Component& page)
            {
                setSize (page.getWidth() + 20, page.getHeight() + 20);
                addAndMakeVisible (page);
                page.setTopLeftPosition (10, 10);
            }

            void paint (juce::Graphics& g) override
            {
                g.fillAll (getColour (137));
                g.setColour (getColour (91));
                g.fillRoundedRectangle (getLocalBounds().reduced (6).toFloat(), 4.6f);
            }
        };
    }

    TEST (ChannelProcessingPage, TheSourceDecidesModeTabsAndDimming)
    {
        struct Case
        {
            int source;
            SrcProcMode startMode;
            SrcProcMode mode;
            bool effectsTab, ringloTab, enabled;
        };

        for (auto c : { Case { 0, srcProcEffects, srcProcEffects, true, false, true }, Case { 7, srcProcEffects, srcProcProcessing, false, false, true },
                        Case { 11, srcProcEffects, srcProcProcessing, true, false, false }, Case { 9, srcProcPresets, srcProcPresets, false, false, true },
                        Case { 16, srcProcProcessing, srcProcRinglo, false, true, true }, Case { 18, srcProcEffects, srcProcRinglo, false, true, true },
                        Case { 12, srcProcProcessing, srcProcProcessing, false, false, true } })
        {
            PageHost host;
            auto page = host.makeConsolePage();
            page->viewMode.set (c.startMode);
            setSource (host, 0, c.source);

            const auto label = juce::String (c.source);
            EXPECT_EQ (page->viewMode.get(), c.mode) << label;
            EXPECT_EQ (page->getEffectsTab().isVisible(), c.effectsTab && c.mode != srcProcPresets) << label;
            EXPECT_EQ (page->getRingloTab().isVisible(), c.ringloTab) << label;
            EXPECT_EQ (page->isEnabled(), c.enabled) << label;
            EXPECT_FLOAT_EQ (page->getAlpha(), c.enabled ? 1.0f : 0.4f) << label;
        }

        // Leaving a calling channel leaves the calling view.
        PageHost host;
        auto page = host.makeConsolePage();
        setSource (host, 0, 17);
        EXPECT_TRUE (page->getHostControl().isVisible());
        EXPECT_TRUE (page->getRingloLink().isVisible());
        setSource (host, 0, 1);
        EXPECT_EQ (page->viewMode.get(), srcProcProcessing);
        EXPECT_FALSE (page->getHostControl().isVisible());
    }

    TEST (ChannelProcessingPage, EachModeShowsItsChildren)
    {
        PageHost host;
        auto page = host.makeConsolePage();

        struct Case
        {
            SrcProcMode mode;
            bool advanced;
            std::vector<bool> shown;   // basic, advanced, effects, selector, add, bypass, advanced switch, presets tab, processing tab
        };

        for (const auto& c : { Case { srcProcProcessing, false, { true, false, false, false, false, true, true, true, true } },
                               Case { srcProcProcessing, true, { false, true, false, false, false, true, true, true, true } },
                               Case { srcProcEffects, false, { false, false, true, false, false, true, false, false, true } },
                               Case { srcProcPresets, true, { false, false, false, true, true, false, false, true, false } } })
        {
            host.channel.advancedProcessing.set (c.advanced);
            page->viewMode.set (c.mode);
            const std::vector<bool> shown { page->getBasicControls().isVisible(), page->getAdvancedControls().isVisible(),
                                            page->getEffectsControls().isVisible(), page->getPresetSelector().isVisible(),
                                            page->getAddPresetButton().isVisible(), page->getBypassButton().isVisible(),
                                            page->getAdvancedToggle().isVisible(), page->getPresetsTab().isVisible(),
                                            page->getProcessingTab().isVisible() };
            EXPECT_EQ (shown, c.shown) << (int) c.mode << " " << c.advanced;
            EXPECT_EQ (page->advancedOn.get(), c.advanced);
        }

        // The presets tab toggles between processing and presets and does nothing elsewhere.
        page->viewMode.set (srcProcProcessing);
        page->getPresetsTab().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (page->viewMode.get(), srcProcPresets);
        page->getPresetsTab().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (page->viewMode.get(), srcProcProcessing);
        page->viewMode.set (srcProcEffects);
        page->getPresetsTab().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (page->viewMode.get(), srcProcEffects);
    }

    TEST (ChannelProcessingPage, TheHostedDeviceDecidesRecordSwitchesAndPresets)
    {
        struct Case
        {
            int product;
            bool advancedEnabled, presetsEnabled, bypassShown;
        };

        for (auto c : { Case { 74, true, false, true }, Case { 84, true, false, true }, Case { 21, false, false, false },
                        Case { 88, false, false, false }, Case { 99, true, true, false } })
        {
            PageHost host;
            auto page = host.makeConsolePage();
            host.hostedProductId.set (c.product);
            host.hostedDeviceHasProcessing.set (true);
            setSource (host, 0, 9);
            host.hostedInputSelected.set (true);

            const auto label = juce::String (c.product);
            EXPECT_EQ (page->getAdvancedToggle().isEnabled(), c.advancedEnabled) << label;
            EXPECT_FLOAT_EQ (page->getAdvancedToggle().getAlpha(), c.advancedEnabled ? 1.0f : 0.4f) << label;
            EXPECT_EQ (page->getPresetsTab().isEnabled(), c.presetsEnabled) << label;
            EXPECT_EQ (page->getBypassButton().isVisible(), c.bypassShown) << label;
            EXPECT_EQ (&page->recordInUse(), &host.hosted) << label;

            // The page shows the hosted device's channel record (index 9).
            ASSERT_NE (page->getChannel(), nullptr);
            host.consoleSets (ids::CHANNEL, 9, ids::channelDepth, 0.42f);
            EXPECT_FLOAT_EQ (page->getChannel()->channelDepth.getValue(), 0.42f) << label;
        }
    }

    TEST (ChannelProcessingPage, TheSwitchesWriteTheRecordInUse)
    {
        PageHost host;
        int leaveRequests = 0;
        sigslot::scoped_connection c = host.advancedOffPrompt.connect ([&] (bool b) { leaveRequests += b ? 1 : 0; });
        auto page = host.makeConsolePage();

        host.channel.processingOn.set (true);
        page->getBypassButton().getSwitch().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (host.channel.processingOn.get());
        EXPECT_FLOAT_EQ (page->getBasicControls().getAlpha(), 0.4f);
        EXPECT_FLOAT_EQ (page->getEffectsControls().getAlpha(), 0.4f);
        EXPECT_FALSE (page->getEffectsControls().getEchoButton().isEnabled());

        host.channel.processingOn.set (true);
        EXPECT_FLOAT_EQ (page->getAdvancedControls().getAlpha(), 1.0f);

        // Basic to advanced at once; advanced to basic only asks.
        page->getAdvancedToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (host.channel.advancedProcessing.get());
        EXPECT_TRUE (page->getAdvancedControls().isVisible());

        page->getAdvancedToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (host.channel.advancedProcessing.get());
        EXPECT_EQ (leaveRequests, 1);
    }

    TEST (ChannelProcessingPage, TheLinksLeadToThePadsAndTheCallingWindow)
    {
        PageHost host;
        std::vector<bool> configShown, callingShown;
        sigslot::scoped_connection a = host.configurationShown.connect ([&] (bool b) { configShown.push_back (b); });
        sigslot::scoped_connection b = host.callingVisibilityRequest.connect ([&] (bool v) { callingShown.push_back (v); });
        auto page = host.makeConsolePage();

        page->viewMode.set (srcProcEffects);
        page->getPadsLink().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (configShown, (std::vector<bool> { false }));
        EXPECT_EQ ((int) host.uiMode.get(), 3);

        host.navigation.set ({ SIPUtils::SIPConfigNav::Home, SIPUtils::SIPConfigNav::MakeACall });
        page->getRingloLink().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.navigation.get(), (std::deque<SIPUtils::SIPConfigNav> { SIPUtils::SIPConfigNav::Home }));
        EXPECT_EQ (callingShown, (std::vector<bool> { true }));
    }

    TEST (ChannelProcessingPage, TheLayoutSharesTheStrips)
    {
        PageHost host;
        auto page = host.makeConsolePage();
        page->setSize (344, 317);

        EXPECT_EQ (page->getEffectsTab().getBounds(), juce::Rectangle<int> (172, 0, 172, 46));
        EXPECT_EQ (page->getProcessingTab().getBounds(), juce::Rectangle<int> (0, 0, 172, 46));
        EXPECT_EQ (page->getPresetsTab().getBounds(), juce::Rectangle<int> (0, 271, 171, 46));
        EXPECT_EQ (page->getAdvancedToggle().getBounds(), juce::Rectangle<int> (173, 271, 171, 46));
        EXPECT_EQ (page->getGapArea(), juce::Rectangle<int> (171, 271, 2, 46));
        EXPECT_EQ (page->getBypassButton().getBounds(), juce::Rectangle<int> (114, 225, 116, 46));
        EXPECT_EQ (page->getBasicControls().getBounds(), juce::Rectangle<int> (0, 46, 344, 179));
        EXPECT_EQ (page->getPresetSelector().getBounds(), juce::Rectangle<int> (0, 0, 344, 271));
    }

    //==============================================================================
    TEST (StreamerProcessingPage, AHostedDeviceWithoutItsOwnModeForcesAdvancedAndBindsOnce)
    {
        PageHost host;
        host.hostedProductId.set (21);
        auto page = host.makeStreamerPage();
        EXPECT_EQ (page->getBoundRecord(), nullptr);

        const auto baseline = host.hosted.processingOn.changed.slot_count();
        host.sourceType.set (6);

        EXPECT_TRUE (host.advancedMode.get());
        EXPECT_TRUE (page->getAdvancedControls().isVisible());
        EXPECT_FALSE (page->getBasicControls().isVisible());
        EXPECT_FALSE (page->getBypassButton().isVisible());
        EXPECT_FALSE (page->getAdvancedToggle().isEnabled());
        EXPECT_EQ (page->getBoundRecord(), &host.hosted);
        // One two-way binding and one watch: the nested run's, not a second one.
        EXPECT_EQ (host.hosted.processingOn.changed.slot_count(), baseline + 2);

        page->connectSignals();
        EXPECT_EQ (host.hosted.processingOn.changed.slot_count(), baseline + 2);

        host.hosted.processingOn.set (false);
        EXPECT_FALSE (page->getBypassButton().active.get());
        EXPECT_FLOAT_EQ (page->getAdvancedControls().getAlpha(), 0.4f);
    }

    TEST (StreamerProcessingPage, TheAdvancedSwitchAsksOnlyForTheConsolesOwnSources)
    {
        PageHost host;
        host.hostedProductId.set (74);
        auto page = host.makeStreamerPage();

        host.channel.advancedProcessing.set (true);
        host.sourceType.set (2);
        EXPECT_TRUE (host.advancedMode.get());
        EXPECT_EQ (page->getBoundRecord(), &host.channel);

        page->getAdvancedToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (host.leaveAdvancedPrompt.get());
        EXPECT_TRUE (host.advancedMode.get());

        // The hosted device (its own advanced mode) leaves at once.
        host.hosted.advancedProcessing.set (true);
        host.sourceType.set (6);
        EXPECT_TRUE (page->getAdvancedToggle().isEnabled());
        EXPECT_TRUE (page->getBypassButton().isVisible());
        page->getAdvancedToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (host.advancedMode.get());
        EXPECT_TRUE (page->getBasicControls().isVisible());

        page->getAdvancedToggle().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (host.advancedMode.get());

        // Any other source leaves the page unbound.
        host.sourceType.set (4);
        EXPECT_EQ (page->getBoundRecord(), nullptr);
    }

    //==============================================================================
    TEST (ChannelProcessingPage, PicturesOfTheModesAndTheAdvancedLists)
    {
        {
            PageHost host;
            host.consoleAddsPreset (0, "Voice|0.75|0.8|0.7|0.7|0.75|0.7|0");
            host.consoleAddsPreset (1, "Default|0.75|0.8|0.7|0.7|0.75|0.7|0");
            host.consoleAddsPreset (2, "Music|0.75|0.8|0.7|0.7|0.75|0.7|0");
            host.consoleAddsPreset (3, "Custom|0.75|0.8|0.7|0.7|0.75|0.7|0");
            host.consoleSets (ids::CHANNEL, 0, ids::channelCurrentFxPreset, 1);
            host.consoleSets (ids::EFFECTS_PARAMETERS, 0, ids::echoOn, true);
            host.channel.processingOn.set (true);
            host.channel.depth.set (60);
            host.channel.sparkle.set (35);
            host.channel.punch.set (80);
            auto page = host.makeConsolePage();
            Backdrop backdrop (*page);

            for (auto mode : { srcProcProcessing, srcProcEffects, srcProcPresets })
            {
                page->viewMode.set (mode);
                testsupport::renderToPng (backdrop, "processing-page-mode-" + juce::String ((int) mode) + ".png");
            }

            setSource (host, 0, 16);
            testsupport::renderToPng (backdrop, "processing-page-mode-3.png");
        }

        for (int product : { -1, 21, 51, 26, 88 })
        {
            PageHost host;
            host.hostedProductId.set (product < 0 ? 65535 : product);
            host.hostedDeviceHasProcessing.set (product >= 0);
            host.hostedInputSelected.set (product >= 0);
            host.channel.processingOn.set (true);
            host.hosted.processingOn.set (true);
            host.channel.hpf.on.set (true);
            host.hosted.compressor.set ({ 2, {}, 0, -20.0f, 2.0f, 1.0f, 50.0f, 2.0f, 1 });
            host.channel.advancedProcessing.set (true);
            host.hosted.advancedProcessing.set (true);
            auto page = host.makeConsolePage();
            Backdrop backdrop (*page);
            auto& list = page->getAdvancedControls();
            list.mouseMove (testsupport::dragEventAt (list.getRow (ProcessingAdvancedControls::compressorRow), { 30, 30 }, { 30, 30 }));
            testsupport::renderToPng (backdrop, "processing-list-" + (product < 0 ? juce::String ("default") : juce::String (product)) + ".png");
        }
    }
}
