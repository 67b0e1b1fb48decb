// The channel processing page and the processor page inside the channel configuration dialog
// of the application's main window, on a simulated main console: every edit reaches the
// console once through the property engine, and the console's changes come back without an
// echo.

#include "ChannelDialogWindow.h"

#include "app/shell/PresetPrompts.h"
#include "console/processing/lists/EffectsBasicControls.h"
#include "console/processing/lists/PresetSelector.h"
#include "console/processing/lists/ProcessingAdvancedControls.h"
#include "console/processing/lists/ProcessingBasicControls.h"
#include "processors/AphexProcessing.h"
#include "console/setup/ConfigRotarySlider.h"
#include "engine/CorvanePropertyEngine.h"
#include "model/ChannelProcessingPreset.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using Row = ProcessingAdvancedControls::Row;

    struct ProcessingDialog : channeldialog::DialogWindow
    {
        /** The main console with input 1 on channel 0, the dialog open for it, its processing on
            and in the mode asked for. */
        bool openChannelZero (bool advanced)
        {
            if (! startWith (0x30, { 0, 1 }))
                return false;

            consoleSets (ids::CHANNEL, 0, ids::channelAdvancedProcessing, advanced);
            consoleSets (ids::CHANNEL, 0, ids::channelBypassProcessing, false);

            return openFor (0) && testsupport::runMessageLoopUntil ([&] {
                       return page().advancedOn.get() == advanced && page().getBypassButton().active.get();
                   });
        }

        SourceProcessingVL& page() { return panel().getProcessingOverview(); }

        /** Lets the message loop settle, then forgets what the console received so far. */
        void settle()
        {
            testsupport::runMessageLoopFor (300ms);
            console->clearReceived();
        }

        juce::ValueTree consolePresets() { return console->copyTree().getChildWithName (ids::FXPRESETS); }

        void consoleAddsPreset (int id, const juce::String& text)
        {
            const auto position = consolePresets().isValid() ? consolePresets().getNumChildren() : 0;
            console->setProperty ({ ids::FXPRESETS, ids::FXPRESET }, position, ids::fxPresetIdx, id);
            console->setProperty ({ ids::FXPRESETS, ids::FXPRESET }, position, ids::fxPresetContents, text);
        }
    };

    juce::String presetText (const juce::String& name, bool advanced)
    {
        VlSyncEffects::ChannelProcessingPreset p;
        p.name = name;
        p.values[6] = advanced;
        return p.toString();
    }
}

TEST (ChannelProcessingEndToEnd, TheBasicKnobsAndTheBypassReachTheConsoleOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ProcessingDialog f;
    ASSERT_TRUE (f.openChannelZero (false));
    auto& knobs = f.page().getBasicControls();
    ASSERT_TRUE (knobs.isShowing());
    f.settle();

    knobs.getKnob (1).getSlider().setValue (37.0, juce::sendNotificationSync);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.received (ids::channelSparkle).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    const auto sparkle = f.received (ids::channelSparkle);
    ASSERT_EQ (sparkle.size(), 1u);
    EXPECT_NEAR ((double) sparkle[0].value, 0.37, 0.005);

    // The console turns Punch: the knob follows, nothing goes back.
    f.console->clearReceived();
    f.consoleSets (ids::CHANNEL, 0, ids::channelPunch, 0.8f);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return knobs.getKnob (2).getSlider().getValue() == 80.0; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (f.received (ids::channelPunch).empty());

    // The bypass switch writes the channel's bypass.
    f.page().getBypassButton().getSwitch().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.received (ids::channelBypassProcessing).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    const auto bypass = f.received (ids::channelBypassProcessing);
    ASSERT_EQ (bypass.size(), 1u);
    EXPECT_TRUE ((bool) bypass[0].value);
    EXPECT_FLOAT_EQ (knobs.getAlpha(), 0.4f);
    f.snapshot ("e2e-processing-page-bypassed.png");
}

TEST (ChannelProcessingEndToEnd, TheCompressorRowOpensTheProcessorPageThatWritesAndFollowsTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ProcessingDialog f;
    ASSERT_TRUE (f.openChannelZero (true));
    f.consoleSets (ids::CHANNEL, 0, ids::compressorOn, true);
    auto& list = f.page().getAdvancedControls();
    ASSERT_TRUE (list.isShowing());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return list.getRow (Row::compressorRow).selected.get(); }));
    f.settle();

    list.getRow (Row::compressorRow).triggerClick();
    auto& aphex = f.panel().getAphexView();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return aphex.isVisible(); }));
    EXPECT_EQ (f.panel().processorType.get(), processorCompressor);
    EXPECT_FALSE (f.page().isVisible());
    EXPECT_TRUE (aphex.panels[processorCompressor]->isVisible());
    EXPECT_TRUE (aphex.graphFor (processorCompressor).isVisible());
    f.snapshot ("e2e-processor-page-compressor.png");

    // The power button switches the compressor off: one write.
    aphex.processorPower->powerButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.received (ids::compressorOn).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    const auto power = f.received (ids::compressorOn);
    ASSERT_EQ (power.size(), 1u);
    EXPECT_FALSE ((bool) power[0].value);

    // The console changes the ratio: graph and knob follow, nothing goes back.
    f.console->clearReceived();
    auto& compressor = dynamic_cast<CompressorControlsBase&> (*aphex.panels[processorCompressor]);
    const auto ratioBefore = aphex.compressorGraph.ratio.get();
    f.consoleSets (ids::CHANNEL, 0, ids::compressorRatio, 0.9f);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return aphex.compressorGraph.ratio.get() != ratioBefore; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_NEAR (compressor.ratioKnob.getValue(), 0.9, 0.001);
    EXPECT_TRUE (f.received (ids::compressorRatio).empty());

    // The arrows step through the processors and wrap.
    aphex.selector->nextButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().processorType.get() == processorEqualiser; }));
    aphex.selector->previousButton.triggerClick();
    aphex.selector->previousButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().processorType.get() == processorNoiseGate; }));
    EXPECT_TRUE (aphex.panels[processorNoiseGate]->isVisible());
}

