#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/network/DHCPPopover.h"
#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"

#include <memory>

class AlertWindowLookAndFeel;
class QuenlorInfo;
#include <vector>

/** The console's wired connection: its state and, when connected, its address, netmask and
    gateway; "Advanced" opens the address editor in a call-out box over the desktop, whose
    requests this panel checks and writes to the console's settings. Message thread. */
class QuenlorNetworkConnectionsPanel::EthernetPanel : public juce::Component
{
public:
    EthernetPanel (const VideoConsoleHandle&);
    ~EthernetPanel() override;

    Property<bool> shown { false };

    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::TextButton& getAdvancedButton() noexcept { return advancedButton; }
    DHCPPopover& getEditor() noexcept { return editor; }
    const juce::Drawable* getStateIcon() const noexcept { return stateIcon.get(); }
    juce::Colour getStateColour() const noexcept { return stateColour; }
    /** The three rows drawn (address, netmask, gateway), empty while they are hidden. */
    const juce::StringArray& getRows() const noexcept { return rowTexts; }

    /** The call-out box holding the editor, or null. */
    juce::CallOutBox* getEditorBox() const;

    /** The console's settings into the editor, and the editor into a call-out box. */
    void showDHCPPopover();
    /** Checks the editor's settings: the first invalid field is refused in a message box,
        otherwise they are written to the console. */
    void applyNetworkSettings (DHCPPopover::ApplyMode);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void shownChanged (bool);
    void followModel();
    void updateStatus();
    void closeEditor();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;

    std::unique_ptr<juce::Drawable> stateIcon, crossBadge;
    juce::Colour stateColour { juce::Colours::transparentBlack };
    juce::Label statusLabel;
    juce::TextButton advancedButton;
    DHCPPopover editor;
    /** What the box shows: the editor, at the box's content size. The panel's own, so the box
        never deletes it. */
    juce::Component editorHolder;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;

    int cachedStatus = -1;
    juce::StringArray rowTexts;

    std::vector<sigslot::scoped_connection> ownConnections;
    sigslot::scoped_connection identityConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EthernetPanel)
};
