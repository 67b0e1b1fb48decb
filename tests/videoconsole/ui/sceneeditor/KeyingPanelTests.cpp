// The keying section on the mirror of a simulated video console held in a session slot, hosted
// by the GL host as the scene builder will host it, with console input 2 keyed: the typed
// engineering fields, the limit of two keyed inputs, the key type and colour, GREYSCALE,
// ADVANCED, the shared luma controls, the heights asked for, and what reaches the console.

#include "engine/session/VideoConsoleHandle.h"
#include "support/MouseEvents.h"
#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/pickers/KeyBgButton.h"
#include "videoconsole/ui/sceneeditor/KeyingPanel.h"

#include <gtest/gtest.h>

namespace keyingtests
{
    using audiopages::msg;
    using audiopages::until;
    using Lines = std::vector<juce::String>;

    /** The panel keying console input 2 (index 1), in the GL host. */
    struct KeyingOnConsole
    {
        KeyingOnConsole()
        {
            if (! c.ok)
                return;

            host.setLookAndFeel (&lookAndFeel);
            host.addAndMakeVisible (dialogues);
            dialogues.setBounds (0, 0, 1280, 720);
            dialogues.setVisible (false);
            host.addAndMakeVisible (panel);
            sizeConnection = panel.preferredHeight.changed.connect ([this] (int h) { panel.setBounds (20, 20, 260, h); });
            panel.setBounds (20, 20, 260, 225);
            host.selectedDevice = c.key();
            host.chooseInput (c.mirror(), 1);
            panel.active = true;
            c.sentSinceLastLook();
        }

        ~KeyingOnConsole()
        {
            panel.active = false;
            host.chooseInput (c.mirror(), -1);
            host.setLookAndFeel (nullptr);
        }

        QuenlorTypes::VideoInput& input() { return host.keying.input; }

        bool report (std::vector<juce::OSCMessage> reports) { return c.reportAndRoute (0, std::move (reports)); }

        /** Console input n (1 to 6) keyed in that mode, with or without a picture. */
        bool reportKeyed (int n, const char* mode, const char* standard)
        {
            const auto prefix = "/videoIn/" + juce::String (n) + "/";
            return report ({ msg (prefix + "key_mode", { juce::String (mode) }), msg (prefix + "standard", { juce::String (standard) }) });
        }

        bool reportUpdateMode (int mode) { return report ({ msg ("/device/updateMode", { mode }) }); }

        /** Types into a field and leaves it as the user would: Return, or the focus going. */
        void type (KeyingPanel::Group g, const juce::String& label, const juce::String& text, bool byReturn = true)
        {
            auto* editor = panel.findRowEditor (g, label);
            ASSERT_NE (editor, nullptr) << label;
            editor->setText (text, false);

            if (byReturn)
                editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            else
                editor->focusLost (juce::Component::focusChangedByTabKey);

            testsupport::drainMessageLoop();
        }

        /** A click on the KEYING toggle, which the panel receives. */
        void clickKeying()
        {
            auto& toggle = panel.getKeyingToggle();
            const auto at = toggle.getBounds().getCentre();
            const auto now = juce::Time::getCurrentTime();
            panel.mouseDown (testsupport::mouseEventAt (panel, panel, at, now, now));
            testsupport::drainMessageLoop();
        }

        void click (juce::Button& b) { testsupport::triggerClickAndDrain (b); }

        // A second of quiet: under load the console link can hold a write back for longer than the default.
        Lines sent() { return c.sentSinceLastLook (0, 1000); }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        VLZephanLookAndFeel lookAndFeel;
        VLZephanDialogues dialogues;
        KeyingPanel panel { VideoConsoleHandle (c.session(), host.selectedDevice), dialogues, host.keying };
        sigslot::scoped_connection sizeConnection;
    };

    bool allVisible (const std::vector<juce::Component*>& group, bool visible)
    {
        return std::all_of (group.begin(), group.end(), [visible] (auto* c) { return c->isVisible() == visible; });
    }

