#include "devices/wireless/WirelessDevice.h"

#include "devices/wireless/WirelessCommands.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>
#include <cstring>

namespace
{
    std::array<std::uint8_t, 4> littleEndian (juce::uint32 v)
    {
        return { (std::uint8_t) v, (std::uint8_t) (v >> 8), (std::uint8_t) (v >> 16), (std::uint8_t) (v >> 24) };
    }
}

WirelessDevice::WirelessDevice (HidDevices& devices, int skipRead)
    : CommsTargeteable (&devices), skipInitialRead (skipRead)
{
    selfReference->model = this;

    // Through the virtual operations, so that a derived model's version runs.
    connections.push_back (deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); }));
    connections.push_back (active.changed.connect ([this] (bool on) { setPolling (on); }));
    connections.push_back (name.changed.connect ([this] (const juce::String& text) { writeName (text); }));
    connections.push_back (deviceTime.changed.connect ([this] (juce::uint32 seconds) { writeDeviceTime (seconds); }));
    connections.push_back (deviceModeFlag.changed.connect ([this] (bool on) { writeDeviceModeFlag (on); }));
}

WirelessDevice::~WirelessDevice()
{
    stopDeviceThreads();
    connections.clear();
    handle.reset();
}

void WirelessDevice::stopPolling()
{
    stopTimer();
}

void WirelessDevice::stopDeviceThreads()
{
    {
        const std::scoped_lock sl (selfReference->lock);
        selfReference->model = nullptr;
    }

    stopTimer();
    requests.stop();
}

void WirelessDevice::queueExchange (std::function<void()> exchange)
{
    requests.post (std::move (exchange));
}

WirelessWriteEcho& WirelessDevice::echoOf (const void* value)
{
    const std::scoped_lock sl (echoLock);
    return echoes.try_emplace (value).first->second;
}

void WirelessDevice::queueWrite (const void* value, std::function<void()> write)
{
    auto& echo = echoOf (value);
    echo.queued();
    requests.post ([&echo, write = std::move (write)] {
        write();
        echo.done();
    });
}

void WirelessDevice::storeDeviceRead (const void* value, WirelessWriteEcho::Stamp stamp, std::function<void()> store)
{
    applyOnMessageThread (true, [this, value, stamp, store = std::move (store)] {
        // Read before the user's write of it went out: out of date.
        if (! isCurrent (value, stamp))
            return;

        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
        store();
    });
}

WirelessDevice::ValueStamps WirelessDevice::stampsOf (std::initializer_list<const void*> values)
{
    ValueStamps stamps;

    for (auto* value : values)
        stamps.emplace_back (value, stampOf (value));

    return stamps;
}

bool WirelessDevice::isCurrent (const void* value, const ValueStamps& stamps)
{
    for (const auto& [stamped, stamp] : stamps)
        if (stamped == value)
            return isCurrent (value, stamp);

    return false;
}

void WirelessDevice::startPolling (int periodMs)
{
    // JUCE would run a period of 0 as 1 ms; 0 means stopped here.
    if (periodMs <= 0)
        stopTimer();
    else
        startTimer (periodMs);
}

void WirelessDevice::hiResTimerCallback()
{
    poll (false);
}

//==============================================================================
void WirelessDevice::onDeviceIdChanged (int newId)
{
    // No poll may run while the model changes devices.
    stopPolling();
    followDeviceId (newId);

    category = categoryOf (*hidDevices, newId);
    serialNumber = {};
    handle.reset();
    boundId = -1;
    boundProductId = 0;

    if (category != unbound)
    {
        handle = std::make_unique<HidDeviceHandle> (hidDevices, newId);
        boundId = newId;

        if (const auto info = hidDevices->getDeviceInfo (newId))
        {
            serialNumber = info->serialNumber;
            boundProductId = info->productId;
            setLegacyProtocol (isLegacyFirmware ({ info->versionMajor, info->versionMinor, info->versionPatch }));
        }
    }

    initialReadDone = false;
    firstReadRunning = false;
    ++bindings;
    setPolling (active.get());
}

