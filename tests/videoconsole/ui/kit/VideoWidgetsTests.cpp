// The video pages' widgets, driven as a user and an owner drive them: their observable state,
// what they emit, and what they draw.

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/kit/WindowButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace videowidgets
{
    template <typename T>
    struct Emissions
    {
        explicit Emissions (Property<T>& p) : connection (p.changed.connect ([this] (const T& v) { values.push_back (v); })) {}
        std::vector<T> values;
        sigslot::scoped_connection connection;
    };

    void press (juce::Component& c)
    {
        c.mouseDown (testsupport::mouseEventAt (c, c, c.getLocalBounds().getCentre(), juce::Time::getCurrentTime(), juce::Time::getCurrentTime()));
    }

    void type (juce::TextEditor& editor, const juce::String& text)
    {
        editor.insertTextAtCaret (text);
        testsupport::drainMessageLoop();   // the editor tells its listeners asynchronously
    }

    void key (juce::TextEditor& editor, int keyCode)
    {
        editor.keyPressed (juce::KeyPress (keyCode));
        testsupport::drainMessageLoop();
    }

    /** The widget in a window on the display, so that it can take the keyboard focus. */
    struct OnScreen
    {
        explicit OnScreen (juce::Component& c, int width = 300, int height = 40)
        {
            window.setSize (width, height);
            window.setWantsKeyboardFocus (true);
            c.setBounds (0, 0, width, height);
            window.addAndMakeVisible (c);
            window.addToDesktop (0);
            window.setVisible (true);
            // The display's focus events for the new window arrive now, not in the middle of a test.
            testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
        }

        ~OnScreen() { window.removeFromDesktop(); }

        juce::Component window;
    };
}

TEST (TextToggle, FlipsOnClicksOnlyWhileEnabled)
{
    for (int style : { TextToggle::disclosureHeader, TextToggle::labelledSwitch })
    {
        SCOPED_TRACE (style);
        juce::Component parent;
        TextToggle toggle (style);
        parent.addAndMakeVisible (toggle);
        toggle.setSize (200, 30);
        videowidgets::Emissions<bool> emitted (toggle.state);

        videowidgets::press (toggle);
        videowidgets::press (toggle);
        EXPECT_EQ (emitted.values, (std::vector<bool> { true, false }));

        parent.setEnabled (false);
        videowidgets::press (toggle);
        EXPECT_EQ (emitted.values.size(), 2u) << "a disabled parent disables the toggle";
        EXPECT_NEAR (toggle.getAlpha(), 0.5f, 0.01f);
        parent.setEnabled (true);
        EXPECT_FLOAT_EQ (toggle.getAlpha(), 1.0f);
    }

    // The header's triangle points right when closed, down when open, at the caption's end.
    TextToggle header (TextToggle::disclosureHeader);
    header.setSize (200, 30);
    EXPECT_EQ (header.getIconBounds(), juce::Rectangle<int> (180, 10, 8, 10));
    header.state.set (true);
    EXPECT_EQ (header.getIconBounds(), juce::Rectangle<int> (179, 11, 10, 8));

    // The switch: green knob on the right when on.
    TextToggle toggle (TextToggle::labelledSwitch);
    toggle.setSize (120, 30);
    toggle.state.set (true);
    const auto on = toggle.createComponentSnapshot (toggle.getLocalBounds());
    EXPECT_EQ (on.getPixelAt (85, 15), juce::Colour (0xff1fef81u));
    EXPECT_EQ (on.getPixelAt (110, 15), juce::Colours::white);
    toggle.state.set (false);
    const auto off = toggle.createComponentSnapshot (toggle.getLocalBounds());
    EXPECT_EQ (off.getPixelAt (110, 15), juce::Colour (0xff6c6c6cu));
    EXPECT_EQ (off.getPixelAt (90, 15), juce::Colours::white);
}

