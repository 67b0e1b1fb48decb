#include "devices/wireless/WirelessCommands.h"

#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WirelessProtocol.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
    using Reply = std::array<std::uint8_t, WirelessProtocol::letterLength>;

    /** One letter request; true when a reply wanted came with 'A' in byte 1 (or, without a
        reply, when the report was written). */
    bool letterRequest (int deviceId, HidDevices& devices, std::uint8_t letter, std::uint8_t argument,
                        bool replyWanted, Reply& reply, int timeoutMs = WirelessProtocol::letterTimeoutMs)
    {
        std::array<std::uint8_t, WirelessProtocol::letterLength> request {};
        request[0] = letter;
        request[1] = argument;

        HidDeviceHandle handle (&devices, deviceId);
        const auto result = sendHidRequest (WirelessProtocol::letterReport, letter, request.data(), (std::uint16_t) request.size(),
                                            reply.data(), (std::uint8_t) reply.size(), deviceId, devices, replyWanted, timeoutMs);

        if (result != hidRequestOk)
            return false;

        return ! replyWanted || reply[1] == WirelessProtocol::accepted;
    }
}

bool sendHidCommand (int deviceId, HidDevices& devices)
{
    constexpr std::array<std::uint8_t, 8> massStorage { WirelessProtocol::Letter::massStorage, 0, 0, 0, 0, 0, 0, 0 };

    HidDeviceHandle handle (&devices, deviceId);
    return sendHidRequest (WirelessProtocol::letterReport, 0, massStorage.data(), (std::uint16_t) massStorage.size(), nullptr, 0,
                           deviceId, devices, false, 0)
        == hidRequestOk;
}

bool hidCommandB (int deviceId, std::uint8_t& value, HidDevices& devices)
{
    Reply reply {};

    if (! letterRequest (deviceId, devices, WirelessProtocol::Letter::readModeFlag, 0, true, reply))
        return false;

    value = reply[2];
    return true;
}

bool hidCommandSetFlag (int deviceId, HidDevices& devices, bool yes, bool noReply)
{
    Reply reply {};
    const auto letter = yes ? WirelessProtocol::Letter::setModeFlag : WirelessProtocol::Letter::clearModeFlag;
    return letterRequest (deviceId, devices, letter, noReply ? 0 : 1, ! yes && ! noReply, reply);
}

bool hidCommand8 (int deviceId, bool& isZero, HidDevices& devices)
{
    Reply reply {};

    if (! letterRequest (deviceId, devices, WirelessProtocol::Letter::updateFlag, 0, true, reply))
        return false;

    isZero = reply[2] == 0;
    return true;
}

bool hidCommand6 (int deviceId, bool& isSet, HidDevices& devices)
{
    Reply reply {};

    if (! letterRequest (deviceId, devices, WirelessProtocol::Letter::otaRunning, 0, true, reply))
        return false;

    isSet = reply[2] != 0;
    return true;
}

bool hidCommandWV (int deviceId, HidDevices& devices)
{
    Reply reply {};

    if (letterRequest (deviceId, devices, WirelessProtocol::Letter::batteryProfile, 0, true, reply) && reply[2] == 0)
        return true;

    return letterRequest (deviceId, devices, WirelessProtocol::Letter::batteryProfileRepair, 0, true, reply);
}

bool queryBatteryLow (bool& low, HidDevices& devices, int deviceId)
{
    constexpr std::uint8_t batteryReport = 9;
    constexpr int answerWaitMs = 2000;

    const auto info = devices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return true;

    const auto product = info->productId;

    if (! (isWirelessProductIdA (product) || isWirelessProductIdB (product)) || product == 105 || product == 106)
    {
        low = false;
        return true;
    }

    // A LUMO II unit below 2.3.3 talks in short packets and refuses a long one.
    constexpr std::uint16_t lumo2Products[] = { 30, 31, 41, 42, 45, 46 };
    const bool shortPackets = std::find (std::begin (lumo2Products), std::end (lumo2Products), product) != std::end (lumo2Products)
                           && isLumo2LegacyFirmware ({ info->versionMajor, info->versionMinor, info->versionPatch });
    const auto payloadLength = (size_t) (shortPackets ? WirelessProtocol::legacyPacketLength : WirelessProtocol::packetLength);

    std::vector<std::uint8_t> request (payloadLength, 0);
    request[1] = 1;
    std::vector<std::uint8_t> answer (payloadLength, 0);

    HidDeviceHandle handle (&devices, deviceId);

    if (sendHidRequest (batteryReport, 0, request.data(), (std::uint16_t) request.size(), nullptr, 0, deviceId, devices, false, 0)
        != hidRequestOk)
        return false;

    if (! waitForHidReport (answer.data(), (std::uint8_t) answer.size(), deviceId, devices, answerWaitMs) || answer[1] != 'A')
        return false;

    low = answer[2] < 5;
    return true;
}
