// The clip editing widgets on a media slot record of their own: the percentage spinners, the
// envelope handles and their drags, the dotted strip, and the trim range that shows what the
// console sent without sending it back.

#include "support/LabelTyping.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "videoconsole/ui/media/ClipEditingWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace clipwidgettests
{
    using Slot = QuenlorTypes::MediaFileInfo;

    void setPoints (Slot& s, float start, float fadeInEnd, float fadeOutStart, float end)
    {
        s.mediaInStart = start;
        s.mediaInEnd = fadeInEnd;
        s.mediaOutStart = fadeOutStart;
        s.mediaOutEnd = end;
    }

    std::array<float, 4> pointsOf (const Slot& s)
    {
        return { s.mediaInStart.get(), s.mediaInEnd.get(), s.mediaOutStart.get(), s.mediaOutEnd.get() };
    }

    /** Which of the slot's four points were stored, in order. */
    struct PointWrites
    {
        explicit PointWrites (Slot& s)
        {
            const auto watch = [this] (Property<float>& p, const char* name) {
                connections.push_back (p.changed.connect ([this, name] (float) { writes.push_back (name); }));
            };

            watch (s.mediaInStart, "start");
            watch (s.mediaInEnd, "fadeIn");
            watch (s.mediaOutStart, "fadeOut");
            watch (s.mediaOutEnd, "end");
        }

        std::vector<juce::String> writes;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** Types into the spinner's value and presses Return, or presses Escape in it. */
    juce::String typeInto (EnvelopeSpinner& spinner, const juce::String& text, bool escape = false)
    {
        if (! escape)
            return testsupport::typeIntoLabel (spinner.getValueLabel(), text);

        testsupport::escapeFromLabel (spinner.getValueLabel());
        return {};
    }

    /** A spinner on a point whose callback stores what it is handed, as the slot's setters would. */
    struct SpinnerOnPoint
    {
        explicit SpinnerOnPoint (float value) : point (value) { spinner.setSize (104, 29); }

        Property<float> point;
        Property<bool> hold { false };
        std::vector<float> handed;
        EnvelopeSpinner spinner { point, hold, "%", [this] (float v) {
                                     handed.push_back (v);
                                     point = v;
                                 } };
    };

    TEST (EnvelopeSpinner, ShowsAWholePercentageAndHandsEveryTypedValueClamped)
    {
        struct Row
        {
            const char* typed;
            const char* editorShows;
            float handed;
            const char* reads;
        };

        for (const auto& row : { Row { "150", "150", 1.0f, "100" }, Row { "", "", 0.0f, "0" }, Row { "12345", "1234", 1.0f, "100" },
                                 Row { "7a.5", "75", 0.75f, "75" }, Row { "3", "3", 0.03f, "3" } })
        {
            SCOPED_TRACE (row.typed);
            SpinnerOnPoint f (0.256f);
            EXPECT_EQ (f.spinner.getValueLabel().getText(), "25") << "truncated, not rounded";
            EXPECT_EQ (typeInto (f.spinner, row.typed), row.editorShows) << "digits only, four at most";
            ASSERT_EQ (f.handed.size(), 1u);
            EXPECT_FLOAT_EQ (f.handed[0], row.handed);
            EXPECT_EQ (f.spinner.getValueLabel().getText(), row.reads);
        }
    }

    TEST (EnvelopeSpinner, AConsolesPointOfAnyFloatReadsAsAPercentageInRange)
    {
        constexpr auto most = std::numeric_limits<float>::max();

        for (const auto& [point, reads] : { std::pair { most, "2147483647" }, std::pair { -most, "-2147483648" },
                                            std::pair { std::numeric_limits<float>::quiet_NaN(), "0" }, std::pair { 1.0e7f, "1000000000" } })
        {
            SCOPED_TRACE (reads);
            SpinnerOnPoint f (point);
            EXPECT_EQ (f.spinner.getValueLabel().getText(), reads);
            EXPECT_TRUE (f.handed.empty()) << "shown, not written";
        }
    }

    TEST (EnvelopeSpinner, LeavingTheEditorOnItsOwnTextKeepsTheExactPoint)
    {
        SpinnerOnPoint f (0.256f);
        typeInto (f.spinner, {}, true);   // Escape
        typeInto (f.spinner, "25");       // Return on the text it showed
        EXPECT_TRUE (f.handed.empty()) << "re-applying the shown 25 % would turn 0.256 into 0.25";
        EXPECT_FLOAT_EQ (f.point.get(), 0.256f);

        // A point set from elsewhere shows at once; a drag on the caption holds the trim.
        f.point = 0.5f;
        EXPECT_EQ (f.spinner.getValueLabel().getText(), "50");

        auto& caption = f.spinner.getCaptionLabel();
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        f.spinner.mouseDown (testsupport::pointerEventAt (caption, caption, { 5, 5 }, { 5, 5 }, now, now, left));
        EXPECT_TRUE (f.hold.get());
        f.spinner.mouseDrag (testsupport::pointerEventAt (caption, caption, { 15, 5 }, { 5, 5 }, now, now, left));
        EXPECT_FLOAT_EQ (f.handed.back(), 0.55f) << "a step is 1/200 of the clip";
        f.spinner.mouseUp (testsupport::pointerEventAt (caption, caption, { 15, 5 }, { 5, 5 }, now, now, left));
        EXPECT_FALSE (f.hold.get());
    }

    /** The pixels a component paints over transparency at its own size. */
    juce::Image paintAlone (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }

    bool painted (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha() == 0xff; }

    TEST (EnvelopeHandle, DrawsItsBarOnTheFlagsSideAndItsFlagAtTheFlagsEdge)
    {
        struct Row
        {
            int corner;
            int barX, otherX;   // a column of the bar, a column only the flag reaches
            int flagY, openY;   // a row of the flag, a row of the bar alone
        };

        Property<bool> hold { false };

        for (const auto& row : { Row { 17, 0, 7, 16, 0 }, Row { 10, 7, 0, 0, 16 }, Row { 9, 0, 7, 0, 16 }, Row { 18, 7, 0, 16, 0 } })
        {
            SCOPED_TRACE (row.corner);
            QuenlorEnvelopeHandle handle (hold, row.corner, juce::Colour (0xffb946ffu));
            ASSERT_EQ (handle.getBounds(), juce::Rectangle<int> (0, 0, 8, 17));
            const auto image = paintAlone (handle);
            EXPECT_TRUE (painted (image, row.barX, row.openY)) << "the bar runs the full height";
            EXPECT_FALSE (painted (image, row.otherX, row.openY)) << "the other side is open away from the flag";
            EXPECT_TRUE (painted (image, row.otherX, row.flagY)) << "the flag spans the width";
            EXPECT_EQ (image.getPixelAt (row.barX, row.flagY), juce::Colour (0xffb946ffu));
        }

        QuenlorEnvelopeHandle handle (hold, 18, juce::Colours::white);
        testsupport::click (handle, { 4, 8 });
        EXPECT_FALSE (hold.get());
        handle.mouseDown (testsupport::dragEventAt (handle, { 4, 8 }, { 4, 8 }));
        EXPECT_TRUE (hold.get()) << "pressed, the trim is held back";
    }

    TEST (DottedTrack, DrawsTwoPixelDotsOnAFourPixelPitch)
    {
        juce::Image image (juce::Image::ARGB, 30, 20, true);
        {
            juce::Graphics g (image);
            drawDottedTrack (g, { 3, 2, 20, 14 });
        }

        const juce::Colour grey (0xffd9d9d9u);

        for (const auto& [x, y] : { std::pair { 3, 2 }, { 4, 3 }, { 7, 6 }, { 11, 10 }, { 19, 11 } })
            EXPECT_EQ (image.getPixelAt (x, y), grey) << x << "," << y;

        for (const auto& [x, y] : { std::pair { 5, 2 }, { 6, 6 }, { 9, 15 }, { 21, 15 } })
            EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::black) << "the columns between dots, " << x << "," << y;

        for (const auto& [x, y] : { std::pair { 3, 4 }, { 4, 9 }, { 3, 12 }, { 2, 2 }, { 23, 2 }, { 3, 16 } })
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "three bands only, inside the area, " << x << "," << y;
    }

    /** An envelope of the given width on a slot of its own, following it. */
    template <typename Envelope>
    struct EnvelopeOnSlot
    {
        explicit EnvelopeOnSlot (int width, int height = 60)
        {
            envelope.setSize (width, height);
            envelope.active = true;
        }

        /** A press on the handle, a drag to x in the envelope, and the release. */
        void drag (QuenlorEnvelopeHandle& handle, int x)
        {
            const auto press = handle.getLocalBounds().getCentre();
            handle.mouseDown (testsupport::dragEventAt (handle, press, press));
            const juce::Point<int> at (x - handle.getX(), 5);
            const auto now = juce::Time::getCurrentTime();
            envelope.mouseDrag (testsupport::mouseEventAt (handle, handle, at, press, now, now));
            handle.mouseUp (testsupport::dragEventAt (handle, press, at));
        }

        Slot slot;
        Envelope envelope { slot };
    };

    TEST (EnvelopeDrags, ReadThePointer16PixelsInAndKeepThePointsInOrder)
    {
        EnvelopeOnSlot<QuenlorAudioEnvelope> f (232);   // 200 px between the drag insets
        setPoints (f.slot, 0.1f, 0.2f, 0.6f, 0.9f);

        struct Row
        {
            float x;
            std::optional<float> fraction;
        };

        for (const auto& row : { Row { 16.0f, 0.0f }, Row { 116.0f, 0.5f }, Row { 216.0f, 1.0f }, Row { 400.0f, 1.0f }, Row { -30.0f, 0.0f } })
            EXPECT_EQ (f.envelope.fractionAt (row.x), row.fraction) << row.x;

        // The fade-in dragged past the fade-out takes it along.
        PointWrites writes (f.slot);
        f.drag (f.envelope.fadeInHandle, 16 + 160);
        EXPECT_EQ (pointsOf (f.slot), (std::array<float, 4> { 0.1f, 0.8f, 0.8f, 0.9f }));
        EXPECT_EQ (writes.writes, (std::vector<juce::String> { "fadeIn", "fadeOut" }));
        EXPECT_FALSE (f.slot.trimSendHold.get()) << "released";

        // The start dragged past the end moves the end, and the fade-out with it, first.
        setPoints (f.slot, 0.1f, 0.2f, 0.5f, 0.6f);
        writes.writes.clear();
        f.drag (f.envelope.startHandle, 16 + 180);
        EXPECT_EQ (writes.writes, (std::vector<juce::String> { "end", "fadeOut", "start", "fadeIn", "fadeOut" }))
            << "the end first, keeping its fade-out length; then the start, its fade-in held at the end";

        for (const auto& [point, expected] : { std::pair { 0, 0.9f }, { 1, 0.9f }, { 2, 0.9f }, { 3, 0.9f } })
            EXPECT_NEAR (pointsOf (f.slot)[(size_t) point], expected, 1.0e-6f) << point;

        // A drag that began on the envelope itself moves nothing.
        writes.writes.clear();
        const auto now = juce::Time::getCurrentTime();
        f.envelope.mouseDrag (testsupport::mouseEventAt (f.envelope, f.envelope, { 30, 30 }, { 100, 30 }, now, now));
        EXPECT_TRUE (writes.writes.empty());
    }

    TEST (EnvelopeDrags, TooNarrowAnEnvelopeReadsOnlyTheSideOfTheInset)
    {
        for (const auto width : { 32, 20, 0 })
        {
            SCOPED_TRACE (width);
            EnvelopeOnSlot<QuenlorVideoEnvelope> f (width);
            EXPECT_EQ (f.envelope.fractionAt (17.0f), 1.0f);
            EXPECT_EQ (f.envelope.fractionAt (15.0f), 0.0f);
            EXPECT_EQ (f.envelope.fractionAt (16.0f), std::nullopt) << "0 / 0 moves nothing";
        }

        EnvelopeOnSlot<QuenlorVideoEnvelope> f (33);
        EXPECT_EQ (f.envelope.fractionAt (17.0f), 1.0f) << "33 px divides by 1";

        // The video envelope moves its start without a fade to keep.
        EnvelopeOnSlot<QuenlorVideoEnvelope> wide (232);
        setPoints (wide.slot, 0.1f, 0.3f, 0.6f, 0.9f);
        wide.drag (wide.envelope.startHandle, 16 + 40);
        EXPECT_EQ (pointsOf (wide.slot), (std::array<float, 4> { 0.2f, 0.3f, 0.6f, 0.9f }));
    }

    TEST (AudioEnvelope, FillsTheFadesOverTheStripsHeightAndARectangleWithoutFades)
    {
        EnvelopeOnSlot<QuenlorAudioEnvelope> f (216, 60);   // track 200 px from x 8, y 17 to 43
        setPoints (f.slot, 0.25f, 0.25f, 0.75f, 0.75f);
        EXPECT_EQ (f.envelope.getTrackArea(), juce::Rectangle<int> (8, 17, 200, 26));

        const auto shape = f.envelope.getFadeShape();
        EXPECT_EQ (shape.getBounds(), juce::Rectangle<float> (58.0f, 17.0f, 100.0f, 26.0f));

        for (const auto& [x, y] : { std::pair { 58.5f, 17.5f }, { 157.5f, 17.5f }, { 58.5f, 42.5f }, { 157.5f, 42.5f } })
            EXPECT_TRUE (shape.contains (x, y)) << "a rectangle reaches its corners, " << x << "," << y;

        // Handles: start and end under the strip, their bars on the points; the fades above.
        EXPECT_EQ (f.envelope.startHandle.getBounds(), juce::Rectangle<int> (50, 43, 8, 17));
        EXPECT_EQ (f.envelope.endHandle.getBounds(), juce::Rectangle<int> (158, 43, 8, 17));
        EXPECT_EQ (f.envelope.fadeInHandle.getPosition(), juce::Point<int> (58, 0));
        EXPECT_EQ (f.envelope.fadeOutHandle.getPosition(), juce::Point<int> (150, 0));

        f.slot.mediaInEnd = 0.5f;
        const auto sloped = f.envelope.getFadeShape();
        EXPECT_FALSE (sloped.contains (58.5f, 17.5f)) << "a fade-in slopes from the start";
        EXPECT_EQ (f.envelope.fadeInHandle.getPosition(), juce::Point<int> (108, 0)) << "a point change moves its handle";
    }

    TEST (TrimRange, ShowsTheSlotsPointsHeldInRangeAndWritesOnlyWhatTheUserMoves)
    {
        constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

        struct Row
        {
            std::array<float, 4> slot, shown;
        };

        for (const auto& row : { Row { { 0.1f, 0.2f, 0.6f, 0.9f }, { 0.1f, 0.2f, 0.6f, 0.9f } },
                                 Row { { nan, 0.3f, nan, 1.5f }, { 0.0f, 0.3f, 1.0f, 1.0f } },
                                 Row { { -0.2f, -1.0f, 2.0f, 3.0f }, { 0.0f, 0.0f, 1.0f, 1.0f } },
                                 Row { { 0.8f, 0.9f, 0.1f, 0.2f }, { 0.2f, 0.2f, 0.2f, 0.2f } },
                                 Row { { 0.1f, 0.7f, 0.3f, 0.9f }, { 0.1f, 0.7f, 0.7f, 0.9f } } })
        {
            SCOPED_TRACE (juce::String (row.slot[0]) + " " + juce::String (row.slot[3]));
            EXPECT_EQ (MediaTrimRange::shownPoints (row.slot), row.shown);

            Slot slot;
            MediaTrimRange trim;
            trim.follow (&slot);
            setPoints (slot, row.slot[0], row.slot[1], row.slot[2], row.slot[3]);
            EXPECT_EQ ((std::array<float, 4> { trim.range.minimum.get(), trim.range.low.get(), trim.range.high.get(), trim.range.maximum.get() }),
                       row.shown);

            // What is shown held in range is not written back: the slot keeps what came.
            const auto kept = pointsOf (slot);

            for (size_t i = 0; i < 4; ++i)
                EXPECT_TRUE (kept[i] == row.slot[i] || (std::isnan (kept[i]) && std::isnan (row.slot[i]))) << i;
        }

        // Moving one point writes that point alone, leaving an out-of-range end as it was.
        Slot slot;
        setPoints (slot, 0.1f, 0.2f, 0.6f, 1.5f);
        MediaTrimRange trim;
        trim.follow (&slot);
        PointWrites writes (slot);
        trim.setFadeInEnd (0.3f);
        EXPECT_EQ (writes.writes, (std::vector<juce::String> { "fadeIn" }));
        EXPECT_FLOAT_EQ (slot.mediaOutEnd.get(), 1.5f);

        trim.follow (nullptr);
        slot.mediaInStart = 0.05f;
        EXPECT_FLOAT_EQ (trim.range.minimum.get(), 0.1f) << "no longer following";
    }
}
