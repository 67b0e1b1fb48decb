#pragma once

#include "peers/SimulatedConsole.h"

#include <mutex>
#include <vector>

namespace peers
{
    /** The computer's drives as seen with several simulated consoles plugged: each console's
        own drive while it is in mass-storage mode. Consoles are added as they are made and
        must outlive this object's use. Any thread. */
    class ConsoleDrives : public FirmwareVolumes
    {
    public:
        void add (SimulatedConsole& console)
        {
            const std::scoped_lock l (lock);
            consoles.push_back (&console);
        }

        std::vector<Volume> listVolumes() override
        {
            const std::scoped_lock l (lock);
            std::vector<Volume> all;

            for (auto* console : consoles)
                for (auto& volume : console->listVolumes())
                    all.push_back (volume);

            return all;
        }

        void ejectVolume (const juce::File& root) override
        {
            const std::scoped_lock l (lock);

            for (auto* console : consoles)
                console->ejectVolume (root);
        }

    private:
        std::mutex lock;
        std::vector<SimulatedConsole*> consoles;
    };
}
