#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/settings/QuenlorFrameRatePanel.h"
#include "videoconsole/ui/settings/QuenlorRecordingPanel.h"
#include "videoconsole/ui/settings/QuenlorSwitchingPanel.h"
#include "videoconsole/ui/settings/QuenlorVideoOutputsPanel.h"

QuenlorVideoPanel::QuenlorVideoPanel (const VideoConsoleHandle& console)
    : outputs (std::make_unique<OutputsPanel> (console)),
      frameRate (std::make_unique<FrameRatePanel> (console)),
      switching (std::make_unique<SwitchingPanel> (console)),
      recording (std::make_unique<RecordingPanel> (console)),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    setLookAndFeel (alertLookAndFeel.get());

    for (auto* panel : getSubPanels())
        addChildComponent (panel);

    modeConnection = mode.changed.connect ([this] (Mode m) { showPanel (m); });
    showPanel (mode.get());
}

QuenlorVideoPanel::~QuenlorVideoPanel()
{
    modeConnection.disconnect();
    setLookAndFeel (nullptr);
    alertLookAndFeel.reset();
    recording.reset();
    switching.reset();
    frameRate.reset();
    outputs.reset();
}

std::array<juce::Component*, 4> QuenlorVideoPanel::getSubPanels() const
{
    return { outputs.get(), frameRate.get(), switching.get(), recording.get() };
}

void QuenlorVideoPanel::showPanel (Mode m)
{
    const auto panels = getSubPanels();

    for (size_t i = 0; i < panels.size(); ++i)
        panels[i]->setVisible ((int) m == (int) i);
}

void QuenlorVideoPanel::resized()
{
    for (auto* panel : getSubPanels())
        panel->setBounds (getLocalBounds());
}
