#include "videoconsole/ui/media/MediaPanelSections.h"

#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/ClipGlyphs.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"

namespace
{
    const juce::Colour mediaSectionGrey { 0xff6c6c6cu };

    void setUpMediaSectionLabel (juce::Label& label, const char* text, juce::Component& parent)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (makeVideoFont (16.0f));
        label.setBorderSize ({});
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, mediaSectionGrey);
        parent.addAndMakeVisible (label);
    }

    std::unique_ptr<juce::Drawable> clipGlyphInWhite (std::unique_ptr<juce::Drawable> d)
    {
        d->replaceColour (juce::Colours::black, juce::Colours::white);
        return d;
    }

    /** Cuts a slice off the top of what is left, no taller than that. */
    juce::Rectangle<int> mediaSliceTop (juce::Rectangle<int>& rest, int height) { return rest.removeFromTop (std::min (height, rest.getHeight())); }

    /** Three 68-px buttons from the left with 4-px gaps, each cut to the width left. */
    void layOutClipButtonRow (juce::Rectangle<int> row, std::initializer_list<juce::Component*> buttons)
    {
        for (auto* b : buttons)
        {
            b->setBounds (row.removeFromLeft (std::min (68, row.getWidth())));
            row.removeFromLeft (std::min (4, row.getWidth()));
        }
    }

    void setClipButtonEnabled (juce::Component& c, bool enabled)
    {
        c.setEnabled (enabled);
        c.setAlpha (enabled ? 1.0f : 0.5f);
    }
}

//==============================================================================
MediaPanel::DropTarget::DropTarget (MediaDroppedSignal& signal, Property<int>& slot) : mediaDropped (signal), slotIndex (slot) {}

MediaPanel::DropTarget::~DropTarget() = default;

void MediaPanel::DropTarget::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    auto text = juce::translate ("DRAG AND DROP FROM\n MEDIA LIBRARY");

    if (dragHoverName.isNotEmpty())
    {
        text = dragHoverName;
        g.setColour (mediaSectionGrey);
        g.fillRoundedRectangle (bounds.toFloat(), 3.0f);
    }

    g.setColour (juce::Colour (0xffb7b7b7u));
    g.setFont (makeVideoFont (16.0f));
    g.drawFittedText (text, bounds, juce::Justification::centred, 2, 1.0f);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (0.5f, 0.5f, (float) std::max (getWidth() - 1, 0), (float) std::max (getHeight() - 1, 0), 3.0f);
    const float dashes[] = { 2.0f, 2.0f };
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createDashedStroke (dashed, outline, dashes, 2);
    g.fillPath (dashed);
}

bool MediaPanel::DropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    // Any media file: whether the slot plays it as sound or video is decided once it is in.
    return readMediaDragText (details.description).isNotEmpty();
}

void MediaPanel::DropTarget::itemDragEnter (const SourceDetails& details)
{
    dragHoverName = readMediaDragText (details.description);
    repaint();
}

void MediaPanel::DropTarget::itemDragExit (const SourceDetails&)
{
    dragHoverName.clear();
    repaint();
}

void MediaPanel::DropTarget::itemDropped (const SourceDetails& details)
{
    // The name comes from what was dropped, not from the hover: a drop need not follow an
    // enter, and it is handed on only when it is a media file's.
    const auto name = readMediaDragText (details.description);
    dragHoverName.clear();
    repaint();

    if (name.isNotEmpty())
        mediaDropped (std::pair<int, juce::String> { slotIndex.get(), name });
}

