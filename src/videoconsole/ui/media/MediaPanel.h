#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

struct MediaSlotEdit;
enum class ToggleGroup : int;

/** The MEDIA section of the scene builder's control column: it edits the media slot the
    scene builder has selected. An empty slot shows a drop area for a file dragged from the
    media library; a slot with a file shows the clip's path and, under it, the trim, fade and
    press controls of a sound clip or the play-mode controls of a video clip. Every edit goes
    into the slot's record, which carries it to the console. The height it needs is published
    in `preferredHeight`. Message thread. */
class MediaPanel : public juce::Component
{
public:
    class DropTarget;
    class AudioPanel;
    class VideoPanel;

    /** The pads panel's signal of a media file dropped on a slot: (slot index, file name). */
    using MediaDroppedSignal = sigslot::signal_st<std::pair<int, juce::String>>;

    /** builderDevice is the scene builder's console (the switch-to target list follows it);
        the section itself follows `selectedDevice`. All references must outlive the panel. */
    MediaPanel (const VideoConsoleHandle&, MediaSlotEdit&, Property<ToggleGroup>& toggleGroup,
                MediaDroppedSignal& mediaDropped);
    ~MediaPanel() override;

    /** Set by the control column while the section is open; the panel shows itself exactly
        while it is true. */
    Property<bool> active { false };

    /** The console being edited; the control column binds it to its own. */
    Property<DeviceUID> selectedDevice { noDeviceUID };

    /** 134 for the drop area, 46 for a file of neither kind, 314 for a sound clip, 160 for a
        video clip (189 while it switches to something when it ends). */
    Property<int> preferredHeight { 0 };

    void paint (juce::Graphics&) override;
    void resized() override;

    DropTarget& getDropTarget() noexcept { return *dropTarget; }
    AudioPanel& getAudioPanel() noexcept { return *audioPanel; }
    VideoPanel& getVideoPanel() noexcept { return *videoPanel; }
    juce::Label& getFileLabel() noexcept { return fileLabel; }
    juce::Component& getContent() noexcept { return content; }

private:
    void onActiveChanged (bool);
    void onToggleGroupChanged (ToggleGroup);
    void setDevice (DeviceUID);
    void refresh();

    MediaSlotEdit& edit;
    /** Follows selectedDevice: says when the console edited moves to another. */
    VideoConsoleHandle edited;
    std::unique_ptr<DropTarget> dropTarget;
    std::unique_ptr<juce::Drawable> clipIcon;
    juce::Label fileLabel;
    std::unique_ptr<AudioPanel> audioPanel;
    std::unique_ptr<VideoPanel> videoPanel;
    juce::Component content;
    sigslot::scoped_connection deviceConnection, slotIndexConnection, filePathConnection;
    sigslot::scoped_connection switchToConnection, toggleGroupConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE (MediaPanel)
};
