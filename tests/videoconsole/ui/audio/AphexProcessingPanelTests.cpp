// The APHEX processing area of the video console's source page over simulated consoles on
// loopback: basic and advanced mode, the reset when advanced mode is left, click and hold on
// the processor buttons, the hosted devices' tables, knob values reaching the console at the
// meter rate, and links that never outlive a move or the panel.

#include "support/MouseEvents.h"
#include "videoconsole/ui/audio/AphexProcessingPanel.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include <limits>
#include <set>

namespace aphexpanel
{
    using audiopages::msg;
    using Panel = AphexProcessingPanel;

    struct ProcessingArea : audiopages::HostedAudioPanel<Panel>
    {
        explicit ProcessingArea (Session& session) : HostedAudioPanel (session, 611) {}
    };

    /** The chain buttons shown, by their processor type. */
    std::vector<int> shownChainTypes (Panel& p)
    {
        static const int types[] = { 0, 1, 2, 8, 3, 9, 4, 5, 10, 5, 10, 6 };
        std::vector<int> shown;

        for (size_t i = 0; i < p.chainButtons.size(); ++i)
            if (p.chainButtons[i]->isVisible())
                shown.push_back (types[i]);

        return shown;
    }

    /** A press held for the time given, then released, as the mouse makes it. */
    void press (juce::Component& c, int holdMs)
    {
        const auto start = juce::Time::getCurrentTime();
        c.mouseDown (testsupport::mouseEventAt (c, c, { 10, 10 }, start, start));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (holdMs));
        const auto end = juce::Time::getCurrentTime();
        c.mouseUp (testsupport::mouseEventAt (c, c, { 10, 10 }, start, end));
        testsupport::drainMessageLoop();
    }

    bool hasDuplicates (const std::vector<juce::String>& lines)
    {
        return std::set<juce::String> (lines.begin(), lines.end()).size() != lines.size();
    }

    bool containsAll (const std::vector<juce::String>& lines, const std::vector<juce::String>& wanted)
    {
        for (const auto& w : wanted)
            if (std::find (lines.begin(), lines.end(), w) == lines.end())
                return false;

        return true;
    }
}

