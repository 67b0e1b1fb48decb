// Simulated video consoles for running the application against, inside the sandbox:
//
//     scripts/in-sandbox bash -c 'build/velmaro_video_consoles 127.0.0.2 127.0.0.3 & build/VelmaroApp'
//
// Each address gets a console that answers discovery, keeps its liveness links and speaks
// OSC (the simulated console's answers). It runs until it is interrupted.

#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
    volatile std::sig_atomic_t stopRequested = 0;

    void requestStop (int) { stopRequested = 1; }

    struct Console
    {
        explicit Console (const juce::String& address) : osc (address), discovery (address) {}

        peers::SimulatedVideoConsole osc;
        peers::VideoConsoleDiscoveryPeer discovery;
    };
}

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: velmaro_video_consoles ADDRESS...   (addresses in 127.0.0.0/8)\n";
        return 2;
    }

    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
    std::signal (SIGPIPE, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<std::unique_ptr<Console>> consoles;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String address (argv[i]);

        if (! address.startsWith ("127."))
        {
            std::cerr << "only loopback addresses: " << argv[i] << "\n";
            return 2;
        }

        auto c = std::make_unique<Console> (address);
        c->discovery.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Simulated console " + juce::String (i), "SIM-" + address));

        if (! c->osc.start() || ! c->discovery.start())
        {
            std::cerr << "cannot listen on " << argv[i] << "\n";
            return 1;
        }

        std::cout << "console at " << argv[i] << std::endl;
        consoles.push_back (std::move (c));
    }

    while (stopRequested == 0)
    {
        for (auto& c : consoles)
            if (c->osc.hasPendingClient())
                c->osc.acceptClient (0);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    return 0;
}