TEST (NameEditor, CommitsTheDefaultForAnEmptyTextAndNeverOnEscape)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    NameEditor editor (16.0f, juce::Justification::centredLeft, NameEditor::clickToEdit, makeVideoFont (16.0f));
    videowidgets::OnScreen screen (editor);
    editor.defaultName.set ("Scene 1");
    editor.name.set ("Intro");
    videowidgets::Emissions<juce::String> emitted (editor.name);
    auto& field = editor.getEditor();

    // A click opens the editor; Return commits what was typed.
    videowidgets::press (editor);
    ASSERT_TRUE (editor.editing.get());
    EXPECT_TRUE (field.isVisible());
    EXPECT_FALSE (editor.getLabel().isVisible());
    field.setText ("Opening", false);
    videowidgets::key (field, juce::KeyPress::returnKey);
    EXPECT_FALSE (editor.editing.get());
    EXPECT_EQ (emitted.values, (std::vector<juce::String> { "Opening" }));
    EXPECT_EQ (editor.getLabel().getText(), "Opening");

    // Escape drops the typed text and emits nothing.
    videowidgets::press (editor);
    field.setText ("Discarded", false);
    videowidgets::key (field, juce::KeyPress::escapeKey);
    EXPECT_FALSE (editor.editing.get());
    EXPECT_EQ (emitted.values.size(), 1u);
    EXPECT_EQ (field.getText(), "Opening");
    EXPECT_EQ (editor.getLabel().getText(), "Opening");

    // An empty text commits the default name, and committing it again emits nothing.
    for (int round = 0; round < 2; ++round)
    {
        videowidgets::press (editor);
        field.setText ({}, false);
        videowidgets::key (field, juce::KeyPress::returnKey);
    }
    EXPECT_EQ (emitted.values, (std::vector<juce::String> { "Opening", "Scene 1" }));
    EXPECT_EQ (editor.getLabel().getText(), "Scene 1");

    // Losing the focus commits too.
    videowidgets::press (editor);
    field.setText ("Finale", false);
    screen.window.grabKeyboardFocus();
    testsupport::drainMessageLoop();
    EXPECT_EQ (editor.name.get(), "Finale");
    EXPECT_FALSE (editor.editing.get());
}

TEST (NameEditor, StartedByTheOwnerSelectsAllAndUnderlines)
{
    NameEditor editor (16.0f, juce::Justification::centred, NameEditor::ownerStarted, makeVideoFont (16.0f));
    videowidgets::OnScreen screen (editor);
    editor.name.set ("Camera 2");
    editor.setTextColour (juce::Colour (0xff1fef81u));
    juce::TextEditor::LengthAndCharacterRestriction filter (12, {});
    editor.setInputFilter (&filter);

    videowidgets::press (editor);
    EXPECT_FALSE (editor.editing.get()) << "clicks do not start it";

    // The field is made when the editing starts, with what was set before.
    editor.editing.set (true);
    auto& field = editor.getEditor();
    EXPECT_TRUE (field.isVisible());
    EXPECT_EQ (field.getText(), "Camera 2");
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), juce::Colour (0xff1fef81u));
    EXPECT_EQ (field.getInputFilter(), &filter);
    EXPECT_EQ (field.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 8));
    EXPECT_TRUE (editor.getUnderline().isVisible());
    EXPECT_EQ (editor.getUnderline().colour.get(), juce::Colour (0xff1fef81u));
    EXPECT_EQ (editor.getUnderline().getBounds(), juce::Rectangle<int> (0, 39, 300, 1));

    editor.editing.set (false);
    EXPECT_FALSE (editor.getUnderline().isVisible());
    EXPECT_TRUE (editor.getEditor().getHighlightedRegion().isEmpty());

    // The tooltip shows the whole name only when it is cut.
    editor.tooltipIfTruncated.set (true);
    EXPECT_EQ (editor.getTooltip(), "");
    editor.name.set (juce::String::repeatedString ("LONG NAME ", 20));
    EXPECT_EQ (editor.getTooltip(), editor.name.get());
}