TEST (AphexProcessingPanel, AdvancedModeShowsTheFirstProcessorAndLeavingItResetsPerInputTypeAfterAsking)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ProcessingArea area (consoles.session());
    auto& p = area.panel;

    struct Row
    {
        const char* what;
        int source, inputType;
        int depth, sparkle, punch;
        bool processing;
    };

    for (auto row : { Row { "Condenser", 0, 3, 70, 75, 70, true }, Row { "Line-in", 1, 0, 75, 80, 70, false } })
    {
        SCOPED_TRACE (row.what);
        const auto n = juce::String (row.source + 1);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/audioSource/" + n + "/type", { row.inputType }), msg ("/audioProcessing/" + n + "/comp/threshold", { -7.0f }),
                                                   msg ("/audioProcessing/" + n + "/dsp/processing", { row.processing ? 0 : 1 }) }));
        area.show (consoles.key(), row.source);
        EXPECT_TRUE (p.dspPanel.isVisible()) << "basic mode: the three knobs";
        EXPECT_FALSE (p.typeSelector->isVisible());

        testsupport::triggerClickAndDrain (p.advancedToggle);
        EXPECT_EQ (p.processingType.get(), Panel::HighPassFilter);
        EXPECT_EQ (Panel::getProcessingTypeName (p.processingType.get()), "HIGH PASS FILTER");
        EXPECT_TRUE (p.hpfPanel.isVisible());
        EXPECT_TRUE (p.typeSelector->isVisible());
        EXPECT_TRUE (p.activeToggle.isVisible());
        EXPECT_FALSE (p.dspPanel.isVisible());
        EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioProcessing/" + n + "/dsp/advanced i:1" });

        // Leaving asks first; CANCEL changes nothing and lets the window close on focus again.
        testsupport::triggerClickAndDrain (p.advancedToggle);
        ASSERT_TRUE (area.dialogues.isVisible());
        EXPECT_EQ (area.dialogues.getMessage().getText(), "ALL PARAMETERS WILL BE RESET.");
        EXPECT_EQ (area.dialogues.getFirstButton().getButtonText(), "CONTINUE");
        EXPECT_TRUE (area.keepOpen.get());
        testsupport::triggerClickAndDrain (area.dialogues.getSecondButton());
        EXPECT_FALSE (area.keepOpen.get());
        EXPECT_TRUE (p.hpfPanel.isVisible());
        EXPECT_TRUE (consoles.sentSinceLastLook().empty());

        // CONTINUE resets: every changed value reaches the console once.
        const ChannelProcessingProperties before (consoles.mirror().audioSources[(size_t) row.source].processing);
        testsupport::triggerClickAndDrain (p.advancedToggle);
        testsupport::triggerClickAndDrain (area.dialogues.getFirstButton());
        EXPECT_FALSE (area.keepOpen.get());

        auto& after = consoles.mirror().audioSources[(size_t) row.source].processing;
        EXPECT_EQ ((int) after.dsp.depth.get(), row.depth);
        EXPECT_EQ ((int) after.dsp.sparkle.get(), row.sparkle);
        EXPECT_EQ ((int) after.dsp.punch.get(), row.punch);
        EXPECT_EQ (after.dsp.processingOn.get(), row.processing);
        EXPECT_FALSE (after.dsp.advancedProcessing.get());
        EXPECT_TRUE (after.compressor.on.get());
        EXPECT_EQ (after.compressor.threshold.get(), -20.0f);

        int changed = 0;
        RecordMembers::walk (before, after, [&changed]<typename L, typename T> (const Property_Base<L, T>& x, const Property_Base<L, T>& y) {
            changed += x.get() == y.get() ? 0 : 1;
        });

        const auto sent = consoles.sentSinceLastLook();
        EXPECT_FALSE (hasDuplicates (sent));
        EXPECT_EQ ((int) sent.size(), changed);
        EXPECT_TRUE (containsAll (sent, { "/audioProcessing/" + n + "/dsp/advanced i:0" })) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (p.dspPanel.isVisible());
        EXPECT_EQ (p.processingType.get(), Panel::None);
    }
}

TEST (AphexProcessingPanel, AHoldSwitchesAProcessorWithoutSelectingItAndAClickSelects)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ProcessingArea area (consoles.session());
    auto& p = area.panel;

    // A hosted wireless receiver offers its processors as a chain of buttons.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/pid", { 97 }), msg ("/audioProcessing/24/comp/on", { 0 }),
                                               msg ("/audioProcessing/24/dsp/processing", { 1 }) }));
    area.show (consoles.key(), 23);
    consoles.sentSinceLastLook();
    ASSERT_EQ (shownChainTypes (p), (std::vector<int> { 2, 3, 5, 5 }));

    press (p.compressorButton, 650);
    EXPECT_EQ (p.processingType.get(), Panel::None);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioProcessing/24/comp/on i:1" });
    EXPECT_TRUE (p.compressorButton.getToggleState()) << "the state shown comes back from the model";

    press (p.compressorButton, 0);
    EXPECT_EQ (p.processingType.get(), Panel::Compressor);
    EXPECT_TRUE (p.compressorPanel.isVisible());
    EXPECT_TRUE (shownChainTypes (p).empty());
    EXPECT_TRUE (p.activeToggle.getToggleState());
    EXPECT_TRUE (consoles.sentSinceLastLook().empty());

    // ACTIVE switches the shown processor; the console's own change shows on it.
    testsupport::triggerClickAndDrain (p.activeToggle);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioProcessing/24/comp/on i:0" });
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/audioProcessing/24/comp/on", { 1 }) }));
    EXPECT_TRUE (p.activeToggle.getToggleState());
    EXPECT_TRUE (p.typeSelector->getItem (Panel::Compressor).isOn.get());

    // The pop-up list: choosing EXCITER shows it; dismissing changes nothing.
    p.typeSelector->menuItemChosen (Panel::Exciter + 1);
    EXPECT_EQ (p.processingType.get(), Panel::Exciter);
    EXPECT_TRUE (p.exciterPanel.isVisible());
    EXPECT_TRUE (p.typeSelector->getItem (Panel::Exciter).isSelected.get());
    p.typeSelector->menuItemChosen (0);
    EXPECT_EQ (p.processingType.get(), Panel::Exciter);
    EXPECT_EQ (p.typeSelector->createMenu().getNumItems(), 3);
}

