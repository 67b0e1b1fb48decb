#pragma once

#include "devices/videoconsole/model/ShowRecords.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/media/ClipEditingWidgets.h"
#include "videoconsole/ui/media/MediaPanel.h"
#include "videoconsole/ui/media/MediaTrimRange.h"
#include "videoconsole/ui/pickers/SwitchToButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The drop area of an empty media slot: it takes a media file dragged from the media library
    and hands (slot, file name) to the pads panel's signal; the slot changes when the console
    reports the new file. */
class MediaPanel::DropTarget : public juce::Component,
                               public juce::DragAndDropTarget
{
public:
    DropTarget (MediaDroppedSignal& mediaDropped, Property<int>& slotIndex);
    ~DropTarget() override;

    /** The name of the file an accepted drag holds over the target; empty otherwise. */
    juce::String dragHoverName;

    void paint (juce::Graphics&) override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    MediaDroppedSignal& mediaDropped;
    Property<int>& slotIndex;
};

/** The controls of a sound clip: start and end, the fades, and how a press plays it (toggle,
    hold or one shot, loop, replay or continue). It follows the slot while `active`. */
class MediaPanel::AudioPanel : public juce::Component,
                               public juce::Button::Listener
{
public:
    explicit AudioPanel (QuenlorTypes::MediaFileInfo& slot);
    ~AudioPanel() override;

    /** True while the slot holds a sound clip and the section is open. */
    Property<bool> active { false };

    /** The slot's trim points as the spinners show and set them. */
    MediaTrimRange trim;

    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::Label startEndLabel;
    FillComponent separator1;
    EnvelopeSpinner startSpinner, endSpinner;
    juce::Label fadeLabel;
    EnvelopeSpinner fadeInSpinner, fadeOutSpinner;
    FillComponent separator2;
    juce::Label playbackLabel;
    FillComponent separator3;
    ToggleWithLabel pressModeButton, loopButton, replayButton;

private:
    void onActiveChanged (bool);
    void showPressMode (NimboPad::PressModeType);
    void showPlayMode (const MediaPlayMode&);
    void showReplay (bool);

    QuenlorTypes::MediaFileInfo& slot;
    std::unique_ptr<juce::Drawable> toggleIcon, holdIcon, oneShotIcon, loopIcon, loopOffIcon, replayIcon, continueIcon;
    sigslot::scoped_connection pressModeConnection, playModeConnection, replayConnection, activeConnection;
};

/** The controls of a video clip: play once, loop, or switch to an input, a scene or a media
    slot when it ends, with the target's button. It follows the slot while `active`. */
class MediaPanel::VideoPanel : public juce::Component,
                               public juce::Button::Listener
{
public:
    VideoPanel (const VideoConsoleHandle&, MediaSlotEdit&);
    ~VideoPanel() override;

    /** True while the slot holds a video clip and the section is open. */
    Property<bool> active { false };

    /** True while the clip switches to an input, a scene or a media slot when it ends. */
    Property<bool> switchToShown { false };

    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::Label playbackLabel;
    FillComponent separator;
    ToggleWithLabel onceButton, loopButton, switchToToggle;

    /** Names the input, scene or media slot switched to, and picks it. */
    SwitchToButton switchToTarget;

private:
    void onActiveChanged (bool);
    void showPlayMode (const MediaPlayMode&);

    QuenlorTypes::MediaFileInfo& slot;
    sigslot::scoped_connection playModeConnection, activeConnection;
};
