#include "videoconsole/ui/transform/Spinners.h"

#include "core/BoundedNumbers.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/transform/TransformHandles.h"

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Colour spinnerGrey { 0xff6c6c6cu };

    template <typename T>
    T clampTo (T value, T minimum, T maximum)
    {
        // The maximum first; a NaN passes unchanged.
        if (value > maximum)
            return maximum;

        if (value < minimum)
            return minimum;

        return value;
    }
}

void paintSpinnerFrame (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto a = area.toFloat();
    g.setColour (spinnerGrey);
    g.fillRoundedRectangle (a, 3.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (a.getX() + 1.0f, a.getY() + 1.0f, std::max (a.getWidth() - 2.0f, 0.0f),
                            std::max (a.getHeight() - 2.0f, 0.0f), 3.0f);
}

//==============================================================================
template <typename T>
Spinner<T>::Spinner (Property<T>& property, const juce::String& caption, int stepPixels)
    : valueProperty (&property), pixelsPerStep (std::max (stepPixels, 1))
{
    for (auto* label : { &captionLabel, &valueLabel })
    {
        label->setBorderSize ({});
        label->setJustificationType (juce::Justification::centred);
        label->setFont (makeVideoFont (16.0f));
        label->addMouseListener (this, false);
        addAndMakeVisible (*label);
    }

    captionLabel.setText (caption, juce::dontSendNotification);
    captionLabel.setColour (juce::Label::textColourId, spinnerGrey);
    captionLabel.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);

    valueLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    valueLabel.setEditable (true, false, true);
    valueLabel.setMouseCursor (juce::MouseCursor::IBeamCursor);
    valueLabel.addListener (this);

    valueConnection = valueProperty->changed.connect ([this] (const T&) { refreshText(); });
}

template <typename T>
Spinner<T>::~Spinner()
{
    valueLabel.removeListener (this);
}

template <typename T>
void Spinner<T>::showText (const juce::String& text)
{
    shownText = text;
    valueLabel.setText (text, juce::dontSendNotification);
}

template <typename T>
bool Spinner<T>::pressedOnCaption (const juce::MouseEvent& e) const
{
    return e.originalComponent == &captionLabel;
}

template <typename T>
void Spinner<T>::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! pressedOnCaption (e))
        return;

    dragging.set (true);
    lastDragPosition = e.position;
}

template <typename T>
void Spinner<T>::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! pressedOnCaption (e))
        return;

    const auto dx = e.position.x - lastDragPosition.x;

    // Movement below a step accumulates; the fraction of a step left over is dropped.
    if (std::abs (dx) >= (float) pixelsPerStep)
    {
        nudge ((int) (dx / (float) pixelsPerStep));
        lastDragPosition = e.position;
    }
}

template <typename T>
void Spinner<T>::mouseUp (const juce::MouseEvent&)
{
    dragging.set (false);
}

template <typename T>
void Spinner<T>::editorShown (juce::Label*, juce::TextEditor& editor)
{
    const auto font = makeVideoFont (16.0f);
    editor.setMultiLine (false);
    editor.setScrollbarsShown (false);
    editor.setJustification (juce::Justification::horizontallyCentred | juce::Justification::top);
    editor.setInputRestrictions (maxTextLength, allowedCharacters);
    editor.setFont (font);
    editor.applyFontToAllText (font);
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (valueLabel.getText()));
    editor.setIndents ((editor.getWidth() - textWidth) / 2, editorTopIndent);
    repaint();
}

template <typename T>
void Spinner<T>::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    const auto text = editor.getText();

    // Closing the editor on the text it opened with (Escape, a click elsewhere) applies
    // nothing: the shown text is rounded, the value may not be. Text that is not a number of
    // the allowed characters changes nothing either.
    const bool isNumber = (text.isNotEmpty() || emptyTextIsZero) && text.length() <= maxTextLength
                       && text.containsOnly (allowedCharacters);

    if (text != shownText && isNumber)
        applyTypedNumber (text.getDoubleValue());

    refreshText();

    // The label takes the editor's text after this: make it the value's own.
    editor.setText (shownText, false);
    repaint();
}

template <typename T>
void Spinner<T>::paintOverChildren (juce::Graphics& g)
{
    if (! isEnabled() || ! (valueLabel.hasKeyboardFocus (true) || valueLabel.isBeingEdited()))
        return;

    g.setColour (spinnerGrey);
    const auto b = valueLabel.getBounds();
    g.drawRect (juce::Rectangle<float> ((float) b.getX() + 0.5f, (float) b.getY() + 0.5f, (float) std::max (b.getWidth() - 1, 0),
                                        (float) std::max (b.getHeight() - 1, 0)),
                1.0f);
}

template <typename T>
void Spinner<T>::resized()
{
    const auto captionWidth = (int) std::ceil (makeVideoFont (16.0f).getStringWidthFloat (captionLabel.getText()));
    const auto c = std::min (std::max (captionWidth + 10, 15), getWidth());
    captionLabel.setBounds (0, 0, c, getHeight());
    valueLabel.setBounds (c - 3, 2, std::max (getWidth() - c, 0), std::max (getHeight() - 4, 0));
}

