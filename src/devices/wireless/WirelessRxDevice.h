#pragma once

#include "devices/wireless/WirelessTxDevice.h"

/** The receiver base: the receiver's output gain (its gain feature), its output setting, and
    the models of the two transmitters it links to, which its own poll drives. */
class WirelessRxDevice : public WirelessDevice,
                         public WirelessGainMode
{
public:
    /** With fixedOutput the receiver has no output setting, and command 20 is held at 1
        while the model exists. */
    WirelessRxDevice (HidDevices& devices, bool fixedOutput);
    ~WirelessRxDevice() override;

    /** The output setting (command 6): 0 goes with command 20 = 1. */
    Property<juce::uint8> outputSetting { 0 };
    /** While true neither transmitter model is marked connected. */
    Property<bool> blockTransmitters { false };

    const bool fixedOutput;
    std::unique_ptr<WirelessTxThruDevice> firstTransmitter, secondTransmitter;
    bool hasTransmitters = true;
    /** The transmitters are polled with the letter 'U' instead of status blocks. */
    bool letterPolling = false;

    bool poll (bool synchronous) override;
    void readSettings() override;
    void setLegacyProtocol (bool legacy) override;

    void syncTransmitterClocks();

    bool writeOutputSwitch (std::uint8_t value);
    void writeOutputSetting (std::uint8_t value);
    bool readOutputSetting (std::uint8_t& value);
    void setPeriodicRefresh (bool on);

private:
    void followDeviceId (int id) override;

    WirelessWriteEcho outputEcho;
    std::atomic<bool> transmittersBlocked { false };
    std::vector<sigslot::scoped_connection> rxConnections;
};
