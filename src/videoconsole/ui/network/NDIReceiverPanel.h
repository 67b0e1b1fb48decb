#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/network/NDIGroupsEditor.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

#include <vector>

/** The NDI receiver's settings: its connection type, written when picked, and the groups it
    looks in. Follows the selected console; with none it keeps what it shows. */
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
    void deviceChanged (DeviceUID);
    void connectionTypeChanged (int);

    VideoConsoleHandle console;
    Property<DeviceUID>& deviceUID;
    juce::Label connectionHeader, typeLabel, warning, groupHeader;
    FillComponent connectionLine { juce::Colours::white, FillComponent::rectangle, 0.0f };
    FillComponent groupLine { juce::Colours::white, FillComponent::rectangle, 0.0f };
    juce::ComboBox typeCombo;
    NDIGroupsEditor groups;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIReceiverPanel)
};
