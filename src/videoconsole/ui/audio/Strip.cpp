#include "videoconsole/ui/audio/Strip.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/model/AudioSourceTypes.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/audio/AudioSourceButton.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/audio/MixerControls.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <array>
#include <cmath>
#include <utility>

namespace StripParts
{
    /** A resource drawn in one colour, recoloured to another (a transparent target leaves it). */
    std::unique_ptr<juce::Drawable> recoloured (const char* resource, juce::Colour from, juce::Colour to)
    {
        auto d = VelmaroResources::createDrawable (resource);

        if (d != nullptr && ! to.isTransparent())
            d->replaceColour (from, to);

        return d;
    }

    // Fader position to the dB shown; the flat stretch around unity is the fader's 0 dB zone.
    constexpr std::array<std::pair<float, float>, 12> levelToDbTable { {
        { 0.0f, -60.0f },
        { 0.1f, -48.0f },
        { 0.2f, -24.0f },
        { 0.3f, -18.0f },
        { 0.4f, -12.0f },
        { 0.5f, -6.0f },
        { 0.6f, -3.0f },
        { 0.66f, 0.0f },
        { 0.74f, 0.0f },
        { 0.8f, 1.5f },
        { 0.9f, 3.0f },
        { 1.0f, 6.0f },
    } };

    MeterComponent::ColoursInfo meterColours (bool grey)
    {
        MeterComponent::ColoursInfo c;
        c.background = juce::Colour (0x00000000u);

        if (grey)
        {
            c.low = c.high = juce::Colour (0xffadadadu);
            c.stops.clear();
        }

        return c;
    }

    const juce::String& controlCharacters()
    {
        static const juce::String characters = [] {
            juce::String c;

            for (juce::juce_wchar i = 1; i < 0x20; ++i)
                c += i;

            return c + juce::juce_wchar (0x7f);
        }();

        return characters;
    }

    constexpr juce::uint32 liveMuteColour = 0xffff0055u, sceneMuteColour = 0xffff9900u;
}

//==============================================================================
Strip::RemoveButton::RemoveButton()
    : juce::Button ({}),
      grey (VelmaroResources::createDrawable ("videoaudio/strip-remove.svg")),
      red (grey != nullptr ? grey->createCopy() : nullptr)
{
    if (red != nullptr)
        red->replaceColour (juce::Colour (0xff424242u), juce::Colour (0xffc52137u));
}

Strip::RemoveButton::~RemoveButton() = default;

