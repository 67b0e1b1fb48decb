#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_core/juce_core.h>

#include <vector>

struct MultiLayerSource;
class QuenlorOscRemoteControl;

namespace VideoConsoleOsc
{
    class SlotAddresses;

    /** The console's one-shot commands: a slot on each of the model's request signals sends
        its message through the remote control, and some write the model at once, so the pages
        show the result before the console answers (the slots' values through their bridges,
        without echo). The remote control and the slots must outlive it; its slots are cut
        when it goes. */
    class RemoteCommands
    {
    public:
        RemoteCommands (QuenlorOscRemoteControl& remote, SlotAddresses& slots);
        ~RemoteCommands();

    private:
        // The command slots, in the groups they are connected in.
        void connectPipLayoutElementCommand();
        void connectSceneCommands();
        void connectMediaCommands();
        void connectOverlayCommands();
        void connectStreamCommands();
        void connectRequestCommands();
        void connectNetworkCommands();
        void connectStorageCommands();
        void connectShowCommands();

        void addTwoLayerScene (int scene);
        void addOneLayerScene (int scene);
        void assignMediaFileToSlot (int slot, const juce::String& fileName);
        void assignOverlayToSlot (int slot, const MultiLayerSource& source);

        QuenlorOscRemoteControl& remote;
        SlotAddresses& slots;
        std::vector<sigslot::scoped_connection> commandSlots;

        JUCE_DECLARE_NON_COPYABLE (RemoteCommands)
    };
}
