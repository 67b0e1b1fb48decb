#include "console/pads/CensorPage.h"

#include "audio/streams/FilePlayer.h"
#include "console/pads/PadFileDrops.h"
#include "engine/PadAssigner.h"
#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    void setUpCensorCaption (juce::Label& caption, const juce::String& text)
    {
        caption.setText (text, juce::dontSendNotification);
        caption.setFont (getFontWithPointHeight (15.0f, false));
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, getColour (64));
        caption.setInterceptsMouseClicks (false, false);
        caption.setAccessible (false);
    }

    void fillCensorPlate (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour base, float corner)
    {
        g.setGradientFill (juce::ColourGradient::vertical (base, bounds.getY(), lightenedColour (base), bounds.getBottom()));
        g.fillRoundedRectangle (bounds, corner);
    }
}

//==============================================================================
CensorPage::CensorButton::CensorButton (bool custom) : juce::Button ({})
{
    setUpCensorCaption (caption, custom ? juce::translate ("Custom") : juce::translate ("Beep Tone"));
    addAndMakeVisible (caption);
    setDescription (caption.getText());
    setSelected (false);
}

void CensorPage::CensorButton::setSelected (bool isNowSelected)
{
    selected = isNowSelected;
    fill = getColour (selected ? 113 : 112);
    caption.setColour (juce::Label::textColourId, getColour (selected ? 65 : 64));
    repaint();
}

void CensorPage::CensorButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void CensorPage::CensorButton::paintButton (juce::Graphics& g, bool, bool)
{
    fillCensorPlate (g, getLocalBounds().toFloat(), fill, 3.5f);
}

//==============================================================================
CensorPage::ActionButton::ActionButton (int buttonKind) : juce::Button ({}), kind (buttonKind)
{
    fill = getColour (112);

    if (kind == load)
    {
        icon = VelmaroResources::createDrawable ("pads/mixer/censor-folder.svg");
        setDescription (juce::translate ("Load sound file."));
    }
    else if (kind == clear)
    {
        setUpCensorCaption (caption, juce::translate ("Clear"));
        addAndMakeVisible (caption);
        setDescription (juce::translate ("Clear sound file."));
    }
    else
    {
        setPlaying (false);
    }
}

void CensorPage::ActionButton::setPlaying (bool isPlaying)
{
    if (kind != play)
        return;

    playing = isPlaying;
    icon = VelmaroResources::createDrawable (playing ? "pads/mixer/censor-stop.svg" : "pads/mixer/censor-play.svg");

    // Drawn white; black on the lit plate.
    if (icon != nullptr)
    {
        if (playing)
            icon->replaceColour (getColour (1), getColour (0));
        else
            icon->replaceColour (getColour (0), getColour (1));
    }

    fill = getColour (playing ? 113 : 112);
    setDescription (playing ? juce::translate ("Stop") : juce::translate ("Play"));

    if (isShowing())
        Announcements::post (*this, getDescription());

    repaint();
}

void CensorPage::ActionButton::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (kind == clear)
    {
        caption.setBounds (getLocalBounds());
        return;
    }

    const auto boxWidth = kind == load ? 22 : 21, boxHeight = kind == load ? 19 : 22;
    iconBounds = { w / 2 - boxWidth / 2, h / 2 - boxHeight / 2, boxWidth, boxHeight };
}

void CensorPage::ActionButton::paintButton (juce::Graphics& g, bool, bool down)
{
    auto base = kind == play ? fill : getColour (112);

    if (kind != play && down)
        base = scaledColour (base, 0.9090909f);

    fillCensorPlate (g, getLocalBounds().toFloat(), base, 3.0f);

    if (kind == clear)
        caption.setAlpha (down ? 0.4f : 1.0f);
    else if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, kind == load && down ? 0.4f : 1.0f);
}

//==============================================================================
CensorPage::CensorScrubber::CensorScrubber()
{
    setInterceptsMouseClicks (false, false);
}

void CensorPage::CensorScrubber::setPosition (float p)
{
    position = juce::jlimit (0.0f, 1.0f, p);
    resized();
    repaint();
}

