#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class QuenlorInfo;

/** Names where a media clip switches to when it ends (an input, a scene or a media slot of
    the window's current console) and opens the switch-to picker when clicked. It follows the
    names of everything it could name, so a rename on the console shows at once. Message
    thread only. */
class SwitchToButton : public juce::Button
{
public:
    enum ColourIds
    {
        textColourId = 0x1000103
    };

    static constexpr juce::uint32 unsetTextColour = 0xff808080;
    static constexpr juce::uint32 chosenTextColour = 0xffb7b7b7;

    /** The slot's play mode and index are the media slot's being edited; all four must
        outlive the button. */
    SwitchToButton (const VideoConsoleHandle&, Property<MediaPlayMode>& playMode,
                    Property<int>& slotIndex);
    ~SwitchToButton() override;

    /** True while the text names no usable target ("SELECT"). */
    bool isUnset() const noexcept { return unset; }

    SwitchToSelector& getSelector() noexcept { return selector; }

    void updateText();

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    Property<MediaPlayMode>& playMode;
    Property<int>& slotIndex;
    SwitchToSelector selector;
    bool unset = false;
    std::vector<sigslot::scoped_connection> nameConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchToButton)
};
