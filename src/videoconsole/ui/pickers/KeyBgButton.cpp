#include "videoconsole/ui/pickers/KeyBgButton.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/TextForms.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

namespace
{
    /** The media file a drag carries when it may become a key background: sounds cannot. */
    juce::String keyBackgroundFileOf (const juce::var& description)
    {
        const auto name = readMediaDragText (description);
        return isAudioFileName (name) ? juce::String() : name;
    }
}

KeyBgButton::KeyBgButton (const VideoConsoleHandle& s, QuenlorTypes::VideoInput& in)
    : juce::Button ({}), console (s), current (console.info()), input (in), selector (console)
{
    selector.videoInputIndex = -1;

    onClick = [this] {
        selector.videoInputIndex = input.index.get();
        selector.showMenu (*this, 0, 0);
    };

    // The window's current console, bound once: it announces what differs when it moves.
    backgroundConnection = input.keyLayer.changed.connect ([this] (const MultiLayerSource&) { updateText(); });

    for (auto& other : current.videoInputs)
        nameConnections.emplace_back (other.name.changed.connect ([this] (const juce::String&) { updateText(); }));

    // With no console it names nothing; it may come or go with no name differing.
    movedConnection = console.moved().connect ([this] { updateText(); });
    updateText();
}

KeyBgButton::~KeyBgButton()
{
    nameConnections.clear();
    backgroundConnection.disconnect();
    movedConnection.disconnect();
}

void KeyBgButton::updateText()
{
    if (! console.isHeld())
    {
        setButtonText ({});
        repaint();
        return;
    }

    auto& model = current;
    const auto source = input.keyLayer.get();
    const auto number = (juce::int64) parseLeadingInt (source.name.toRawUTF8()) - 1;
    juce::String shownText;

    switch (source.kind)
    {
        case 0:
            shownText = juce::translate ("TRANSPARENT").toUpperCase();
            break;
        case 1:
            // An unnamed input reads empty here: the picker's "CAM-" name is not repeated.
            if (juce::isPositiveAndBelow (number, (juce::int64) model.videoInputs.size()))
                shownText = model.videoInputs[(size_t) number].name.get();
            break;
        case 2:
            if (juce::isPositiveAndBelow (number, (juce::int64) model.mediaFiles.size()))
                shownText = model.mediaFiles[(size_t) number].name.get();
            break;
        case 3:
            shownText = source.getFileName();
            break;
        default:
            break;
    }

    setButtonText (shownText);
    repaint();
}

void KeyBgButton::paintButton (juce::Graphics& g, bool, bool)
{
    const juce::Colour textColour (0xffb7b7b7u);

    if (dragHoverName.isNotEmpty())
    {
        g.setColour (juce::Colour (0xff575757u));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }

    g.setColour (textColour);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) std::max (getWidth() - 1, 0), (float) std::max (getHeight() - 1, 0), 3.0f, 1.0f);

    g.setFont (makeVideoFont (14.0f));
    g.drawText (dragHoverName.isNotEmpty() ? dragHoverName : getButtonText(),
                getLocalBounds().withTrimmedLeft (std::min (11, getWidth())), juce::Justification::centred, true);
}

bool KeyBgButton::isInterestedInDragSource (const SourceDetails& details)
{
    return keyBackgroundFileOf (details.description).isNotEmpty();
}

void KeyBgButton::itemDragEnter (const SourceDetails& details)
{
    dragHoverName = keyBackgroundFileOf (details.description);
    repaint();
}

void KeyBgButton::itemDragExit (const SourceDetails&)
{
    dragHoverName.clear();
    repaint();
}

void KeyBgButton::itemDropped (const SourceDetails& details)
{
    // The drop's own description decides, so a drop that arrives without an enter never
    // writes an empty file name.
    const auto name = keyBackgroundFileOf (details.description);
    dragHoverName.clear();

    if (name.isNotEmpty())
        input.keyLayer.forceSet (MultiLayerSource (3, 0, name));

    repaint();
}
