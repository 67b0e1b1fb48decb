#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuenlorNetworkConnectionsPanel;
class VideoConsoleHandle;

/** The video console's "Network" settings: the connections page or one of the three NDI
    pages, chosen by `mode`, while the device configuration page has it `shown`. The
    connections page is switched through its `shown` flag (so it stops following the console,
    and scanning, once the Network tab is left), the others through their visibility. Draws
    nothing itself. Message thread. */
class QuenlorNetworkPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        Connections = 0,
        NdiSender = 1,
        NdiReceiver = 2,
        NdiGeneral = 3
    };

    class NDISenderPanel;
    class NDIReceiverPanel;
    class NDIGeneralPanel;

    /** Both outlive the page. */
    QuenlorNetworkPanel (const VideoConsoleHandle&);
    ~QuenlorNetworkPanel() override;

    /** Set by the device configuration page's sub-mode buttons. */
    Property<Mode> mode { Mode::Connections };
    /** Written by the device configuration page only, instead of setVisible. */
    Property<bool> shown { false };

    /** Connections, NDI sender, NDI receiver, NDI general. */
    std::array<juce::Component*, 4> getSubPages() const;
    QuenlorNetworkConnectionsPanel& getConnectionsPanel() noexcept { return *connections; }

    void resized() override;

private:
    void modeChanged (Mode m);
    void shownChanged (bool isShown);

    std::unique_ptr<QuenlorNetworkConnectionsPanel> connections;
    std::unique_ptr<NDISenderPanel> ndiSender;
    std::unique_ptr<NDIReceiverPanel> ndiReceiver;
    std::unique_ptr<NDIGeneralPanel> ndiGeneral;
    sigslot::scoped_connection modeConnection, shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorNetworkPanel)
};
