// The keying layer of the scene builder's picture over console input 2 of a simulated video
// console, with the keying record of the GL host: placing the key box from the console's box
// values, what an adjustment sends back and when, and what never reaches the console.

#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/sceneeditor/KeyingDisplay.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace keyingdisplaytests
{
    using audiopages::msg;
    using Lines = std::vector<juce::String>;
    using Box = juce::Rectangle<int>;

    struct KeyingDisplayOnConsole
    {
        KeyingDisplayOnConsole()
        {
            if (! c.ok)
                return;

            host.selectedDevice = c.key();
            host.chooseInput (c.mirror(), 1);
        }

        ~KeyingDisplayOnConsole()
        {
            host.keying.adjustBox = false;
            display.active = false;
            host.chooseInput (c.mirror(), -1);
        }

        /** Input 2 keyed in the mode ("chroma" or "luma") with its box values. */
        bool reportBox (const juce::String& mode, const char* x, const char* y, const char* w, const char* h, const char* corners)
        {
            const juce::String prefix = "/videoIn/2/eng_" + mode + "_box_edge_";
            return c.reportAndRoute (0, { msg ("/videoIn/2/key_mode", { mode }), msg (prefix + "X", { juce::String (x) }),
                                          msg (prefix + "Y", { juce::String (y) }), msg (prefix + "W", { juce::String (w) }),
                                          msg (prefix + "H", { juce::String (h) }), msg (prefix + "corners", { juce::String (corners) }) });
        }

        void open()
        {
            display.active = true;
            host.keying.adjustBox = true;
        }

        /** A drag of the editor ending on the box and radius. */
        void dragTo (Box b, float radius)
        {
            auto& e = display.getBoxEditor();
            e.dragging = true;
            auto t = e.transform.get();
            t.target = b;
            t.value = radius;
            e.transform.set (t);
            e.dragging = false;
        }

        Box keyBox() { return host.keying.keyBox.get().target; }
        float radius() { return host.keying.keyBox.get().value; }
        Lines sent() { return c.sentSinceLastLook(); }

        /** The last parts of the addresses the console received since the last look. */
        Lines addressesSent()
        {
            Lines a;

            for (auto& line : sent())
                a.push_back (line.upToFirstOccurrenceOf (" ", false, false).fromLastOccurrenceOf ("/", false, false));

            return a;
        }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        KeyingDisplay display { host.keying };
    };

    TEST (KeyingDisplay, PlacesTheBoxFromTheConsolesValuesAndSendsNothingBack)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        for (const juce::String mode : { "chroma", "luma" })
        {
            SCOPED_TRACE (mode);
            KeyingDisplayOnConsole f;
            ASSERT_TRUE (f.c.ok);
            ASSERT_TRUE (f.reportBox (mode, "0.25", "0.25", "0.5", "0.5", "0.5"));
            f.sent();

            f.open();
            EXPECT_TRUE (f.display.getBoxEditor().shown.get());
            EXPECT_EQ (f.keyBox(), Box (480, 270, 960, 540));
            EXPECT_EQ (f.display.getBoxEditor().transform.get().target, Box (480, 270, 960, 540));
            // From the box placed, not the full frame before it.
            EXPECT_FLOAT_EQ (f.radius(), 135.0f);

            // Values that are not whole pixels, or outside the canvas, are placed and never rewritten.
            ASSERT_TRUE (f.reportBox (mode, "0.123", "-0.5", "1.5", "0.5", "0.5"));
            EXPECT_EQ (f.keyBox(), Box (236, -540, 2880, 540));
            EXPECT_TRUE (f.sent().empty());
            f.host.keying.adjustBox = false;
            f.host.keying.adjustBox = true;
            EXPECT_TRUE (f.sent().empty());
            EXPECT_FLOAT_EQ (f.host.keying.input.chromaBoxEdgeX.get() + f.host.keying.input.lumaBoxEdgeX.get(), 0.123f);
        }
    }

    TEST (KeyingDisplay, NonFiniteValuesPlaceZero)
    {
        KeyingDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportBox ("chroma", "0.25", "0.25", "0.5", "0.5", "0.5"));
        f.open();
        auto& in = f.host.keying.input;
        in.chromaBoxEdgeX = std::numeric_limits<float>::quiet_NaN();
        in.chromaBoxEdgeWidth = std::numeric_limits<float>::infinity();
        in.chromaBoxEdgeCornerRadius = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ (f.keyBox(), Box (0, 270, 0, 540));
        EXPECT_EQ (f.radius(), 0.0f);
    }

    TEST (KeyingDisplay, ADragSendsTheChangedValuesOnceAtRelease)
    {
        KeyingDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportBox ("chroma", "0", "0", "1", "1", "0.5"));
        f.open();
        ASSERT_TRUE (f.reportBox ("chroma", "0.25", "0.25", "0.5", "0.5", "0.5"));
        ASSERT_EQ (f.radius(), 135.0f);
        f.sent();

        // A move keeps the corners the user never touched.
        f.dragTo ({ 100, 50, 960, 540 }, f.radius());
        EXPECT_EQ (f.addressesSent(), (Lines { "eng_chroma_box_edge_X", "eng_chroma_box_edge_Y" }));
        EXPECT_FLOAT_EQ (f.host.keying.input.chromaBoxEdgeCornerRadius.get(), 0.5f);

        f.dragTo ({ 100, 50, 400, 300 }, 150.0f);
        EXPECT_EQ (f.addressesSent(), (Lines { "eng_chroma_box_edge_W", "eng_chroma_box_edge_H", "eng_chroma_box_edge_corners" }));
        auto& in = f.c.mirror().videoInputs[1];
        EXPECT_NEAR (in.chromaBoxEdgeX.get(), 0.0520833f, 1.0e-6f);
        EXPECT_NEAR (in.chromaBoxEdgeY.get(), 0.0462963f, 1.0e-6f);
        EXPECT_NEAR (in.chromaBoxEdgeWidth.get(), 0.2083333f, 1.0e-6f);
        EXPECT_NEAR (in.chromaBoxEdgeHeight.get(), 0.2777778f, 1.0e-6f);
        EXPECT_FLOAT_EQ (in.chromaBoxEdgeCornerRadius.get(), 1.0f);

        f.host.keying.input.chromaBoxEdgeCornerRadius = 0.25f;
        f.sent();
        f.dragTo ({ 100, 50, 400, 300 }, 300.0f);
        EXPECT_FLOAT_EQ (f.host.keying.input.chromaBoxEdgeCornerRadius.get(), 1.0f) << "clamped";

        // A box without area leaves the corners alone.
        f.host.keying.input.chromaBoxEdgeCornerRadius = 0.25f;
        f.sent();
        f.dragTo ({ 100, 50, 0, 300 }, 40.0f);
        EXPECT_FLOAT_EQ (f.host.keying.input.chromaBoxEdgeCornerRadius.get(), 0.25f);
    }

    TEST (KeyingDisplay, OtherKeyModesAndInactiveDisplaysEditNothing)
    {
        KeyingDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportBox ("chroma", "0.25", "0.25", "0.5", "0.5", "0.5"));
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/videoIn/2/key_mode", { juce::String ("none") }) }));
        f.sent();
        f.open();
        EXPECT_EQ (f.keyBox(), Box());
        EXPECT_EQ (f.radius(), 0.0f);
        f.dragTo ({ 10, 10, 100, 100 }, 0.0f);
        EXPECT_TRUE (f.sent().empty());

        f.display.active = false;
        EXPECT_FALSE (f.display.getBoxEditor().shown.get());
        EXPECT_TRUE (f.host.keying.adjustBox.get());

        // Inactive, the guides are still painted while adjusting: the safe-area frame's corner.
        juce::Image image (juce::Image::ARGB, 1920, 1080, true);
        {
            juce::Graphics g (image);
            f.display.paintEntireComponent (g, false);
        }
        EXPECT_NE (image.getPixelAt (96, 540).getAlpha(), 0);
    }

    TEST (KeyingDisplay, PictureOfTheKeyBoxBeingAdjusted)
    {
        if (! testsupport::GLHostWindow::hasDisplay())
            GTEST_SKIP() << "no display";

        KeyingDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportBox ("chroma", "0.25", "0.25", "0.5", "0.5", "0.2"));
        f.host.addAndMakeVisible (f.display);
        f.display.setTransform (juce::AffineTransform::scale (1280.0f / 1920.0f));
        f.open();
        ASSERT_TRUE (f.display.getBoxEditor().isVisible());
        const auto file = testsupport::renderOverBackground (f.host, "KeyingDisplay-adjusting.png", juce::Colour (0xff304050));
        EXPECT_TRUE (file.existsAsFile());
    }
}
