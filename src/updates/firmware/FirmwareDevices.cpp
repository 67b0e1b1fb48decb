#include "updates/firmware/FirmwareDevices.h"

#include "core/FifoMutex.h"

#include <array>
#include <vector>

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

bool waitForDeviceResponse (juce::uint8 code, juce::uint8* buffer, int length, int deviceId, FirmwareDevices& devices,
                            int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

        if (elapsed >= timeoutMs || ! waitForDeviceReport (buffer, length, deviceId, devices, timeoutMs - elapsed))
            return false;

        if (buffer[0] == code)
            return true;
    }
}

int sendDeviceRequest (FirmwareDevices& devices, int deviceId, juce::uint8 reportId, const juce::uint8* data, int length,
                       juce::uint8 replyCode, juce::uint8* reply, int replyLength, bool replyWanted, int timeoutMs)
{
    const std::scoped_lock sl (devices.getRequestMutex());

    if (! devices.writeReport (deviceId, reportId, data, (juce::uint16) length))
        return 1;

    if (! replyWanted)
        return 0;

    std::fill (reply, reply + replyLength, (juce::uint8) 0);
    return waitForDeviceResponse (replyCode, reply, replyLength, deviceId, devices, timeoutMs) ? 0 : 2;
}

bool sendRestartCommand (FirmwareDevices& devices, int deviceId, juce::uint8 reportId, int length)
{
    FirmwareDeviceHandle forTheSend (devices, deviceId);
    std::vector<juce::uint8> request ((size_t) length, 0);
    request[0] = 'R';

    const std::scoped_lock sl (devices.getRequestMutex());

    if (! devices.writeReport (deviceId, reportId, request.data(), (juce::uint16) request.size()))
        return false;

    devices.invalidateDevice (deviceId);
    return true;
}

ImageBlockAnswer readImageBlockAnswer (FirmwareDevices& devices, int deviceId, int timeoutMs, const std::function<bool()>& shouldStop)
{
    const auto start = juce::Time::getMillisecondCounter();
    std::array<juce::uint8, 8> answer {};
    ImageBlockAnswer result;

    while (juce::Time::getMillisecondCounter() - start < (juce::uint32) juce::jmax (0, timeoutMs) && ! shouldStop())
    {
        answer[0] = 0;

        if (! devices.readReport (deviceId, answer.data(), (int) answer.size(), 2))
        {
            juce::Thread::sleep (1);
            continue;
        }

        if (answer[0] == 'S')
        {
            result.kind = ImageBlockAnswer::Kind::stopped;
            result.status = (char) answer[1];
        }
        else if (answer[0] == 'A' || answer[0] == 'C')
        {
            result.kind = ImageBlockAnswer::Kind::taken;
            result.nextOffset = ((juce::uint32) answer[2] << 24) | ((juce::uint32) answer[3] << 16) | ((juce::uint32) answer[4] << 8)
                              | (juce::uint32) answer[5];
        }
        else
        {
            juce::Thread::sleep (1);
            result.kind = ImageBlockAnswer::Kind::refused;
        }

        return result;
    }

    return result;
}

bool pauseUnlessStopped (int milliseconds, const std::function<bool()>& shouldStop)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

    while (! shouldStop())
    {
        const auto left = (juce::int32) (until - juce::Time::getMillisecondCounter());

        if (left <= 0)
            return true;

        juce::Thread::sleep (juce::jmin (10, (int) left));
    }

    return false;
}
