// The number spinners as a user drives them: drags on the caption, typing into the value,
// and what reaches the bound property (and so the console) from each.

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "videoconsole/ui/transform/Spinners.h"
#include "videoconsole/ui/transform/TransformFloatingEditor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spinnertests
{
    using Transform = QuenlorTypes::TransformInfo;

    template <typename T>
    struct Emissions
    {
        explicit Emissions (Property<T>& p) : connection (p.changed.connect ([this] (const T& v) { values.push_back (v); })) {}
        std::vector<T> values;
        sigslot::scoped_connection connection;
    };

    /** A press on the caption at x 10 and drags to each of the x positions in turn. */
    template <typename T>
    void dragCaption (Spinner<T>& spinner, std::initializer_list<float> xs)
    {
        auto& caption = spinner.getCaptionLabel();
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> press { 10.0f, 5.0f };
        spinner.mouseDown (testsupport::pointerEventAt (caption, caption, press, press, now, now, left));

        for (auto x : xs)
            spinner.mouseDrag (testsupport::pointerEventAt (caption, caption, { x, 5.0f }, press, now, now, left));

        spinner.mouseUp (testsupport::pointerEventAt (caption, caption, press, press, now, now, left));
    }

    /** Opens the value's editor, types (through its input filter) or sets the text (bypassing
        it), and closes it: with Return, or as a dismissal (Escape, focus loss). */
    template <typename T>
    juce::String typeInto (Spinner<T>& spinner, const juce::String& text, bool typed = true, bool dismiss = false)
    {
        auto& label = spinner.getValueLabel();
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();

        if (editor == nullptr)
            return "(no editor)";

        if (typed)
        {
            editor->selectAll();
            editor->insertTextAtCaret (text);
        }
        else
        {
            editor->setText (text, false);
        }

        const auto seen = editor->getText();
        label.hideEditor (dismiss);
        testsupport::drainMessageLoop();
        return seen;
    }

    Transform layerAt (juce::Rectangle<int> target, juce::Rectangle<float> crop)
    {
        Transform t;
        t.rectF = crop;
        t.target = target;
        return t;
    }

    bool isFinite (const Transform& t)
    {
        const auto text = t.toWireText();
        return ! text.containsIgnoreCase ("nan") && ! text.containsIgnoreCase ("inf");
    }

    TEST (SpinnerDrags, StepOnlyOnWholeStepsOfTheirPixelsPerStep)
    {
        Property<int> number { 500 };
        IntSpinner ints (number, "N", 0, 1000);
        ints.setSize (100, 26);

        dragCaption (ints, { 10.9f });
        EXPECT_EQ (number.get(), 500) << "0.9 px is not a step";

        dragCaption (ints, { 6.5f });
        EXPECT_EQ (number.get(), 497) << "-3.5 px is three steps down";

        dragCaption (ints, { 10.5f, 11.0f, 11.5f });
        EXPECT_EQ (number.get(), 498) << "movements below a step add up until they make one";

        Property<float> level { 0.0f };
        FloatSpinner floats (level, "L", 0.0f, 1.0f);
        dragCaption (floats, { 50.0f });
        EXPECT_FLOAT_EQ (level.get(), 0.2f) << "40 px on 0..1 add 0.2";
        EXPECT_EQ (floats.getValueLabel().getText(), "0.20");

        // A layer at scale 1 with room to grow: one width step is 4 px of drag and 4 of width.
        Property<Transform> transform { layerAt ({ 100, 100, 400, 300 }, { 0, 0, 400, 300 }) };
        WHSpinner size (transform);
        dragCaption (size.wSpinner, { 13.0f });
        EXPECT_EQ (transform.get().target.getWidth(), 400) << "3 px do nothing";
        dragCaption (size.wSpinner, { 14.0f });
        EXPECT_EQ (transform.get().target.getWidth(), 404) << "4 px add 4";

        Property<float> radius;
        TransformFloatingEditor::CornersSpinner corners (transform, radius);
        dragCaption (corners, { 20.0f });
        EXPECT_EQ (transform.get().value, 5.0f) << "10 px of drag add 5 to the radius";

        // A press on the value (not the caption) or a disabled spinner drags nothing.
        ints.setEnabled (false);
        dragCaption (ints, { 100.0f });
        EXPECT_EQ (number.get(), 498);
        EXPECT_FALSE (ints.dragging.get());
    }

    TEST (SpinnerTyping, TakesFourDigitsAndAppliesTheirValueClamped)
    {
        Property<int> number { 0 };
        IntSpinner ints (number, "N", 0, 99999);
        ints.setSize (100, 26);
        EXPECT_EQ (typeInto (ints, "12345"), "1234") << "only four characters";
        EXPECT_EQ (number.get(), 1234);
        EXPECT_EQ (typeInto (ints, "a.5-"), "5") << "letters, '.' and '-' cannot be typed";
        EXPECT_EQ (number.get(), 5);

        Property<Transform> transform;
        Property<float> radius;
        TransformFloatingEditor::CornersSpinner corners (transform, radius);
        corners.setSize (75, 26);
        typeInto (corners, "600");
        EXPECT_EQ (transform.get().value, 540.0f);
        EXPECT_EQ (corners.getValueLabel().getText(), "540") << "the label shows the value, not what was typed";

        // The radius set from elsewhere shows as a whole number.
        auto t = transform.get();
        t.value = 12.75f;
        transform = t;
        EXPECT_EQ (corners.getValueLabel().getText(), "12");
    }

    TEST (SpinnerTyping, TextThatIsNotANumberOrADismissedEditorSendsNothing)
    {
        Property<int> number { 42 };
        IntSpinner ints (number, "N", 0, 9999);
        Emissions<int> sent (number);

        for (const auto* text : { "abc", "1e9", "", "12.5", "-3" })
        {
            SCOPED_TRACE (text);
            typeInto (ints, text, false);
            EXPECT_EQ (number.get(), 42);
            EXPECT_EQ (ints.getValueLabel().getText(), "42");
        }

        EXPECT_TRUE (sent.values.empty());

        // Leaving a float spinner's editor on its rounded text keeps the value it had.
        Property<float> level { 0.256f };
        FloatSpinner floats (level, "L", 0.0f, 1.0f);
        floats.setSize (100, 26);
        Emissions<float> levels (level);
        EXPECT_EQ (floats.getValueLabel().getText(), "0.26");

        typeInto (floats, "0.26", false, true);    // a click elsewhere
        typeInto (floats, "0.26", false, false);   // Return on the untouched text
        floats.getValueLabel().showEditor();

        if (auto* editor = floats.getValueLabel().getCurrentTextEditor())
            editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        testsupport::drainMessageLoop();
        EXPECT_FLOAT_EQ (level.get(), 0.256f);
        EXPECT_TRUE (levels.values.empty());
    }

    TEST (TransformSpinners, KeepTheLayerOnTheCanvasAndAtLeastTenPixels)
    {
        struct Case
        {
            const char* what;
            Transform start;
            bool locked;
            int x, w;   // -1: not set
            juce::Rectangle<int> expected;
        };

        const auto small = layerAt ({ 100, 100, 400, 300 }, { 0, 0, 1920, 1080 });
        const auto wide = layerAt ({ -100, 0, 2400, 500 }, { 0, 0, 1920, 1080 });

        const Case cases[] {
            { "x -100 on a 400 px layer gives 0", small, false, -100, -1, { 0, 100, 400, 300 } },
            { "x 2000 gives 1520", small, false, 2000, -1, { 1520, 100, 400, 300 } },
            { "a 2400 px layer stays at -480 or more", wide, false, -1000, -1, { -480, 0, 2400, 500 } },
            { "and at 0 or less", wide, false, 100, -1, { 0, 0, 2400, 500 } },
            { "w 800 with the lock at (1800, 0) is clipped to 120 x 600", layerAt ({ 1800, 0, 400, 300 }, { 0, 0, 1920, 1080 }), true, -1, 800, { 1800, 0, 120, 600 } },
            { "w 5 gives 10", Transform(), false, -1, 5, { 0, 0, 10, 1080 } },
            { "w 5 with the lock gives 10 too", small, true, -1, 5, { 100, 100, 10, 8 } },
            // No size to take a ratio from: the other side stays, nothing divides by zero.
            { "an empty layer with the lock", layerAt ({ 100, 100, 0, 0 }, { 0, 0, 0, 0 }), true, -1, 200, { 100, 100, 200, 0 } },
            { "an empty layer without it", layerAt ({ 100, 100, 0, 0 }, { 0, 0, 0, 0 }), false, -1, 200, { 100, 100, 200, 0 } },
            { "an empty crop without the lock", layerAt ({ 100, 100, 400, 300 }, { 0, 0, 0, 0 }), false, -1, 200, { 100, 100, 200, 300 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            Property<Transform> transform { c.start };
            XYSpinner position (transform);
            WHSpinner size (transform);
            size.aspectLocked = c.locked;

            if (c.x != -1)
                position.xSpinner.setValue (c.x);

            if (c.w != -1)
                size.wSpinner.setValue (c.w);

            EXPECT_EQ (transform.get().target, c.expected);
            EXPECT_TRUE (isFinite (transform.get())) << transform.get().toWireText();
            EXPECT_EQ (size.wValue.get(), c.expected.getWidth()) << "the spinner's own value follows";
            EXPECT_EQ (size.wSpinner.getValueLabel().getText(), juce::String (c.expected.getWidth()));
        }
    }

    TEST (TransformSpinners, WidthWithoutTheLockShowsMoreOfTheSourceAtTheSameScale)
    {
        // Half size: the crop is twice the layer.
        Property<Transform> transform { layerAt ({ 100, 100, 480, 270 }, { 0, 0, 960, 540 }) };
        WHSpinner size (transform);
        size.wSpinner.setValue (600);
        EXPECT_EQ (transform.get().target, (juce::Rectangle<int> { 100, 100, 600, 270 }));
        EXPECT_EQ (transform.get().rectF, (juce::Rectangle<float> { 0, 0, 1200, 540 }));

        // The source frame ends at canvas x 100 + 1920 / 2: no wider than that.
        size.wSpinner.setValue (1500);
        EXPECT_EQ (transform.get().target.getWidth(), 960);

        // The link button toggles the lock and shows it.
        size.linkButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (size.aspectLocked.get());
        EXPECT_TRUE (size.linkButton.getToggleState());
    }
}   // namespace spinnertests
