#include "videoconsole/ui/media/ClipEditingWidgets.h"

#include "core/BoundedNumbers.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <cmath>
#include <limits>

ToggleWithLabel::ToggleWithLabel (int offset) : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted), labelOffset (offset)
{
    setEdgeIndent (3);
}

ToggleWithLabel::~ToggleWithLabel() = default;

void ToggleWithLabel::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = getWidth(), h = getHeight();
    auto fill = getToggleState() ? juce::Colour (0xffffffffu) : juce::Colour (0xff375266u);

    if (shouldDrawButtonAsDown)
    {
        const auto darker = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.71428573f); };
        fill = juce::Colour (darker (fill.getRed()), darker (fill.getGreen()), darker (fill.getBlue()), fill.getAlpha());
    }

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);

    auto caption = findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    if (! isEnabled())
        caption = caption.withAlpha ((juce::uint8) 0x80);

    g.setColour (caption);
    g.setFont (makeVideoFont (11.0f).boldened());

    const auto hb = h - std::min (h, 10);
    const auto ch = std::min (hb, 15);
    g.drawText (getButtonText(), juce::Rectangle<int> (0, hb + labelOffset - ch, w, ch), juce::Justification::centred, true);
}

juce::Rectangle<float> ToggleWithLabel::getImageBounds() const
{
    const auto i = (float) getEdgeIndent() * 0.5f;
    const auto w = (float) getWidth(), h = (float) getHeight();
    return { i, i, std::max (w - 2.0f * i, 0.0f), std::max (h - std::min (h, 20.0f) - 2.0f * i, 0.0f) };
}

//==============================================================================
EnvelopeSpinner::EnvelopeSpinner (Property<float>& position, Property<bool>& hold, const juce::String& caption,
                                  std::function<void (float)> callback)
    : FloatSpinner (position, caption, 0.0f, 1.0f), trimSendHold (hold), onValue (std::move (callback))
{
    // Clearing the field means 0 %.
    emptyTextIsZero = true;
    refreshText();
    dragging.bindTo (trimSendHold);
}

EnvelopeSpinner::~EnvelopeSpinner() { dragging.changed.disconnect (&Property<bool>::forceSet, &trimSendHold); }

void EnvelopeSpinner::setValue (float value)
{
    const auto v = value > maximum ? maximum : (value < minimum ? minimum : value);

    if (onValue != nullptr)
        onValue (v);
}

