#include "videoconsole/ui/sceneeditor/MediaDisplay.h"

#include "devices/videoconsole/model/SourceNames.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"

namespace
{
    /** A loudspeaker with two sound waves, 28 x 27, in black. */
    std::unique_ptr<juce::Drawable> mediaDisplayAudioIcon()
    {
        auto xml = juce::parseXML (juce::String (R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="27" viewBox="0 0 28 27">
<path d="M2 9h5l7-6v21l-7-6H2z" fill="#000"/>
<path d="M18 8.5a6 6 0 0 1 0 10M21.5 5a11 11 0 0 1 0 17" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/></svg>)"));
        std::unique_ptr<juce::Drawable> d;

        if (xml != nullptr)
            d = juce::Drawable::createFromSVG (*xml);

        // The text is ours and fixed: a parse failure is a fault of this file.
        jassert (d != nullptr);

        if (d == nullptr)
            d = std::make_unique<juce::DrawableComposite>();

        d->replaceColour (juce::Colours::black, juce::Colour (0xffb946ffu));
        return d;
    }
}

juce::Rectangle<int> MediaDisplay::envelopeBounds (int w, int h)
{
    const int a = h - juce::jmin (h, 54);
    const int s = juce::jmin (a, 10);
    const int l = juce::jmin (w, 39);
    const int r = juce::jmin (w - l, 39);
    return { l - 8, a - s - 17, juce::jmax (w - l - r + 16, 0), s + 34 };
}

MediaDisplay::AudioDisplay::AudioDisplay (QuenlorTypes::MediaFileInfo& slot) : icon (mediaDisplayAudioIcon()), envelope (slot)
{
    addAndMakeVisible (envelope);
    activeConnection = active.changed.connect ([this] (bool on) {
        envelope.active.set (on);
        setVisible (on);
    });
}

MediaDisplay::AudioDisplay::~AudioDisplay() = default;

void MediaDisplay::AudioDisplay::paint (juce::Graphics& g)
{
    const auto area = juce::Rectangle<int> ((getWidth() - 114) / 2, (getHeight() - 104) / 2, 114, 104).toFloat();
    icon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void MediaDisplay::AudioDisplay::resized() { envelope.setBounds (envelopeBounds (getWidth(), getHeight())); }

MediaDisplay::VideoDisplay::VideoDisplay (QuenlorTypes::MediaFileInfo& slot) : envelope (slot)
{
    addAndMakeVisible (envelope);
    activeConnection = active.changed.connect ([this] (bool on) {
        envelope.active.set (on);
        setVisible (on);
    });
}

MediaDisplay::VideoDisplay::~VideoDisplay() = default;

void MediaDisplay::VideoDisplay::resized() { envelope.setBounds (envelopeBounds (getWidth(), getHeight())); }

MediaDisplay::MediaDisplay (MediaSlotEdit& m)
    : media (m), audioDisplay (std::make_unique<AudioDisplay> (m.slot)), videoDisplay (std::make_unique<VideoDisplay> (m.slot))
{
    addChildComponent (*audioDisplay);
    addChildComponent (*videoDisplay);
    slotIndexConnection = media.slotIndex.changed.connect ([this] (int) { refresh(); });
    activeConnection = active.changed.connect ([this] (bool on) { onActiveChanged (on); });
    refresh();
}

MediaDisplay::~MediaDisplay()
{
    // The views' envelopes let go of the slot before the views go.
    filePathConnection.disconnect();
    audioDisplay->active.set (false);
    videoDisplay->active.set (false);
}

void MediaDisplay::resized()
{
    audioDisplay->setBounds (getLocalBounds());
    videoDisplay->setBounds (getLocalBounds());
}

void MediaDisplay::onActiveChanged (bool on)
{
    filePathConnection.disconnect();
    audioDisplay->active.set (false);
    videoDisplay->active.set (false);

    if (! on)
        return;

    filePathConnection = media.slot.filePath.changed.connect ([this] (const juce::String&) { refresh(); });
    refresh();
}

void MediaDisplay::refresh()
{
    bool isAudio = false;

    if (media.slotIndex.get() != -1 && active.get())
        isAudio = hasExtension (getAudioFileExtensions(), media.slot.filePath.get());

    audioDisplay->active.set (isAudio);
}
