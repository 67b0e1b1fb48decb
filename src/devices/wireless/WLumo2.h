#pragma once

#include "devices/wireless/WirelessRxDevice.h"

/** The Wireless LUMO II firmware below 2.3.3 talks in 27-byte packets. */
bool isLumo2LegacyFirmware (const FirmwareVersion& version) noexcept;

/** The Wireless LUMO II transmitter (products 30, 41, 45). */
class WLumo2Tx : public WirelessTxDevice,
                 public WirelessRecMode,
                 public WirelessButtonMode,
                 public WirelessLavGain,
                 public WirelessLEDsBrightness
{
public:
    explicit WLumo2Tx (HidDevices& devices);
    ~WLumo2Tx() override;

    void readSettings() override;
    bool isLegacyFirmware (const FirmwareVersion& version) const override;
};

/** The Wireless LUMO II receiver (products 31, 42, 46). */
class WLumo2Rx : public WirelessRxDevice,
                 public WirelessButtonMode,
                 public WirelessBackLight,
                 public WirelessSafetyChannel
{
public:
    WLumo2Rx (HidDevices& devices, bool fixedOutput);
    ~WLumo2Rx() override;

    bool poll (bool synchronous) override;
    void readSettings() override;
    bool isLegacyFirmware (const FirmwareVersion& version) const override;
};
