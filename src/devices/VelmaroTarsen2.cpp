#include "devices/VelmaroTarsen2.h"

// The main console has no link switch on its inputs: only the phase flag is bridged.
VelmaroTarsen2::VelmaroTarsen2 (SyncMultiClient* client, HidDevices* hid, Records* records, ConsoleState* state)
    : ConsoleModel (
        client, hid, [] (int source) { return source; }, false, { .mixLink = false, .phaseFlip = true }, records, state)
{
}

VelmaroTarsen2::~VelmaroTarsen2() = default;
