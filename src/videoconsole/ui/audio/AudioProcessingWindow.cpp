#include "videoconsole/ui/audio/AudioProcessingWindow.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/audio/AudioSourceButton.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/audio/MixerControls.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/kit/WindowButtons.h"

//==============================================================================
SourceNavigation::SourceNavigation (const VideoConsoleHandle& s, SourcePanel::SourceProperty& sourceProperty,
                                    Property<QuenlorTypes::MixType>& mix, Property<bool>& keepOpenFlag)
    : previousButton ({}, juce::DrawableButton::ImageFitted),
      nextButton ({}, juce::DrawableButton::ImageFitted),
      sourceButton (std::make_unique<VLZephanAudioSourceButton> (nullptr)),
      nameEditor (std::make_unique<NameEditor> (15.0f, juce::Justification (20), NameEditor::clickToEdit, makeVideoFont (15.0f))),
      console (s),
      current (s.info()),
      source (sourceProperty),
      editedMix (mix),
      keepOpen (keepOpenFlag)
{
    previousButton.setEdgeIndent (15);
    nextButton.setEdgeIndent (15);
    sourceButton->setInterceptsMouseClicks (false, false);

    for (auto* c : std::initializer_list<juce::Component*> { &previousButton, &nextButton, sourceButton.get(), nameEditor.get() })
        addAndMakeVisible (*c);

    previousButton.addListener (this);
    nextButton.addListener (this);

    editorConnection = nameEditor->name.changed.connect ([this] (const juce::String& text) {
        if (auto* r = getRecord())
            r->name.set (text.toStdString());
    });

    // The window's current console, bound once: it announces what differs when it moves.
    mixConnection = editedMix.changed.connect ([this] (QuenlorTypes::MixType m) { mixChanged (m); });
    sourceConnection = source.changed.connect ([this] (QuenlorTypes::AudioSourceType shown) { sourceChanged ((int) shown); });

    for (auto& r : current.audioSources)
    {
        sourceRecordConnections.emplace_back (r.enabled.changed.connect ([this] (bool) { updateArrows(); }));
        sourceRecordConnections.emplace_back (r.position.changed.connect ([this] (int) { updateArrows(); }));
    }

    mixChanged (editedMix.get());
    sourceChanged ((int) source.get());
}

SourceNavigation::~SourceNavigation()
{
    sourceConnection.disconnect();
    mixConnection.disconnect();
    nameConnection.disconnect();
    sourceRecordConnections.clear();
    editorConnection.disconnect();
    previousButton.removeListener (this);
    nextButton.removeListener (this);
}

QuenlorTypes::AudioSource* SourceNavigation::getRecord() const
{
    const auto s = (int) source.get();
    return AudioSourceIndex::isSource (s) ? &current.audioSources[(size_t) s] : nullptr;
}

void SourceNavigation::sourceChanged (int s)
{
    nameConnection.disconnect();
    sourceButton->type.set (QuenlorTypes::AudioSourceType (s));

    if (auto* r = getRecord())
    {
        nameConnection = r->name.changed.connect ([this] (const std::string& n) { nameEditor->name.set (juce::String::fromUTF8 (n.c_str())); });
        nameEditor->name.set (juce::String::fromUTF8 (r->name.get().c_str()));
    }

    updateArrows();
}

void SourceNavigation::mixChanged (QuenlorTypes::MixType mix)
{
    const auto colour = getMixColour (mix);
    sourceButton->colour.set (colour);

    const auto arrow = colour.brighter (0.4f);

    for (auto [button, image] : { std::pair { &previousButton, "videoaudio/chevron-left.svg" }, std::pair { &nextButton, "videoaudio/chevron-right.svg" } })
    {
        auto d = VelmaroResources::createDrawable (image);

        if (d != nullptr)
        {
            d->replaceColour (juce::Colours::black, arrow);
            button->setImages (d.get());
        }
    }
}

