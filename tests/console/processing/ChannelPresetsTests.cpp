// Channel-processing presets on the processing page: saving the channel as a new preset,
// resetting it to the default preset, and the preset list's apply, rename and delete.

#include "ProcessingPageHost.h"

#include "console/processing/lists/ChannelPresets.h"
#include "console/processing/lists/PresetSelector.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace channelPresetsTests
{
    using namespace processingpage;

    using VlSyncEffects::ChannelProcessingPreset;
    namespace ids = ConsoleIds;

    namespace
    {
        juce::String presetText (const juce::String& name, std::vector<std::pair<int, VlSyncEffects::ParameterValue>> changes = {})
        {
            ChannelProcessingPreset p;
            p.name = name;

            for (const auto& [slot, value] : changes)
                p.values[(size_t) slot] = value;

            return p.toString();
        }

        float consoleFloat (PageHost& host, int channel, const juce::Identifier& property)
        {
            return (float) host.consoleValue (ids::CHANNEL, channel, property);
        }

        std::vector<int> itemIds (PresetSelector& selector)
        {
            std::vector<int> result;

            for (auto& item : selector.getItems())
                result.push_back (item->getId());

            return result;
        }

        juce::String presetName (PageHost& host, int id)
        {
            auto p = host.fxPresets->get (id);
            return p != nullptr ? p->fxPresetContents.getValue().name : "<none>";
        }

        /** Ends an edit of the row's name label with the text, as the user's typing does. */
        void renameRow (PresetSelector& selector, int id, const juce::String& name)
        {
            selector.findItem (id)->getNameLabel().setText (name, juce::sendNotificationSync);
        }

        juce::String shownName (PresetSelector& selector, int id)
        {
            return selector.findItem (id)->getNameLabel().getText();
        }

        struct SelectorHost : PageHost
        {
            /** The console adds one preset of each name, with the default values. */
            void consoleAddsPresets (std::initializer_list<std::pair<int, const char*>> named)
            {
                for (const auto& [id, name] : named)
                    consoleAddsPreset (id, presetText (name));
            }

            std::unique_ptr<PresetSelector> make()
            {
                auto s = std::make_unique<PresetSelector> (&tree, deletePromptShown, deleteConfirmed, overwritePromptShown, overwriteRequested,
                                                           *fxPresets);
                s->setSize (300, 250);
                return s;
            }

            SelectorHost()
            {
                connections.emplace_back (deletePromptShown.connect ([this] (bool b) { deletePrompts.push_back (b); }));
                connections.emplace_back (overwritePromptShown.connect ([this] (bool b) { overwritePrompts.push_back (b); }));
                connections.emplace_back (overwriteRequested.connect ([this] (const OverwriteActions& a) { actions = a; }));
            }

            std::vector<bool> deletePrompts, overwritePrompts;
            OverwriteActions actions;
            std::vector<sigslot::scoped_connection> connections;
        };
    }

    TEST (ChannelPresetSaving, NewPresetsTakeTheNextIdAndTheFirstFreeCustomName)
    {
        PageHost host;
        host.consoleSets (ids::CHANNEL, 0, ids::channelDepth, 0.3f);
        host.consoleSets (ids::CHANNEL, 0, ids::compressorRatio, 0.125f);
        host.consoleSets (ids::CHANNEL, 0, ids::hpfOn, false);
        auto page = host.makeConsolePage();

        for (int i = 0; i < 3; ++i)
            page->addPreset();

        testsupport::drainMessageLoop();
        EXPECT_EQ (ChannelPresets::presetIds (*host.fxPresets), (std::vector<int> { 0, 1, 2 }));
        EXPECT_EQ (presetName (host, 0), "Custom");
        EXPECT_EQ (presetName (host, 1), "Custom1");
        EXPECT_EQ (presetName (host, 2), "Custom2");

        // The preset holds the channel's values, the knobs twice; the console has it too.
        const auto saved = host.fxPresets->get (0)->fxPresetContents.getValue();
        EXPECT_FLOAT_EQ (std::get<float> (saved.values[0]), 0.3f);
        EXPECT_FLOAT_EQ (std::get<float> (saved.values[3]), 0.3f);
        EXPECT_FLOAT_EQ (std::get<float> (saved.values[14]), 0.125f);
        EXPECT_FALSE (std::get<bool> (saved.values[45]));
        EXPECT_EQ (host.tree.deviceTree.getChildWithName (ids::FXPRESETS).getNumChildren(), 3);

        // A freed name is taken again, with a new id; the savePresetRequested signal saves too.
        host.fxPresets->remove (1);
        host.savePresetRequested();
        testsupport::drainMessageLoop();
        EXPECT_EQ (presetName (host, 3), "Custom1");
        EXPECT_EQ (ChannelPresets::makeUniquePresetName (*host.fxPresets, "Custom"), "Custom3");
    }

    TEST (ChannelPresetReset, LeavingAdvancedTakesTheDefaultPresetDerivedFromTheKnobs)
    {
        PageHost host;
        host.consoleAddsPreset (1, presetText ("Default", { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 6, false }, { 8, 0.25f }, { 45, false } }));
        host.consoleSets (ids::CHANNEL, 0, ids::channelBypassProcessing, true);
        host.consoleSets (ids::CHANNEL, 0, ids::channelAdvancedProcessing, true);
        auto page = host.makeConsolePage();

        host.clearRequested();

        // Single precision, as the console computes them.
        struct Expected
        {
            const juce::Identifier& property;
            float value;
        };

        for (auto e : { Expected { ids::eqLowGain, 0.625f }, Expected { ids::eqMidGain, 0.4375f }, Expected { ids::eqHighGain, 0.625f },
                        Expected { ids::aphexBBDrive, 0.9f }, Expected { ids::aphexAEMix, 0.9f }, Expected { ids::compressorThreshold, 0.5f },
                        Expected { ids::compressorGain, 0.33333334f }, Expected { ids::deesserThreshold, 0.5f },
                        Expected { ids::noiseGateThreshold, 0.41666666f }, Expected { ids::noiseGateRange, 0.36055511f },
                        Expected { ids::aphexAETune, 0.25f } })
            EXPECT_FLOAT_EQ (consoleFloat (host, 0, e.property), e.value) << e.property.toString();

        EXPECT_FALSE ((bool) host.consoleValue (ids::CHANNEL, 0, ids::hpfOn));
        EXPECT_FALSE ((bool) host.consoleValue (ids::CHANNEL, 0, ids::channelAdvancedProcessing));
        EXPECT_FALSE ((bool) host.consoleValue (ids::CHANNEL, 0, ids::channelBypassProcessing));
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 0, ids::channelCurrentFxPreset), 1);

        testsupport::drainMessageLoop();
        EXPECT_FLOAT_EQ (consoleFloat (host, 0, ids::channelDepth), 1.0f);
    }

    TEST (ChannelPresetReset, WithoutTheDefaultPresetNothingChanges)
    {
        PageHost host;
        host.consoleSets (ids::CHANNEL, 0, ids::channelBypassProcessing, true);
        auto page = host.makeConsolePage();
        host.clearRequested();
        testsupport::drainMessageLoop();
        EXPECT_TRUE ((bool) host.consoleValue (ids::CHANNEL, 0, ids::channelBypassProcessing));
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 0, ids::channelCurrentFxPreset), -1);

        // The streamer page keeps no channel: its "Clear" resets nothing either.
        host.consoleAddsPreset (1, presetText ("Default"));
        auto streamer = host.makeStreamerPage();
        EXPECT_EQ (streamer->getChannel(), nullptr);
    }

    TEST (ChannelPresetApply, TheKnobSetFollowsTheChannelsSourceAndMicrophoneType)
    {
        struct Case
        {
            int source;
            int microphoneType;
            float depth;
        };

        // Slots 0 to 2 hold depth 0.1, slots 3 to 5 depth 0.9.
        for (auto c : { Case { 3, 5, 0.9f }, Case { 3, 4, 0.1f }, Case { 7, 5, 0.1f }, Case { -1, 5, 0.1f }, Case { 0, 3, 0.9f } })
        {
            SelectorHost host;
            host.consoleAddsPreset (4, presetText ("Mine", { { 0, 0.1f }, { 3, 0.9f } }));
            host.consoleSets (ids::CHANNEL, 2, ids::channelInputSource, c.source);

            if (c.source >= 0)
                host.consoleSets (ids::INPUTSOURCE, c.source, ids::inputMicrophoneType, c.microphoneType);

            host.selectChannel (2);
            auto selector = host.make();
            selector->findItem (4)->triggerClick();
            testsupport::drainMessageLoop();

            EXPECT_FLOAT_EQ (consoleFloat (host, 2, ids::channelDepth), c.depth) << c.source << " " << c.microphoneType;
            EXPECT_FLOAT_EQ (consoleFloat (host, 2, ids::eqMidGain), 0.5f - 0.0625f * c.depth);
        }
    }

    TEST (ChannelPresetApply, AValueOfTheWrongKindIsNeverAppliedInPart)
    {
        PageHost host;
        VlSyncTypes::Channel channel (&host.tree, 0);
        ChannelProcessingPreset broken;
        broken.values[40] = true;   // a gain slot holding a switch
        EXPECT_FALSE (ChannelPresets::hasValidKinds (broken));
        EXPECT_FALSE (ChannelPresets::applyToChannel (&host.tree, channel, broken, 5, ChannelPresets::Purpose::apply));
        testsupport::drainMessageLoop();
        EXPECT_FALSE (host.consoleValue (ids::CHANNEL, 0, ids::channelAdvancedProcessing).isBool()
                      && (bool) host.consoleValue (ids::CHANNEL, 0, ids::channelAdvancedProcessing));
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 0, ids::channelCurrentFxPreset), -1);
        EXPECT_TRUE (ChannelPresets::hasValidKinds (ChannelProcessingPreset()));
    }

    //==============================================================================
    TEST (PresetList, RowsAreSortedAndOnlyUserPresetsCanBeRenamedOrDeleted)
    {
        SelectorHost host;

        for (int id : { 5, 0, 3, 1, 2 })
            host.consoleAddsPreset (id, presetText ("P" + juce::String (id)));

        auto selector = host.make();
        EXPECT_EQ (itemIds (*selector), (std::vector<int> { 0, 1, 2, 3, 5 }));

        for (auto& item : selector->getItems())
        {
            const auto user = item->getId() > 2;
            EXPECT_EQ (item->getDeleteButton().isVisible(), user) << item->getId();
            EXPECT_EQ (item->getNameLabel().isEditableOnDoubleClick(), user) << item->getId();
            EXPECT_EQ (item->getNameLabel().getText(), "P" + juce::String (item->getId()));
            EXPECT_EQ (item->getDescription(), "Preset P" + juce::String (item->getId()));
        }

        // Geometry: 300 wide gives a 286-wide viewport; rows leave room for the scroll bar.
        EXPECT_EQ (selector->getViewport().getWidth(), 286);
        const auto thickness = selector->getViewport().getScrollBarThickness();
        EXPECT_EQ (selector->getItems()[1]->getBounds(), juce::Rectangle<int> (0, 57, 286 - thickness - 7, 53));
        EXPECT_EQ (selector->getContent().getHeight(), 5 * 57 - 4);

        host.fxPresets->remove (5);
        EXPECT_EQ (selector->getContent().getHeight(), 224);

        for (int id : { 0, 1, 2, 3 })
            host.fxPresets->remove (id);

        EXPECT_EQ (selector->getContent().getHeight(), 0);
    }

    TEST (PresetList, AClickAppliesThePresetToTheCurrentChannelOnce)
    {
        SelectorHost host;
        host.consoleAddsPreset (1, presetText ("Default"));
        host.consoleAddsPreset (4, presetText ("Warm", { { 6, true }, { 36, 0.7f }, { 12, false }, { 49, 0.25f } }));
        host.consoleSets (ids::CHANNEL, 2, ids::channelCurrentFxPreset, 1);
        host.consoleSets (ids::CHANNEL, 2, ids::channelBypassProcessing, true);
        host.selectChannel (2);
        auto selector = host.make();
        EXPECT_TRUE (selector->findItem (1)->isSelected());

        selector->findItem (4)->triggerClick();
        testsupport::drainMessageLoop();

        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 2, ids::channelCurrentFxPreset), 4);
        EXPECT_TRUE ((bool) host.consoleValue (ids::CHANNEL, 2, ids::channelAdvancedProcessing));
        EXPECT_FLOAT_EQ (consoleFloat (host, 2, ids::eqLowGain), 0.7f);
        EXPECT_FALSE ((bool) host.consoleValue (ids::CHANNEL, 2, ids::compressorOn));
        EXPECT_FLOAT_EQ (consoleFloat (host, 2, ids::channelPan), 0.25f);
        // The bypass is not a preset's business.
        EXPECT_TRUE ((bool) host.consoleValue (ids::CHANNEL, 2, ids::channelBypassProcessing));

        EXPECT_TRUE (selector->findItem (4)->isSelected());
        EXPECT_FALSE (selector->findItem (1)->isSelected());
        EXPECT_EQ (selector->findItem (4)->getNameLabel().findColour (juce::Label::textColourId), getColour (65));

        // A release on the row clicks once, not twice.
        host.consoleSets (ids::CHANNEL, 2, ids::channelCurrentFxPreset, 1);
        int applied = 0;
        struct Watch : SyncPropertyBase<int>::Listener
        {
            void syncPropertyChanged (SyncPropertyBase<int>*) override { ++*count; }
            int* count;
        } watch;
        watch.count = &applied;
        VlSyncTypes::Channel channel2 (&host.tree, 2);
        channel2.channelCurrentFxPreset.addListener (&watch);
        testsupport::click (*selector->findItem (4));
        testsupport::drainMessageLoop();
        EXPECT_EQ (applied, 1);
        channel2.channelCurrentFxPreset.removeListener (&watch);
    }

    TEST (PresetList, NoCurrentChannelKeepsTheLastTargetAndHighlight)
    {
        SelectorHost host;
        host.consoleAddsPreset (3, presetText ("Three"));
        host.consoleSets (ids::CHANNEL, 2, ids::channelCurrentFxPreset, 3);
        host.selectChannel (2);
        auto selector = host.make();
        EXPECT_TRUE (selector->findItem (3)->isSelected());

        host.selectChannel (-1);
        EXPECT_TRUE (selector->findItem (3)->isSelected());
        ASSERT_NE (selector->getChannel(), nullptr);

        selector->findItem (3)->triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 2, ids::channelCurrentFxPreset), 3);
    }

    TEST (PresetList, ADeleteAsksFirstAndTheChannelsLoseThePresetAtOnce)
    {
        SelectorHost host;
        host.consoleAddsPresets ({ { 1, "Default" }, { 5, "Five" } });
        host.consoleSets (ids::CHANNEL, 2, ids::channelCurrentFxPreset, 5);
        host.consoleSets (ids::CHANNEL, 4, ids::channelCurrentFxPreset, 5);
        auto selector = host.make();

        selector->findItem (5)->getDeleteButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (host.deletePrompts, (std::vector<bool> { true }));
        EXPECT_EQ (selector->getPendingDeleteId(), 5);
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 2, ids::channelCurrentFxPreset), -1);
        EXPECT_EQ ((int) host.consoleValue (ids::CHANNEL, 4, ids::channelCurrentFxPreset), -1);
        EXPECT_TRUE (host.fxPresets->contains (5));

        host.deleteConfirmed();
        EXPECT_FALSE (host.fxPresets->contains (5));
        EXPECT_EQ (selector->getPendingDeleteId(), -1);
        EXPECT_EQ (itemIds (*selector), (std::vector<int> { 1 }));
        EXPECT_EQ (host.tree.deviceTree.getChildWithName (ids::FXPRESETS).getNumChildren(), 1);

        // A second confirmation has nothing to delete.
        host.deleteConfirmed();
        EXPECT_TRUE (host.fxPresets->contains (1));
    }

    TEST (PresetList, RenamingChecksOtherNamesAndTheSeparator)
    {
        SelectorHost host;
        host.consoleAddsPresets ({ { 1, "Default" }, { 4, "Four" }, { 7, "Seven" } });
        auto selector = host.make();

        // A free name is stored at once.
        renameRow (*selector, 4, "Fourth");
        EXPECT_EQ (presetName (host, 4), "Fourth");
        EXPECT_TRUE (host.tree.deviceTree.getChildWithName (ids::FXPRESETS).getChild (1)[ids::fxPresetContents].toString().startsWith ("Fourth|"));

        // A factory preset's name reverts without a prompt; a "|" would shift the stored values.
        renameRow (*selector, 4, "Default");
        EXPECT_EQ (shownName (*selector, 4), "Fourth");
        renameRow (*selector, 4, "A|B");
        EXPECT_EQ (shownName (*selector, 4), "Fourth");
        EXPECT_EQ (presetName (host, 4), "Fourth");
        EXPECT_TRUE (host.overwritePrompts.empty());

        // Another user preset's name asks; "Cancel" shows the old name again.
        renameRow (*selector, 4, "Seven");
        EXPECT_EQ (host.overwritePrompts, (std::vector<bool> { true }));
        host.actions[1]();
        EXPECT_EQ (shownName (*selector, 4), "Fourth");
        EXPECT_EQ (host.overwritePrompts, (std::vector<bool> { true, false }));

        // "Overwrite" replaces preset 7 and names preset 4 so.
        renameRow (*selector, 4, "Seven");
        host.actions[0]();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (host.fxPresets->contains (7));
        EXPECT_EQ (presetName (host, 4), "Seven");
        EXPECT_EQ (shownName (*selector, 4), "Seven");
    }

    TEST (PresetList, LateAnswersTouchNoRowOrPresetThatWentAway)
    {
        SelectorHost host;
        host.consoleAddsPresets ({ { 4, "Four" }, { 7, "Seven" }, { 8, "Eight" } });
        auto selector = host.make();

        // The rows are rebuilt while the question is open: the answer finds them again by id.
        renameRow (*selector, 4, "Seven");
        host.consoleAddsPreset (9, presetText ("Nine"));
        host.actions[1]();
        EXPECT_EQ (shownName (*selector, 4), "Four");

        // The preset being renamed went away: overwriting creates nothing and removes nothing.
        renameRow (*selector, 4, "Eight");
        host.fxPresets->remove (4);
        host.actions[0]();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (host.fxPresets->contains (4));
        EXPECT_TRUE (host.fxPresets->contains (8));

        // The list itself went away.
        renameRow (*selector, 7, "Eight");
        selector.reset();
        host.actions[0]();
        host.actions[1]();
        testsupport::drainMessageLoop();
        EXPECT_EQ (presetName (host, 7), "Seven");
        EXPECT_TRUE (host.fxPresets->contains (8));
    }
}
