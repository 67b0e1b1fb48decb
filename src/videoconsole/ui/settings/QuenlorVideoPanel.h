#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AlertWindowLookAndFeel;
class VideoConsoleHandle;

/** The video console's "Video" settings: one of four sub-panels at a time, chosen by `mode`.
    Its message boxes carry the warning triangle: the sub-panels inherit its look-and-feel.
    Each sub-panel follows the selected console itself. Message thread. */
class QuenlorVideoPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        Outputs = 0,
        FrameRate = 1,
        Switching = 2,
        Recording = 3
    };

    class OutputsPanel;
    class FrameRatePanel;
    class SwitchingPanel;
    class RecordingPanel;

    /** Both outlive the page. */
    QuenlorVideoPanel (const VideoConsoleHandle&);
    ~QuenlorVideoPanel() override;

    /** Set by the device configuration page's sub-mode buttons. */
    Property<Mode> mode { Mode::Outputs };

    /** In the order of the modes. */
    std::array<juce::Component*, 4> getSubPanels() const;

    void resized() override;

private:
    void showPanel (Mode m);

    std::unique_ptr<OutputsPanel> outputs;
    std::unique_ptr<FrameRatePanel> frameRate;
    std::unique_ptr<SwitchingPanel> switching;
    std::unique_ptr<RecordingPanel> recording;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorVideoPanel)
};