TEST (ChannelProcessingEndToEnd, PresetsAreSavedAppliedAndDeletedOnTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ProcessingDialog f;
    ASSERT_TRUE (f.openChannelZero (true));
    // The console holds its three factory presets (0 to 2) and a user preset.
    f.consoleAddsPreset (4, presetText ("Warm", true));
    f.consoleSets (ids::CHANNEL, 0, ids::channelDepth, 0.3f);
    auto& selector = f.page().getPresetSelector();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selector.getItems().size() == 4; }));

    f.page().getPresetsTab().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selector.isShowing(); }));

    // "Add preset": a new preset on the console holding the channel's values.
    f.page().getAddPresetButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePresets().getNumChildren() == 5; }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePresets().getChild (4)[ids::fxPresetContents].toString().startsWith ("Custom|"); }));
    const auto added = f.consolePresets().getChild (4);
    EXPECT_EQ ((int) added[ids::fxPresetIdx], 5);
    const auto contents = VlSyncEffects::ChannelProcessingPreset::fromString (added[ids::fxPresetContents].toString());
    EXPECT_EQ (contents.name, "Custom");
    EXPECT_FLOAT_EQ (std::get<float> (contents.values[0]), 0.3f);
    EXPECT_TRUE (std::get<bool> (contents.values[6]));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selector.getItems().size() == 5; }));
    f.snapshot ("e2e-processing-page-presets.png");

    // Applying preset 4 writes the channel and its current preset.
    f.settle();
    selector.findItem (4)->triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) f.console->getProperty ({ ids::CHANNEL }, 0, ids::channelCurrentFxPreset) == 4; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.received (ids::channelCurrentFxPreset).size(), 1u);
    EXPECT_FALSE (f.received (ids::eqLowGain).empty());
    EXPECT_TRUE (selector.findItem (4)->isSelected());

    // Deleting the new preset goes through the main window's confirmation.
    selector.findItem (5)->getDeleteButton().triggerClick();
    auto& confirmation = f.main().getPopUps().get<PresetDeletePrompt>();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return confirmation.isVisible(); }));
    EXPECT_FALSE (f.dialog().isVisible());
    EXPECT_EQ (confirmation.component->getTitle(), "Are you sure you want to\ndelete this preset?");
    f.snapshot ("e2e-preset-delete-prompt.png");
    confirmation.component->getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePresets().getNumChildren() == 4; }));
    EXPECT_TRUE (f.dialog().isVisible());
    EXPECT_FALSE (confirmation.isVisible());
}

TEST (ChannelProcessingEndToEnd, LeavingAdvancedWithSavePresetStoresThenResetsToTheDefault)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ProcessingDialog f;
    ASSERT_TRUE (f.openChannelZero (true));
    // The console's default preset (1) is a basic one.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().getPresetSelector().getItems().size() == 3; }));

    // The switch only asks: the dialog makes way for the main window's prompt.
    f.page().getAdvancedToggle().triggerClick();
    auto& prompt = f.main().getPopUps().get<PresetSavePrompt>();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return prompt.isVisible(); }));
    EXPECT_FALSE (f.dialog().isVisible());
    EXPECT_EQ (prompt.component->getSecondButton().getText(), "Save Preset");
    EXPECT_TRUE ((bool) f.console->getProperty ({ ids::CHANNEL }, 0, ids::channelAdvancedProcessing));
    f.snapshot ("e2e-preset-save-prompt.png");

    prompt.component->getSecondButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePresets().getNumChildren() == 4; }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return (int) f.console->getProperty ({ ids::CHANNEL }, 0, ids::channelCurrentFxPreset) == 1
            && ! (bool) f.console->getProperty ({ ids::CHANNEL }, 0, ids::channelAdvancedProcessing);
    }));

    // The saved preset holds the advanced processing as it was.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePresets().getChild (3)[ids::fxPresetContents].toString().startsWith ("Custom|"); }));
    const auto saved = VlSyncEffects::ChannelProcessingPreset::fromString (f.consolePresets().getChild (3)[ids::fxPresetContents].toString());
    EXPECT_EQ (saved.name, "Custom");
    EXPECT_TRUE (std::get<bool> (saved.values[6]));
    EXPECT_TRUE (f.dialog().isVisible());
    EXPECT_FALSE (prompt.isVisible());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().getBasicControls().isVisible(); }));
}
