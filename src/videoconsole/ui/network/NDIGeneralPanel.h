#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class QuenlorInfo;
class VLZTextEditor;

/** The console's NDI discovery server: on or off, and its address. Bound once to the window's
    current console (with none, to the no-console record); what was typed is dropped when the
    current console moves. */
class QuenlorNetworkPanel::NDIGeneralPanel : public juce::Component
{
public:
    NDIGeneralPanel (const VideoConsoleHandle&);
    ~NDIGeneralPanel() override;

    juce::ToggleButton& getSwitch() noexcept { return discoverySwitch; }
    VLZTextEditor& getAddressField() noexcept { return *addressField; }
    juce::TextButton& getDefaultButton() noexcept { return defaultButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }

    void resized() override;

private:
    /** Shows the current console's values, dropping what was typed. */
    void showConsole();
    void discoveryEnabledChanged (bool);
    void discoveryServerChanged (const juce::String&);
    void refreshDiscoveryButtons();
    void toggleDiscovery();
    void applyDiscoveryServer();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label header;
    juce::ToggleButton discoverySwitch;
    FillComponent line { juce::Colours::white, FillComponent::rectangle, 0.0f };
    std::unique_ptr<VLZTextEditor> addressField;
    juce::TextButton defaultButton, applyButton;
    juce::String rememberedAddress;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIGeneralPanel)
};
