#include "videoconsole/ui/transform/TransformEditor.h"

#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/transform/TransformFloatingEditor.h"
#include "videoconsole/ui/transform/TransformHandleParent.h"
#include "videoconsole/ui/transform/TransformPositioner.h"
#include "videoconsole/ui/transform/TransformScaler.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
    struct Readout
    {
        std::optional<juce::Line<float>> vertical, horizontal;
    };

    Readout readoutLines (juce::Rectangle<int> layer, juce::Rectangle<int> editor, int edges)
    {
        Readout r;
        const auto b = layer.toFloat();
        const auto cx = b.getX() + b.getWidth() * 0.5f, cy = b.getY() + b.getHeight() * 0.5f;
        const auto ew = (float) editor.getWidth(), eh = (float) editor.getHeight();

        if ((edges & juce::Justification::top) != 0)
            r.vertical = juce::Line<float> (cx, 0.0f, cx, b.getY());
        else if ((edges & juce::Justification::bottom) != 0)
            r.vertical = juce::Line<float> (cx, eh, cx, b.getBottom());

        if ((edges & juce::Justification::left) != 0)
            r.horizontal = juce::Line<float> (0.0f, cy, b.getX(), cy);
        else if ((edges & juce::Justification::right) != 0)
            r.horizontal = juce::Line<float> (ew, cy, b.getRight(), cy);

        return r;
    }

    juce::Rectangle<int> verticalTextBox (juce::Line<float> l)
    {
        const auto mid = l.getPointAlongLineProportionally (0.5f);
        return { (int) mid.x + 5, (int) mid.y - 75, 150, 150 };
    }

    juce::Rectangle<int> horizontalTextBox (juce::Line<float> l)
    {
        const auto mid = l.getPointAlongLineProportionally (0.5f);
        return { (int) mid.x - 75, (int) mid.y - 95, 150, 150 };
    }

    juce::String pixelsText (float length) { return juce::String::formatted ("%dpx", (int) length); }
}

TransformEditor::TransformEditor (int hostKind)
{
    positioner = std::make_unique<TransformPositioner> (*this, hostKind);

    static constexpr int corners[] = { 9, 10, 12, 20, 33, 34, 17, 18 };

    for (size_t i = 0; i < scalers.size(); ++i)
        scalers[i] = std::make_unique<TransformScaler> (*this, *positioner, corners[i]);

    floatingEditor = std::make_unique<TransformFloatingEditor> (*this, hostKind);

    positioner->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    scalers[0]->setMouseCursor (juce::MouseCursor::TopLeftCornerResizeCursor);
    scalers[1]->setMouseCursor (juce::MouseCursor::TopRightCornerResizeCursor);
    scalers[6]->setMouseCursor (juce::MouseCursor::BottomLeftCornerResizeCursor);
    scalers[7]->setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);

    // The edge handles only show the stretch state: a press goes to the crop strip beneath.
    for (auto& s : scalers)
        if (s->isEdgeHandle())
            s->setInterceptsMouseClicks (false, false);

    for (auto& s : scalers)
        s->setVisible (false);

    floatingEditor->setVisible (false);
    setVisible (false);

    positioner->addComponentListener (this);
    addAndMakeVisible (*positioner);

    // Presses outside the layer reach the picture under the editor.
    setInterceptsMouseClicks (false, true);
    setSize (QuenlorTypes::frameRectangle.getWidth(), QuenlorTypes::frameRectangle.getHeight());

    connections.emplace_back (shown.changed.connect ([this] (bool show) { setHandlesVisible (show); }));
    connections.emplace_back (positioner->dragging.changed.connect ([this] (bool) { repaintReadout(); }));
    connections.emplace_back (measuredEdges.changed.connect ([this] (juce::Justification) { repaintReadout(); }));
}

TransformEditor::~TransformEditor()
{
    positioner->removeComponentListener (this);
    connections.clear();

    if (auto* parent = findHandleParent())
    {
        parent->removeChildComponent (floatingEditor.get());

        for (auto& s : scalers)
            parent->removeChildComponent (s.get());
    }

    floatingEditor.reset();

    for (auto it = scalers.rbegin(); it != scalers.rend(); ++it)
        it->reset();

    positioner.reset();
}

juce::Component* TransformEditor::findHandleParent() const
{
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<TransformHandleParent*> (c) != nullptr)
            return c;

    return nullptr;
}

