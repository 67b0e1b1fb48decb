#include "videoconsole/ui/media/MediaPanel.h"

#include "devices/videoconsole/model/SourceNames.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/ClipGlyphs.h"
#include "videoconsole/ui/media/MediaPanelSections.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"

namespace
{
    // The control column's value of the MEDIA section.
    constexpr auto mediaSection = (ToggleGroup) 4;

    constexpr int dropAreaHeight = 134, fileRowHeight = 46, audioColumnHeight = 268, videoColumnHeight = 114,
                  switchToRowHeight = 29;
}

MediaPanel::MediaPanel (const VideoConsoleHandle& console, MediaSlotEdit& slotEdit,
                        Property<ToggleGroup>& toggleGroup, MediaDroppedSignal& mediaDropped)
    : edit (slotEdit), edited (console.following (selectedDevice))
{
    dropTarget = std::make_unique<DropTarget> (mediaDropped, edit.slotIndex);
    clipIcon = ClipGlyphs::clip();
    clipIcon->replaceColour (juce::Colours::black, juce::Colours::white);

    fileLabel.setFont (makeVideoFont (16.0f));
    fileLabel.setJustificationType (juce::Justification::centredLeft);
    fileLabel.setMinimumHorizontalScale (1.0f);

    audioPanel = std::make_unique<AudioPanel> (edit.slot);
    videoPanel = std::make_unique<VideoPanel> (console, edit);

    for (auto* c : std::initializer_list<juce::Component*> { dropTarget.get(), &fileLabel, audioPanel.get(), videoPanel.get() })
        content.addChildComponent (c);

    addAndMakeVisible (content);

    slotIndexConnection = edit.slotIndex.changed.connect ([this] (int) { refresh(); });
    switchToConnection = videoPanel->switchToShown.changed.connect ([this] (bool) { refresh(); });
    toggleGroupConnection = toggleGroup.changed.connect ([this] (ToggleGroup g) { onToggleGroupChanged (g); });
    activeConnection = active.changed.connect ([this] (bool on) { onActiveChanged (on); });

    content.setVisible (toggleGroup.get() == mediaSection);
    setVisible (false);
    repaint();
}

MediaPanel::~MediaPanel()
{
    // The sub-panels drop their own connections; ours go before the members they reach.
    deviceConnection.disconnect();
    filePathConnection.disconnect();
}

void MediaPanel::onToggleGroupChanged (ToggleGroup group)
{
    content.setVisible (group == mediaSection);
    repaint();
}

void MediaPanel::onActiveChanged (bool on)
{
    deviceConnection.disconnect();
    auto uid = noDeviceUID;

    if (on)
    {
        deviceConnection = edited.moved().connect ([this] { setDevice (edited.key()); });
        uid = edited.key();
    }

    setDevice (uid);
    setVisible (on);
}

void MediaPanel::setDevice (DeviceUID uid)
{
    audioPanel->active.set (false);
    videoPanel->active.set (false);
    filePathConnection.disconnect();

    if (! uid.isDevice())
        return;

    filePathConnection = edit.slot.filePath.changed.connect ([this] (const juce::String&) { refresh(); });
    refresh();
}

void MediaPanel::refresh()
{
    bool noFile = true, isAudio = false, isVideo = false, showDropTarget = false, showFileLabel = false;

    if (active.get() && edited.key().isDevice() && edit.slotIndex.get() != -1)
    {
        const auto path = edit.slot.filePath.get();
        fileLabel.setText (path, juce::dontSendNotification);
        noFile = path.isEmpty() || path == "/";
        showFileLabel = ! noFile;
        showDropTarget = noFile;
        isAudio = hasExtension (getAudioFileExtensions(), path);
        isVideo = hasExtension (getVideoFileExtensions(), path);
    }

    dropTarget->setVisible (showDropTarget);
    fileLabel.setVisible (showFileLabel);
    audioPanel->active.set (isAudio);
    videoPanel->active.set (isVideo);

    auto height = noFile ? dropAreaHeight : fileRowHeight;

    if (isAudio)
        height += audioColumnHeight;

    if (isVideo)
        height += videoColumnHeight + (videoPanel->switchToShown.get() ? switchToRowHeight : 0);

    preferredHeight.set (height);
    repaint();
}

void MediaPanel::paint (juce::Graphics& g)
{
    if (! content.isVisible() || ! fileLabel.isVisible())
        return;

    const auto labelY = fileLabel.getY(), labelH = fileLabel.getHeight();
    const auto area = juce::Rectangle<int> (5, labelY + (labelH - 10) / 2 - 2, 21, 14).toFloat();
    clipIcon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void MediaPanel::resized()
{
    const auto w = std::max (getWidth(), 0);
    const auto r = std::max (getHeight() - 18, 0);
    content.setBounds (0, 0, getWidth(), getHeight());
    dropTarget->setBounds (0, 9, w, 125);

    const auto x = std::min (w, 26);
    const auto l = std::min (r, 27);
    fileLabel.setBounds (x, 9, w - x, l);

    const auto gap = std::min (r - l, 10);
    audioPanel->setBounds (0, 9 + l + gap, w, r - l - gap);
    videoPanel->setBounds (0, 9 + l + gap, w, r - l - gap);
}
