#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class NameEditor;

/** One file of the media library: its thumbnail or a placeholder, its name, its resolution
    or sample format and its extension. While editable and under the pointer it offers a
    delete button; a drag carries the file's name to the scene editor's drop areas.
    Message thread. */
class MediaLibraryPanel::FileComponent : public juce::Component,
                                         public juce::DragAndDropContainer
{
public:
    FileComponent();
    ~FileComponent() override;

    Property<bool> editable { false };
    Property<QuenlorSFTPClient::Item> item;
    Property<juce::var> mediaInfo;

    sigslot::signal<> deleteRequested;

    const juce::String& getInfoText() const noexcept { return infoText; }
    const juce::String& getExtensionText() const noexcept { return extensionText; }
    bool hasAudioPlaceholder() const noexcept { return audioPlaceholder != nullptr; }
    bool hasPicturePlaceholder() const noexcept { return picturePlaceholder != nullptr; }
    juce::ImageComponent& getThumbnailView() noexcept { return thumbnailView; }
    NameEditor& getNameDisplay() noexcept { return *nameDisplay; }
    juce::DrawableButton& getDeleteButton() noexcept { return deleteButton; }

    /** The picture a drag of this row shows: the row without its delete button, at 60 %. */
    juce::Image makeDragImage();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void refresh();
    void updateDeleteButton();

private:
    bool isPointerOver() const;

    juce::ImageComponent thumbnailView;
    std::unique_ptr<juce::Drawable> audioPlaceholder, picturePlaceholder;
    std::unique_ptr<NameEditor> nameDisplay;
    juce::DrawableButton deleteButton;
    juce::String infoText, extensionText;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (FileComponent)
};