void TransformEditor::setHandlesVisible (bool show)
{
    if (auto* parent = findHandleParent())
    {
        for (auto& s : scalers)
        {
            if (show)
                parent->addChildComponent (*s);
            else
                parent->removeChildComponent (s.get());
        }

        if (show)
            parent->addChildComponent (*floatingEditor);
        else
            parent->removeChildComponent (floatingEditor.get());
    }

    for (auto& s : scalers)
        s->setVisible (show);

    floatingEditor->setVisible (show);
    setVisible (show);

    if (show)
        placeHandles();
}

void TransformEditor::cancelDrag()
{
    positioner->cancelDrag();
    editMode.set (moveLayer);
}

void TransformEditor::componentMovedOrResized (juce::Component& c, bool, bool)
{
    if (&c == positioner.get())
    {
        placeHandles();
        repaintReadout();
    }
}

void TransformEditor::placeHandles()
{
    auto* parent = findHandleParent();
    const auto toParent = [parent] (juce::Point<int> screen) {
        return parent != nullptr ? parent->getLocalPoint (nullptr, screen) : screen;
    };

    const auto r = positioner->getScreenBounds();
    const auto l = r.getX() + 2, t = r.getY() + 2;
    const auto w = std::max (r.getWidth() - 4, 0), h = std::max (r.getHeight() - 4, 0);
    const auto right = l + w, bottom = t + h, mx = l + w / 2, my = t + h / 2;

    const juce::Point<int> centres[] = { { l, t }, { right, t }, { mx, t }, { mx, bottom }, { l, my }, { right, my }, { l, bottom }, { right, bottom } };

    for (size_t i = 0; i < scalers.size(); ++i)
        scalers[i]->setCentrePosition (toParent (centres[i]));

    // The bar 10 pixels below the layer, inside the editor's screen area; above the layer
    // where there is no room below.
    const auto fw = floatingEditor->getWidth(), fh = floatingEditor->getHeight();
    const auto e = getScreenBounds();
    auto cx = mx;
    auto cy = my + (h + fh) / 2 + 10;

    if (cx - fw / 2 < e.getX())
        cx = e.getX() + fw / 2;

    if (cx + fw / 2 > e.getRight())
        cx = e.getRight() - fw / 2;

    if (cy + fh / 2 > e.getBottom())
        cy = cy - fh - h - 20;

    floatingEditor->setCentrePosition (toParent ({ cx, cy }));
}

juce::Rectangle<int> TransformEditor::getReadoutArea() const
{
    const auto edges = measuredEdges.get().getFlags();

    if (edges == 0)
        return {};

    const auto lines = readoutLines (positioner->getBounds(), getLocalBounds(), edges);
    juce::Rectangle<int> area;

    const auto add = [&area] (juce::Rectangle<int> r) { area = area.isEmpty() ? r : area.getUnion (r); };

    if (lines.vertical)
    {
        add (juce::Rectangle<float> (lines.vertical->getStart(), lines.vertical->getEnd()).expanded (1.0f).getSmallestIntegerContainer());
        add (verticalTextBox (*lines.vertical));
    }

    if (lines.horizontal)
    {
        add (juce::Rectangle<float> (lines.horizontal->getStart(), lines.horizontal->getEnd()).expanded (1.0f).getSmallestIntegerContainer());
        add (horizontalTextBox (*lines.horizontal));
    }

    return area;
}

void TransformEditor::repaintReadout()
{
    // Only what the read-out covered and covers now: a drag step repaints no more than that
    // (the layer's own old and new places are repainted by its move).
    const auto area = getReadoutArea();

    if (! lastReadoutArea.isEmpty())
        repaint (lastReadoutArea);

    if (! area.isEmpty())
        repaint (area);

    lastReadoutArea = area;
}

void TransformEditor::paint (juce::Graphics& g)
{
    const auto edges = measuredEdges.get().getFlags();

    if (edges == 0)
        return;

    const auto lines = readoutLines (positioner->getBounds(), getLocalBounds(), edges);
    g.setColour (juce::Colour (0xff1fd6efu));
    g.setFont (makeVideoFont (30.0f));

    juce::Path path;

    if (lines.vertical)
    {
        path.addLineSegment (*lines.vertical, 1.5f);
        const auto length = lines.vertical->getLength();

        if (length >= 50.0f)
            g.drawText (pixelsText (length), verticalTextBox (*lines.vertical), juce::Justification::centredLeft, true);
    }

    if (lines.horizontal)
    {
        path.addLineSegment (*lines.horizontal, 1.5f);
        const auto length = lines.horizontal->getLength();

        if (length >= 90.0f)
            g.drawText (pixelsText (length), horizontalTextBox (*lines.horizontal), juce::Justification::centred, true);
    }

    g.fillPath (path);
}
