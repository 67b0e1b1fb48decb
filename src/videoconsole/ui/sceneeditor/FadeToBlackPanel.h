#pragma once

#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuenlorInfo;

/** The fade-to-black section of the scene builder: whether the console's FTB button works,
    with a warning line under the switch. While `active` the switch is bound both ways to the
    setting of the window's current console; inactive, it is hidden and bound to nothing.
    Message thread. */
class FadeToBlackPanel : public juce::Component
{
public:
    /** The session must outlive the panel. */
    explicit FadeToBlackPanel (const VideoConsoleHandle&);
    ~FadeToBlackPanel() override;

    Property<bool> active { false };

    void onActiveChanged (bool isActive);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label header;
    FillComponent rule { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 3.0f };
    TextToggle ftbSwitch { TextToggle::labelledSwitch };

    /** Where paint puts the icon and the warning at the current size. */
    juce::Rectangle<int> getIconArea() const;
    juce::Rectangle<int> getWarningArea() const;

private:
    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<juce::Drawable> infoIcon;
    sigslot::scoped_connection activeConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FadeToBlackPanel)
};