void SourceNavigation::updateArrows()
{
    auto previous = false, next = false;

    if (auto* r = getRecord())
    {
        const auto p = r->position.get();

        for (auto& other : current.audioSources)
        {
            if (! other.enabled.get())
                continue;

            previous = previous || other.position.get() < p;
            next = next || other.position.get() > p;
        }
    }

    keepOpen.set (true);
    previousButton.setEnabled (previous);
    nextButton.setEnabled (next);
    keepOpen.set (false);
}

void SourceNavigation::buttonClicked (juce::Button* b)
{
    auto* r = getRecord();

    if (r == nullptr || (b != &previousButton && b != &nextButton))
        return;

    const auto wanted = r->position.get() + (b == &nextButton ? 1 : -1);

    for (auto& other : current.audioSources)
    {
        if (other.enabled.get() && other.position.get() == wanted)
        {
            source.set (QuenlorTypes::AudioSourceType (other.index.get()));
            return;
        }
    }
}

void SourceNavigation::resized()
{
    const auto rowHeight = juce::jmin (getHeight(), 41);
    const auto row = juce::Rectangle<int> (0, 0, getWidth(), rowHeight).reduced (15, 0);
    const auto arrowY = (rowHeight - 30) / 2 - 15;

    previousButton.setBounds (row.getX() - 15 - 15, arrowY, 45, 60);
    nextButton.setBounds (row.getRight() - 15, arrowY, 45, 60);
    sourceButton->setBounds (row.getCentreX() - 41 / 2, (rowHeight - 41) / 2, 41, 41);

    const auto gap = juce::jmin (getHeight() - rowHeight, 7);
    nameEditor->setBounds (0, rowHeight + gap, getWidth(), juce::jmax (0, getHeight() - rowHeight - gap));
}

//==============================================================================
VLZephanAudioProcessingComponent::VLZephanAudioProcessingComponent (const VideoConsoleHandle& s,
                                                                    SourcePanel::SourceProperty& sourceProperty,
                                                                    Property<QuenlorTypes::MixType>& mix, Property<ModeType>& modeProperty,
                                                                    Property<bool>& keepOpen, sigslot::signal_st<>& close,
                                                                    VLZephanDialogues& dialogues)
    : navigation (std::make_unique<SourceNavigation> (s, sourceProperty, mix, keepOpen)),
      zazorudazPanel (std::make_unique<ZazorudazPanel> (s)),
      delayPanel (std::make_unique<DelayPanel> (s, keepOpen)),
      sourcePanel (std::make_unique<SourcePanel> (s, sourceProperty, keepOpen, dialogues)),
      closeButton (std::make_unique<VLZCloseButton>()),
      console (s),
      source (sourceProperty),
      mode (modeProperty),
      closeRequested (close)
{
    addChildComponent (*navigation);
    addChildComponent (*zazorudazPanel);
    addChildComponent (*delayPanel);
    addChildComponent (*sourcePanel);
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    modeConnection = mode.changed.connect ([this] (ModeType m) { modeChanged (m); });
}

VLZephanAudioProcessingComponent::~VLZephanAudioProcessingComponent()
{
    modeConnection.disconnect();
    closeButton->removeListener (this);
}

void VLZephanAudioProcessingComponent::modeChanged (ModeType m)
{
    delayPanel->active.set (m == AudioDelay);
    delayPanel->setVisible (m == AudioDelay);
    navigation->setVisible (m == AudioSourceProcessing);
    sourcePanel->active.set (m == AudioSourceProcessing);
    sourcePanel->setVisible (m == AudioSourceProcessing);
    zazorudazPanel->active.set (m == MasterZazorudaz);
    zazorudazPanel->setVisible (m == MasterZazorudaz);
}

