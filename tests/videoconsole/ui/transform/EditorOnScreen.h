#pragma once

#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/SceneBuilderStandIn.h"
#include "videoconsole/ui/preview/PreviewOnScreen.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformPositioner.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace transformtests
{
    /** Lays a transform editor over a picture as the video displays will: the editor at
        canvas size scaled onto the display's bounds, the guides drawn over the picture. */
    struct CanvasDisplay : public juce::Component
    {
        explicit CanvasDisplay (TransformEditor& e) : editor (e)
        {
            setInterceptsMouseClicks (false, true);
            addChildComponent (editor);
            guides = editor.guidePath.changed.connect ([this] (const juce::Path&) { repaint(); });
        }

        void resized() override
        {
            editor.setTransform (juce::AffineTransform::scale ((float) getWidth() / 1920.0f, (float) getHeight() / 1080.0f));
        }

        void paintOverChildren (juce::Graphics& g) override
        {
            g.setColour (juce::Colour (0xff1fd6efu));
            g.fillPath (editor.guidePath.get(), editor.getTransform());
        }

        TransformEditor& editor;
        sigslot::scoped_connection guides;
    };

    /** A picture with something to see: a horizontal grey ramp with colour bands. */
    inline AVFrame* makePatternFrame (int width, int height)
    {
        auto* frame = previewtests::makeFrame (width, height, 128, 128, 128);

        if (frame == nullptr)
            return nullptr;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame->data[0][y * frame->linesize[0] + x] = (uint8_t) (16 + 219 * x / width);

        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
            {
                frame->data[1][y * frame->linesize[1] + x] = (uint8_t) (64 + 128 * ((x * 6 / (width / 2)) % 2));
                frame->data[2][y * frame->linesize[2] + x] = (uint8_t) (64 + 128 * ((y * 4 / (height / 2)) % 2));
            }

        return frame;
    }

    /** The editor of one host kind over a live preview in the GL host (a handle parent), the
        preview at (20, 20), 960 x 540, so the canvas is shown at half size. */
    struct EditorOnScreen
    {
        explicit EditorOnScreen (int hostKind) : editor (hostKind), display (editor)
        {
            display.setBounds (20, 20, 960, 540);
            p.window.addAndMakeVisible (display);
        }

        ~EditorOnScreen()
        {
            editor.shown = false;
            p.window.removeChildComponent (&display);
        }

        /** A picture on the preview and the GL frames to show it. */
        bool showPicture()
        {
            if (! p.waitForContext())
                return false;

            previewtests::inject (*p.preview, makePatternFrame (1920, 1080));
            return p.waitForPicture ([] (const juce::Image& i) { return ! previewtests::isBlack (i); }, 5000);
        }

        /** A drag on the positioner from one canvas point to others, positions given in the
            editor's pixels (each event is made relative to where the positioner is then). */
        void dragLayer (juce::Point<int> from, std::initializer_list<juce::Point<int>> to, juce::ModifierKeys::Flags extra = {},
                        bool release = true)
        {
            auto& positioner = editor.getPositioner();
            const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | extra);
            const auto local = [&] (juce::Point<int> point) { return point - positioner.getPosition(); };
            const auto pressAt = local (from);
            positioner.mouseDown (testsupport::pointerEvent (positioner, positioner, pressAt, pressAt, mods));

            for (auto point : to)
                positioner.mouseDrag (testsupport::pointerEvent (positioner, positioner, pressAt, local (point), mods));

            if (release)
                positioner.mouseUp (testsupport::pointerEvent (positioner, positioner, pressAt, local (*(to.end() - 1)), mods));
        }

        /** Lets the GL host show the current state, then photographs the window. */
        juce::File photograph (const juce::String& name)
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (400));
            return testsupport::screenshotScreen (p.window.getScreenBounds(), name);
        }

        previewtests::PreviewOnScreenIn<testsupport::HandleParentHostWindow> p { {}, { 20, 20, 960, 540 }, 1000, 600 };
        TransformEditor editor;
        CanvasDisplay display;
    };

    /** The editor's picture of one area at canvas scale, counting the pixels drawn in the
        handles' cyan (the translucent strips included). */
    inline int cyanPixelsIn (juce::Component& c, juce::Rectangle<int> area)
    {
        const auto image = c.createComponentSnapshot (area, false, 1.0f);
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                if (p.getAlpha() > 100 && p.getGreen() > 150 && p.getBlue() > 180 && p.getRed() < 100)
                    ++count;
            }

        return count;
    }

    inline QuenlorTypes::TransformInfo layerAt (juce::Rectangle<int> target, float radius = 0.0f)
    {
        QuenlorTypes::TransformInfo t;
        t.target = target;
        t.rectF = target.toFloat();
        t.value = radius;
        return t;
    }
}