void WirelessDevice::setPolling (bool on)
{
    if (category != unbound && ! initialReadDone && skipInitialRead == 0)
    {
        // The first read runs on the request thread; the poll waits for it, since both would
        // drive the same exchanges of the transmitters behind a receiver.
        initialReadDone = true;
        firstReadRunning = true;
        startPolling (0);

        requests.post ([this, binding = bindings] {
            readSettings();
            applyOnMessageThread (false, [this, binding] {
                if (binding != bindings)
                    return;

                firstReadRunning = false;
                startPolling (active.get() && category != unbound ? pollPeriodMs : 0);
            });
        });

        return;
    }

    if (firstReadRunning)
        return;

    startPolling (on && category != unbound ? pollPeriodMs : 0);
}

//==============================================================================
WirelessDevice::Capabilities WirelessDevice::capabilitiesOf (std::uint16_t productId)
{
    if (! isWirelessProductId (productId) || productId == 105 || productId == 106)
        return {};

    if (productId == 112)
        return { true, false, true };

    if (productId == 125 || productId == 129)
        return { true, false, false };

    return { true, true, true };
}

bool WirelessDevice::poll (bool synchronous)
{
    const auto info = hidDevices->getDeviceInfo (boundId);

    if (! info.has_value())
        return false;

    const auto caps = capabilitiesOf (info->productId);
    juce::uint8 level = 0;
    std::array<std::uint8_t, 4> clock {};

    const bool levelOk = caps.battery && readParameter (WirelessProtocol::Command::battery, &level, 1, 0);
    const auto clockStamp = stampOf (&deviceTime);
    const bool clockOk = caps.clock && readParameter (WirelessProtocol::Command::clock, clock.data(), 4, 0);

    if (! levelOk && ! clockOk)
        return false;

    const auto seconds = (juce::uint32) clock[0] | ((juce::uint32) clock[1] << 8) | ((juce::uint32) clock[2] << 16) | ((juce::uint32) clock[3] << 24);

    applyOnMessageThread (synchronous, [this, levelOk, clockOk, level, seconds, clockStamp] {
        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);

        if (levelOk)
            batteryLevel.set (level);

        // A clock read before the clock was set must not set it back.
        if (clockOk && isCurrent (&deviceTime, clockStamp))
            deviceTime.set (seconds);
    });

    return true;
}

void WirelessDevice::readSettings()
{
    if (category == unbound)
        return;

    poll (true);

    if (! capabilitiesOf (boundProductId).nameAndFlag)
        return;

    juce::String text;
    const auto nameStamp = stampOf (&name);

    if (readTextParameter (text, WirelessProtocol::Command::name))
        storeDeviceRead (&name, nameStamp, [this, text] { name.set (text); });

    std::uint8_t flag = 0;
    const auto flagStamp = stampOf (&deviceModeFlag);

    if (hidCommandB (boundId, flag, *hidDevices))
        storeDeviceRead (&deviceModeFlag, flagStamp, [this, on = flag == 1] { deviceModeFlag.set (on); });
}

void WirelessDevice::setLegacyProtocol (bool legacy)
{
    packetLength = (std::uint8_t) (legacy ? WirelessProtocol::legacyPacketLength : WirelessProtocol::packetLength);
}

bool WirelessDevice::isLegacyFirmware (const FirmwareVersion&) const
{
    return false;
}

void WirelessDevice::writeName (juce::String text)
{
    if (! suppressWrites)
        queueWrite (&name, [this, text] { writeTextParameter (text, WirelessProtocol::Command::name); });
}

void WirelessDevice::writeDeviceTime (juce::uint32 seconds)
{
    if (suppressWrites)
        return;

    queueWrite (&deviceTime, [this, bytes = littleEndian (seconds)] { writeParameter (WirelessProtocol::Command::clock, bytes.data(), 4, 0); });
}

bool WirelessDevice::writeDeviceModeFlag (bool on)
{
    if (suppressWrites)
        return false;

    queueWrite (&deviceModeFlag, [this, on] { hidCommandSetFlag (boundId, *hidDevices, on, false); });
    return true;
}

//==============================================================================
bool WirelessDevice::writeParameter (std::uint8_t command, const void* value, std::uint8_t length, std::uint8_t addressByte)
{
    const int l = packetLength;
    const auto packet = WirelessProtocol::makeWriteRequest (l, command, addressByte, value, length);
    std::vector<std::uint8_t> reply ((size_t) l, 0);

    return sendHidRequest (WirelessProtocol::parameterReport, command, packet.data(), (std::uint16_t) packet.size(), reply.data(),
                           (std::uint8_t) reply.size(), boundId, *hidDevices, true, WirelessProtocol::writeTimeoutMs)
            == hidRequestOk
        && reply[1] == WirelessProtocol::accepted;
}