void Strip::RemoveButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (const auto* d = isMouseOver (true) ? red.get() : grey.get())
        d->drawWithin (g, getLocalBounds().toFloat().withSizeKeepingCentre (16.0f, 16.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
Strip::DragHandle::DragHandle (Property<bool>& draggingFlag)
    : juce::Button ({}),
      dragging (draggingFlag),
      grey (VelmaroResources::createDrawable ("videoaudio/strip-drag.svg")),
      light (grey != nullptr ? grey->createCopy() : nullptr)
{
    if (light != nullptr)
        light->replaceColour (juce::Colour (0xff424242u), juce::Colour (0xff787878u));

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    draggingConnection = dragging.changed.connect ([this] (bool) { repaint(); });
}

Strip::DragHandle::~DragHandle() = default;

void Strip::DragHandle::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto lit = shouldDrawButtonAsHighlighted || dragging.get();

    if (const auto* d = lit ? light.get() : grey.get())
        d->drawWithin (g, getLocalBounds().toFloat().withSizeKeepingCentre (15.0f, 15.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
void Strip::LevelSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                                      juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                                                float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto radius = (float) getSliderThumbRadius (slider);
    const auto length = (float) (y + height) - radius / 2.0f - (float) y;

    if (length <= 0.0f)
        return;

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect ((float) x + (float) width / 2.0f, (float) y, 1.0f, length);
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int, int width, int, float sliderPos, float, float,
                                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearVertical)
        return;

    const auto r = (float) getSliderThumbRadius (slider);
    g.setColour (juce::Colour (0xffacacacu));
    g.fillRoundedRectangle ((float) x, sliderPos - r, (float) width, 2.0f * r, 3.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle ((float) x + 1.0f, sliderPos - r + 1.0f, juce::jmax (0.0f, (float) width - 2.0f), juce::jmax (0.0f, 2.0f * r - 2.0f), 3.0f);
}

int Strip::LevelSliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return (int) ((float) slider.getWidth() * 0.85f);
}

//==============================================================================
float Strip::faderPosition (float level) noexcept
{
    return juce::jlimit (0.0f, 1.0f, std::isnan (level) ? 0.0f : level);
}

int Strip::liveLevelMarkerY (float level) noexcept
{
    return Bounded::pixel (std::round (356.0f - faderPosition (level) * 175.0f));
}

float Strip::levelToDb (float position) noexcept
{
    const auto p = faderPosition (position);
    const auto& table = StripParts::levelToDbTable;

    for (size_t i = 0; i + 1 < table.size(); ++i)
    {
        const auto [p0, db0] = table[i];
        const auto [p1, db1] = table[i + 1];

        if (p0 <= p && p < p1)
            return db0 + (db1 - db0) * (p - p0) / (p1 - p0);
    }

    return table.back().second;
}

Strip::Strip (const VideoConsoleHandle& s, Property<QuenlorTypes::MixType>& mix, Property<bool>& outputMix, juce::ComponentBoundsConstrainer& c, int sourceIndex)
    : source (sourceIndex),
      dragHandle (dragging),
      nameEditor (std::make_unique<NameEditor> (16.0f, juce::Justification (20), NameEditor::clickToEdit, makeVideoFont (1.0f))),
      audioSourceButton (std::make_unique<VLZephanAudioSourceButton> (StripParts::recoloured ("videoaudio/strip-gear.svg", juce::Colours::black,
                                                                                              juce::Colours::white))),
      console (s),
      current (console.info()),
      mixType (mix),
      outputMixFlag (outputMix),
      constrainer (c)
{
    using StripParts::recoloured;
    const auto black = juce::Colours::black;

    removeButton.addListener (this);
    addChildComponent (removeButton);
    addChildComponent (dragHandle);
    addAndMakeVisible (*nameEditor);

    audioSourceButton->type.set (QuenlorTypes::AudioSourceType (source));
    audioSourceButton->onClick = [this] { processingRequested(); };
    addAndMakeVisible (*audioSourceButton);

    meter.colours.set (MeterComponent::ColoursInfo { juce::Colour (0xff171717u) });
    meter.isStereo.set (getAudioSourceChannelKind (source) == 2);
    meter.barGap.set (2);
    meter.rangeDb.set ({ -60.0f, 6.0f });
    meter.monoShowsLouderChannel.set (true);
    addAndMakeVisible (meter);

    {
        auto blue = VelmaroResources::createDrawable ("videoaudio/strip-live-marker.svg");
        auto grey = recoloured ("videoaudio/strip-live-marker.svg", juce::Colour (0xff0066ffu), juce::Colour (0xff3c3c3cu));
        liveLevelMarker.setImages (grey.get(), blue.get(), blue.get(), nullptr, blue.get());
        liveLevelMarker.setSize (58, 28);
        liveLevelMarker.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        liveLevelMarker.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        liveLevelMarker.addListener (this);
        addChildComponent (liveLevelMarker);
    }

    levelSlider.setRange (0.0, 1.0, 0.01);
    levelSlider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    levelSlider.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000u));
    // The strip drives the fader, so that Ctrl-click and a press anywhere on it work alike.
    levelSlider.setInterceptsMouseClicks (false, false);
    levelSlider.setLookAndFeel (&sliderLookAndFeel);
    levelSlider.addListener (this);
    addAndMakeVisible (levelSlider);

    levelLabel.setBorderSize ({});
    levelLabel.setFont (makeVideoFont (20.0f));
    levelLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb7b7b7u));
    levelLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (levelLabel);

    {
        auto icon = recoloured ("videoaudio/strip-mute.svg", black, juce::Colours::white);
        muteButton.setImages (icon.get());
        muteButton.setColours (juce::Colour (0xff3b3b3bu), juce::Colour (0xffc30000u), juce::Colour (0xff555555u), juce::Colour (0xff171717u));
        muteButton.edgeIndentFactor.set (0.25f);
        muteButton.addListener (this);
        addChildComponent (muteButton);
    }

    {
        auto on = VelmaroResources::createDrawable ("videoaudio/strip-listen.svg");
        auto off = recoloured ("videoaudio/strip-listen.svg", black, juce::Colours::white);
        listenButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
        listenButton.setColours (juce::Colour (0xff3b3b3bu), juce::Colour (0xff68cd57u), juce::Colour (0xff555555u), juce::Colour (0xff171717u));
        listenButton.edgeIndentFactor.set (0.25f);
        listenButton.addListener (this);
        addChildComponent (listenButton);
    }

    {
        auto off = VelmaroResources::createDrawable ("videoaudio/unlink.svg");
        auto on = VelmaroResources::createDrawable ("videoaudio/link.svg");
        linkButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
        linkButton.edgeIndentFactor.set (0.25f);
        linkButton.addListener (this);
        addChildComponent (linkButton);
    }

    addChildComponent (disabledOverlay);

    {
        auto off = recoloured ("videoaudio/strip-disable.svg", black, juce::Colour (0xff424242u));
        auto on = recoloured ("videoaudio/strip-disable.svg", black, juce::Colour (0xffc52137u));
        disableButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
        disableButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        disableButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        disableButton.addListener (this);
        addChildComponent (disableButton);
    }

    setOpaque (true);

    // The strip hears its children's mouse events; registering itself on itself would bring
    // its own events twice, so it listens on each child (and everything inside them).
    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    nameCommitted = nameEditor->name.changed.connect ([this] (const juce::String& text) {
        if (console.key().isDevice() && ! showingModelName)
            record().name.set (text.toStdString());
    });

    editableConnection = editable.changed.connect ([this] (bool) { updateHoverControls(); });
    draggingConnection = dragging.changed.connect ([this] (bool on) {
        if (on)
            toFront (false);

        repaint();
    });
    meteringConnection = metering.changed.connect ([this] (bool) { followMeters(); });
    consoleMoved = console.moved().connect ([this] {
        followMeters();
        // Whether the strip shows a console at all changes what its controls reach.
        setMix (mixType.get());
    });
    bindToModel();
    showLevel (0.0f);
}

