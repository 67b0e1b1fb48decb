#include "videoconsole/ui/media/MediaStorageIndicator.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/FormatByteSize.h"
#include "videoconsole/ui/media/MediaGlyphs.h"

juce::String getMediaStorageLabel (const VideoConsoleHandle& console, DeviceUID uid)
{
    const auto name = console.on (uid).info().mediaStorage.name.get();

    if (name.isNotEmpty())
        return name;

    return console.on (uid).mirror().boardModel.get() != 0 ? juce::translate ("MEDIA STORAGE")
                                                           : juce::translate ("MICRO SD");
}

MediaLibraryPanel::uSDComponent::uSDComponent (const VideoConsoleHandle& s)
    : console (s), current (s.info()), cardIcon (MediaGlyphs::memoryCard())
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& storage = current.mediaStorage;

    for (auto* bytes : { &storage.usedBytes, &storage.totalBytes })
        modelConnections.emplace_back (bytes->changed.connect ([this] (std::uint64_t) { refresh(); }));

    modelConnections.emplace_back (storage.name.changed.connect ([this] (const juce::String&) { refresh(); }));
    modelConnections.emplace_back (storage.present.changed.connect ([this] (bool) { refresh(); }));

    // The title may come from the slot's board, which is not in the console's model.
    deviceConnection = console.moved().connect ([this] { refresh(); });
}

MediaLibraryPanel::uSDComponent::~uSDComponent() = default;

void MediaLibraryPanel::uSDComponent::refresh()
{
    // With no console the last drawing stays.
    const auto uid = console.key();

    if (! uid.isDevice())
        return;

    const auto& storage = current.mediaStorage;
    present = storage.present.get();

    if (present)
    {
        title = getMediaStorageLabel (console, uid);
        const auto used = storage.usedBytes.get(), total = storage.totalBytes.get();
        usage = (float) Bounded::fraction (used, total);
        usageText = formatByteSize (used) + " of " + formatByteSize (total) + " used";
    }

    repaint();
}

juce::Rectangle<int> MediaLibraryPanel::uSDComponent::getFillBounds() const
{
    const auto track = getWidth() - 6;
    // A report with more used than total fills the bar, never more.
    return juce::Rectangle<int> (3, 16, Bounded::toInt ((float) track * usage, 0, juce::jmax (track, 0)), 4)
        .getIntersection (getLocalBounds());
}

juce::Colour MediaLibraryPanel::uSDComponent::getFillColour() const
{
    return juce::Colour (usage >= 0.9f ? 0xffff0055 : 0xff1fd6ef);
}

void MediaLibraryPanel::uSDComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto area = getLocalBounds();
    auto cut = [&area] (juce::Rectangle<int> r) { return r.getIntersection (area); };

    if (! present)
    {
        g.setFont (makeVideoFont (14.5f));
        g.setColour (juce::Colour (0xff6c6c6c));
        g.drawText (juce::translate ("PLEASE INSERT A MICRO SD"), cut ({ 0, 0, w, 13 }), juce::Justification::centredLeft, true);
        g.drawText (juce::translate ("CARD TO IMPORT MEDIA"), cut ({ 0, 19, w, 13 }), juce::Justification::centredLeft, true);
        return;
    }

    if (cardIcon != nullptr)
        cardIcon->drawWithin (g, cut ({ 3, 0, juce::jmin (w - 6, 16), 13 }).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (0xffb7b7b7));
    g.setFont (makeVideoFont (16.0f));
    g.drawText (title, cut ({ 29, 0, w - 32, 13 }), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff375266));
    g.fillRect (cut ({ 3, 16, w - 6, 4 }));
    g.setColour (getFillColour());
    g.fillRect (getFillBounds());

    g.setColour (juce::Colour (0xff6c6c6c));
    g.setFont (makeVideoFont (14.0f));
    g.drawText (usageText, cut ({ 3, 25, w - 6, 12 }), juce::Justification::centredLeft, true);
}
