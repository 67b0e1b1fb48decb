#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace QuenlorTypes
{
    struct VideoInput;
}

/** Names the background of a keyed video input and opens the key background picker when
    clicked; a media file dragged from the media library (not an audio file) becomes the
    background when dropped on it. It stays inert until its device names a console, then
    follows the input's background and the console's input names. Message thread only. */
class KeyBgButton : public juce::Button,
                    public juce::DragAndDropTarget
{
public:
    /** The session and the input record must outlive the button. */
    KeyBgButton (const VideoConsoleHandle&, QuenlorTypes::VideoInput& input);
    ~KeyBgButton() override;

    /** The console whose names the button shows; the owner sets it. */
    Property<DeviceUID> keyBackgroundDevice { noDeviceUID };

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
    void onDeviceChanged (const DeviceUID&);

    VideoConsoleHandle console;
    QuenlorTypes::VideoInput& input;
    KeyBgSelector selector;
    juce::String dragHoverName;
    sigslot::scoped_connection deviceConnection, backgroundConnection;
    std::vector<sigslot::scoped_connection> nameConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBgButton)
};