Strip::~Strip()
{
    consoleMoved.disconnect();
    meteringConnection.disconnect();
    modelConnections.clear();
    sendConnections.clear();
    meterOn (noDeviceUID);

    for (auto* child : getChildren())
        child->removeMouseListener (this);

    levelSlider.setLookAndFeel (nullptr);
}

//==============================================================================
QuenlorTypes::AudioSource& Strip::record() const
{
    return current.audioSources[(size_t) source];
}

SubmixSend* Strip::sendOf (QuenlorTypes::MixType mix) const
{
    if (! console.key().isDevice() || ! juce::isPositiveAndBelow ((int) mix, QuenlorMeters::numMixes) || ! AudioSourceIndex::isSource (source))
        return nullptr;

    return &record().submixes[(size_t) mix];
}

bool Strip::liveMuted() const
{
    if (! console.key().isDevice())
        return false;

    const auto& r = record();
    return r.submixes[0].mute.get() || r.sceneMute.get();
}

void Strip::bindToModel()
{
    // A source the console does not have binds nothing.
    if (! AudioSourceIndex::isSource (source))
        return;

    // The current console's record, whichever console that is: it announces what differs
    // when the window moves to another.
    auto& r = record();
    auto& live = r.submixes[0];

    modelConnections.emplace_back (mixType.changed.connect ([this] (QuenlorTypes::MixType m) { setMix (m); }));
    modelConnections.emplace_back (r.name.changed.connect ([this] (const std::string& n) { setName (n); }));
    modelConnections.emplace_back (r.listen.changed.connect ([this] (bool on) { listenButton.setToggleState (on, juce::dontSendNotification); }));
    // Announced as the model moves too, before moved(): the key already names the console.
    modelConnections.emplace_back (r.enabled.changed.connect ([this] (bool) { followMeters(); }));
    modelConnections.emplace_back (r.sceneMute.changed.connect ([this] (bool) { updateMeterColours(); }));
    modelConnections.emplace_back (live.mute.changed.connect ([this] (bool) { updateMeterColours(); }));
    modelConnections.emplace_back (live.level.changed.connect ([this] (float level) { placeLiveLevelMarker (level); }));
    modelConnections.emplace_back (outputMixFlag.changed.connect ([this] (bool) { updateDisabledState(); }));

    setMix (mixType.get());
    setName (r.name.get());
    listenButton.setToggleState (r.listen.get(), juce::dontSendNotification);
    placeLiveLevelMarker (live.level.get());
    updateHoverControls();
}

