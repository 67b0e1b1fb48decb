#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/network/NDIGroupsEditor.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

#include <array>
#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class QuenlorInfo;
class VLZTextEditor;

/** The NDI sender's settings: its connection (TCP, or multicast with its address, netmask and
    TTL, written by "Apply" or "Default"), its stream format (written when picked) and the
    groups it announces itself in. Bound once to the window's current console (with none, to
    the no-console record); what was typed is dropped when the console moves. */
class QuenlorNetworkPanel::NDISenderPanel : public juce::Component,
                                            public juce::ComboBox::Listener
{
public:
    NDISenderPanel (const VideoConsoleHandle&);
    ~NDISenderPanel() override;

    enum Stream
    {
        hx = 0,
        videoCodec,
        bitrate,
        audioCodec
    };

    static constexpr int tcp = 0, multicast = 3;

    juce::ComboBox& getTypeCombo() noexcept { return typeCombo; }
    /** 0 address, 1 netmask, 2 TTL. */
    VLZTextEditor& getMulticastField (int index) noexcept { return *fields[(size_t) index]; }
    juce::TextButton& getDefaultButton() noexcept { return defaultButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }
    juce::Label& getWarning() noexcept { return warning; }
    juce::ComboBox& getStreamCombo (Stream s) noexcept { return streamCombos[(size_t) s]; }
    NDIGroupsEditor& getGroups() noexcept { return groups; }

    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

private:
    void bindToModel();
    /** Shows the current console's values, dropping what was typed. */
    void showConsole();
    void connectionTypeChanged (int);
    void multicastTextChanged (int field, const juce::String&);
    void refreshConnectionButtons();
    void applyConnection();
    void commitConnection (int type);
    void applyDefaultMulticast();
    void writeMulticast (const juce::String& address, const juce::String& netmask, const juce::String& ttl);
    bool fieldsDifferFromConsole() const;
    QuenlorInfo& model();

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;

    juce::Label connectionHeader, typeLabel, warning, streamHeader, groupHeader;
    std::array<FillComponent, 3> lines { FillComponent { juce::Colours::white, FillComponent::rectangle, 0.0f },
                                         FillComponent { juce::Colours::white, FillComponent::rectangle, 0.0f },
                                         FillComponent { juce::Colours::white, FillComponent::rectangle, 0.0f } };
    juce::ComboBox typeCombo;
    std::array<std::unique_ptr<VLZTextEditor>, 3> fields;
    juce::TextButton defaultButton, applyButton;
    std::array<juce::Label, 4> streamLabels;
    std::array<juce::ComboBox, 4> streamCombos;
    NDIGroupsEditor groups;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;

    // What the console last reported.
    int consoleType = 0;
    juce::IPAddress consoleAddress, consoleNetmask;
    juce::String consoleTtl;

    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> fieldConnections, modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDISenderPanel)
};