void VLZephanAudioProcessingComponent::updateFromDevice()
{
    const auto uid = console.key();

    if (mode.get() == MasterZazorudaz)
    {
        const auto level = uid.isDevice() ? console.on (uid).meters().outputMeter.level1.load() : 0.0f;
        auto& panel = zazorudazPanel->aphexZazorudazPanel;
        panel.level.set (level);
        panel.pushControlValues();
    }
    else if (mode.get() == AudioSourceProcessing)
    {
        // Any value outside the 33 sources is no source: nothing is read for it.
        const auto s = (int) source.get();

        if (! uid.isDevice() || ! AudioSourceIndex::isSource (s))
        {
            sourcePanel->aphexPanel.setInputLevel (0.0f);
            return;
        }

        const auto& m = console.on (uid).meters().sourceMeters[(size_t) s];
        const auto level1 = m.level1.load(), peak1 = m.peak1.load();
        sourcePanel->meter.setLevels ({ level1, m.level2.load() });
        sourcePanel->meter.setNormalisedLevels ({ peak1, m.peak2.load() });
        sourcePanel->aphexPanel.setInputLevel (level1);
    }
}

void VLZephanAudioProcessingComponent::buttonClicked (juce::Button* b)
{
    if (b == closeButton.get())
        closeRequested();
}

void VLZephanAudioProcessingComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    closeButton->setBounds (12, 14, 16, 16);

    const auto header = juce::jmin (h, 89);
    navigation->setBounds ((w - 156) / 2, 11 + (juce::jmin (header - 11, 69) - 69) / 2, 156, 69);

    const juce::Rectangle<int> page (0, 89, w, juce::jmax (0, h - 89));
    zazorudazPanel->setBounds (page);
    delayPanel->setBounds (page);
    sourcePanel->setBounds (page);
}

void VLZephanAudioProcessingComponent::paint (juce::Graphics& g)
{
    const auto header = juce::jmin (getHeight(), 89);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e2e2eu), 0.0f, 0.0f, juce::Colour (0xff101010u), 0.0f, (float) header, false));
    g.fillRect (0, 0, getWidth(), header);
    g.setColour (juce::Colour (0xff171717u));
    g.fillRect (0, 89, getWidth(), juce::jmax (0, getHeight() - 89));
}

//==============================================================================
VLZephanAudioProcessingOverlay::VLZephanAudioProcessingOverlay (const VideoConsoleHandle& s,
                                                                Property<QuenlorTypes::MixType>& editedMix, VLZephanDialogues& dialogues)
{
    content = std::make_unique<VLZephanAudioProcessingComponent> (s, source, editedMix, mode, keepOpen, closeRequested, dialogues);
    addAndMakeVisible (*content);
    setWantsKeyboardFocus (true);

    connections.emplace_back (closeRequested.connect ([this] {
        mode.set (VLZephanAudioProcessingComponent::Closed);
        source.set (QuenlorTypes::AudioSourceType (-1));
    }));
    connections.emplace_back (mode.changed.connect ([this] (ModeType m) { modeChanged (m); }));
    setVisible (false);
}

VLZephanAudioProcessingOverlay::~VLZephanAudioProcessingOverlay()
{
    connections.clear();
}

void VLZephanAudioProcessingOverlay::updateFromDevice()
{
    content->updateFromDevice();
}

void VLZephanAudioProcessingOverlay::modeChanged (ModeType m)
{
    setVisible (m != VLZephanAudioProcessingComponent::Closed);

    if (isVisible() && isShowing())
        grabKeyboardFocus();
}

void VLZephanAudioProcessingOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (! content->getScreenBounds().contains (e.getScreenPosition()))
        closeRequested();
}

void VLZephanAudioProcessingOverlay::focusOfChildComponentChanged (juce::Component::FocusChangeType)
{
    if (keepOpen.get() || ! isVisible())
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || (focused != this && ! isParentOf (focused)))
        closeRequested();
}

void VLZephanAudioProcessingOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80000000u));
}

void VLZephanAudioProcessingOverlay::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto remaining = h - 8;
    const auto y = remaining >= 431 ? 8 : 8 + (remaining - 431) / 2;
    content->setBounds ((w - 859) / 2, y, 859, 431);
}