//==============================================================================
MediaPanel::AudioPanel::AudioPanel (QuenlorTypes::MediaFileInfo& s)
    : separator1 (mediaSectionGrey, FillComponent::rectangle, 3.0f),
      startSpinner (trim.range.minimum, s.trimSendHold, "%", [this] (float v) { trim.setStart (v, true); }),
      endSpinner (trim.range.maximum, s.trimSendHold, "%", [this] (float v) { trim.setEnd (v, true); }),
      fadeInSpinner (trim.range.low, s.trimSendHold, "%", [this] (float v) { trim.setFadeInEnd (v); }),
      fadeOutSpinner (trim.range.high, s.trimSendHold, "%", [this] (float v) { trim.setFadeOutStart (v); }),
      separator2 (mediaSectionGrey, FillComponent::rectangle, 3.0f),
      separator3 (mediaSectionGrey, FillComponent::rectangle, 3.0f),
      pressModeButton (3),
      loopButton (3),
      replayButton (3),
      slot (s)
{
    toggleIcon = clipGlyphInWhite (ClipGlyphs::toggle());
    holdIcon = clipGlyphInWhite (ClipGlyphs::hold());
    oneShotIcon = clipGlyphInWhite (ClipGlyphs::oneShot());
    loopIcon = clipGlyphInWhite (ClipGlyphs::loop());
    loopOffIcon = clipGlyphInWhite (ClipGlyphs::loopOff());
    replayIcon = clipGlyphInWhite (ClipGlyphs::replay());
    continueIcon = clipGlyphInWhite (ClipGlyphs::arrow());

    setUpMediaSectionLabel (startEndLabel, "START/END", *this);
    addAndMakeVisible (separator1);
    addAndMakeVisible (startSpinner);
    addAndMakeVisible (endSpinner);
    setUpMediaSectionLabel (fadeLabel, "FADE", *this);
    addAndMakeVisible (fadeInSpinner);
    addAndMakeVisible (fadeOutSpinner);
    addAndMakeVisible (separator2);
    setUpMediaSectionLabel (playbackLabel, "PLAYBACK MODE", *this);
    addAndMakeVisible (separator3);

    pressModeButton.setEdgeIndent (20);
    loopButton.setEdgeIndent (3);
    replayButton.setEdgeIndent (23);

    for (auto* b : { &pressModeButton, &loopButton, &replayButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    activeConnection = active.changed.connect ([this] (bool on) { onActiveChanged (on); });
    setVisible (false);
}

MediaPanel::AudioPanel::~AudioPanel()
{
    pressModeConnection.disconnect();
    playModeConnection.disconnect();
    replayConnection.disconnect();
    trim.follow (nullptr);
}

void MediaPanel::AudioPanel::onActiveChanged (bool on)
{
    pressModeConnection.disconnect();
    playModeConnection.disconnect();
    replayConnection.disconnect();
    trim.follow (on ? &slot : nullptr);

    if (on)
    {
        pressModeConnection = slot.pressMode.changed.connect ([this] (NimboPad::PressModeType m) { showPressMode (m); });
        playModeConnection = slot.nextSceneType.changed.connect ([this] (const MediaPlayMode& m) { showPlayMode (m); });
        replayConnection = slot.replay.changed.connect ([this] (bool r) { showReplay (r); });
        showPressMode (slot.pressMode.get());
        showPlayMode (slot.nextSceneType.get());
        showReplay (slot.replay.get());
    }

    setVisible (on);
}

void MediaPanel::AudioPanel::showPressMode (NimboPad::PressModeType mode)
{
    if (mode == NimboPad::hold)
    {
        pressModeButton.setButtonText (juce::translate ("Hold"));
        pressModeButton.setImages (holdIcon.get());
    }
    else if (mode == NimboPad::oneshot)
    {
        pressModeButton.setButtonText (juce::translate ("1 Shot"));
        pressModeButton.setImages (oneShotIcon.get());
    }
    else
    {
        pressModeButton.setButtonText (juce::translate ("Toggle"));
        pressModeButton.setImages (toggleIcon.get());
    }

    showPlayMode (slot.nextSceneType.get());
    showReplay (slot.replay.get());

    // A one-shot press always plays the clip once from its start.
    setClipButtonEnabled (loopButton, mode != NimboPad::oneshot);
    setClipButtonEnabled (replayButton, mode == NimboPad::toggle);
}

void MediaPanel::AudioPanel::showPlayMode (const MediaPlayMode& mode)
{
    if (mode.type == 1 && slot.pressMode.get() != NimboPad::oneshot)
    {
        loopButton.setImages (loopIcon.get());
        loopButton.setButtonText (juce::translate ("Loop On"));
        loopButton.setEdgeIndent (28);
    }
    else
    {
        loopButton.setImages (loopOffIcon.get());
        loopButton.setButtonText (juce::translate ("Loop Off"));
        loopButton.setEdgeIndent (15);
    }
}

void MediaPanel::AudioPanel::showReplay (bool replay)
{
    if (replay || slot.pressMode.get() == NimboPad::oneshot)
    {
        replayButton.setImages (replayIcon.get());
        replayButton.setButtonText (juce::translate ("Replay"));
    }
    else
    {
        replayButton.setImages (continueIcon.get());
        replayButton.setButtonText (juce::translate ("Continue"));
    }
}

void MediaPanel::AudioPanel::buttonClicked (juce::Button* b)
{
    if (b == &pressModeButton)
    {
        const auto next = ((int) slot.pressMode.get() + 1) % 3;
        slot.pressMode.set ((NimboPad::PressModeType) next);
    }
    else if (b == &loopButton)
    {
        const auto next = slot.nextSceneType.get().type == 1 ? MediaPlayMode { 0, 0 } : MediaPlayMode { 1, 0 };
        slot.nextSceneType.set (next);
    }
    else if (b == &replayButton)
    {
        slot.replay.set (! slot.replay.get());
    }
}

void MediaPanel::AudioPanel::resized()
{
    auto rest = getLocalBounds();

    const auto spinnerRow = [&rest] (EnvelopeSpinner& left, EnvelopeSpinner& right) {
        auto row = mediaSliceTop (rest, 29);
        left.setBounds (row.removeFromLeft (std::min (row.getWidth(), 104)));
        right.setBounds (row.removeFromRight (std::min (row.getWidth(), 104)));
    };

    startEndLabel.setBounds (mediaSliceTop (rest, 19));
    separator1.setBounds (mediaSliceTop (rest, 1));
    mediaSliceTop (rest, 13);
    spinnerRow (startSpinner, endSpinner);
    mediaSliceTop (rest, 21);
    fadeLabel.setBounds (mediaSliceTop (rest, 19));
    separator2.setBounds (mediaSliceTop (rest, 1));
    mediaSliceTop (rest, 13);
    spinnerRow (fadeInSpinner, fadeOutSpinner);
    mediaSliceTop (rest, 21);
    playbackLabel.setBounds (mediaSliceTop (rest, 19));
    separator3.setBounds (mediaSliceTop (rest, 1));
    mediaSliceTop (rest, 12);
    layOutClipButtonRow (mediaSliceTop (rest, 70), { &pressModeButton, &loopButton, &replayButton });
}

//==============================================================================
MediaPanel::VideoPanel::VideoPanel (const VideoConsoleHandle& console, MediaSlotEdit& edit)
    : separator (mediaSectionGrey, FillComponent::rectangle, 3.0f),
      onceButton (0),
      loopButton (0),
      switchToToggle (0),
      switchToTarget (console, edit.slot.nextSceneType, edit.slotIndex),
      slot (edit.slot)
{
    setUpMediaSectionLabel (playbackLabel, "PLAYBACK MODE", *this);
    addAndMakeVisible (separator);

    const auto setUp = [this] (ToggleWithLabel& b, const char* text, std::unique_ptr<juce::Drawable> glyph, int indent) {
        auto on = glyph->createCopy();
        auto off = clipGlyphInWhite (std::move (glyph));
        b.setImages (off.get(), off.get(), off.get(), off.get(), on.get());
        b.setButtonText (juce::translate (text));
        b.setEdgeIndent (indent);
        b.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        b.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b.addListener (this);
        addAndMakeVisible (b);
    };

    setUp (onceButton, "Once", ClipGlyphs::arrow(), 26);
    setUp (loopButton, "Loop", ClipGlyphs::loop(), 30);
    setUp (switchToToggle, "SWITCH TO", ClipGlyphs::switchTo(), 30);
    addChildComponent (switchToTarget);

    activeConnection = active.changed.connect ([this] (bool on) { onActiveChanged (on); });
    setVisible (false);
}

MediaPanel::VideoPanel::~VideoPanel() { playModeConnection.disconnect(); }

void MediaPanel::VideoPanel::onActiveChanged (bool on)
{
    playModeConnection.disconnect();

    if (on)
    {
        playModeConnection = slot.nextSceneType.changed.connect ([this] (const MediaPlayMode& m) { showPlayMode (m); });
        showPlayMode (slot.nextSceneType.get());
    }

    setVisible (on);
}

void MediaPanel::VideoPanel::showPlayMode (const MediaPlayMode& mode)
{
    const auto t = mode.type;
    const auto switches = t >= 2 && t <= 4;
    onceButton.setToggleState (t == 0, juce::dontSendNotification);
    loopButton.setToggleState (t == 1, juce::dontSendNotification);
    switchToToggle.setToggleState (switches, juce::dontSendNotification);
    switchToTarget.setVisible (switches);
    switchToShown.set (switches);
}

void MediaPanel::VideoPanel::buttonClicked (juce::Button* b)
{
    const auto current = slot.nextSceneType.get();

    if (b == &onceButton)
        slot.nextSceneType.set ({ 0, 0 });
    else if (b == &loopButton)
        slot.nextSceneType.set ({ 1, 0 });
    else if (b == &switchToToggle && ! (current.type >= 2 && current.type <= 4))
        slot.nextSceneType.set ({ 2, 0 });
}

void MediaPanel::VideoPanel::resized()
{
    auto rest = getLocalBounds();
    playbackLabel.setBounds (mediaSliceTop (rest, 19));
    separator.setBounds (mediaSliceTop (rest, 1));
    mediaSliceTop (rest, 12);
    layOutClipButtonRow (mediaSliceTop (rest, 70), { &onceButton, &loopButton, &switchToToggle });
    mediaSliceTop (rest, 12);
    switchToTarget.setBounds (mediaSliceTop (rest, 29));
}
