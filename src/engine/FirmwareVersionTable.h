#pragma once

#include <cstdint>
#include <vector>

/** The product ids of the firmware-version table (product id to required firmware version),
    in the table's order. In this configuration it lists the three console families only. */
std::vector<std::uint16_t> getFirmwareVersionTableProductIds();

/** At start-up, after the table is built and before the engine creates HidDevices: cuts the
    admitted model list down to the table's products, so only those are ever admitted. */
void resetFirmwareVersionTable();