TEST (VLZTextEditor, CommitsEveryKeystrokeOnlyWithoutItsButton)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VLZTextEditor field ("NAME", juce::String ("Type here"), VLZTextEditor::InputRestriction { 8, {} }, 0, 80);
    videowidgets::OnScreen screen (field);
    videowidgets::Emissions<juce::String> emitted (field.text);
    auto& editor = field.getEditor();
    EXPECT_EQ (editor.getTextToShowWhenEmpty(), "Type here");
    EXPECT_EQ (field.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 80, 40));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (85, 0, 215, 40));

    editor.grabKeyboardFocus();
    videowidgets::type (editor, "a");
    videowidgets::type (editor, "b");
    EXPECT_EQ (emitted.values, (std::vector<juce::String> { "a", "ab" }));
    videowidgets::type (editor, "cdefghijk");
    EXPECT_EQ (field.text.get(), "abcdefgh") << "the restriction holds";

    // A keystroke whose change notice has not arrived when the focus goes is stored, not lost.
    editor.selectAll();
    editor.insertTextAtCaret ("xy");
    field.textEditorFocusLost (editor);
    EXPECT_EQ (field.text.get(), "xy");
    testsupport::drainMessageLoop();
    EXPECT_EQ (editor.getText(), "xy");

    // With the button shown, only Return stores; losing the focus drops the typed text.
    field.getButton().setVisible (true);
    field.resized();
    EXPECT_EQ (field.getButton().getBounds(), juce::Rectangle<int> (230, 0, 70, 40));
    emitted.values.clear();
    editor.setText ({}, false);
    editor.grabKeyboardFocus();
    videowidgets::type (editor, "next");
    EXPECT_TRUE (emitted.values.empty());
    videowidgets::key (editor, juce::KeyPress::returnKey);
    EXPECT_EQ (emitted.values, (std::vector<juce::String> { "next" }));

    editor.grabKeyboardFocus();
    videowidgets::type (editor, "lost");
    screen.window.grabKeyboardFocus();
    testsupport::drainMessageLoop();
    EXPECT_EQ (editor.getText(), "next");
    EXPECT_EQ (emitted.values.size(), 1u);

    // Escape drops it too; the owner's text shows in the field.
    editor.grabKeyboardFocus();
    videowidgets::type (editor, "zz");
    videowidgets::key (editor, juce::KeyPress::escapeKey);
    EXPECT_EQ (editor.getText(), "next");
    field.text.set ("owner");
    EXPECT_EQ (editor.getText(), "owner");

    screen.window.setEnabled (false);
    EXPECT_NEAR (editor.getAlpha(), 0.5f, 0.01f);
}

TEST (ParameterSlider, ShowsThePercentageAndRunsInverted)
{
    struct Row
    {
        float minimum, maximum;
        bool inverted;
        float value;
        double sliderAt;
        const char* readout;
    };

    const Row rows[] = {
        { 0.0f, 1.0f, false, 0.5f, 0.5, "50" },
        { 0.0f, 1.0f, false, 0.999f, 0.999, "99" },   // truncated, not rounded
        { -1.0f, 0.0f, true, 0.5f, -0.5, "50" },
        { -1.0f, 0.0f, true, 0.25f, -0.25, "75" },
        { -12.0f, 12.0f, false, -12.0f, -12.0, "0" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.value);
        ParameterSlider slider ("GAIN", r.minimum, r.maximum, 1000, r.inverted);
        videowidgets::Emissions<float> emitted (slider.value);
        slider.value.set (r.value);
        EXPECT_NEAR (slider.getSlider().getValue(), r.sliderAt, 1e-6);
        EXPECT_EQ (slider.getReadout().getText(), r.readout);
        EXPECT_EQ (emitted.values.size(), 1u) << "moving the slider for the value emits nothing more";
    }

    // Dragging the slider emits the value, negated when inverted.
    ParameterSlider inverted ("DELAY", -1.0f, 0.0f, 100, true);
    videowidgets::Emissions<float> emitted (inverted.value);
    inverted.getSlider().setValue (-0.3, juce::sendNotificationSync);
    ASSERT_EQ (emitted.values.size(), 1u);
    EXPECT_NEAR (emitted.values[0], 0.3f, 1e-6f);
    EXPECT_EQ (inverted.getReadout().getText(), "70");

    inverted.setSize (200, 60);
    EXPECT_EQ (inverted.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 200, 18));
    EXPECT_EQ (inverted.getReadout().getBounds(), juce::Rectangle<int> (171, 24, 29, 18));
    EXPECT_EQ (inverted.getSlider().getBounds(), juce::Rectangle<int> (-7, 24, 185, 18));
}

