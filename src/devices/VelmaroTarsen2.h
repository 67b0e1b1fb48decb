#pragma once

#include "devices/ConsoleModel.h"

/** The main console (and the compact one): the application-side records of its 19 inputs,
    9 channels and GUI settings, kept in step with the console tree by bridges that are on
    while the console is synchronised. It mirrors nothing of its own.

    Message thread only. */
class VelmaroTarsen2 : public ConsoleModel<19, 9>
{
public:
    /** records and state: the slot's mixer records and console-wide values the model works
        on; null for records of its own. */
    VelmaroTarsen2 (SyncMultiClient* syncClient, HidDevices* hidDevices, Records* records = nullptr, ConsoleState* state = nullptr);
    ~VelmaroTarsen2() override;

private:
    JUCE_DECLARE_NON_COPYABLE (VelmaroTarsen2)
};
