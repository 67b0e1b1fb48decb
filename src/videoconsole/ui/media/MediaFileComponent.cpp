#include "videoconsole/ui/media/MediaFileComponent.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/MediaGlyphs.h"

#include <algorithm>
#include <limits>

namespace
{
    /** A whole number of the console's media details: any JSON number, cut into an int's range. */
    int detail (const juce::var& value)
    {
        return Bounded::toInt ((double) value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    bool isListedAs (const std::vector<juce::String>& extensions, const juce::String& extension)
    {
        return std::any_of (extensions.begin(), extensions.end(),
                            [&extension] (const juce::String& e) { return e.equalsIgnoreCase (extension); });
    }
}

MediaLibraryPanel::FileComponent::FileComponent()
    : nameDisplay (std::make_unique<NameEditor> (14.0f, juce::Justification::centredLeft, NameEditor::ownerStarted, makeVideoFont (14.0f))),
      deleteButton ({}, juce::DrawableButton::ImageFitted)
{
    thumbnailView.setImagePlacement (juce::RectanglePlacement::centred);
    addChildComponent (thumbnailView);
    addAndMakeVisible (*nameDisplay);

    // The dustbin is drawn in when the button first shows: most rows of a long list never
    // offer it.
    deleteButton.setEdgeIndent (0);
    deleteButton.onClick = [this] { deleteRequested(); };
    addChildComponent (deleteButton);

    // Hovering or dragging on the thumbnail or the name counts as on the row.
    addMouseListener (this, true);

    connections.emplace_back (editable.changed.connect ([this] (bool) { updateDeleteButton(); }));
    connections.emplace_back (item.changed.connect ([this] (const QuenlorSFTPClient::Item&) { refresh(); }));
    connections.emplace_back (mediaInfo.changed.connect ([this] (const juce::var&) { refresh(); }));
}

MediaLibraryPanel::FileComponent::~FileComponent()
{
    removeMouseListener (this);
}

void MediaLibraryPanel::FileComponent::refresh()
{
    const auto& current = item.get();
    const auto& ext = current.extension;
    const auto& info = mediaInfo.get();
    const auto* object = info.getDynamicObject();

    // The placeholders are the same pictures for every file of a kind: one made stays.
    if (isListedAs (getAudioFileExtensions(), ext))
    {
        if (audioPlaceholder == nullptr)
            audioPlaceholder = MediaGlyphs::waveform();

        if (object != nullptr && object->hasProperty ("bitspersample") && object->hasProperty ("samplerate"))
            infoText = juce::String::formatted ("%d-bit %.1fkHz", detail (info["bitspersample"]), (double) info["samplerate"] / 1000.0);
    }
    else
    {
        audioPlaceholder.reset();

        if (isListedAs (getImageFileExtensions(), ext) || isVideoFile (ext))
        {
            if (current.thumbnail != nullptr && current.thumbnail->isValid())
            {
                thumbnailView.setImage (*current.thumbnail);
                thumbnailView.setVisible (true);
            }
            else if (picturePlaceholder == nullptr)
            {
                picturePlaceholder = MediaGlyphs::picture();
            }

            if (object != nullptr && object->hasProperty ("width") && object->hasProperty ("height"))
                infoText = juce::String::formatted ("%dx%d", detail (info["width"]), detail (info["height"]));
        }
    }

    extensionText = ext.removeCharacters (".");
    nameDisplay->name.set (current.name);
    repaint();
}

bool MediaLibraryPanel::FileComponent::isPointerOver() const
{
    const auto& desktop = juce::Desktop::getInstance();
    const auto anyPressed = std::any_of (desktop.getMouseSources().begin(), desktop.getMouseSources().end(),
                                         [] (const juce::MouseInputSource& s) { return s.isDragging(); });

    for (const auto& source : desktop.getMouseSources())
    {
        if (! (source.isMouse() || source.isPen() || anyPressed))
            continue;

        if (auto* under = source.getComponentUnderMouse(); under != nullptr && (under == this || isParentOf (under)))
            return true;
    }

    return false;
}

void MediaLibraryPanel::FileComponent::updateDeleteButton()
{
    const auto shown = editable.get() && isPointerOver();

    if (shown && deleteButton.getNormalImage() == nullptr)
    {
        const auto bin = MediaGlyphs::dustbin();
        deleteButton.setImages (bin.get());
    }

    deleteButton.setVisible (shown);
}

void MediaLibraryPanel::FileComponent::mouseEnter (const juce::MouseEvent&)
{
    updateDeleteButton();
}

void MediaLibraryPanel::FileComponent::mouseExit (const juce::MouseEvent&)
{
    updateDeleteButton();
}

juce::Image MediaLibraryPanel::FileComponent::makeDragImage()
{
    deleteButton.setVisible (false);
    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    updateDeleteButton();
    image.multiplyAllAlphas (0.6f);
    return image;
}

void MediaLibraryPanel::FileComponent::mouseDrag (const juce::MouseEvent&)
{
    if (isDragAndDropActive())
        return;

    const auto& current = item.get();
    const juce::var description (makeMediaDragText (current.name + current.extension));
    const auto image = makeDragImage();
    startDragging (description, this, juce::ScaledImage (image, 1.0), true);
}

void MediaLibraryPanel::FileComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> placeholderArea (13, 13, juce::jmax (juce::jmin (w - 6, 94) - 20, 0), juce::jmax (h - 26, 0));

    if (auto* placeholder = audioPlaceholder != nullptr ? audioPlaceholder.get() : picturePlaceholder.get(); placeholder != nullptr)
        placeholder->drawWithin (g, placeholderArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto area = getLocalBounds();
    g.setFont (makeVideoFont (14.0f));
    g.setColour (juce::Colour (0xff6c6c6c));
    g.drawText (infoText, juce::Rectangle<int> (107, 20, w - 110, 15).getIntersection (area), juce::Justification::centredLeft, true);
    g.drawText (extensionText, juce::Rectangle<int> (107, 35, w - 110, 15).getIntersection (area), juce::Justification::centredLeft, true);
}

void MediaLibraryPanel::FileComponent::paintOverChildren (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff8c8c8c));
    g.drawRoundedRectangle (3.5f, 3.5f, (float) juce::jmax (juce::jmin (w - 6, 94) - 1, 0), (float) juce::jmax (h - 7, 0), 2.42f, 1.0f);
}

void MediaLibraryPanel::FileComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto a = juce::jmin (w - 6, 104);

    thumbnailView.setBounds (4, 4, juce::jmax (juce::jmin (w - 6, 94) - 2, 0), juce::jmax (h - 8, 0));
    nameDisplay->setBounds (a + 3, 3, juce::jmax (0, (w - 6) - a), juce::jmax (0, juce::jmin (h - 6, 15)));

    const juce::Rectangle<int> corner (5, 20, juce::jmax (0, w - 10), juce::jmax (0, h - 25));
    const auto bw = juce::jmin (15, corner.getWidth()), bh = juce::jmin (15, corner.getHeight());
    deleteButton.setBounds (corner.getRight() - bw, corner.getBottom() - bh, bw, bh);
}