TEST (ProgressSpinner, RunsOnlyWhileRunningAndDrawsNoTrackWhenItIsTransparent)
{
    ProgressSpinner spinner (juce::Colour (0xff0645bfu), juce::Colours::transparentBlack, 0.15f);
    spinner.setSize (40, 40);
    EXPECT_FALSE (spinner.isVisible());

    spinner.running.set (true);
    EXPECT_TRUE (spinner.isVisible());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_GT (spinner.getSweep(), 0.0f);
    EXPECT_GT (spinner.getRotation(), 0.0f);

    // Only the arc: the ring's far side, where the arc has not reached yet, stays empty.
    const auto image = spinner.createComponentSnapshot (spinner.getLocalBounds());
    int arcPixels = 0, emptyRing = 0;
    for (int a = 0; a < 360; a += 5)
    {
        const auto angle = juce::degreesToRadians ((float) a);
        const auto x = 20 + (int) (17.0f * std::sin (angle)), y = 20 - (int) (17.0f * std::cos (angle));
        (image.getPixelAt (x, y).getAlpha() > 0 ? arcPixels : emptyRing)++;
    }
    EXPECT_GT (arcPixels, 0);
    EXPECT_GT (emptyRing, 0);

    spinner.running.set (false);
    EXPECT_FALSE (spinner.isVisible());
    EXPECT_EQ (spinner.getSweep(), 0.0f);
    EXPECT_EQ (spinner.getRotation(), 0.0f);

    // With a track the whole ring is drawn.
    ProgressSpinner tracked (juce::Colour (0xff0645bfu), juce::Colour (0xff333333u), 0.15f);
    tracked.setSize (40, 40);
    const auto ring = tracked.createComponentSnapshot (tracked.getLocalBounds());
    EXPECT_EQ (ring.getPixelAt (20, 37), juce::Colour (0xff333333u));
    EXPECT_EQ (ring.getPixelAt (37, 20), juce::Colour (0xff333333u));
}

TEST (VLZProgressOverlay, ShowsABarAMessageOrANoticeWithClose)
{
    VLZProgressOverlay overlay;
    overlay.setSize (800, 500);
    EXPECT_FALSE (overlay.isVisible());
    auto& bar = overlay.getProgressBar();
    auto& close = overlay.getCloseButton();
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (20, 247, 760, 5));
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (314, 426, 172, 34));

    struct Row
    {
        const char* what;
        bool finished, messageOnly;
        bool barShown, closeShown;
    };

    const Row rows[] = {
        { "progress", false, false, true, false },
        { "a plain message", false, true, false, false },
        { "a notice", true, false, false, true },
        { "a notice of a plain message", true, true, false, true },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        overlay.finished.set (false);
        overlay.messageOnly.set (false);
        overlay.message.set ("Loading...");
        overlay.progress.set (-1.0f);
        overlay.shown.set (true);
        overlay.messageOnly.set (r.messageOnly);
        overlay.finished.set (r.finished);

        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (bar.isVisible(), r.barShown);
        EXPECT_EQ (close.isVisible(), r.closeShown);
        EXPECT_EQ (overlay.getMessageArea(), r.barShown ? juce::Rectangle<int> (20, 226, 760, 5) : juce::Rectangle<int> (80, 80, 640, 340));
        overlay.shown.set (false);
        EXPECT_FALSE (overlay.isVisible());
    }

    // CLOSE dismisses the notice.
    overlay.shown.set (true);
    overlay.finished.set (true);
    videowidgets::Emissions<bool> emitted (overlay.shown);
    close.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (emitted.values, std::vector<bool> { false });
    EXPECT_FALSE (overlay.isVisible());
}

TEST (VLZWindowButtons, DrawTheirCirclesAndFadeWhilePressed)
{
    VLZCloseButton close;
    VLZMinimiseButton minimise;

    for (auto [button, colour] : { std::pair<VLZWindowButton*, juce::uint32> (&close, 0xffeb6a5eu), std::pair<VLZWindowButton*, juce::uint32> (&minimise, 0xfff3bd4fu) })
    {
        button->setSize (16, 16);
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        {
            juce::Graphics g (image);
            button->paintButton (g, false, false);
        }
        EXPECT_EQ (image.getPixelAt (3, 8), juce::Colour (colour));

        image.clear (image.getBounds());
        {
            juce::Graphics g (image);
            button->paintButton (g, false, true);
        }
        EXPECT_NEAR (image.getPixelAt (3, 8).getAlpha(), 179, 2) << "70 % while down";
    }
}