void CensorPage::CensorScrubber::resized()
{
    bar = { (float) getWidth() * 0.5f - 177.5f, (float) getHeight() * 0.5f - 2.5f, 355.0f, 5.0f };
    played.clear();
    played.addRoundedRectangle (bar.getX(), bar.getY(), position * 355.0f, 5.0f, 5.5f, 5.5f, true, false, true, false);
    knob.clear();
    knob.addEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre ({ bar.getX() + position * 355.0f, bar.getY() + 2.5f }));
}

void CensorPage::CensorScrubber::paint (juce::Graphics& g)
{
    g.setColour (getColour (87));
    g.fillRoundedRectangle (bar, 5.5f);
    g.setColour (getColour (88));
    g.fillPath (played);
    g.fillPath (knob);
}

//==============================================================================
CensorPage::CensorPage (VlSyncTypes::SoundPads& padArray, Property<int>& selected, juce::AudioFormatManager& formats, ConsoleHandle s,
                        Property<DeviceUID>& key, PadAssigner& assigner, Property<int>& pending, FilePlayer& filePlayer,
                        sigslot::signal_st<>& stopPreviewSignal)
    : pads (padArray),
      selectedPadIndex (selected),
      formatManager (formats),
      records (s),
      deviceKey (key),
      padAssigner (assigner),
      pendingAssignmentPad (pending),
      player (filePlayer),
      lastChosenFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory))
{
    setUpCensorCaption (descriptionLabel, juce::translate ("While pressed, a sound will play and all channels will be muted."));
    addAndMakeVisible (descriptionLabel);

    for (juce::Button* button : { (juce::Button*) &beepButton, (juce::Button*) &customButton, (juce::Button*) &loadButton,
                                  (juce::Button*) &playButton, (juce::Button*) &clearButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    addAndMakeVisible (scrubber);

    padConnection = selectedPadIndex.changed.connect ([this] (int index) { showPad (index); });
    playingConnection = player.playing.changed.connect ([this] (bool playing) { playingChanged (playing); });
    progressConnection = player.progress.changed.connect ([this] (float p) { positionChanged (p); });
    stopConnection = stopPreviewSignal.connect ([this] { stopOwnPreview(); });
    showPad (selectedPadIndex.get());
}

CensorPage::~CensorPage()
{
    padConnection.disconnect();
    playingConnection.disconnect();
    progressConnection.disconnect();
    stopConnection.disconnect();
    chooser.reset();
    releasePad();
}

void CensorPage::releasePad()
{
    if (currentPad != nullptr)
    {
        currentPad->padType.removeListener (this);
        currentPad->padMixerCensorCustom.removeListener (this);
        currentPad->padFilePath.removeListener (this);
    }

    currentPad.reset();
}

void CensorPage::showPad (int padIndex)
{
    releasePad();

    // Unlike the other sub-pages, -1 leaves the page without a pad.
    currentPad = padIndex < 0 ? nullptr : pads.get (padIndex);

    if (currentPad == nullptr)
        return;

    currentPad->padType.addListener (this);
    currentPad->padMixerCensorCustom.addListener (this);
    currentPad->padFilePath.addListener (this);
    syncPropertyChanged (&currentPad->padMixerCensorCustom);
}

void CensorPage::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    if (currentPad == nullptr)
        return;

    const auto custom = currentPad->padMixerCensorCustom.getValue();
    beepButton.setSelected (! custom);
    customButton.setSelected (custom);
    updateButtons();
}

void CensorPage::updateButtons()
{
    if (currentPad == nullptr)
        return;

    const auto custom = currentPad->padMixerCensorCustom.getValue();
    const auto withFile = custom && currentPad->padFilePath.getValue().isNotEmpty();
    loadButton.setEnabled (custom);
    playButton.setEnabled (withFile);
    clearButton.setEnabled (withFile);

    for (auto* button : { &loadButton, &playButton, &clearButton })
        button->setAlpha (button->isEnabled() && isEnabled() ? 1.0f : 0.4f);

    scrubber.setAlpha (withFile ? 1.0f : 0.4f);
    repaint();
}

juce::File CensorPage::getPreviewFile() const
{
    if (currentPad == nullptr)
        return {};

    // One rule with the sound page and the export: the last part of the console's name, one
    // legal name, inside the pad's own folder.
    return PadAssigner::getLocalPadFile (records.stateOf (deviceKey.get()).mountedVolumePath.get(), selectedPadIndex.get(),
                                         currentPad->padFilePath.getValue());
}

bool CensorPage::holdsOwnPreview() const
{
    return ownPreview.isNotEmpty() && player.files.get() == juce::StringArray (ownPreview);
}

void CensorPage::stopPlayer()
{
    if (player.playing.get())
        player.stop();
}

void CensorPage::stopOwnPreview()
{
    if (! holdsOwnPreview())
    {
        ownPreview.clear();
        return;
    }

    stopPlayer();

    // Stopping unloads it; a preview loaded but not playing goes here.
    if (holdsOwnPreview())
        player.files.set ({});

    ownPreview.clear();
}

void CensorPage::playingChanged (bool playing)
{
    playButton.setPlaying (playing);

    // Only our own preview is unloaded: the player may hold another page's recording.
    if (! playing && holdsOwnPreview())
    {
        player.files.set ({});
        ownPreview.clear();
    }

    repaint();
}

void CensorPage::positionChanged (float p)
{
    scrubber.setPosition (p);
}

void CensorPage::startPreview()
{
    const auto file = getPreviewFile();

    // Nothing of ours to play: the player keeps whatever another page gave it.
    if (! file.existsAsFile())
        return;

    const auto path = file.getFullPathName();

    if (player.files.get() != juce::StringArray (path))
        player.files.set (juce::StringArray (path));

    ownPreview = path;
    player.setPosition (0);
    player.loop.set (false);
    player.fadeInEndFraction = 0.0001;
    player.fadeOutStartFraction = 0.999;
    player.play();
}

void CensorPage::chooseFile (int padIndex)
{
    const auto start = lastChosenFile.exists() ? lastChosenFile : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    juce::Component::SafePointer<CensorPage> safe (this);

    chooser = FileChoosers::open ({ juce::translate ("Please select a file to import"), start, formatManager.getWildcardForAllFormats(), false },
                                  [safe, padIndex] (const juce::File& chosen) {
                                      // The answer may come after the page is gone.
                                      if (safe == nullptr || chosen == juce::File() || ! chosen.existsAsFile())
                                          return;

                                      safe->lastChosenFile = chosen;
                                      PadFileDrops::startAssignment (safe->padAssigner, safe->pendingAssignmentPad, safe->deviceKey.get(),
                                                                     padIndex, chosen.getFullPathName());
                                  });
}

void CensorPage::buttonClicked (juce::Button* button)
{
    if (currentPad == nullptr || selectedPadIndex.get() == -1)
        return;

    auto& custom = currentPad->padMixerCensorCustom;
    const auto padIndex = selectedPadIndex.get();

    if (button == &beepButton || button == &customButton)
    {
        const auto wanted = button == &customButton;

        if (custom.getValue() != wanted)
        {
            stopPlayer();
            custom.setValue (wanted);
        }
    }
    else if (button == &loadButton)
    {
        stopPlayer();
        chooseFile (padIndex);
    }
    else if (button == &playButton)
    {
        if (player.playing.get())
            stopPlayer();
        else
            startPreview();
    }
    else if (button == &clearButton)
    {
        stopPlayer();
        padAssigner.clearPad (deviceKey.get(), padIndex);
        currentPad->padName.setValue (juce::translate ("Mixer") + juce::String (padIndex + 1));
    }
}

void CensorPage::resized()
{
    const auto w = getWidth();
    auto rest = juce::Rectangle<int> (0, 0, w, getHeight());
    descriptionLabel.setBounds (rest.removeFromTop (76));

    const auto inner = w > 50 ? w - 50 : 0;
    const auto left = std::min (inner, 173);
    const auto right = 25 + inner;

    const auto first = rest.removeFromTop (40);
    beepButton.setBounds (25, first.getY(), left, first.getHeight());
    const auto scrubberWidth = std::min (inner - left, 373);
    scrubber.setBounds (right - scrubberWidth, first.getY(), scrubberWidth, first.getHeight());

    rest.removeFromTop (8);
    const auto second = rest.removeFromTop (40);
    customButton.setBounds (25, second.getY(), left, second.getHeight());

    auto x = right;
    auto room = inner - left;

    for (auto* action : { &clearButton, &playButton, &loadButton })
    {
        const auto width = std::max (0, std::min (118, room));
        x -= width;
        action->setBounds (x, second.getY(), width, second.getHeight());
        room -= width + 8;
        x -= 8;
    }
}