bool WirelessDevice::readParameter (std::uint8_t command, void* out, std::uint8_t length, std::uint8_t index)
{
    const int l = packetLength;
    const auto packet = WirelessProtocol::makeReadRequest (l, command, index);
    std::vector<std::uint8_t> reply ((size_t) l, 0);

    if (sendHidRequest (WirelessProtocol::parameterReport, command, packet.data(), (std::uint16_t) packet.size(), reply.data(),
                        (std::uint8_t) reply.size(), boundId, *hidDevices, true, WirelessProtocol::readTimeoutMs)
            != hidRequestOk
        || reply[1] != WirelessProtocol::accepted)
        return false;

    std::memcpy (out, reply.data() + 2, (size_t) std::min ((int) length, l - 2));
    return true;
}

bool WirelessDevice::writeTextParameter (const juce::String& text, std::uint8_t command)
{
    std::array<std::uint8_t, WirelessProtocol::textFieldLength> field {};

    if (! WirelessProtocol::encodeTextField (text, field))
        return false;

    return writeParameter (command, field.data(), (std::uint8_t) field.size(), 0);
}

bool WirelessDevice::readTextParameter (juce::String& out, std::uint8_t command)
{
    std::array<std::uint8_t, WirelessProtocol::textFieldLength> field {};

    if (! readParameter (command, field.data(), (std::uint8_t) field.size(), 0))
        return false;

    out = WirelessProtocol::decodeTextField (field.data());
    return true;
}

bool WirelessDevice::sendRawParameterRequest (const std::uint8_t* packet, int timeoutMs)
{
    const int l = packetLength;
    std::vector<std::uint8_t> reply ((size_t) l, 0);
    return sendHidRequest (WirelessProtocol::parameterReport, packet[0], packet, (std::uint16_t) l, reply.data(), (std::uint8_t) l,
                           boundId, *hidDevices, true, timeoutMs)
        == hidRequestOk;
}

bool WirelessDevice::sendLetterRequest (const std::uint8_t* packet, std::uint8_t* reply)
{
    return sendHidRequest (WirelessProtocol::letterReport, packet[0], packet, WirelessProtocol::letterLength, reply,
                           WirelessProtocol::letterLength, boundId, *hidDevices, true, WirelessProtocol::shortLetterTimeoutMs)
        == hidRequestOk;
}

void WirelessDevice::applyOnMessageThread (bool synchronous, std::function<void()> apply)
{
    if (synchronous && juce::MessageManager::existsAndIsCurrentThread())
    {
        apply();
        return;
    }

    juce::MessageManager::callAsync ([self = selfReference, apply = std::move (apply)] {
        const std::scoped_lock sl (self->lock);

        if (self->model != nullptr)
            apply();
    });
}

//==============================================================================
int WirelessDevice::categoryOf (HidDevices& devices, int deviceId)
{
    const auto info = devices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return unbound;

    const auto vendors = getHidVendorIds();

    if (info->vendorId != vendors.maker && info->vendorId != vendors.second)
        return unbound;

    if (isWirelessProductIdA (info->productId))
        return receiver;

    if (isWirelessProductIdB (info->productId))
        return transmitter;

    return unbound;
}

bool WirelessDevice::isBatteryTooLowForUpdate (bool& low, HidDevices& devices, int deviceId)
{
    const auto info = devices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return true;

    if (! isWirelessProductId (info->productId) || info->productId == 105 || info->productId == 106)
    {
        low = false;
        return true;
    }

    HidDeviceHandle deviceHandle (&devices, deviceId);
    const auto packet = WirelessProtocol::makeReadRequest (WirelessProtocol::packetLength, WirelessProtocol::Command::battery, 0);
    std::array<std::uint8_t, WirelessProtocol::packetLength> reply {};

    if (sendHidRequest (WirelessProtocol::parameterReport, WirelessProtocol::Command::battery, packet.data(), (std::uint16_t) packet.size(),
                        reply.data(), (std::uint8_t) reply.size(), deviceId, devices, true, WirelessProtocol::readTimeoutMs)
            != hidRequestOk
        || reply[1] != WirelessProtocol::accepted)
        return false;

    low = reply[2] < 5;
    return true;
}
