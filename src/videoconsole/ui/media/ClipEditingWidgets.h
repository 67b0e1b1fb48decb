#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/ShowRecords.h"
#include "videoconsole/ui/media/MediaTrimRange.h"
#include "videoconsole/ui/transform/Spinners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The widgets that edit one media slot's clip: where it starts and ends, where its fade-in
// ends and its fade-out starts (fractions 0 to 1 of the clip, changed only through the
// slot's ranged trim points), and how it plays. Message thread.

/** An icon button with a small bold caption (the button's text) under the icon: white when
    on, a dark blue-grey when off, darker while pressed. */
class ToggleWithLabel : public juce::DrawableButton
{
public:
    /** labelOffset moves the caption down by that many pixels. */
    explicit ToggleWithLabel (int labelOffset);
    ~ToggleWithLabel() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The area above the caption's 20 px, less half the edge indent on every side. */
    juce::Rectangle<float> getImageBounds() const override;

    const int labelOffset;
};

/** A trim point shown as a whole percentage. Every new value goes to the callback, clamped to
    0..1, and the point changes only through it; a drag on the caption holds the slot's trim
    points back from the console until the release. */
class EnvelopeSpinner : public FloatSpinner
{
public:
    /** position is the point shown; trimSendHold follows the caption drag. Both must outlive
        the spinner. */
    EnvelopeSpinner (Property<float>& position, Property<bool>& trimSendHold, const juce::String& caption,
                     std::function<void (float)> onValue);
    ~EnvelopeSpinner() override;

    void setValue (float value) override;
    void refreshText() override;

protected:
    /** A typed whole percentage. */
    void applyTypedNumber (double typed) override;

private:
    Property<bool>& trimSendHold;
    std::function<void (float)> onValue;
};

/** The 8 x 17 flag that marks one point of an envelope: a 2-px bar on one side and an 8-px
    flag at the top or the bottom. Pressed, it holds the slot's trim points back from the
    console until the release. */
class QuenlorEnvelopeHandle : public juce::Component
{
public:
    /** corner: the flag's corner as justification flags, 9 top-left, 10 top-right,
        17 bottom-left, 18 bottom-right. */
    QuenlorEnvelopeHandle (Property<bool>& trimSendHold, int corner, juce::Colour colour);
    ~QuenlorEnvelopeHandle() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    const int corner;
    const juce::Colour colour;

private:
    Property<bool>& trimSendHold;
};

/** Rows of 2 x 2 grey dots on a 4-px pitch, on black, over the area. */
void drawDottedTrack (juce::Graphics&, juce::Rectangle<int> area);

/** What both envelopes share: the track's geometry, the slot's trim points as a range, and
    the handles' drag. */
class QuenlorEnvelopeBase : public juce::Component
{
public:
    ~QuenlorEnvelopeBase() override;

    /** The envelope follows the slot while true. */
    Property<bool> active { false };

    /** The slot's points as shown. */
    MediaTrimRange trim;

    /** The track under the handles: (8, 17, w - 16, h - 34), never negative. */
    juce::Rectangle<int> getTrackArea() const;

    /** The x inside the envelope of a fraction of the clip. */
    int positionOf (float fraction) const;

    /** The fraction of the clip at an x inside the envelope, as a drag reads it: 16 px in from
        each side, within 0..1; empty at the inset itself of an envelope too narrow to drag in. */
    std::optional<float> fractionAt (float x) const;

protected:
    /** With fades the fade points are followed too, not only the start and the end. */
    QuenlorEnvelopeBase (QuenlorTypes::MediaFileInfo& slot, bool fades);

    /** Makes the handle a visible child whose presses and drags reach the envelope. */
    void addHandle (QuenlorEnvelopeHandle&);

    /** The fraction of the clip under a drag that began on one of the handles, or empty. */
    std::optional<float> dragFraction (const juce::MouseEvent&);

    QuenlorTypes::MediaFileInfo& slot;

private:
    void onActiveChanged (bool);

    const bool fades;
    std::vector<QuenlorEnvelopeHandle*> handles;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection activeConnection;
};

/** The trim and fade points of a sound clip: start and end handles under the track, fade-in
    and fade-out handles above it, the fade shape filled between them. */
class QuenlorAudioEnvelope : public QuenlorEnvelopeBase
{
public:
    explicit QuenlorAudioEnvelope (QuenlorTypes::MediaFileInfo& slot);
    ~QuenlorAudioEnvelope() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The filled fade shape at the current size and points. */
    juce::Path getFadeShape() const;

    QuenlorEnvelopeHandle startHandle, endHandle, fadeInHandle, fadeOutHandle;
};

/** The start and end points of a video clip over the track. */
class QuenlorVideoEnvelope : public QuenlorEnvelopeBase
{
public:
    explicit QuenlorVideoEnvelope (QuenlorTypes::MediaFileInfo& slot);
    ~QuenlorVideoEnvelope() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    QuenlorEnvelopeHandle startHandle, endHandle;
};