void EnvelopeSpinner::refreshText()
{
    const auto v = valueProperty->get();
    // The console's value may be any float: its percentage is cut into an int's range.
    showText (juce::String (Bounded::toInt (v * 100.0f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void EnvelopeSpinner::applyTypedNumber (double typed) { setValue ((float) (typed / 100.0)); }

//==============================================================================
QuenlorEnvelopeHandle::QuenlorEnvelopeHandle (Property<bool>& hold, int flagCorner, juce::Colour c)
    : corner (flagCorner), colour (c), trimSendHold (hold)
{
    setSize (8, 17);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

QuenlorEnvelopeHandle::~QuenlorEnvelopeHandle() = default;

void QuenlorEnvelopeHandle::mouseDown (const juce::MouseEvent&) { trimSendHold.set (true); }
void QuenlorEnvelopeHandle::mouseUp (const juce::MouseEvent&) { trimSendHold.set (false); }

void QuenlorEnvelopeHandle::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto bar = std::min (w, 2);
    const auto barOnLeft = corner == 9 || corner == 17;
    const auto flagAtTop = corner == 9 || corner == 10;
    const auto restX = barOnLeft ? 2 : 0;
    const auto flagHeight = std::min (h, 8);

    g.setColour (colour);
    g.fillRect (barOnLeft ? 0 : w - bar, 0, bar, h);
    g.fillRect (restX, flagAtTop ? 0 : h - flagHeight, w - bar, flagHeight);
}

//==============================================================================
void drawDottedTrack (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xffd9d9d9u));
    auto y = area.getY();
    auto rest = area.getHeight();

    for (int band = 0; band < 3; ++band)
    {
        if (band > 0)
        {
            const auto gap = std::min (2, rest);
            y += gap;
            rest -= gap;
        }

        const auto bandHeight = std::min (2, rest);
        g.fillRect (area.getX(), y, area.getWidth(), bandHeight);
        y += bandHeight;
        rest -= bandHeight;
    }

    // Black columns cut the bands into dots.
    g.setColour (juce::Colours::black);
    auto x = area.getX();
    auto restWidth = area.getWidth();

    while (restWidth > 2)
    {
        const auto step = std::min (2, restWidth);
        x += step;
        restWidth -= step;
        const auto column = std::min (2, restWidth);
        g.fillRect (x, area.getY(), column, area.getHeight());
        x += column;
        restWidth -= column;
    }
}

//==============================================================================
QuenlorEnvelopeBase::QuenlorEnvelopeBase (QuenlorTypes::MediaFileInfo& s, bool followsFades) : slot (s), fades (followsFades)
{
    activeConnection = active.changed.connect ([this] (bool on) { onActiveChanged (on); });
}

QuenlorEnvelopeBase::~QuenlorEnvelopeBase()
{
    connections.clear();
    trim.follow (nullptr);
}

void QuenlorEnvelopeBase::addHandle (QuenlorEnvelopeHandle& handle)
{
    handles.push_back (&handle);
    addAndMakeVisible (handle);
    handle.addMouseListener (this, false);
}

juce::Rectangle<int> QuenlorEnvelopeBase::getTrackArea() const
{
    return { 8, 17, std::max (getWidth() - 16, 0), std::max (getHeight() - 34, 0) };
}

int QuenlorEnvelopeBase::positionOf (float fraction) const
{
    const auto track = (float) std::max (getWidth() - 16, 0);
    return Bounded::pixel (track * fraction) + 8;
}

std::optional<float> QuenlorEnvelopeBase::fractionAt (float x) const
{
    // The drag is read 16 px in from each side, so a handle near an end sits a little off
    // the pointer; an envelope too narrow for that reads only which side the pointer is on.
    const auto w = getWidth();
    const auto fromInset = x - 16.0f;

    if (w < 33)
    {
        if (fromInset > 0.0f)
            return 1.0f;

        if (fromInset < 0.0f)
            return 0.0f;

        return std::nullopt;
    }

    return juce::jlimit (0.0f, 1.0f, fromInset / (float) (w - 32));
}

std::optional<float> QuenlorEnvelopeBase::dragFraction (const juce::MouseEvent& e)
{
    if (std::find (handles.begin(), handles.end(), e.originalComponent) == handles.end())
        return std::nullopt;

    // In the envelope's own pixels: the media display scales the envelope onto the preview,
    // and a pointer read in screen pixels would run ahead of or behind the handle.
    return fractionAt (e.getEventRelativeTo (this).position.x);
}

void QuenlorEnvelopeBase::onActiveChanged (bool on)
{
    connections.clear();
    trim.follow (on ? &slot : nullptr);

    if (on)
    {
        std::vector<Property<float>*> followed { &trim.range.minimum, &trim.range.maximum };

        if (fades)
            followed.insert (followed.begin() + 1, { &trim.range.low, &trim.range.high });

        for (auto* p : followed)
            connections.push_back (p->changed.connect ([this] (float) {
                resized();
                repaint();
            }));
    }

    resized();
    repaint();
}

//==============================================================================
namespace
{
    const juce::Colour audioEnvelopeColour { 0xffb946ffu };
    const juce::Colour videoEnvelopeColour { 0xffffdf37u };
}

QuenlorAudioEnvelope::QuenlorAudioEnvelope (QuenlorTypes::MediaFileInfo& s)
    : QuenlorEnvelopeBase (s, true),
      startHandle (s.trimSendHold, 18, audioEnvelopeColour),
      endHandle (s.trimSendHold, 17, audioEnvelopeColour),
      fadeInHandle (s.trimSendHold, 9, audioEnvelopeColour),
      fadeOutHandle (s.trimSendHold, 10, audioEnvelopeColour)
{
    for (auto* h : { &startHandle, &endHandle, &fadeInHandle, &fadeOutHandle })
        addHandle (*h);
}

QuenlorAudioEnvelope::~QuenlorAudioEnvelope() = default;

void QuenlorAudioEnvelope::resized()
{
    const auto& r = trim.range;
    const auto hw = startHandle.getWidth();
    const auto yb = std::max (getHeight() - 17, 17);
    startHandle.setTopLeftPosition (positionOf (r.minimum.get()) - hw, yb);
    endHandle.setTopLeftPosition (positionOf (r.maximum.get()), yb);
    fadeInHandle.setTopLeftPosition (positionOf (r.low.get()), 0);
    fadeOutHandle.setTopLeftPosition (positionOf (r.high.get()) - fadeOutHandle.getWidth(), 0);
}

juce::Path QuenlorAudioEnvelope::getFadeShape() const
{
    const auto& r = trim.range;
    const auto yb = (float) std::max (getHeight() - 17, 17);
    juce::Path p;
    p.startNewSubPath ((float) positionOf (r.minimum.get()), yb);
    p.lineTo ((float) positionOf (r.low.get()), 17.0f);
    p.lineTo ((float) positionOf (r.high.get()), 17.0f);
    p.lineTo ((float) positionOf (r.maximum.get()), yb);
    return p;
}

void QuenlorAudioEnvelope::paint (juce::Graphics& g)
{
    drawDottedTrack (g, getTrackArea());
    g.setColour (juce::Colour (0x99b946ffu));
    g.fillPath (getFadeShape());
}

void QuenlorAudioEnvelope::mouseDrag (const juce::MouseEvent& e)
{
    const auto v = dragFraction (e);

    if (! v)
        return;

    if (e.originalComponent == &startHandle)
        trim.setStart (*v, true);
    else if (e.originalComponent == &endHandle)
        trim.setEnd (*v, true);
    else if (e.originalComponent == &fadeInHandle)
        trim.setFadeInEnd (*v);
    else if (e.originalComponent == &fadeOutHandle)
        trim.setFadeOutStart (*v);
}

//==============================================================================
QuenlorVideoEnvelope::QuenlorVideoEnvelope (QuenlorTypes::MediaFileInfo& s)
    : QuenlorEnvelopeBase (s, false),
      startHandle (s.trimSendHold, 18, videoEnvelopeColour),
      endHandle (s.trimSendHold, 17, videoEnvelopeColour)
{
    addHandle (startHandle);
    addHandle (endHandle);
}

QuenlorVideoEnvelope::~QuenlorVideoEnvelope() = default;

void QuenlorVideoEnvelope::resized()
{
    startHandle.setTopLeftPosition (positionOf (trim.range.minimum.get()) - startHandle.getWidth(), 17);
    endHandle.setTopLeftPosition (positionOf (trim.range.maximum.get()), 17);
}

void QuenlorVideoEnvelope::paint (juce::Graphics& g) { drawDottedTrack (g, getTrackArea()); }

void QuenlorVideoEnvelope::mouseDrag (const juce::MouseEvent& e)
{
    const auto v = dragFraction (e);

    if (! v)
        return;

    if (e.originalComponent == &startHandle)
        trim.setStart (*v, false);
    else if (e.originalComponent == &endHandle)
        trim.setEnd (*v, false);
}