void Strip::meterOn (DeviceUID uid)
{
    // Exactly the subscription made, on the console it was made on: the one named now may be
    // another, or gone.
    if (meteredDevice.isDevice())
    {
        auto& mask = console.on (meteredDevice).meters().mixSourceMask;
        mask.set (mask.get() & ~(std::uint64_t (1) << source));
    }

    meteredDevice = noDeviceUID;

    if (uid.isDevice() && AudioSourceIndex::isSource (source))
    {
        auto& mask = console.on (uid).meters().mixSourceMask;
        mask.set (mask.get() | (std::uint64_t (1) << source));
        meteredDevice = uid;
    }
}

void Strip::followMeters()
{
    // A console that leaves, or comes back, passes through the defaults, where no source is in
    // the mixer: a key that stays names the same client until then.
    const auto uid = console.key();
    const auto metered = metering.get() && uid.isDevice() && AudioSourceIndex::isSource (source) && record().enabled.get() ? uid : noDeviceUID;

    if (metered != meteredDevice)
        meterOn (metered);
}

void Strip::setMix (QuenlorTypes::MixType mix)
{
    sendConnections.clear();
    currentSend = nullptr;
    auto* send = sendOf (mix);
    const auto live = (int) mix == 0;

    if (send != nullptr && ! live)
    {
        sendConnections.emplace_back (send->disabled.changed.connect ([this] (bool on) {
            disableButton.setToggleState (on, juce::dontSendNotification);
            updateDisabledState();
            updateSourceButtonToggle();
        }));
        sendConnections.emplace_back (send->link.changed.connect ([this] (bool on) { setLinkButtonState (on); }));
        disableButton.setToggleState (send->disabled.get(), juce::dontSendNotification);
        updateDisabledState();
        updateSourceButtonToggle();
        setLinkButtonState (send->link.get());
    }
    else if (send != nullptr)
    {
        auto& r = record();
        sendConnections.emplace_back (send->mute.changed.connect ([this] (bool) { updateMuteButton(); }));
        sendConnections.emplace_back (r.sceneMute.changed.connect ([this] (bool) { updateMuteButton(); }));
        updateMuteButton();
    }

    // The source page opens from every mix; only another mix's unlinked send greys it.
    updateSourceButtonToggle();

    currentSend = send;

    if (send != nullptr)
    {
        sendConnections.emplace_back (send->level.changed.connect ([this] (float level) { showLevel (level); }));
        showLevel (send->level.get());
    }

    liveLevelMarker.setVisible (! live);
    muteButton.setVisible (live);
    listenButton.setVisible (live);
    updateHoverControls();
    updateDisabledState();
    updateMeterColours();
}

void Strip::setName (const std::string& text)
{
    // A name is shown on one line: a control character from the console shows as a space.
    // Showing it is not renaming, so the console's name itself is left as it is.
    auto shown = juce::String::fromUTF8 (text.c_str(), (int) text.size());

    if (shown.containsAnyOf (StripParts::controlCharacters()))
    {
        juce::String oneLine;
        oneLine.preallocateBytes (shown.getNumBytesAsUTF8());

        for (auto c : shown)
            oneLine += StripParts::controlCharacters().containsChar (c) ? juce::juce_wchar (' ') : c;

        shown = oneLine;
    }

    const juce::ScopedValueSetter<bool> fromModel (showingModelName, true);
    nameEditor->name.set (shown);
}

void Strip::showLevel (float level)
{
    // The fader takes the bounded position too: a NaN would reach its thumb's drawing.
    const auto p = faderPosition (level);
    levelSlider.setValue (p, juce::dontSendNotification);
    levelLabel.setText (juce::String::formatted ("%.1fdB", (double) levelToDb (p)), juce::dontSendNotification);
    nearUnity = std::abs (unityLevel - p) <= 0.01f;
    repaint();
}

void Strip::placeLiveLevelMarker (float level)
{
    liveLevelMarker.setTopLeftPosition (93, liveLevelMarkerY (level));
    repaint();
}

void Strip::updateMuteButton()
{
    if (! console.key().isDevice())
        return;

    const auto& r = record();
    const auto liveMute = r.submixes[0].mute.get(), sceneMute = r.sceneMute.get();
    const auto on = sceneMute && ! liveMute ? StripParts::sceneMuteColour : StripParts::liveMuteColour;
    muteButton.setColours (juce::Colour (0xff3b3b3bu), juce::Colour (on), juce::Colour (0xff555555u), juce::Colour (0xff171717u));
    muteButton.setToggleState (liveMute || sceneMute, juce::dontSendNotification);
}