template class Spinner<int>;
template class Spinner<float>;

//==============================================================================
IntSpinner::IntSpinner (Property<int>& property, const juce::String& caption, int min, int max, int stepPixels)
    : Spinner<int> (property, caption, stepPixels), minimum (min), maximum (max)
{
    captionLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    refreshText();
}

void IntSpinner::setValue (int value) { valueProperty->set (clampTo (value, minimum, maximum)); }
void IntSpinner::nudge (int steps) { setValue (valueProperty->get() + steps); }
void IntSpinner::refreshText() { showText (juce::String (valueProperty->get())); }

//==============================================================================
FloatSpinner::FloatSpinner (Property<float>& property, const juce::String& caption, float min, float max)
    : Spinner<float> (property, caption), minimum (min), maximum (max)
{
    captionLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    refreshText();
}

void FloatSpinner::paint (juce::Graphics& g) { paintSpinnerFrame (g, getLocalBounds()); }
void FloatSpinner::setValue (float value) { valueProperty->set (clampTo (value, minimum, maximum)); }
void FloatSpinner::nudge (int steps) { setValue (valueProperty->get() + (float) steps / 200.0f); }
void FloatSpinner::refreshText() { showText (juce::String::formatted ("%.2f", (double) valueProperty->get())); }

//==============================================================================
TransformMemberSpinner::TransformMemberSpinner (Property<TransformInfo>& t, Property<int>& value, const juce::String& caption,
                                                int stepPixels, int (*member) (const juce::Rectangle<int>&))
    : Spinner<int> (value, caption, stepPixels), transform (&t)
{
    auto* v = &value;
    transformConnection = transform->changed.connect ([v, member] (const TransformInfo& info) { v->set (member (info.target)); });
    value.set (member (transform->value.target));
    refreshText();
}

void TransformMemberSpinner::refreshText() { showText (juce::String (valueProperty->get())); }

void TransformMemberSpinner::setTransform (const TransformInfo& t)
{
    const auto& current = transform->value;

    if (t.rect != current.rect || t.rectF != current.rectF || t.target != current.target)
        transform->set (t);
}

namespace
{
    void keepOnCanvas (juce::ComponentBoundsConstrainer& c)
    {
        const auto canvas = QuenlorTypes::frameRectangle;
        c.setSizeLimits (0, 0, 0x3fffffff, 0x3fffffff);
        c.setMinimumOnscreenAmounts (canvas.getHeight(), canvas.getWidth(), canvas.getHeight(), canvas.getWidth());
    }

    /** The layer moved to x (or y) and kept on the canvas; only that coordinate changes. */
    QuenlorTypes::TransformInfo moveOnCanvas (QuenlorTypes::TransformInfo t, juce::ComponentBoundsConstrainer& constrainer, int value,
                                              bool vertical)
    {
        const auto current = t.target;
        auto moved = vertical ? current.withY (value) : current.withX (value);
        constrainer.checkBounds (moved, current, QuenlorTypes::frameRectangle, false, false, false, false);

        if (vertical)
            t.target.setY (moved.getY());
        else
            t.target.setX (moved.getX());

        return t;
    }

    /** The layer rectangle with one side set to `size`. With the lock the layer scales (the
        other side by the ratio) and is clipped to the canvas; without it the scale stays and
        the layer shows more or less of the source, within the source's frame on the canvas.
        Ratios are taken in double and only where the sizes they divide by are not 0. */
    QuenlorTypes::TransformInfo resizeLayer (QuenlorTypes::TransformInfo t, int size, bool locked, bool vertical)
    {
        const auto canvas = QuenlorTypes::frameRectangle;
        const auto c = t.target;
        const auto k = t.rectF;
        const auto wanted = std::max (size, 10);

        if (locked)
        {
            double w = c.getWidth(), h = c.getHeight();

            if (vertical)
            {
                h = wanted;

                if (c.getHeight() != 0)
                    w = h * c.getWidth() / c.getHeight();
            }
            else
            {
                w = wanted;

                if (c.getWidth() != 0)
                    h = w * c.getHeight() / c.getWidth();
            }

            juce::Rectangle<float> r ((float) c.getX(), (float) c.getY(), (float) std::max (w, 0.0), (float) std::max (h, 0.0));
            canvas.toFloat().intersectRectangle (r);
            t.target = r.toNearestIntEdges();
            return t;
        }

        auto r = vertical ? c.withHeight (wanted) : c.withWidth (wanted);

        if (const auto source = TransformHandles::sourceBoundsOnCanvas (t))
        {
            const auto sx = (double) k.getWidth() / c.getWidth();
            const auto sy = (double) k.getHeight() / c.getHeight();
            const auto onCanvas = [] (double v) { return Bounded::pixel (std::round (v)); };
            auto v = juce::Rectangle<int>::leftTopRightBottom (onCanvas (source->getX()), onCanvas (source->getY()),
                                                               onCanvas (source->getRight()), onCanvas (source->getBottom()));
            canvas.intersectRectangle (v);
            v.intersectRectangle (r);
            t.target = r;
            t.rectF = { k.getX(), k.getY(), (float) std::max (sx * r.getWidth(), 0.0), (float) std::max (sy * r.getHeight(), 0.0) };
            return t;
        }

        // No scale to keep: the layer alone changes, on the canvas.
        canvas.intersectRectangle (r);
        t.target = r;
        return t;
    }
}

