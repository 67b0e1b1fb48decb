#include "devices/wireless/WLumo2.h"

namespace
{
    namespace Lumo2Command
    {
        enum : std::uint8_t
        {
            lockFlag = 4,
            recordingEnable = 5,
            markerFlag = 10,
            ledBrightness = 12,
            alwaysRecording = 13,
            lavalierGain = 14,
            manualRecording = 15
        };
    }
}

bool isLumo2LegacyFirmware (const FirmwareVersion& version) noexcept
{
    return version.toNumber() < 0x020303;
}

//==============================================================================
WLumo2Tx::WLumo2Tx (HidDevices& devices)
    : WirelessTxDevice (devices, 0),
      WirelessRecMode (*this, suppressWrites, Lumo2Command::recordingEnable, Lumo2Command::alwaysRecording, Lumo2Command::manualRecording, 0, false),
      WirelessButtonMode (*this, suppressWrites, 1, &this->WirelessRecMode::mode, Lumo2Command::markerFlag, Lumo2Command::lockFlag, 0, false),
      WirelessLavGain (*this, suppressWrites, Lumo2Command::lavalierGain, 0, false),
      WirelessLEDsBrightness (*this, suppressWrites, Lumo2Command::ledBrightness, 0, false)
{
    readManual = true;
    writeEnable = true;
    recordAvailable = true;
}

WLumo2Tx::~WLumo2Tx()
{
    // Before the feature bases go: a poll or a write must not find them half destroyed.
    stopDeviceThreads();
}

void WLumo2Tx::readSettings()
{
    WirelessTxDevice::readSettings();
    WirelessRecMode::readSettings();
    WirelessButtonMode::readSettings();

    juce::uint8 value = 0;
    const auto stamp = WirelessLavGain::readStamp();

    if (readParameter (Lumo2Command::lavalierGain, &value, 1, 0))
        WirelessLavGain::storeFeatureRead (stamp, [this, value] { gain.set (value); });

    WirelessLEDsBrightness::readSettings();
}

bool WLumo2Tx::isLegacyFirmware (const FirmwareVersion& version) const
{
    return isLumo2LegacyFirmware (version);
}

//==============================================================================
WLumo2Rx::WLumo2Rx (HidDevices& devices, bool fixed)
    : WirelessRxDevice (devices, fixed),
      WirelessButtonMode (*this, suppressWrites, 0, nullptr, Lumo2Command::markerFlag, Lumo2Command::lockFlag, 0, false),
      WirelessBackLight (*this, suppressWrites),
      WirelessSafetyChannel (*this, suppressWrites)
{
    recordAvailable = true;

    if (! fixedOutput)
        setPeriodicRefresh (true);
}

WLumo2Rx::~WLumo2Rx()
{
    stopDeviceThreads();
}

bool WLumo2Rx::poll (bool synchronous)
{
    return WirelessRxDevice::poll (synchronous) && WirelessBackLight::poll (synchronous);
}

void WLumo2Rx::readSettings()
{
    WirelessRxDevice::readSettings();
    WirelessButtonMode::readSettings();
    WirelessSafetyChannel::readSettings();
}

bool WLumo2Rx::isLegacyFirmware (const FirmwareVersion& version) const
{
    return isLumo2LegacyFirmware (version);
}
