#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/network/NDIGroupsEditor.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

#include <vector>

class QuenlorInfo;

/** The NDI receiver's settings: its connection type, written when picked, and the groups it
    looks in. Bound once to the window's current console (with none, to the no-console
    record); what was typed is dropped when the console moves. */
class QuenlorNetworkPanel::NDIReceiverPanel : public juce::Component,
                                              public juce::ComboBox::Listener
{
public:
    NDIReceiverPanel (const VideoConsoleHandle&);
    ~NDIReceiverPanel() override;

    juce::ComboBox& getTypeCombo() noexcept { return typeCombo; }
    juce::Label& getWarning() noexcept { return warning; }
    NDIGroupsEditor& getGroups() noexcept { return groups; }

    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

private:
    /** Shows the current console's values, dropping what was typed. */
    void showConsole();
    void connectionTypeChanged (int);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label connectionHeader, typeLabel, warning, groupHeader;
    FillComponent connectionLine { juce::Colours::white, FillComponent::rectangle, 0.0f };
    FillComponent groupLine { juce::Colours::white, FillComponent::rectangle, 0.0f };
    juce::ComboBox typeCombo;
    NDIGroupsEditor groups;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIReceiverPanel)
};
