// The channel effects panel and its echo and reverb editors on a console tree: binding to the
// console's selected channel, one write per move and none for the console's own changes, the
// room model's steps, the Done button and the editors' layouts.

#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "console/processing/effects/ChannelEcho.h"
#include "console/processing/effects/ChannelEffects.h"
#include "console/processing/effects/ChannelReverb.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleIds.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console with its selection and nine channels' effects nodes; the application's
        current channel on it. */
    struct EffectsConsole
    {
        explicit EffectsConsole (int selected = 0)
        {
            auto& root = tree.deviceTree;
            root.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::systemChannelSelected, selected } }), nullptr);

            for (int c = 0; c < 9; ++c)
                root.appendChild (juce::ValueTree (ids::EFFECTS_PARAMETERS, { { ids::effectsIdx, c } }), nullptr);

            tree.receiveFullState();
            currentChannel = VlSyncTypes::makeCurrentChannel (&tree);
        }

        /** The console changes one of its channels' effect values. */
        void consoleSets (int channel, const juce::Identifier& property, const juce::var& value)
        {
            tree.deviceNode (ids::EFFECTS_PARAMETERS, channel).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        juce::var consoleValue (int channel, const juce::Identifier& property) { return tree.deviceNode (ids::EFFECTS_PARAMETERS, channel)[property]; }

        void select (int channel)
        {
            tree.deviceNode (ids::SYSTEM).setProperty (ids::systemChannelSelected, channel, nullptr);
            testsupport::drainMessageLoop();
        }

        std::vector<peers::PropertyChange> writes (const juce::Identifier& property = {}) { return peers::propertyChanges (tree.sent, property); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    };

    struct ScopedMapping
    {
        explicit ScopedMapping (const char* text) { juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (text, true)); }
        ~ScopedMapping() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    /** Each editor with the knobs it links to the channel's properties. */
    struct KnobRow
    {
        const char* name;
        juce::Slider* knob;
        juce::Identifier property;
    };

    std::vector<KnobRow> knobsOf (ChannelEcho& e)
    {
        return { { "level", &e.levelKnob, ids::echoMix },
                 { "delay", &e.delayKnob, ids::echoDelay },
                 { "decay", &e.decayKnob, ids::echoDecay },
                 { "low cut", &e.lowCutKnob, ids::echoLowCut },
                 { "high cut", &e.highCutKnob, ids::echoHighCut } };
    }

    std::vector<KnobRow> knobsOf (ChannelReverb& e)
    {
        return { { "level", &e.levelKnob, ids::reverbMix }, { "low cut", &e.lowCutKnob, ids::reverbLowCut }, { "high cut", &e.highCutKnob, ids::reverbHighCut } };
    }

    juce::Identifier row0Property (ChannelEcho&) { return ids::echoMix; }
    juce::Identifier row0Property (ChannelReverb&) { return ids::reverbMix; }

    /** What the room name read each time the model's listeners heard a value, heard after the
        editor's own listener. */
    struct NameWhenHeard : SyncPropertyBase<float>::Listener
    {
        NameWhenHeard (ChannelReverb& r) : reverb (r) { reverb.getParameters()->model.addListener (this); }
        ~NameWhenHeard() override { reverb.getParameters()->model.removeListener (this); }

        void syncPropertyChanged (SyncPropertyBase<float>* p) override { heard.push_back ({ p->getValue(), reverb.modelLabel.getText() }); }

        ChannelReverb& reverb;
        std::vector<std::pair<float, juce::String>> heard;
    };

    template <typename Editor>
    void checkChannelBindingAndWrites (const char* editorName, const juce::Identifier& onProperty)
    {
        SCOPED_TRACE (editorName);
        EffectsConsole console;
        console.select (3);
        Editor editor (&console.tree, console.currentChannel.get());
        console.tree.settle();
        ASSERT_NE (editor.getParameters(), nullptr);
        EXPECT_EQ (editor.getParameters()->index, 3);

        // No channel, and a channel past the last one: the binding stays on 3, no node is made.
        for (int selection : { -1, 9 })
        {
            const auto before = editor.getParameters();
            console.select (selection);
            EXPECT_EQ (editor.getParameters(), before) << selection;
            int effectsNodes = 0;

            for (const auto& child : console.tree.root)
                effectsNodes += child.hasType (ids::EFFECTS_PARAMETERS) ? 1 : 0;

            EXPECT_EQ (effectsNodes, 9) << selection;
        }

        console.tree.settle();

        for (auto& row : knobsOf (editor))
        {
            SCOPED_TRACE (row.name);

            // A move is written once, to channel 3's node.
            row.knob->setValue (0.7, juce::sendNotificationSync);
            testsupport::drainMessageLoop();
            auto w = console.writes();
            ASSERT_EQ (w.size(), 1u);
            EXPECT_EQ (w[0].property, row.property.toString());
            EXPECT_FLOAT_EQ ((float) console.consoleValue (3, row.property), 0.7f);
            console.tree.sent.clear();

            // The console's change moves the knob and nothing goes back.
            console.consoleSets (3, row.property, 0.25f);
            testsupport::drainMessageLoop();
            EXPECT_DOUBLE_EQ (row.knob->getValue(), (double) 0.25f);
            EXPECT_TRUE (console.writes().empty());

            // Nor for a value finer than the property's float.
            console.consoleSets (3, row.property, 0.635);
            testsupport::drainMessageLoop();
            EXPECT_DOUBLE_EQ (row.knob->getValue(), (double) 0.635f);
            EXPECT_TRUE (console.writes().empty());
        }

        // The switch follows the console and toggles the channel's "on" once per click.
        console.consoleSets (3, onProperty, true);
        EXPECT_TRUE (editor.getPowerSwitch().getState());
        editor.getPowerSwitch().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (console.writes (onProperty).size(), 1u);
        EXPECT_FALSE ((bool) console.consoleValue (3, onProperty));
        EXPECT_FALSE (editor.getPowerSwitch().getState());

        // Another channel: the knobs show its values at once.
        console.consoleSets (5, row0Property (editor), 0.125f);
        console.select (5);
        EXPECT_EQ (editor.getParameters()->index, 5);
        EXPECT_DOUBLE_EQ (knobsOf (editor)[0].knob->getValue(), 0.125);
    }

}

