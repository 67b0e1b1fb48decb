#include "videoconsole/ui/network/NDIReceiverPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/network/NdiPageLook.h"

using NDIReceiverPanel = QuenlorNetworkPanel::NDIReceiverPanel;

NDIReceiverPanel::NDIReceiverPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      groups ([this]() -> Property<juce::String>& { return current.ndiReceiver.groupNames; })
{
    NdiPageLook::styleHeader (connectionHeader, juce::translate ("CONNECTION"));
    NdiPageLook::styleHeader (groupHeader, juce::translate ("RECEIVER GROUP"));
    NdiPageLook::styleLabel (typeLabel, juce::translate ("Type"));
    NdiPageLook::styleCombo (typeCombo, { { "TCP", 0 }, { "Multicast", 3 } });
    NdiPageLook::styleWarning (warning);
    typeCombo.addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &connectionHeader, &connectionLine, &typeLabel, &typeCombo, &groupHeader,
                                                             &groupLine, &groups })
        addAndMakeVisible (c);

    addChildComponent (warning);

    // The page's current console, bound once: it announces what differs when it moves.
    auto& r = current.ndiReceiver;
    modelConnections.emplace_back (r.groupNames.changed.connect ([this] (const juce::String& g) { groups.groupsChanged (g); }));
    modelConnections.emplace_back (r.connection.changed.connect ([this] (QuenlorInfo::NDIConnectionType t) { connectionTypeChanged ((int) t); }));
    showConsole();
    // What the page shows is read again when the current console moves: a typed value of the console shown
    // before goes with it.
    deviceConnection = console.moved().connect ([this] { showConsole(); });
}

NDIReceiverPanel::~NDIReceiverPanel()
{
    deviceConnection.disconnect();
    modelConnections.clear();
    typeCombo.removeListener (this);
}

void NDIReceiverPanel::showConsole()
{
    auto& r = current.ndiReceiver;
    connectionTypeChanged ((int) r.connection.get());
    groups.groupsChanged (r.groupNames.get());
}

void NDIReceiverPanel::connectionTypeChanged (int v)
{
    NdiPageLook::selectValue (typeCombo, v);
    warning.setVisible (v == 3);
}

void NDIReceiverPanel::comboBoxChanged (juce::ComboBox*)
{
    const auto v = NdiPageLook::selectedValue (typeCombo);

    if (v >= 0)
        current.ndiReceiver.connection.set ((QuenlorInfo::NDIConnectionType) v);
}

void NDIReceiverPanel::resized()
{
    const auto w = getWidth();
    const auto field = juce::jmax (0, w - 360);
    const auto line = juce::jmax (0, w - 180);
    int y = 64;

    connectionHeader.setBounds (0, y, w, 25);
    y += 25;
    connectionLine.setBounds (0, y, line, 1);
    y += 1 + 10;
    typeLabel.setBounds (0, y, NdiPageLook::labelWidth, 25);
    typeCombo.setBounds (NdiPageLook::labelWidth + 5, y, field, 25);
    y += 25;
    warning.setBounds (0, y, w, 24);
    y += 24 - 4;
    groupHeader.setBounds (0, y, w, 25);
    y += 25;
    groupLine.setBounds (0, y, line, 1);
    y += 1 + 10;
    groups.setBounds (0, y, w, NDIGroupsEditor::height + 2);
}
