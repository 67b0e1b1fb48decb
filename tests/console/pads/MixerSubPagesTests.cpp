// The mixer pad's value label, its fade sub-page and its back channel sub-page on a console
// tree: dragging, wheeling and typing numbers, the limits written to the pad, the back channel
// buttons and their descriptions, and where their parts sit.

#include "PadEffectsConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "console/pads/BackChannelPage.h"
#include "console/pads/DraggableValueLabel.h"
#include "console/pads/MixerFadePage.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <gtest/gtest.h>

namespace mixersubpagetests
{
    namespace ids = ConsoleIds;
    using Pad = VlSyncTypes::Pad;
    using padeffects::PadsConsole;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** A vertical drag of dy pixels (down positive) from the label's middle. */
    void dragBy (DraggableValueLabel& label, int dy)
    {
        const juce::Point<int> start { label.getWidth() / 2, label.getHeight() / 2 };
        label.mouseDown (testsupport::dragEventAt (label, start, start));
        label.mouseDrag (testsupport::dragEventAt (label, start, start.translated (0, dy)));
    }

    void wheel (DraggableValueLabel& label, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        label.mouseWheelMove (testsupport::dragEventAt (label, { 5, 5 }, { 5, 5 }), details);
    }

    /** Types the text into the label as its editor would deliver it. */
    void type (juce::Label& label, const juce::String& text) { label.setText (text, juce::sendNotificationSync); }

    /** Pad 0 of the console made a mixer pad with these values. */
    template <typename Page>
    struct OnMixerPad
    {
        explicit OnMixerPad (std::initializer_list<std::pair<juce::Identifier, juce::var>> stored = {})
        {
            padNode().setProperty (ids::padType, (int) Pad::padTypeMixer, nullptr);

            for (auto& [property, value] : stored)
                padNode().setProperty (property, value, nullptr);

            console.tree.settle();
            console.selectedPad.set (0);
            page.setSize (716, 362);
            console.tree.settle();
        }

        juce::ValueTree padNode() { return console.tree.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (0); }

        std::vector<juce::String> padWrites() { return console.padWrites(); }

        void consoleSets (const juce::Identifier& property, const juce::var& value)
        {
            padNode().setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
            console.tree.settle();
        }

        PadsConsole console;
        Page page { *console.pads, console.selectedPad };
    };

    TEST (DraggableValueLabel, ChecksTypedNumbersAsItsOwnersNeed)
    {
        for (auto* text : { "12", "0.5", "-6", "-12.0", "-", "." })
            EXPECT_TRUE (DraggableValueLabel::isValidNumber (text)) << text;

        for (auto* text : { "", "1.2.3", "--1", "6-", "1e3", " 1" })
            EXPECT_FALSE (DraggableValueLabel::isValidNumber (text)) << text;

        // "-" and "." pass and read as 0.
        DraggableValueLabel label (-12.0f, 0.0f, 0.1f, 1);
        label.setValue (-6.0f);
        type (label, "-");
        EXPECT_EQ (label.acceptTypedText (-6.0f), std::optional<float> (0.0f));
        EXPECT_EQ (label.getText(), "0.0");
    }

    TEST (DraggableValueLabel, DragsAfterADeadZoneWheelsOneStepAndAlwaysEmitsForSetValue)
    {
        DraggableValueLabel label (0.0f, 3.0f, 0.1f, 1);
        label.setSize (80, 40);
        EXPECT_EQ (label.getText(), "0.0");
        int emitted = 0;
        sigslot::scoped_connection counting = label.value.changed.connect ([&] (float) { ++emitted; });

        label.setValue (1.0f);
        label.setValue (1.0f);
        EXPECT_EQ (emitted, 2) << "an equal value still emits, so the text is written again";

        // Upwards is more: nothing within 4 pixels, 5/22 at 5.
        emitted = 0;
        dragBy (label, -4);
        EXPECT_EQ (emitted, 0);
        dragBy (label, -5);
        EXPECT_FLOAT_EQ (label.getValue(), 1.0f + 5.0f / 22.0f);
        EXPECT_EQ (label.getText(), "1.2");

        // Past the maximum it stops there and emits nothing more.
        dragBy (label, -100);
        EXPECT_FLOAT_EQ (label.getValue(), 3.0f);
        emitted = 0;
        label.mouseDrag (testsupport::dragEventAt (label, { 40, 20 }, { 40, -200 }));
        wheel (label, 1.0f);
        EXPECT_EQ (emitted, 0);

        wheel (label, -0.5f);
        EXPECT_FLOAT_EQ (label.getValue(), 2.9f);
        wheel (label, 0.0f);
        EXPECT_FLOAT_EQ (label.getValue(), 2.9f);
    }

