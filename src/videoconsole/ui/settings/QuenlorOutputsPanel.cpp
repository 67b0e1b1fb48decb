#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include "videoconsole/ui/settings/QuenlorHDMIOutputPanel.h"
#include "videoconsole/ui/settings/QuenlorHeadphonesPanel.h"
#include "videoconsole/ui/settings/QuenlorMonitorPanel.h"
#include "videoconsole/ui/settings/QuenlorMultitrackPanel.h"

QuenlorOutputsPanel::QuenlorOutputsPanel (const VideoConsoleHandle& console)
    : headphones (std::make_unique<HeadphonesPanel> (console)),
      monitor (std::make_unique<MonitorPanel> (console)),
      multitrack (std::make_unique<MultitrackPanel> (console)),
      hdmiOutput (std::make_unique<HDMIOutputPanel> (console))
{
    setVisible (false);

    for (auto* panel : getSubPanels())
        addChildComponent (panel);

    shownConnection = shown.changed.connect ([this] (bool s) {
        showPanel (s ? mode.get() : Mode::None);
        setVisible (s);
    });
    modeConnection = mode.changed.connect ([this] (Mode m) { showPanel (m); });
    showPanel (mode.get());
}

QuenlorOutputsPanel::~QuenlorOutputsPanel()
{
    shownConnection.disconnect();
    modeConnection.disconnect();
    hdmiOutput.reset();
    multitrack.reset();
    monitor.reset();
    headphones.reset();
}

std::array<juce::Component*, 4> QuenlorOutputsPanel::getSubPanels() const
{
    return { headphones.get(), monitor.get(), multitrack.get(), hdmiOutput.get() };
}

void QuenlorOutputsPanel::showPanel (Mode m)
{
    headphones->setVisible (m == Mode::Headphones);
    monitor->setVisible (m == Mode::Monitor);
    multitrack->setVisible (m == Mode::Multitrack);
    // The HDMI panel shows itself from its flag, and follows the console only while it is set.
    hdmiOutput->shown.set (m == Mode::HdmiOutput);
}

void QuenlorOutputsPanel::resized()
{
    for (auto* panel : getSubPanels())
        panel->setBounds (getLocalBounds());
}
