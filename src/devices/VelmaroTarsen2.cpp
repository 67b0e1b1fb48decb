#include "devices/VelmaroTarsen2.h"

VelmaroTarsen2::VelmaroTarsen2 (SyncMultiClient* client, HidDevices* hid)
    : ConsoleModel (
        client, hid, [] (int source) { return source; }, false)
{
}

VelmaroTarsen2::~VelmaroTarsen2() = default;