    TEST (MixerFadePage, WritesTypedAndDraggedTimesWithinThreeSeconds)
    {
        OnMixerPad<MixerFadePageVLT2Brisa> f ({ { ids::padMixerFadeInSeconds, 1.0 }, { ids::padMixerFadeOutSeconds, 0.5 } });
        auto& fadeIn = f.page.getFadeInLabel();
        auto& fadeOut = f.page.getFadeOutLabel();
        EXPECT_EQ (fadeIn.getText(), "1.0");
        EXPECT_EQ (fadeOut.getText(), "0.5");

        const struct
        {
            const char* typed;
            std::vector<juce::String> written;
            const char* shown;
        } cases[] {
            { "2.5", { "padMixerFadeInSeconds=2.5" }, "2.5" },
            { "9", { "padMixerFadeInSeconds=3.0" }, "3.0" },
            { "", {}, "3.0" },
            { "1.2.3", {}, "3.0" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            type (fadeIn, c.typed);
            EXPECT_EQ (f.padWrites(), c.written);
            EXPECT_EQ (fadeIn.getText(), c.shown);
        }

        // A drag never passes 3 seconds, nor goes below 0.
        fadeOut.setSize (80, 40);
        dragBy (fadeOut, -400);
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padMixerFadeOutSeconds=3.0" }));
        dragBy (fadeOut, 400);
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padMixerFadeOutSeconds=0.0" }));

        // The console's change is shown and not written back.
        f.consoleSets (ids::padMixerFadeOutSeconds, 1.5);
        EXPECT_EQ (fadeOut.getText(), "1.5");
        EXPECT_TRUE (f.padWrites().empty());
    }

    TEST (MixerFadePage, TheExcludeToggleSaysExcludeHostOnEveryConsole)
    {
        OnMixerPad<MixerFadePagePlektra> f ({ { ids::padMixerFadeExcludeHost, false } });
        auto& toggle = f.page.getExcludeToggle();
        EXPECT_EQ (f.page.getExcludeLabel().getText(), "Exclude Microphone");
        EXPECT_EQ (toggle.getDescription(), "Exclude Host off. Click to turn on.");

        press (toggle);
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padMixerFadeExcludeHost=1" }));
        EXPECT_TRUE (toggle.isActive());
        EXPECT_EQ (toggle.getDescription(), "Exclude Host on. Click to turn off.");

        // Without a pad the toggle does nothing.
        PadsConsole empty;
        MixerFadePageVLT2Brisa lone (*empty.pads, empty.selectedPad);
        empty.tree.settle();
        press (lone.getExcludeToggle());
        testsupport::drainMessageLoop();
        EXPECT_TRUE (empty.writes().empty());
        EXPECT_EQ (lone.getExcludeLabel().getText(), "Exclude Host");
    }

    TEST (MixerFadePage, LaysOutTwoColumnsAroundTheIcons)
    {
        OnMixerPad<MixerFadePageVLT2Brisa> f;
        f.page.setSize (481, 362);
        EXPECT_EQ (f.page.getFadeOutTitle().getBounds(), juce::Rectangle<int> (0, 76, 169, 39));
        EXPECT_EQ (f.page.getFadeInTitle().getBounds(), juce::Rectangle<int> (312, 76, 169, 39));
        EXPECT_EQ (f.page.getFadeOutLabel().getY(), 115);
        EXPECT_EQ (f.page.getIconBounds (0).getY(), 106);
        EXPECT_EQ (f.page.getExcludeToggle().getBounds(), juce::Rectangle<int> (207, 218, 67, 66));
        EXPECT_EQ (f.page.getExcludeLabel().getBounds(), juce::Rectangle<int> (0, 294, 481, 32));

        f.page.setSize (716, 362);
        testsupport::renderOverBackground (f.page, "mixer-fade-page.png", juce::Colour (0xff252525));
    }

    TEST (BackChannelPage, ButtonsShowAndToggleThePadsFlags)
    {
        OnMixerPad<BackChannelPageVLT2> f ({ { ids::padMixerBackChannelMic3, true }, { ids::padMixerBackChannelRinglo1, false } });
        auto& page = f.page;
        ASSERT_EQ (page.getNumChannelButtons(), 4);
        EXPECT_TRUE (page.getChannelButton (0).isOn());
        EXPECT_TRUE (page.getChannelButton (2).isOn());
        EXPECT_EQ (page.getChannelButton (0).getDescription(), "Channel 1: always on");

        // Channel 1 is always in the mix: a click writes nothing.
        press (page.getChannelButton (0));
        EXPECT_TRUE (f.padWrites().empty());
        EXPECT_TRUE (page.getChannelButton (0).isOn());

        // Another button toggles its own flag, once.
        press (page.getSourceButton (0));
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padMixerBackChannelUsb1Comms=1" }));
        EXPECT_EQ (page.getSourceButton (0).getDescription(), "USB 1 Chat is on. Click to turn off.");
        EXPECT_EQ (page.getSourceButton (3).getDescription(), "Ringlo 1 is off. Click to turn on.");

        // A console change updates exactly its own button.
        std::vector<bool> before;

        for (int i = 0; i < 4; ++i)
            before.push_back (page.getChannelButton (i).isOn());

        for (int i = 0; i < BackChannelPage::numSources; ++i)
            before.push_back (page.getSourceButton (i).isOn());

        f.consoleSets (ids::padMixerBackChannelBluetooth, true);
        before[4 + 2] = true;

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (page.getChannelButton (i).isOn(), before[(size_t) i]) << i;

        for (int i = 0; i < BackChannelPage::numSources; ++i)
            EXPECT_EQ (page.getSourceButton (i).isOn(), before[(size_t) (4 + i)]) << i;

        EXPECT_TRUE (f.padWrites().empty()) << "nothing written back";
        testsupport::renderOverBackground (page, "mixer-back-channel-main.png", juce::Colour (0xff252525));
    }

    TEST (BackChannelPage, TheCompactConsoleHasTwoChannelsAndIgnoresTheOtherTwo)
    {
        OnMixerPad<BackChannelPageBrisa> f;
        auto& page = f.page;
        ASSERT_EQ (page.getNumChannelButtons(), 2);
        f.consoleSets (ids::padMixerBackChannelMic3, true);
        f.consoleSets (ids::padMixerBackChannelMic4, true);
        EXPECT_FALSE (page.getChannelButton (1).isOn());
        f.consoleSets (ids::padMixerBackChannelMic2, true);
        EXPECT_TRUE (page.getChannelButton (1).isOn());

        // Shares of 229: the two buttons in the middle of their halves.
        EXPECT_EQ (page.getChannelButton (0).getBounds().getWidth(), 108);
        testsupport::renderOverBackground (page, "mixer-back-channel-compact.png", juce::Colour (0xff252525));

        const struct
        {
            int width, areaX, areaWidth;
        } cases[] { { 459, 0, 459 }, { 460, 0, 460 }, { 716, 128, 460 } };

        for (const auto& c : cases)
        {
            page.setSize (c.width, 362);
            EXPECT_EQ (page.getChannelArea(), juce::Rectangle<int> (c.areaX, 135, c.areaWidth, 85)) << c.width;
        }

        EXPECT_EQ (page.getSourceButton (0).getY(), 237);
    }
}   // namespace mixersubpagetests