XSpinner::XSpinner (Property<TransformInfo>& t, Property<int>& value)
    : TransformMemberSpinner (t, value, "X", 1, [] (const juce::Rectangle<int>& r) { return r.getX(); })
{
    keepOnCanvas (boundsConstrainer);
}

void XSpinner::setValue (int x) { setTransform (moveOnCanvas (TransformHandles::onScreen (transform->get()), boundsConstrainer, x, false)); }

void XSpinner::nudge (int steps) { setValue (Bounded::pixel ((juce::int64) valueProperty->get() + steps)); }

YSpinner::YSpinner (Property<TransformInfo>& t, Property<int>& value)
    : TransformMemberSpinner (t, value, "Y", 1, [] (const juce::Rectangle<int>& r) { return r.getY(); })
{
    keepOnCanvas (boundsConstrainer);
}

void YSpinner::setValue (int y) { setTransform (moveOnCanvas (TransformHandles::onScreen (transform->get()), boundsConstrainer, y, true)); }

void YSpinner::nudge (int steps) { setValue (Bounded::pixel ((juce::int64) valueProperty->get() + steps)); }

// A step of the size spinners is 4 pixels of drag and 4 pixels of size.
WSpinner::WSpinner (Property<TransformInfo>& t, Property<bool>& locked, Property<int>& value)
    : TransformMemberSpinner (t, value, "W", 4, [] (const juce::Rectangle<int>& r) { return r.getWidth(); }),
      aspectLocked (&locked)
{
}

void WSpinner::setValue (int w) { setTransform (resizeLayer (TransformHandles::onScreen (transform->get()), w, aspectLocked->get(), false)); }
void WSpinner::nudge (int steps) { setValue (Bounded::length ((juce::int64) valueProperty->get() + 4 * (juce::int64) steps)); }

HSpinner::HSpinner (Property<TransformInfo>& t, Property<bool>& locked, Property<int>& value)
    : TransformMemberSpinner (t, value, "H", 4, [] (const juce::Rectangle<int>& r) { return r.getHeight(); }),
      aspectLocked (&locked)
{
}

void HSpinner::setValue (int h) { setTransform (resizeLayer (TransformHandles::onScreen (transform->get()), h, aspectLocked->get(), true)); }
void HSpinner::nudge (int steps) { setValue (Bounded::length ((juce::int64) valueProperty->get() + 4 * (juce::int64) steps)); }

//==============================================================================
XYSpinner::XYSpinner (Property<QuenlorTypes::TransformInfo>& transform)
    : xSpinner (transform, xValue), ySpinner (transform, yValue)
{
    bindProperties (dragging, xSpinner.dragging, &bindings);
    bindProperties (dragging, ySpinner.dragging, &bindings);
    addAndMakeVisible (xSpinner);
    addAndMakeVisible (ySpinner);
}

XYSpinner::~XYSpinner() = default;

void XYSpinner::paint (juce::Graphics& g) { paintSpinnerFrame (g, getLocalBounds()); }

void XYSpinner::resized()
{
    const auto half = getWidth() / 2;
    xSpinner.setBounds (0, 0, half, getHeight());
    ySpinner.setBounds (half, 0, getWidth() - half, getHeight());
}

WHSpinner::WHSpinner (Property<QuenlorTypes::TransformInfo>& transform)
    : wSpinner (transform, aspectLocked, wValue), hSpinner (transform, aspectLocked, hValue)
{
    bindProperties (dragging, wSpinner.dragging, &bindings);
    bindProperties (dragging, hSpinner.dragging, &bindings);

    auto off = TransformHandles::createIcon ("chain-link");
    off->replaceColour (juce::Colours::black, juce::Colour (0xff383838u));
    auto on = TransformHandles::createIcon ("chain-link");
    on->replaceColour (juce::Colours::black, juce::Colour (0xff1fd6efu));
    linkButton.setImages (off.get(), off.get(), off.get(), off.get(), on.get());
    linkButton.setClickingTogglesState (false);
    linkButton.onClick = [this] { aspectLocked.set (! aspectLocked.get()); };
    lockConnection = aspectLocked.changed.connect ([this] (bool locked) { linkButton.setToggleState (locked, juce::dontSendNotification); });

    addAndMakeVisible (wSpinner);
    addAndMakeVisible (linkButton);
    addAndMakeVisible (hSpinner);
}

WHSpinner::~WHSpinner() = default;

void WHSpinner::paint (juce::Graphics& g) { paintSpinnerFrame (g, getLocalBounds()); }

void WHSpinner::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto c = std::min ((w - 20) / 2, w);
    wSpinner.setBounds (0, 0, c, h);
    const auto b = std::min (w - c, 20);
    linkButton.setBounds (c, 0, b, h);
    hSpinner.setBounds (c + b, 0, w - c - b, h);
}