    TEST (KeyingPanel, TypedFieldsStoreTheirClampedValueOnceAndOnlyWhenTyped)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("chroma") }), msg ("/videoIn/2/key_advanced", { juce::String ("true") }),
                                 msg ("/videoIn/2/eng_a", { juce::String ("1.5") }) }));
        ASSERT_EQ (f.input().keyMode.get(), QuenlorTypes::keyModeChroma);
        f.sent();

        // Outside engineering mode the fields are hidden; in it they show.
        EXPECT_TRUE (allVisible (f.panel.getGroup (KeyingPanel::chromaAdjustment), true));
        EXPECT_TRUE (allVisible (f.panel.getGroup (KeyingPanel::chromaAdjustmentRows), false));
        EXPECT_TRUE (allVisible (f.panel.getGroup (KeyingPanel::chromaMaskingRows), false));
        ASSERT_TRUE (f.reportUpdateMode (3));
        EXPECT_TRUE (allVisible (f.panel.getGroup (KeyingPanel::chromaAdjustmentRows), true));
        EXPECT_TRUE (allVisible (f.panel.getGroup (KeyingPanel::chromaMaskingRows), true));
        EXPECT_TRUE (f.sent().empty());

        // Going through every field without typing sends nothing, not even HUE, whose shown
        // "3.927" is not its stored 3.92699.
        for (auto g : { KeyingPanel::chromaMaskingRows, KeyingPanel::chromaAdjustmentRows })
            for (auto* c : f.panel.getGroup (g))
                if (auto* editor = dynamic_cast<juce::TextEditor*> (c))
                {
                    editor->focusLost (juce::Component::focusChangedByTabKey);
                    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                }

        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.sent().empty());
        EXPECT_FLOAT_EQ (f.input().chromaHue.get(), 3.92699f);

        struct Case
        {
            KeyingPanel::Group group;
            const char* label;
            const char* typed;
            bool byReturn;
            Property<float>& value;
            float stored;
            const char* line;
            const char* shown;
        };

        auto& in = f.input();

        for (const auto& t : std::vector<Case> {
                 { KeyingPanel::chromaAdjustmentRows, "KEY LIFT", "5", true, in.chromaKeyLift, 0.05f, "/videoIn/2/eng_key_lift s:0.05", "0.050" },
                 { KeyingPanel::chromaAdjustmentRows, "LIFT", "-0.7", false, in.chromaLift, -0.5f, "/videoIn/2/eng_chroma_lift s:-0.5", "-0.500" },
                 { KeyingPanel::chromaMaskingRows, "BOX EDGE X", "0.12345", true, in.chromaBoxEdgeX, 0.123f, "/videoIn/2/eng_chroma_box_edge_X s:0.123",
                   "0.123" },
                 { KeyingPanel::chromaAdjustmentRows, "A", "abc", true, in.chromaA, 0.25f, "/videoIn/2/eng_a s:0.25", "0.250" },
             })
        {
            f.type (t.group, t.label, t.typed, t.byReturn);
            EXPECT_FLOAT_EQ (t.value.get(), t.stored) << t.label;
            EXPECT_EQ (f.sent(), Lines ({ t.line })) << t.label << " is sent once, and nothing else";
            EXPECT_EQ (f.panel.findRowEditor (t.group, t.label)->getText(), juce::String (t.shown)) << t.label;
        }

        // Leaving a field again after Return applies nothing more.
        f.panel.findRowEditor (KeyingPanel::chromaAdjustmentRows, "A")->focusLost (juce::Component::focusChangedByTabKey);
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.sent().empty());
    }

    TEST (KeyingPanel, KeyingOnIsRefusedWithTwoOtherKeyedInputsOutsideEngineeringMode)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);
        // Inputs 1 and 3 keyed with a picture; input 4 keyed without one does not count.
        ASSERT_TRUE (f.reportKeyed (1, "chroma", "1080p50"));
        ASSERT_TRUE (f.reportKeyed (3, "luma", "1080p50"));
        ASSERT_TRUE (f.reportKeyed (4, "chroma", "disconnected"));
        f.sent();
        ASSERT_FALSE (f.panel.getKeyingToggle().state.get());

        f.clickKeying();
        EXPECT_TRUE (f.dialogues.isVisible());
        EXPECT_EQ (f.dialogues.getMessage().getText(), "KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS");
        EXPECT_EQ (f.dialogues.getFirstButton().getButtonText(), "DISMISS");
        EXPECT_FALSE (f.panel.getKeyingToggle().state.get());
        EXPECT_TRUE (f.sent().empty());
        f.click (f.dialogues.getFirstButton());
        EXPECT_FALSE (f.dialogues.isVisible());

        // One keyed input fewer (the third loses its picture) and the click goes through.
        ASSERT_TRUE (f.report ({ msg ("/videoIn/3/standard", { juce::String ("") }) }));
        f.sent();
        f.clickKeying();
        EXPECT_TRUE (f.panel.getKeyingToggle().state.get());
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/chroma_key_colour s:ff00", "/videoIn/2/key_mode s:chroma" }));

        // In engineering mode the limit does not hold; switching off is never refused.
        ASSERT_TRUE (f.reportKeyed (3, "luma", "1080p50"));
        ASSERT_TRUE (f.reportKeyed (2, "none", "1080p50"));
        ASSERT_TRUE (f.reportUpdateMode (3));
        f.sent();
        f.clickKeying();
        EXPECT_FALSE (f.dialogues.isVisible());
        EXPECT_EQ (f.input().keyMode.get(), QuenlorTypes::keyModeChroma);
        ASSERT_TRUE (f.reportUpdateMode (0));
        ASSERT_TRUE (f.reportKeyed (5, "luma", "1080p50"));
        f.sent();
        f.clickKeying();
        EXPECT_FALSE (f.dialogues.isVisible());
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/key_mode s:none" }));
        EXPECT_FALSE (f.panel.getKeyingToggle().state.get());

        // A click beside the toggle does nothing.
        const auto now = juce::Time::getCurrentTime();
        f.panel.mouseDown (testsupport::mouseEventAt (f.panel, f.panel, { 10, f.panel.getHeight() - 2 }, now, now));
        EXPECT_FALSE (f.dialogues.isVisible());
        EXPECT_FALSE (f.panel.getKeyingToggle().state.get());
    }

    TEST (KeyingPanel, KeyTypeAndColourFollowTheirRules)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& selector = f.panel.getColourSelector();

        // Keying on keys blue when blue is above green, else green, and the last key type.
        struct Case
        {
            const char* reported;
            std::uint32_t stored;
            const char* line;
        };

        for (const auto& t : { Case { "1020ff", 0x0000ff, "/videoIn/2/chroma_key_colour s:ff" }, Case { "00aaaa", 0x00ff00, "/videoIn/2/chroma_key_colour s:ff00" } })
        {
            ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("none") }), msg ("/videoIn/2/chroma_key_colour", { juce::String (t.reported) }) }));
            f.sent();
            f.clickKeying();
            EXPECT_EQ (f.input().keyColour.get(), t.stored) << t.reported;
            EXPECT_EQ (f.sent(), Lines ({ t.line, "/videoIn/2/key_mode s:chroma" })) << t.reported;
            EXPECT_EQ (selector.getBlueButton().getToggleState(), t.stored == 0x0000ff);
            EXPECT_EQ (selector.getGreenButton().getToggleState(), t.stored == 0x00ff00);
        }

        // LUMA keeps the colour, and keying off and on again comes back to luma.
        f.click (selector.getLumaButton());
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/key_mode s:luma" }));
        EXPECT_EQ (f.input().keyColour.get(), 0x00ff00u);
        EXPECT_TRUE (selector.getLumaButton().getToggleState());
        EXPECT_FALSE (selector.getGreenButton().getToggleState());
        f.clickKeying();
        f.clickKeying();
        EXPECT_EQ (f.input().keyMode.get(), QuenlorTypes::keyModeLuma);

        // GREEN while green is already chosen still announces the mode, so the panel refreshes
        // and a key box adjustment ends.
        f.click (selector.getGreenButton());
        f.sent();
        f.host.keying.adjustBox = true;
        EXPECT_TRUE (f.panel.findAdjustButton (KeyingPanel::chromaMasking)->getToggleState());
        f.click (selector.getGreenButton());
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/key_mode s:chroma" }));
        EXPECT_FALSE (f.host.keying.adjustBox.get());
        EXPECT_FALSE (f.panel.findAdjustButton (KeyingPanel::chromaMasking)->getToggleState());

        // ADJUST switches the adjustment; RESET keys off and on again with the same type.
        f.click (*f.panel.findAdjustButton (KeyingPanel::chromaMasking));
        EXPECT_TRUE (f.host.keying.adjustBox.get());
        f.click (f.panel.getResetButton());
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/key_mode s:none", "/videoIn/2/key_mode s:chroma" }));
        EXPECT_FALSE (f.host.keying.adjustBox.get());
    }

    TEST (KeyingPanel, GreyscaleAdvancedAndTheSharedLumaControls)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("luma") }), msg ("/videoIn/2/eng_luma_YCBCR_gain_X", { juce::String ("1.4") }) }));
        f.sent();

        // GREYSCALE on writes 0 into both saturation gains and leaves CONTRAST.
        auto& grey = *f.panel.findToggle (KeyingPanel::lumaMain, "GREYSCALE");
        ASSERT_FALSE (grey.state.get());
        grey.mouseDown (testsupport::dragEventAt (grey, { 5, 5 }, { 5, 5 }));
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/eng_luma_YCBCR_gain_Y s:0", "/videoIn/2/eng_luma_YCBCR_gain_Z s:0" }));
        EXPECT_FLOAT_EQ (f.input().lumaYcbcrGainX.get(), 1.4f);

        // SATURATION at 1.0 or above turns it off, below turns it on, and in either case the
        // slider keeps the value it was moved to.
        auto& saturation = f.panel.findSlider (KeyingPanel::lumaAdjustment, "SATURATION")->getSlider();

        for (auto [moved, greyscale] : { std::pair { 1.0, false }, std::pair { 0.5, true }, std::pair { 1.2, false } })
        {
            saturation.setValue (moved, juce::sendNotificationSync);
            EXPECT_EQ (grey.state.get(), greyscale) << moved;
            EXPECT_FLOAT_EQ (f.input().lumaYcbcrGainY.get(), (float) moved);
            EXPECT_FLOAT_EQ (f.input().lumaYcbcrGainZ.get(), (float) moved);
        }

        f.sent();

        // LIGHT and the luma KEY GAIN show one value, DARK and KEY LIFT another.
        f.panel.findSlider (KeyingPanel::lumaMain, "LIGHT")->getSlider().setValue (2.5, juce::sendNotificationSync);
        f.panel.findSlider (KeyingPanel::lumaAdjustment, "KEY LIFT")->getSlider().setValue (0.35, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (f.panel.findSlider (KeyingPanel::lumaAdjustment, "KEY GAIN")->value.get(), 2.5f);
        EXPECT_FLOAT_EQ (f.panel.findSlider (KeyingPanel::lumaMain, "DARK")->value.get(), 0.35f);
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/eng_luma_key_gain s:2.5", "/videoIn/2/eng_luma_key_lift s:0.35" }));

        // In ADVANCED mode KEYING switches the bypass only, and LIGHT and DARK give way.
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_advanced", { juce::String ("true") }) }));
        EXPECT_TRUE (f.panel.getAdvancedToggle().state.get());
        EXPECT_FALSE (f.panel.findSlider (KeyingPanel::lumaMain, "LIGHT")->isEnabled());
        f.sent();
        f.clickKeying();
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/eng_key_bypass s:true" }));
        EXPECT_EQ (f.input().keyMode.get(), QuenlorTypes::keyModeLuma);
        EXPECT_FALSE (f.panel.getKeyingToggle().state.get());
        EXPECT_FALSE (f.panel.findSlider (KeyingPanel::lumaAdjustment, "CONTRAST")->isEnabled());
        f.clickKeying();
        EXPECT_EQ (f.sent(), Lines ({ "/videoIn/2/eng_key_bypass s:false" }));

        // Closed, the panel follows nothing and writes nothing.
        f.panel.active = false;
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/eng_luma_key_gain", { juce::String ("4") }) }));
        EXPECT_FLOAT_EQ (f.panel.findSlider (KeyingPanel::lumaMain, "LIGHT")->value.get(), 2.5f);
        f.panel.findSlider (KeyingPanel::lumaMain, "LIGHT")->getSlider().setValue (1.0, juce::sendNotificationSync);
        EXPECT_TRUE (f.sent().empty());
        EXPECT_FLOAT_EQ (f.input().lumaKeyGain.get(), 4.0f);
    }

    TEST (KeyingPanel, PreferredHeightsFollowKeyTypeAdvancedAndEngineeringMode)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);

        struct Case
        {
            QuenlorTypes::KeyModeType mode;
            int heights[4];   // advanced off, off in engineering mode, on, on in engineering mode
        };

        for (const auto& t : { Case { QuenlorTypes::keyModeNone, { 225, 225, 225, 225 } }, Case { QuenlorTypes::keyModeChroma, { 434, 630, 867, 1371 } },
                               Case { QuenlorTypes::keyModeLuma, { 523, 719, 845, 1178 } } })
            for (int k = 0; k < 4; ++k)
            {
                f.input().keyMode = t.mode;
                f.input().keyAdvanced = k >= 2;
                f.c.mirror().deviceSettings.updateMode = QuenlorTypes::VlzUpdateMode (k % 2 == 1 ? 3 : 0);
                EXPECT_EQ (f.panel.preferredHeight.get(), t.heights[k]) << "mode " << (int) t.mode << ", case " << k;
                EXPECT_EQ (f.panel.getHeight(), t.heights[k]);
            }

        // Laid out, the last control shown ends inside the height asked for.
        auto bottom = 0;

        for (auto* child : f.panel.getChildren())
            if (child->isVisible())
                bottom = std::max (bottom, child->getBottom());

        EXPECT_LE (bottom, f.panel.getHeight());
        EXPECT_GT (bottom, f.panel.getHeight() - 20);
        f.c.mirror().deviceSettings.updateMode = QuenlorTypes::VlzUpdateMode (0);
    }

    TEST (KeyingColourSelector, ButtonsFollowModeAndColour)
    {
        QuenlorTypes::VideoInput input;
        KeyingColourSelector selector (input);
        selector.setBounds (0, 0, 206, 35);

        struct Case
        {
            QuenlorTypes::KeyModeType mode;
            std::uint32_t colour;
            bool green, blue, luma;
        };

        for (const auto& t : { Case { QuenlorTypes::keyModeNone, 0x00ff00, false, false, false }, Case { QuenlorTypes::keyModeChroma, 0x00ff00, true, false, false },
                               Case { QuenlorTypes::keyModeChroma, 0x0000ff, false, true, false }, Case { QuenlorTypes::keyModeChroma, 0x808080, true, false, false },
                               Case { QuenlorTypes::keyModeChroma, 0x7f7f80, false, true, false }, Case { QuenlorTypes::keyModeLuma, 0x0000ff, false, false, true } })
        {
            input.keyMode = t.mode;
            selector.keyColour = t.colour;
            EXPECT_EQ (selector.getGreenButton().getToggleState(), t.green) << std::hex << t.colour;
            EXPECT_EQ (selector.getBlueButton().getToggleState(), t.blue) << std::hex << t.colour;
            EXPECT_EQ (selector.getLumaButton().getToggleState(), t.luma) << std::hex << t.colour;
        }

        // Three equal thirds inside a 3-pixel frame.
        EXPECT_EQ (selector.getGreenButton().getBounds(), juce::Rectangle<int> (3, 3, 66, 29));
        EXPECT_EQ (selector.getBlueButton().getBounds(), juce::Rectangle<int> (69, 3, 66, 29));
        EXPECT_EQ (selector.getLumaButton().getBounds(), juce::Rectangle<int> (135, 3, 66, 29));

        // Disabled, every button is grey.
        selector.setEnabled (false);
        EXPECT_EQ (selector.getLumaButton().findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffb7b7b7u));
        selector.setEnabled (true);
        EXPECT_EQ (selector.getBlueButton().findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff143fd6u));
    }

    TEST (KeyingPanel, Pictures)
    {
        KeyingOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/videoIn/1/name", { juce::String ("Stage") }), msg ("/videoIn/2/bkg_source", { juce::String ("videoInput") }),
                                 msg ("/videoIn/2/source_file", { juce::String ("1") }) }));

        const auto picture = [&f] (const char* name) {
            const auto file = testsupport::renderOverBackground (f.panel, name, juce::Colours::black);
            EXPECT_TRUE (file.existsAsFile()) << name;
        };

        picture ("keying-panel-no-key.png");
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("chroma") }) }));
        picture ("keying-panel-chroma.png");
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_advanced", { juce::String ("true") }), msg ("/device/updateMode", { 3 }) }));
        picture ("keying-panel-chroma-advanced-engineering.png");
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("luma") }), msg ("/videoIn/2/key_advanced", { juce::String ("false") }),
                                 msg ("/device/updateMode", { 0 }) }));
        picture ("keying-panel-luma.png");
        EXPECT_EQ (f.panel.getBackgroundButton().getButtonText(), "Stage");

        // The limit dialogue over the host.
        ASSERT_TRUE (f.reportKeyed (1, "chroma", "1080p50"));
        ASSERT_TRUE (f.reportKeyed (3, "luma", "1080p50"));
        ASSERT_TRUE (f.report ({ msg ("/videoIn/2/key_mode", { juce::String ("none") }) }));
        f.clickKeying();
        ASSERT_TRUE (f.dialogues.isVisible());
        testsupport::renderOverBackground (f.dialogues, "keying-limit-dialogue.png", juce::Colours::black);
    }
}
