#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

#include "videoconsole/ui/network/NDIGeneralPanel.h"
#include "videoconsole/ui/network/NDIReceiverPanel.h"
#include "videoconsole/ui/network/NDISenderPanel.h"
#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"

QuenlorNetworkPanel::QuenlorNetworkPanel (const VideoConsoleHandle& console)
    : connections (std::make_unique<QuenlorNetworkConnectionsPanel> (console)),
      ndiSender (std::make_unique<NDISenderPanel> (console)),
      ndiReceiver (std::make_unique<NDIReceiverPanel> (console)),
      ndiGeneral (std::make_unique<NDIGeneralPanel> (console))
{
    for (auto* page : getSubPages())
        addChildComponent (page);

    modeConnection = mode.changed.connect ([this] (Mode m) { modeChanged (m); });
    shownConnection = shown.changed.connect ([this] (bool isShown) { shownChanged (isShown); });
    modeChanged (mode.get());
}

QuenlorNetworkPanel::~QuenlorNetworkPanel()
{
    modeConnection.disconnect();
    shownConnection.disconnect();
    ndiGeneral.reset();
    ndiReceiver.reset();
    ndiSender.reset();
    connections.reset();
}

std::array<juce::Component*, 4> QuenlorNetworkPanel::getSubPages() const
{
    return { connections.get(), ndiSender.get(), ndiReceiver.get(), ndiGeneral.get() };
}

void QuenlorNetworkPanel::modeChanged (Mode m)
{
    connections->shown.set (shown.get() && m == Mode::Connections);
    ndiSender->setVisible (m == Mode::NdiSender);
    ndiReceiver->setVisible (m == Mode::NdiReceiver);
    ndiGeneral->setVisible (m == Mode::NdiGeneral);
}

void QuenlorNetworkPanel::shownChanged (bool isShown)
{
    modeChanged (mode.get());
    setVisible (isShown);
}

void QuenlorNetworkPanel::resized()
{
    for (auto* page : getSubPages())
        page->setBounds (getLocalBounds());
}