void Strip::updateMeterColours()
{
    muteIndicator.reset();
    const auto muted = liveMuted();
    auto linkedOrLive = true;

    if (! isLiveMix() && muted)
    {
        const auto& r = record();
        const auto* send = sendOf (mixType.get());
        linkedOrLive = send != nullptr && send->link.get();

        auto colour = juce::Colour (r.submixes[0].mute.get() ? StripParts::liveMuteColour : StripParts::sceneMuteColour);

        if (! linkedOrLive)
            colour = juce::Colour (0xff707070u);

        muteIndicator = StripParts::recoloured ("videoaudio/strip-mute.svg", juce::Colours::black, colour);
    }

    meter.colours.set (StripParts::meterColours (muted && linkedOrLive));
    repaint();
}

void Strip::updateSourceButtonToggle()
{
    const auto* send = isLiveMix() ? nullptr : sendOf (mixType.get());
    const auto link = send == nullptr || send->link.get();
    audioSourceButton->setToggleState (link && (send == nullptr || ! send->disabled.get()), juce::dontSendNotification);
    audioSourceButton->setEnabled (link);
}

void Strip::updateDisabledState()
{
    const auto* send = isLiveMix() ? nullptr : sendOf (mixType.get());
    const auto disabled = send != nullptr && send->disabled.get();

    disabledOverlay.setVisible (disabled);
    levelSlider.setEnabled (! disabled);

    auto colour = getMixColour (mixType.get());

    if (disabled || outputMixFlag.get())
        colour = colour.withSaturation (0.0f);

    audioSourceButton->colour.set (colour);
    linkButton.setVisible (! isLiveMix() && ! disabled);
}

void Strip::setLinkButtonState (bool on)
{
    linkButton.setToggleState (on, juce::dontSendNotification);
    const auto c = juce::Colour (on ? 0xff0066ffu : 0xff3b3b3bu);
    linkButton.setColours (c, c, c, juce::Colour (0xff171717u));
    repaint();
    updateSourceButtonToggle();
    updateMeterColours();
}

void Strip::updateHoverControls()
{
    const auto hovered = isMouseOver (true);
    const auto live = isLiveMix();
    removeButton.setVisible (live && hovered && editable.get());
    dragHandle.setVisible (live && hovered && editable.get());
    disableButton.setVisible (! live && hovered && editable.get());
}

//==============================================================================
void Strip::buttonClicked (juce::Button* b)
{
    if (! console.key().isDevice())
        return;

    auto& r = record();
    auto& live = r.submixes[0];
    auto* send = sendOf (mixType.get());

    if (b == &removeButton)
    {
        if (r.enabled.get())
            r.enabled.set (false);
    }
    else if (b == &disableButton)
    {
        if (send != nullptr)
            send->disabled.set (! send->disabled.get());
    }
    else if (b == &listenButton)
    {
        r.listen.set (! r.listen.get());
    }
    else if (b == &muteButton)
    {
        // One click on a strip muted either way clears both kinds of mute.
        live.mute.set (! (live.mute.get() || r.sceneMute.get()));

        if (r.sceneMuteMs.get() != 0)
            r.sceneMuteMs.set (0);

        if (r.sceneMute.get())
            r.sceneMute.set (false);
    }
    else if (b == &linkButton)
    {
        if (send != nullptr)
            send->link.set (! send->link.get());
    }
    else if (b == &liveLevelMarker)
    {
        if (currentSend != nullptr)
            currentSend->level.set (live.level.get());
    }
}

void Strip::sliderValueChanged (juce::Slider* s)
{
    if (s != &levelSlider || currentSend == nullptr)
        return;

    const auto value = (float) levelSlider.getValue();

    if (currentSend->level.get() != value)
        currentSend->level.set (value);
}

//==============================================================================
void Strip::mouseEnter (const juce::MouseEvent&)
{
    updateHoverControls();
}

void Strip::mouseExit (const juce::MouseEvent&)
{
    updateHoverControls();
}

void Strip::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == &dragHandle)
    {
        dragger.startDraggingComponent (this, e.getEventRelativeTo (this));
        dragging.set (true);
        return;
    }

    const auto onFader = levelSlider.getScreenBounds().contains (e.getScreenPosition());

    if (! onFader || ! levelSlider.isEnabled() || ! isEnabled())
        return;

    if (e.mods.isCtrlDown())
    {
        if (currentSend != nullptr && currentSend->level.get() != unityLevel)
            currentSend->level.set (unityLevel);

        return;
    }

    levelSlider.mouseDown (e.getEventRelativeTo (&levelSlider));
    sliderDragActive = true;
}