TEST (AphexProcessingPanel, HostedDevicesGetTheirOwnTables)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ProcessingArea area (consoles.session());
    auto& p = area.panel;

    struct Row
    {
        const char* what;
        int pid;
        std::vector<int> chain;
        bool knobs, toggles, logo;
    };

    const Row rows[] = {
        { "Wireless LUMO", 97, { 2, 3, 5, 5 }, false, false, true },
        { "Bensa 100", 51, { 8, 9, 10, 10 }, false, false, true },
        { "Velmaro BRISA", 78, {}, false, false, false },
        { "Talvo USB", 74, {}, true, true, true },
        { "a product no table names", 1000, { 0, 1, 2, 3, 4, 5, 5, 6 }, false, false, true },
        { "no device", 0, {}, true, true, true },
    };

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/audioProcessing/26/dsp/processing", { 1 }) }));
    area.show (consoles.key(), 25);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/26/pid", { row.pid }) }));
        EXPECT_EQ (shownChainTypes (p), row.chain);
        EXPECT_EQ (p.dspPanel.isVisible(), row.knobs);
        EXPECT_EQ (p.advancedToggle.isVisible(), row.toggles);
        EXPECT_EQ (p.processingToggle.isVisible(), row.toggles);
        EXPECT_EQ (p.logoVisible, row.logo);
    }

    // Four buttons stand in one row, centred vertically.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/26/pid", { 97 }) }));
    EXPECT_EQ (p.noiseGateButton.getY(), p.exciterButton2.getY());
    EXPECT_EQ (p.noiseGateButton.getY(), 80 + (p.getHeight() - 160 - 68) / 2);

    // A Talvo USB in advanced mode offers nothing but the switches.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/26/pid", { 74 }) }));
    testsupport::triggerClickAndDrain (p.advancedToggle);
    EXPECT_FALSE (p.dspPanel.isVisible());
    EXPECT_TRUE (shownChainTypes (p).empty());
    EXPECT_FALSE (p.typeSelector->isVisible());
    EXPECT_TRUE (p.advancedToggle.isVisible());

    // The switch buttons only switch.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/26/pid", { 51 }), msg ("/audioProcessing/26/gate/on", { 0 }) }));
    consoles.sentSinceLastLook();
    press (p.noiseGateSwitch, 0);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioProcessing/26/gate/on i:1" });
    EXPECT_EQ (p.processingType.get(), Panel::None);
    press (p.noiseGateSwitch, 650);
    EXPECT_TRUE (consoles.sentSinceLastLook().empty()) << "a hold on a switch does nothing";

    // With processing off the processor buttons fade and stop, the switches do not.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/audioProcessing/26/dsp/processing", { 0 }) }));
    EXPECT_NEAR (p.compressorButton.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (p.compressorButton.isEnabled());
    EXPECT_NEAR (p.compressorSwitch.getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (p.compressorSwitch.isEnabled());
}

TEST (AphexProcessingPanel, KnobValuesReachTheConsoleAtTheMeterRateOnce)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ProcessingArea area (consoles.session());
    auto& p = area.panel;
    area.show (consoles.key(), 2);

    // Basic mode: the knobs as whole numbers.
    p.dspPanel.getDepthRotary().setValue (42.0, juce::sendNotificationSync);
    EXPECT_TRUE (consoles.sentSinceLastLook().empty()) << "nothing before the meter refresh";
    p.setInputLevel (0.3f);
    p.setInputLevel (0.3f);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioProcessing/3/dsp/depth i:42" });

    // Advanced mode: the shown panel's knobs, and the level for its graph.
    testsupport::triggerClickAndDrain (p.advancedToggle);
    p.typeSelector->menuItemChosen (Panel::Compressor + 1);
    consoles.sentSinceLastLook();
    p.compressorPanel.thresholdKnob.setValue (0.5, juce::sendNotificationSync);
    p.setInputLevel (0.25f);
    p.setInputLevel (0.25f);
    const auto sent = consoles.sentSinceLastLook();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (sent[0].startsWith ("/audioProcessing/3/comp/threshold f:"));
    EXPECT_EQ (p.compressorPanel.level.get(), 0.25f);
}

