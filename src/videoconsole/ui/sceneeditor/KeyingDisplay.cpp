#include "videoconsole/ui/sceneeditor/KeyingDisplay.h"

#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/SafeAreaGuides.h"
#include "videoconsole/ui/transform/TransformEditor.h"

#include <array>
#include <cmath>

namespace
{
    constexpr int keyingCanvasWidth = 1920, keyingCanvasHeight = 1080;

    /** The five box values of the input's key mode (x, y, width, height, corners), or none. */
    std::array<Property<float>*, 5> keyBoxValues (QuenlorTypes::VideoInput& in)
    {
        switch ((int) in.keyMode.get())
        {
            case 1:
                return { &in.chromaBoxEdgeX, &in.chromaBoxEdgeY, &in.chromaBoxEdgeWidth, &in.chromaBoxEdgeHeight,
                         &in.chromaBoxEdgeCornerRadius };
            case 2:
                return { &in.lumaBoxEdgeX, &in.lumaBoxEdgeY, &in.lumaBoxEdgeWidth, &in.lumaBoxEdgeHeight, &in.lumaBoxEdgeCornerRadius };
            default: return {};
        }
    }

    /** A box value in canvas pixels, halves to even; a value that is not finite, or too large
        for the canvas's integers, counts as 0. */
    int keyBoxPixels (float fraction, int size)
    {
        const auto v = (double) fraction * size;

        if (! std::isfinite (v) || std::abs (v) > 1.0e9)
            return 0;

        return (int) std::nearbyint (v);
    }

    void storeKeyBoxValue (Property<float>& p, float v)
    {
        if (p.get() != v)
            p.set (v);
    }
}

KeyingDisplay::KeyingDisplay (KeyingState& s) : state (s), boxEditor (std::make_unique<TransformEditor> (2))
{
    addChildComponent (*boxEditor);
    setSize (keyingCanvasWidth, keyingCanvasHeight);
    fixedConnections.emplace_back (active.changed.connect ([this] (bool) { rebuild(); }));
    fixedConnections.emplace_back (state.input.index.changed.connect ([this] (int) { rebuild(); }));
    fixedConnections.emplace_back (state.adjustBox.changed.connect ([this] (bool) {
        rebuild();
        repaint();
    }));
    fixedConnections.emplace_back (boxEditor->guidePath.changed.connect ([this] (const juce::Path&) { repaint(); }));
}

KeyingDisplay::~KeyingDisplay()
{
    fixedConnections.clear();
    connections.clear();
}

void KeyingDisplay::rebuild()
{
    connections.clear();
    const bool editing = active.get() && state.adjustBox.get();

    if (editing)
    {
        auto& editor = *boxEditor;
        editor.cancelDrag();
        bindProperties (state.keyBox, editor.transform, &connections);
        connections.emplace_back (editor.transform.changed.connect ([this] (const QuenlorTypes::TransformInfo&) { storeKeyBox(); }));
        connections.emplace_back (editor.dragging.changed.connect ([this] (bool d) {
            if (! d)
                storeKeyBox();
        }));

        for (auto* p : keyBoxValues (state.input))
            if (p != nullptr)
                connections.emplace_back (p->changed.connect ([this] (float) { placeKeyBox(); }));

        placeKeyBox();
    }

    boxEditor->shown.set (editing);
}

void KeyingDisplay::placeKeyBox()
{
    const juce::ScopedValueSetter<bool> placingNow (placing, true);
    const auto values = keyBoxValues (state.input);
    juce::Rectangle<int> bounds;
    float radius = 0.0f;

    if (values[0] != nullptr)
    {
        bounds = { keyBoxPixels (values[0]->get(), keyingCanvasWidth), keyBoxPixels (values[1]->get(), keyingCanvasHeight),
                   keyBoxPixels (values[2]->get(), keyingCanvasWidth), keyBoxPixels (values[3]->get(), keyingCanvasHeight) };
        const auto corners = values[4]->get();

        // The radius follows the box being placed, so that placing and storing agree on it.
        if (std::isfinite (corners))
            radius = (float) juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f * corners;
    }

    auto box = state.keyBox.get();
    box.target = bounds;
    box.value = radius;
    state.keyBox.set (box);
}

void KeyingDisplay::storeKeyBox()
{
    // Placing the box from the input's values, and the moves of a drag, write nothing back.
    if (placing || boxEditor->dragging.get())
        return;

    const auto values = keyBoxValues (state.input);

    if (values[0] == nullptr)
        return;

    const auto box = state.keyBox.get();
    const auto b = box.target;
    storeKeyBoxValue (*values[0], (float) b.getX() / (float) keyingCanvasWidth);
    storeKeyBoxValue (*values[1], (float) b.getY() / (float) keyingCanvasHeight);
    storeKeyBoxValue (*values[2], (float) b.getWidth() / (float) keyingCanvasWidth);
    storeKeyBoxValue (*values[3], (float) b.getHeight() / (float) keyingCanvasHeight);

    const auto f = (float) juce::jmin (b.getWidth(), b.getHeight()) * 0.5f;

    if (f == 0.0f || ! std::isfinite (box.value))
        return;

    storeKeyBoxValue (*values[4], juce::jlimit (0.0f, 1.0f, box.value / f));
}

void KeyingDisplay::paintOverChildren (juce::Graphics& g)
{
    if (state.adjustBox.get())
        drawSafeAreaGuides (g, getLocalBounds());

    const auto guides = boxEditor->guidePath.get();

    if (! guides.isEmpty())
    {
        g.setColour (juce::Colour (0xffff0000u));
        g.fillPath (guides);
    }
}
