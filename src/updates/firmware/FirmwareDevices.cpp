#include "updates/firmware/FirmwareDevices.h"

bool waitForDeviceReport (juce::uint8* buffer, int length, int deviceId, FirmwareDevices& devices, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - start < (juce::uint32) juce::jmax (0, timeoutMs))
    {
        buffer[0] = 0;

        if (devices.readReport (deviceId, buffer, length, 2))
            return true;

        if (! devices.getDeviceInfo (deviceId).has_value())
            return false;

        juce::Thread::sleep (1);
    }

    return false;
}