TEST (ChannelEffectEditors, FollowTheSelectedChannelWriteEachMoveOnceAndEchoNothing)
{
    checkChannelBindingAndWrites<ChannelEcho> ("echo", ids::echoOn);
    checkChannelBindingAndWrites<ChannelReverb> ("reverb", ids::reverbOn);
}

TEST (ChannelEffectEditors, BeforeAnyChannelIsSelectedNothingIsBoundAndInputChangesNothing)
{
    EffectsConsole console (-1);
    ChannelEcho echo (&console.tree, console.currentChannel.get());
    ChannelReverb reverb (&console.tree, console.currentChannel.get());
    console.tree.settle();

    EXPECT_FALSE (echo.isBound());
    EXPECT_FALSE (reverb.isBound());
    echo.getPowerSwitch().triggerClick();
    reverb.getPowerSwitch().triggerClick();
    echo.delayKnob.setValue (0.9, juce::sendNotificationSync);
    reverb.sizeKnob.setValue (1.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.writes().empty());
    EXPECT_FALSE (echo.getPowerSwitch().getState());
    EXPECT_EQ (reverb.modelLabel.getText(), "");
}

TEST (ChannelEffectEditors, AFreshChannelShowsTheDefaults)
{
    EffectsConsole console (2);
    ChannelEcho echo (&console.tree, console.currentChannel.get());
    ChannelReverb reverb (&console.tree, console.currentChannel.get());
    testsupport::drainMessageLoop();

    EXPECT_FALSE (echo.getPowerSwitch().getState());
    EXPECT_EQ (echo.getPowerSwitch().getDescription(), "Power switch is Off. Click to turn on.");
    EXPECT_DOUBLE_EQ (echo.levelKnob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (echo.decayKnob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (echo.delayKnob.getValue(), (double) 0.165f);
    EXPECT_DOUBLE_EQ (echo.lowCutKnob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (echo.highCutKnob.getValue(), 0.5);
    EXPECT_FLOAT_EQ (echo.getParameters()->lowCut.getDisplayValue(), 140.0f);

    EXPECT_DOUBLE_EQ (reverb.sizeKnob.getValue(), 3.0);
    EXPECT_EQ (reverb.modelLabel.getText(), "SMALL HALL");
    EXPECT_EQ (reverb.sizeKnob.getDescription(), "Size Slider");
    EXPECT_EQ (reverb.highCutKnob.getDescription(), "Hight Cut");
}

TEST (ChannelEffectEditors, TheRoomModelSnapsToItsStepsAndWritesTheStepBack)
{
    struct Row
    {
        const char* what;
        float consoleModel;   // below 0: the knob is turned to `turnTo` instead
        double turnTo;
        double step;
        int writes;
        float written;
        const char* name;
    };

    // Each row starts from the console's default 0.6 (step 3, "SMALL HALL").
    for (auto row : { Row { "console 0.6", 0.6f, 0, 3.0, 0, 0, "SMALL HALL" },
                      Row { "console 0.2", 0.2f, 0, 1.0, 0, 0, "MEDIUM ROOM" },
                      Row { "console 0.3", 0.3f, 0, 2.0, 1, 0.4f, "LARGE ROOM" },
                      Row { "console 0.5", 0.5f, 0, 3.0, 1, 0.6f, "SMALL HALL" },
                      Row { "last step", -1.0f, 4.0, 4.0, 1, 0.8f, "LARGE HALL" },
                      Row { "first step", -1.0f, 0.0, 0.0, 1, 0.0f, "SMALL ROOM" } })
    {
        SCOPED_TRACE (row.what);
        EffectsConsole console (1);
        console.consoleSets (1, ids::reverbModel, 0.6f);
        ChannelReverb reverb (&console.tree, console.currentChannel.get());
        console.tree.settle();
        NameWhenHeard names (reverb);

        if (row.consoleModel >= 0.0f)
            console.consoleSets (1, ids::reverbModel, row.consoleModel);
        else
            reverb.sizeKnob.setValue (row.turnTo, juce::sendNotificationSync);

        testsupport::runMessageLoopFor (std::chrono::milliseconds (60));
        EXPECT_DOUBLE_EQ (reverb.sizeKnob.getValue(), row.step);
        const auto w = console.writes (ids::reverbModel);
        ASSERT_EQ ((int) w.size(), row.writes);

        if (row.writes > 0)
        {
            EXPECT_FLOAT_EQ ((float) w[0].value, row.written);
        }

        EXPECT_EQ (reverb.modelLabel.getText(), row.name);

        // A value off the steps left the name as it was until the step arrived.
        if (row.consoleModel >= 0.0f && row.writes > 0)
        {
            ASSERT_FALSE (names.heard.empty());
            EXPECT_FLOAT_EQ (names.heard.front().first, row.consoleModel);
            EXPECT_EQ (names.heard.front().second, "SMALL HALL");
        }
    }
}

TEST (ChannelEffectEditors, AValueOffTheStepsIsWrittenBackEvenWhenTheKnobStandsOnItsStep)
{
    EffectsConsole console (0);
    console.consoleSets (0, ids::reverbModel, 0.4f);
    ChannelReverb reverb (&console.tree, console.currentChannel.get());
    testsupport::drainMessageLoop();
    ASSERT_DOUBLE_EQ (reverb.sizeKnob.getValue(), 2.0);
    console.tree.settle();

    console.consoleSets (0, ids::reverbModel, 0.35f);
    testsupport::drainMessageLoop();
    const auto w = console.writes (ids::reverbModel);
    ASSERT_EQ (w.size(), 1u);
    EXPECT_FLOAT_EQ ((float) w[0].value, 0.4f);
}

TEST (ChannelEffectEditors, LayOutAsTheirFacesAreDrawn)
{
    EffectsConsole console;
    ChannelEcho echo (&console.tree, console.currentChannel.get());
    ChannelReverb reverb (&console.tree, console.currentChannel.get());

    echo.setSize (800, 300);
    EXPECT_EQ (echo.headerArea, juce::Rectangle<int> (0, 0, 800, 55));
    EXPECT_EQ (echo.getPowerSwitch().getBounds(), juce::Rectangle<int> (49, 125, 40, 105));
    EXPECT_EQ (echo.levelKnob.getBounds(), juce::Rectangle<int> (138, 119, 117, 117));
    EXPECT_EQ (echo.delayKnob.getBounds(), juce::Rectangle<int> (516, 119, 117, 117));
    EXPECT_EQ (echo.decayKnob.getBounds(), juce::Rectangle<int> (663, 119, 117, 117));
    EXPECT_EQ (echo.lowCutKnob.getBounds(), juce::Rectangle<int> (302, 121, 57, 57));
    EXPECT_EQ (echo.highCutKnob.getBounds(), juce::Rectangle<int> (413, 121, 57, 57));
    EXPECT_EQ (echo.labels[0].getBounds().getCentre(), juce::Point<int> (196, 235));
    EXPECT_EQ (echo.titleArea, juce::Rectangle<int> (289, 12, 223, 30));

    auto& lever = echo.getPowerSwitch();
    EXPECT_EQ (lever.onLabel.getBounds(), juce::Rectangle<int> (0, 0, 40, 12));
    EXPECT_EQ (lever.offLabel.getBounds(), juce::Rectangle<int> (0, 93, 40, 12));
    EXPECT_EQ (lever.track, juce::Rectangle<int> (0, 12, 40, 81));
    EXPECT_EQ (lever.upperSlot, juce::Rectangle<int> (0, 17, 40, 35));
    EXPECT_EQ (lever.lowerSlot, juce::Rectangle<int> (0, 52, 40, 35));

    // Narrow: the decay knob gets what is left, the delay knob nothing, nothing negative.
    echo.setSize (300, 300);
    EXPECT_EQ (echo.levelKnob.getBounds().getHorizontalRange(), juce::Range<int> (138, 255));
    EXPECT_EQ (echo.decayKnob.getBounds().getHorizontalRange(), juce::Range<int> (255, 280));
    EXPECT_EQ (echo.delayKnob.getWidth(), 0);

    reverb.setSize (800, 300);
    EXPECT_EQ (reverb.knobCentres[0], juce::Point<int> (210, 150));
    EXPECT_EQ (reverb.knobCentres[1], juce::Point<int> (344, 150));
    EXPECT_EQ (reverb.knobCentres[2], juce::Point<int> (456, 150));
    EXPECT_EQ (reverb.knobCentres[3], juce::Point<int> (630, 150));
    EXPECT_EQ (reverb.levelKnob.getBounds(), juce::Rectangle<int> (172, 112, 76, 76));
    EXPECT_EQ (reverb.sizeKnob.getBounds(), juce::Rectangle<int> (579, 99, 102, 102));
    EXPECT_EQ (reverb.getPowerSwitch().getBounds().getCentre(), juce::Point<int> (90, 150));
    EXPECT_EQ (reverb.titleArea, juce::Rectangle<int> (358, 12, 84, 13));
    EXPECT_EQ (reverb.modelLabel.getBounds(), juce::Rectangle<int> (550, 211, 160, 27));

    // Off: the thumb in the lower half, " I " above the switch and " 0 " below it.
    const auto& slide = reverb.getPowerSwitch();
    EXPECT_GT (slide.thumb.getY(), 67.0f / 2.0f);
    EXPECT_LT (reverb.labels[ReverbFace::switchOn].getBottom(), slide.getY());
    EXPECT_GT (reverb.labels[ReverbFace::switchOff].getY(), slide.getBottom());
}

//==============================================================================
TEST (ChannelEffectsPanel, ShowsTheChosenEditorAndDoneClosesIt)
{
    ScopedMapping mapping ("\"DONE\" = \"Done!\"");
    EffectsConsole console (4);
    Property<ChannelFXTypes> type { channelFxNone };
    ChannelEffects panel (&console.tree, type);
    auto& echo = panel.getEchoEditor();
    auto& reverb = panel.getReverbEditor();

    EXPECT_EQ (panel.getDoneButton().label.getText(), "Done!");
    EXPECT_FALSE (echo.isVisible());
    EXPECT_FALSE (reverb.isVisible());
    EXPECT_EQ (echo.getParameters()->index, 4);
    EXPECT_EQ (reverb.getParameters()->index, 4);

    type.set (channelFxEcho);
    EXPECT_TRUE (echo.isVisible());

    // Echo to reverb swaps the editors within the one delivery.
    bool swappedWhenDelivered = false;
    sigslot::scoped_connection after = type.changed.connect ([&] (ChannelFXTypes) { swappedWhenDelivered = reverb.isVisible() && ! echo.isVisible(); });
    type.set (channelFxReverb);
    EXPECT_TRUE (swappedWhenDelivered);
    after.disconnect();

    int changes = 0;
    sigslot::scoped_connection counter = type.changed.connect ([&] (ChannelFXTypes) { ++changes; });
    panel.getDoneButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (type.get(), channelFxNone);
    EXPECT_FALSE (echo.isVisible() || reverb.isVisible());
    EXPECT_EQ (changes, 1);

    // Already closed: Done emits nothing.
    panel.getDoneButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (changes, 1);

    // With no channel selected a change of type leaves the editors as they were.
    console.select (-1);
    type.set (channelFxEcho);
    EXPECT_FALSE (echo.isVisible());
    EXPECT_EQ (echo.getParameters()->index, 4);
}

TEST (ChannelEffectsPanel, PutsTheEditorsInTheTopRowsAndDoneBelow)
{
    EffectsConsole console;
    Property<ChannelFXTypes> type { channelFxNone };
    ChannelEffects panel (&console.tree, type);

    panel.setSize (400, 300);
    EXPECT_EQ (panel.getEchoEditor().getBounds(), juce::Rectangle<int> (0, 0, 400, 244));
    EXPECT_EQ (panel.getReverbEditor().getBounds(), juce::Rectangle<int> (0, 0, 400, 244));
    EXPECT_EQ (panel.getDoneButton().getBounds(), juce::Rectangle<int> (141, 252, 118, 39));

    panel.setSize (400, 200);
    EXPECT_EQ (panel.getEchoEditor().getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    EXPECT_EQ (panel.getDoneButton().getBounds(), juce::Rectangle<int> (141, 181, 118, 39));
}

TEST (ChannelEffectsPanel, RendersEachEditorOnAndOffAtTheDialogsSize)
{
    EffectsConsole console (2);
    Property<ChannelFXTypes> type { channelFxNone };
    ChannelEffects panel (&console.tree, type);
    // The dialog's panel less its 80-row header.
    panel.setSize (780, 341);

    for (auto [effect, onProperty, name] : { std::tuple { channelFxEcho, ids::echoOn, "echo" }, std::tuple { channelFxReverb, ids::reverbOn, "reverb" } })
    {
        type.set (effect);

        for (bool on : { false, true })
        {
            console.consoleSets (2, onProperty, on);
            auto& editor = effect == channelFxEcho ? (EffectFace&) panel.getEchoEditor() : (EffectFace&) panel.getReverbEditor();
            EXPECT_TRUE (editor.isVisible());
            const auto file = testsupport::renderToPng (panel, juce::String ("channel-effects-") + name + (on ? "-on" : "-off") + ".png");
            EXPECT_TRUE (file.existsAsFile());
        }
    }
}