TEST (AphexProcessingPanel, AMoveToAnotherSourceOrConsoleCutsEveryLinkToTheOldRecordFirst)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    auto& a = consoles.mirror (0).audioSources[0].processing;
    auto& b = consoles.mirror (0).audioSources[1].processing;
    auto& c = consoles.mirror (1).audioSources[1].processing;
    // What the old record has connected with no window on it; the window's current console,
    // while on it, refers to it through one connection more, and the panel adds none.
    const auto aSlotsAlone = a.compressor.threshold.changed.slot_count();
    const auto aSlots = aSlotsAlone + 1;
    auto area = std::make_unique<ProcessingArea> (consoles.session());
    auto& p = area->panel;

    a.compressor.threshold.set (-11.0f);
    b.compressor.threshold.set (-22.0f);
    c.compressor.threshold.set (-33.0f);
    area->show (consoles.key (0), 0);
    EXPECT_EQ (p.compressorPanel.parameters.threshold.get(), -11.0f);

    struct Move
    {
        const char* what;
        std::function<void()> move;
        Property<float>& now;
        float expected;
        size_t oldRecordSlots;
    };

    const Move moves[] = {
        { "to another source", [&] { area->moveTo (1); }, b.compressor.threshold, -22.0f, aSlots },
        { "to another console", [&] { area->device.set (consoles.key (1)); }, c.compressor.threshold, -33.0f, aSlotsAlone },
    };

    for (const auto& m : moves)
    {
        SCOPED_TRACE (m.what);
        m.move();
        EXPECT_EQ (p.compressorPanel.parameters.threshold.get(), m.expected);
        EXPECT_EQ (a.compressor.threshold.get(), -11.0f) << "the new record's value never reaches the old one";
        EXPECT_EQ (a.compressor.threshold.changed.slot_count(), m.oldRecordSlots);

        a.compressor.threshold.set (-12.0f);
        EXPECT_EQ (p.compressorPanel.parameters.threshold.get(), m.expected) << "the old record no longer reaches the panel";
        p.compressorPanel.parameters.threshold.set (-1.0f);
        EXPECT_EQ (a.compressor.threshold.get(), -12.0f) << "the panel no longer reaches the old record";
        EXPECT_EQ (m.now.get(), -1.0f);
        m.now.set (m.expected);
        a.compressor.threshold.set (-11.0f);
    }

    // Destroyed while bound: nothing of it stays on the records.
    const auto cSlots = c.compressor.threshold.changed.slot_count();
    area.reset();
    EXPECT_LT (c.compressor.threshold.changed.slot_count(), cSlots);
    c.compressor.threshold.set (-40.0f);   // reaches no panel
}

TEST (AphexProcessingPanel, BadSourceValuesBindNothing)
{
    using namespace aphexpanel;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ProcessingArea area (consoles.session());

    for (int bad : { -1, 33, 34, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (bad);
        area.show (consoles.key(), bad);
        EXPECT_EQ (area.panel.getBoundRecord(), nullptr);
        testsupport::triggerClickAndDrain (area.panel.processingToggle);
        testsupport::triggerClickAndDrain (area.panel.advancedToggle);
        area.panel.setInputLevel (0.5f);
    }

    EXPECT_TRUE (consoles.sentSinceLastLook().empty());
}
