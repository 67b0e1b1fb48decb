#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class VideoConsoleHandle;

/** The video console's "Audio" settings: one sub-panel per audio output, one at a time,
    chosen by `mode`. The page is on screen while `shown`; the HDMI sub-panel follows the
    console only while its own `shown` is set. Message thread. */
class QuenlorOutputsPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        None = 0,
        Headphones = 1,
        Monitor = 2,
        Multitrack = 3,
        HdmiOutput = 4
    };

    class HeadphonesPanel;
    class MonitorPanel;
    class MultitrackPanel;
    class HDMIOutputPanel;

    /** Both outlive the page. */
    QuenlorOutputsPanel (const VideoConsoleHandle&);
    ~QuenlorOutputsPanel() override;

    /** Set by the device configuration page only. */
    Property<bool> shown { false };
    Property<Mode> mode { Mode::Headphones };

    /** Shows the sub-panel of that mode and hides the others. */
    void showPanel (Mode m);

    /** Headphones, monitor, multitrack, HDMI output. */
    std::array<juce::Component*, 4> getSubPanels() const;
    HDMIOutputPanel& getHdmiOutputPanel() noexcept { return *hdmiOutput; }

    void resized() override;

private:
    std::unique_ptr<HeadphonesPanel> headphones;
    std::unique_ptr<MonitorPanel> monitor;
    std::unique_ptr<MultitrackPanel> multitrack;
    std::unique_ptr<HDMIOutputPanel> hdmiOutput;
    sigslot::scoped_connection shownConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorOutputsPanel)
};
