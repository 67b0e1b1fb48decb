#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuenlorInfo;

/** The console's frame rate: one button per rate, the current one lit. A change interrupts
    everything the console does, so it is confirmed; it is refused while the console records
    or is live, and above 30 fps while ISO recording is on (unless the update mode lifts that
    limit). The highlight follows the console's report, never the click. */
class QuenlorVideoPanel::FrameRatePanel : public juce::Component
{
public:
    /** Both outlive the page. */
    FrameRatePanel (const VideoConsoleHandle&);
    ~FrameRatePanel() override;

    /** In ascending order of the rates. */
    const std::vector<std::unique_ptr<juce::TextButton>>& getButtons() const noexcept { return buttons; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void frameRateChanged (int code);
    void updateEnablement();
    void requestFrameRate (int code);
    void applyFrameRate (DeviceUID uid, int code, bool limitLifted);

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label title;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::unique_ptr<juce::Drawable> warningIcon;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameRatePanel)
};
