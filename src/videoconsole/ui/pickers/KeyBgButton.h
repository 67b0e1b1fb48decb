#pragma once

#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class QuenlorInfo;

namespace QuenlorTypes
{
    struct VideoInput;
}

/** Names the background of a keyed video input and opens the key background picker when
    clicked; a media file dragged from the media library (not an audio file) becomes the
    background when dropped on it. It is bound once to the input's background and the input
    names of the window's current console, and names nothing while no slot holds that console.
    Message thread only. */
class KeyBgButton : public juce::Button,
                    public juce::DragAndDropTarget
{
public:
    /** The session and the input record must outlive the button. */
    KeyBgButton (const VideoConsoleHandle&, QuenlorTypes::VideoInput& input);
    ~KeyBgButton() override;

    /** The file name of a media drag over the button, empty otherwise. */
    const juce::String& getDragHoverName() const noexcept { return dragHoverName; }

    KeyBgSelector& getSelector() noexcept { return selector; }

    void updateText();

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    QuenlorTypes::VideoInput& input;
    KeyBgSelector selector;
    juce::String dragHoverName;
    sigslot::scoped_connection movedConnection, backgroundConnection;
    std::vector<sigslot::scoped_connection> nameConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBgButton)
};
