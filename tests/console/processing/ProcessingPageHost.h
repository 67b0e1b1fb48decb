#pragma once

#include "console/processing/page/SourceProcessing.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <memory>

namespace processingpage
{
    /** What the channel configuration (or the streamer's configuration) hands the processing
        page: a console tree with ten channels, nineteen sources, nine effect sets and a preset
        array; the two processing records; the property engine's hosted-device values; the
        selection values and the shell's signals, each counted. The console has selected
        channel 0, whose source is input 1. */
    struct PageHost
    {
        PageHost()
        {
            auto& root = tree.deviceTree;
            auto system = juce::ValueTree (ConsoleIds::SYSTEM);
            system.setProperty (ConsoleIds::systemChannelSelected, 0, nullptr);
            root.appendChild (system, nullptr);

            for (int c = 0; c < 10; ++c)
            {
                juce::ValueTree channelNode (ConsoleIds::CHANNEL);
                channelNode.setProperty (ConsoleIds::channelInputSource, c == 0 ? 0 : -1, nullptr);
                channelNode.setProperty (ConsoleIds::channelCurrentFxPreset, -1, nullptr);
                root.appendChild (channelNode, nullptr);
            }

            for (int s = 0; s < 19; ++s)
            {
                juce::ValueTree source (ConsoleIds::INPUTSOURCE);
                source.setProperty (ConsoleIds::inputMicrophoneType, 0, nullptr);
                root.appendChild (source, nullptr);
            }

            for (int e = 0; e < 9; ++e)
            {
                juce::ValueTree effects (ConsoleIds::EFFECTS_PARAMETERS);
                effects.setProperty (ConsoleIds::echoOn, false, nullptr);
                effects.setProperty (ConsoleIds::reverbOn, false, nullptr);
                root.appendChild (effects, nullptr);
            }

            root.appendChild (juce::ValueTree (ConsoleIds::FXPRESETS), nullptr);
            tree.receiveFullState();
            fxPresets = VlSyncTypes::makeFxPresets (&tree);
        }

        /** The console changes a property of one of its nodes (a position of -1: the first). */
        void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
        {
            tree.deviceNode (type, juce::jmax (0, position)).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        juce::var consoleValue (const juce::Identifier& type, int position, const juce::Identifier& property)
        {
            return tree.deviceNode (type, position)[property];
        }

        void selectChannel (int index) { consoleSets (ConsoleIds::SYSTEM, 0, ConsoleIds::systemChannelSelected, index); }

        /** The console holds a preset of that id and text ("name|values..."). */
        void consoleAddsPreset (int id, const juce::String& text)
        {
            juce::ValueTree preset (ConsoleIds::FXPRESET);
            preset.setProperty (ConsoleIds::fxPresetIdx, id, nullptr);
            preset.setProperty (ConsoleIds::fxPresetContents, text, nullptr);
            tree.deviceTree.getChildWithName (ConsoleIds::FXPRESETS).appendChild (preset, nullptr);
            testsupport::drainMessageLoop();
        }

        std::unique_ptr<SourceProcessingVL> makeConsolePage()
        {
            auto page = std::make_unique<SourceProcessingVL> (
                &tree, advancedOffPrompt, clearRequested, pressed, *fxPresets, selectedProcessor, hostedProductId, hostedInputSelected,
                inputSourceType, channel, hosted, hostedDeviceHasProcessing, configurationShown, uiMode, callingVisibilityRequest,
                navigation, fxType, deletePromptShown, deleteConfirmed, overwritePromptShown, overwriteRequested, savePresetRequested,
                SIPUtils::WebJoinSettings { joinAddress, joinHostText });
            page->setSize (344, 317);
            return page;
        }

        std::unique_ptr<SourceProcessingPK> makeStreamerPage()
        {
            auto page = std::make_unique<SourceProcessingPK> (&tree, channel, hosted, *fxPresets, clearRequested, sourceType,
                                                              leaveAdvancedPrompt, advancedMode, hostedProductId, selectedProcessor);
            page->setSize (344, 317);
            return page;
        }

        peers::SimulatedConsoleTree tree;
        Property<juce::String> joinAddress { "https://join.example.com/" }, joinHostText { "join.example.com" };
        std::unique_ptr<VlSyncTypes::FxPresets> fxPresets;

        ChannelState channel, hosted;
        Property<int> hostedProductId { 65535 };
        Property<bool> hostedInputSelected { false }, hostedDeviceHasProcessing { false };
        Property<InputSourceType> inputSourceType { (InputSourceType) 0 };
        Property<ChannelProcessorType> selectedProcessor { processorNone };
        Property<ChannelFXTypes> fxType { channelFxNone };
        Property<VLT2UIMode> uiMode { (VLT2UIMode) 1 };
        SIPUtils::SIPConfigNavigation navigation;
        Property<int> sourceType { -1 };
        Property<bool> leaveAdvancedPrompt { false }, advancedMode { false };

        sigslot::signal_st<bool> advancedOffPrompt, configurationShown, callingVisibilityRequest, deletePromptShown,
            overwritePromptShown;
        sigslot::signal_st<> clearRequested, pressed, deleteConfirmed, savePresetRequested;
        sigslot::signal_st<OverwriteActions> overwriteRequested;
    };
}
