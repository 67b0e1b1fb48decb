#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/audio/MixerPanel.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerWindow.h"

VLZephanAudioMixerComponent::VLZephanAudioMixerComponent (const VideoConsoleHandle& s, Property<juce::String>& busy)
    : dialogues (std::make_unique<VLZephanDialogues>()),
      recStreamView (std::make_unique<RecStreamViewPanel> (s)),
      mixerPanel (std::make_unique<MixerPanel> (s, *dialogues)),
      progressOverlay (std::make_unique<VLZProgressOverlay>()),
      console (s),
      busyText (busy)
{
    setOpaque (true);
    titleLabel.setFont (makeVideoFont (24.0f));
    titleLabel.setJustificationType (juce::Justification (33));

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (*recStreamView);
    addAndMakeVisible (*mixerPanel);
    addChildComponent (*dialogues);
    addChildComponent (*progressOverlay);

    mixerPanel->active.set (true);
    // The window's current console: its show name follows it from console to console.
    auto& showName = console.info().showName;
    showNameConnection = showName.changed.connect ([this] (const juce::String& name) { showNameChanged (name); });
    showNameChanged (showName.get());
    // The busy text covers the window of a console alone.
    movedConnection = console.moved().connect ([this] { followBusyText(); });
    followBusyText();
    setSize (VLZephanAudioMixerWindow::windowWidth, VLZephanAudioMixerWindow::windowHeight);
}

VLZephanAudioMixerComponent::~VLZephanAudioMixerComponent()
{
    movedConnection.disconnect();
    busyTextConnection.disconnect();
    showNameConnection.disconnect();
    mixerPanel.reset();
}

void VLZephanAudioMixerComponent::followBusyText()
{
    busyTextConnection.disconnect();
    progressOverlay->shown.set (false);

    if (! console.isHeld())
        return;

    busyTextConnection = busyText.changed.connect ([this] (const juce::String& text) { busyTextChanged (text); });
    busyTextChanged (busyText.get());
}

void VLZephanAudioMixerComponent::busyTextChanged (const juce::String& text)
{
    progressOverlay->message.set (text);
    progressOverlay->finished.set (false);
    progressOverlay->progress.set (-1.0f);
    progressOverlay->shown.set (text.isNotEmpty());
}

void VLZephanAudioMixerComponent::showNameChanged (const juce::String& name)
{
    titleLabel.setText (name, juce::dontSendNotification);
}

void VLZephanAudioMixerComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    dialogues->setBounds (getLocalBounds());
    progressOverlay->setBounds (getLocalBounds());

    const auto a = juce::jmax (0, w - 52), b = juce::jmax (0, h - 54);
    const auto headerHeight = juce::jmin (b, 55), r = juce::jmin (a, 232);
    const auto y = (headerHeight - 66) / 2 + 27;
    recStreamView->setBounds (26 + (a - r) + (r - 232) / 2, y, 232, 66);
    titleLabel.setBounds (26, y, a - r, 66);

    const auto g = juce::jmin (b - headerHeight, 17);
    mixerPanel->setBounds (26, 27 + headerHeight + g, a, b - headerHeight - g);
}

void VLZephanAudioMixerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838u));
}
