#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>
#include <vector>

/** A compact number field of the video pages: a caption on the left and the value on the
    right. Dragging the caption sideways steps the value; a click on the value opens an inline
    editor that takes digits only. It shows its bound property whenever that changes, from
    wherever. Subclasses decide how a value is applied (setValue), what a drag step does
    (nudge) and how the value reads (refreshText). Message thread only. */
template <typename T>
class Spinner : public juce::Component,
                public juce::Label::Listener
{
public:
    /** The property must outlive the spinner. */
    Spinner (Property<T>& valueProperty, const juce::String& caption, int pixelsPerStep = 1);
    ~Spinner() override;

    /** True from a press on the caption until the release. */
    Property<bool> dragging { false };

    /** Applies a value exactly as a user edit would. */
    virtual void setValue (T value) = 0;
    virtual void nudge (int steps) = 0;
    virtual void refreshText() = 0;

    juce::Label& getCaptionLabel() noexcept { return captionLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

protected:
    /** Applies a number typed into the editor; a spinner showing a scaled value scales it
        back here. */
    virtual void applyTypedNumber (double typed)
    {
        if constexpr (std::is_same_v<T, int>)
            setValue ((int) (float) typed);
        else
            setValue ((T) typed);
    }

    /** Writes the value label (the only writer of its text). */
    void showText (const juce::String& text);

    Property<T>* valueProperty;
    juce::Label captionLabel, valueLabel;
    juce::Point<float> lastDragPosition;
    const int pixelsPerStep;
    int maxTextLength = 4;
    juce::String allowedCharacters { "0123456789" };
    int editorTopIndent = -5;

    /** Whether an editor closed empty applies 0 (otherwise empty text changes nothing). */
    bool emptyTextIsZero = false;

private:
    bool pressedOnCaption (const juce::MouseEvent& e) const;

    /** What the value label showed last: an editor closed on it changes nothing. */
    juce::String shownText;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE (Spinner)
};

/** The one-pixel grey rounded frame on black of the float spinners and the pairs. */
void paintSpinnerFrame (juce::Graphics& g, juce::Rectangle<int> area);

extern template class Spinner<int>;
extern template class Spinner<float>;

/** An integer within [minimum, maximum]; a drag step (of pixelsPerStep pixels) adds 1. */
class IntSpinner : public Spinner<int>
{
public:
    IntSpinner (Property<int>& property, const juce::String& caption, int minimum, int maximum, int pixelsPerStep = 1);

    void setValue (int value) override;
    void nudge (int steps) override;
    void refreshText() override;

    const int minimum, maximum;
};

/** A float within [minimum, maximum] shown with two decimals; a drag step adds 1/200. */
class FloatSpinner : public Spinner<float>
{
public:
    FloatSpinner (Property<float>& property, const juce::String& caption, float minimum, float maximum);

    void paint (juce::Graphics&) override;
    void setValue (float value) override;
    void nudge (int steps) override;
    void refreshText() override;

    const float minimum, maximum;
};

/** The base of the four spinners that edit one side of a layer rectangle: `value` follows that
    member of the transform's layer rectangle. */
class TransformMemberSpinner : public Spinner<int>
{
public:
    using TransformInfo = QuenlorTypes::TransformInfo;

    void refreshText() override;

protected:
    TransformMemberSpinner (Property<TransformInfo>& transform, Property<int>& value, const juce::String& caption,
                            int pixelsPerStep, int (*member) (const juce::Rectangle<int>&));

    /** Sets the transform, and nothing when it already holds that value. */
    void setTransform (const TransformInfo& t);

    Property<TransformInfo>* transform;
    sigslot::scoped_connection transformConnection;
};

/** The layer's x, kept on the canvas (a layer wider than the canvas keeps covering it). */
class XSpinner : public TransformMemberSpinner
{
public:
    XSpinner (Property<TransformInfo>& transform, Property<int>& value);

    void setValue (int x) override;
    void nudge (int steps) override;

    juce::ComponentBoundsConstrainer boundsConstrainer;
};

/** The layer's y, as XSpinner. */
class YSpinner : public TransformMemberSpinner
{
public:
    YSpinner (Property<TransformInfo>& transform, Property<int>& value);

    void setValue (int y) override;
    void nudge (int steps) override;

    juce::ComponentBoundsConstrainer boundsConstrainer;
};

/** The layer's width: with the aspect lock the layer scales, without it more or less of the
    source shows at the same scale. At least 10 pixels. */
class WSpinner : public TransformMemberSpinner
{
public:
    WSpinner (Property<TransformInfo>& transform, Property<bool>& aspectLocked, Property<int>& value);

    void setValue (int w) override;
    void nudge (int steps) override;

    Property<bool>* aspectLocked;
};

/** The layer's height, as WSpinner. */
class HSpinner : public TransformMemberSpinner
{
public:
    HSpinner (Property<TransformInfo>& transform, Property<bool>& aspectLocked, Property<int>& value);

    void setValue (int h) override;
    void nudge (int steps) override;

    Property<bool>* aspectLocked;
};

/** The X and Y spinners side by side in one frame; `dragging` while either is dragged. */
class XYSpinner : public juce::Component
{
public:
    explicit XYSpinner (Property<QuenlorTypes::TransformInfo>& transform);
    ~XYSpinner() override;

    Property<bool> dragging { false };
    Property<int> xValue { 0 }, yValue { 0 };
    XSpinner xSpinner;
    YSpinner ySpinner;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<sigslot::scoped_connection> bindings;
};

/** The W and H spinners with the aspect lock's chain link between them. */
class WHSpinner : public juce::Component
{
public:
    explicit WHSpinner (Property<QuenlorTypes::TransformInfo>& transform);
    ~WHSpinner() override;

    Property<bool> dragging { false };
    Property<bool> aspectLocked { false };
    Property<int> wValue { 0 }, hValue { 0 };
    WSpinner wSpinner;
    HSpinner hSpinner;
    juce::DrawableButton linkButton { {}, juce::DrawableButton::ImageOnButtonBackground };

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    sigslot::scoped_connection lockConnection;
    std::vector<sigslot::scoped_connection> bindings;
};