void Strip::mouseDrag (const juce::MouseEvent& e)
{
    if (e.originalComponent == &dragHandle)
        dragger.dragComponent (this, e.getEventRelativeTo (this), &constrainer);
    else if (sliderDragActive)
        levelSlider.mouseDrag (e.getEventRelativeTo (&levelSlider));
}

void Strip::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent != &dragHandle)
    {
        if (sliderDragActive)
            levelSlider.mouseUp (e.getEventRelativeTo (&levelSlider));

        sliderDragActive = false;
    }

    if (dragging.get())
        dragging.set (false);
}

//==============================================================================
void Strip::resized()
{
    const auto w = getWidth();
    disabledOverlay.setBounds (getLocalBounds());

    removeButton.setBounds (w - 8 - 18, 8, 18, 18);
    dragHandle.setBounds (8, 8, 18, 18);
    disableButton.setBounds (26 + (w - 16 - 36 - 23) / 2, 8 + (18 - 23) / 2, 23, 23);

    nameEditor->setBounds (5, 45, juce::jmax (0, w - 10), 25);
    audioSourceButton->setBounds ((w - 60) / 2, 86, 60, 60);

    meter.setBounds (44, 169, 10, 204);
    levelSlider.setBounds (60, 169, 17, 204);
    levelLabel.setBounds (0, 377, w, 21);

    linkButton.setBounds ((w - 26) / 2, 409, 26, 26);
    listenButton.setBounds (31, 409, 26, 26);
    muteButton.setBounds (63, 409, 26, 26);
}

void Strip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.fillAll (juce::Colours::black);

    if (dragging.get())
    {
        g.setColour (juce::Colour (0xffc6c6c6u));
        g.fillRoundedRectangle (bounds, 3.0f);
        g.setColour (juce::Colour (0xff2a2a2au));
        g.fillRoundedRectangle (bounds.reduced (1.5f), 3.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xff171717u));
        g.fillRoundedRectangle (bounds, 3.0f);
    }

    // The scale beside the fader, with the unity mark thicker and pointed at while the fader
    // sits near it.
    g.setColour (juce::Colours::white);
    const auto cx = (float) (levelSlider.getX() + levelSlider.getWidth() / 2);
    const auto y0 = (float) levelSlider.getY() + 12.0f;
    auto y = y0;

    for (int i = 0; i <= 10; ++i)
    {
        const auto t = i == 3 ? 2.0f : 1.0f;
        g.drawLine (cx + 6.0f, y, cx + 6.0f + 8.0f * t, y, t);

        if (i == 3 && nearUnity)
        {
            const auto x3 = cx + 22.0f;
            juce::Path triangle;
            triangle.addTriangle (x3 + 4.0f, y - 0.5f, x3 + 14.0f, y - 8.0f, x3 + 14.0f, y + 7.0f);
            g.fillPath (triangle);
        }

        y += 18.1f - t / 2.0f;
    }

    const auto mx = (float) meter.getX();
    juce::Path bracket;
    bracket.startNewSubPath (mx - 13.0f, y0 + 15.0f);
    bracket.lineTo (mx - 8.0f, y0 + 15.0f);
    bracket.lineTo (mx - 8.0f, y0 + 69.0f);
    bracket.lineTo (mx - 13.0f, y0 + 69.0f);
    g.strokePath (bracket, juce::PathStrokeType (1.5f));

    g.drawLine (cx, y0 - 1.0f, cx, y - 18.38f, 2.0f);

    if (muteIndicator != nullptr)
    {
        const auto m = liveLevelMarker.getBounds();
        muteIndicator->drawWithin (g,
                                   juce::Rectangle<float> ((float) m.getX() + 8.0f + (float) (m.getWidth() - 12) / 2.0f,
                                                           (float) m.getY() + 21.0f + (float) (m.getHeight() - 12) / 2.0f, 12.0f, 12.0f),
                                   juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
void Strip::updateMeter()
{
    const auto uid = console.key();
    const auto mix = (int) mixType.get();

    if (! uid.isDevice() || ! juce::isPositiveAndBelow (mix, QuenlorMeters::numMixes) || ! AudioSourceIndex::isSource (source))
        return;

    const auto& m = console.on (uid).meters().mixSourceMeters[(size_t) mix][(size_t) source];
    meter.setLevels ({ m.level1.load(), m.level2.load() });
    meter.setNormalisedLevels ({ m.peak1.load(), m.peak2.load() });
}
