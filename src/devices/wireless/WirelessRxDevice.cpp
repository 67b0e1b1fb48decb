#include "devices/wireless/WirelessRxDevice.h"

#include "transport/hid/HidDevices.h"

namespace Command = WirelessProtocol::Command;

WirelessRxDevice::WirelessRxDevice (HidDevices& devices, bool fixed)
    : WirelessDevice (devices, 0),
      WirelessGainMode (*this, suppressWrites),
      fixedOutput (fixed),
      firstTransmitter (std::make_unique<WirelessTxThruDevice> (devices, 0, *this)),
      secondTransmitter (std::make_unique<WirelessTxThruDevice> (devices, 1, *this))
{
    if (! fixedOutput)
        rxConnections.push_back (outputSetting.changed.connect ([this] (juce::uint8 v) { writeOutputSetting (v); }));

    rxConnections.push_back (blockTransmitters.changed.connect ([this] (bool block) { transmittersBlocked = block; }));

    for (auto* tx : { firstTransmitter.get(), secondTransmitter.get() })
        tx->deviceId.forceSet (deviceId.get());
}

void WirelessRxDevice::followDeviceId (int id)
{
    // The receiver's polls have stopped, and its first read of the new device polls the
    // transmitter slots: they must be bound to it by then.
    for (auto* tx : { firstTransmitter.get(), secondTransmitter.get() })
        tx->deviceId.forceSet (id);
}

WirelessRxDevice::~WirelessRxDevice()
{
    stopDeviceThreads();
    rxConnections.clear();

    if (fixedOutput && boundId != -1 && hidDevices->getDeviceInfo (boundId).has_value())
        writeOutputSwitch (0);

    secondTransmitter.reset();
    firstTransmitter.reset();
}

void WirelessRxDevice::writeOutputSetting (std::uint8_t value)
{
    if (suppressWrites)
        return;

    if (fixedOutput)
    {
        outputEcho.mark();
        return;
    }

    outputEcho.queued();
    queueExchange ([this, value] {
        directWrite (Command::outputSetting, value);
        writeOutputSwitch (value == 0 ? 1 : 0);
        outputEcho.done();
    });
}

bool WirelessRxDevice::writeOutputSwitch (std::uint8_t value)
{
    return writeParameter (Command::outputSwitch, &value, 1, 0);
}

bool WirelessRxDevice::readOutputSetting (std::uint8_t& value)
{
    return readParameter (Command::outputSetting, &value, 1, 0);
}

void WirelessRxDevice::setPeriodicRefresh (bool on)
{
    firstTransmitter->periodicRefresh = on;
    secondTransmitter->periodicRefresh = on;
}

void WirelessRxDevice::setLegacyProtocol (bool legacy)
{
    WirelessDevice::setLegacyProtocol (legacy);
    firstTransmitter->setLegacyProtocol (legacy);
    secondTransmitter->setLegacyProtocol (legacy);
}

void WirelessRxDevice::syncTransmitterClocks()
{
    if (! hasTransmitters || letterPolling)
        return;

    for (auto* tx : { firstTransmitter.get(), secondTransmitter.get() })
        if (tx->connected.get())
            tx->setTimeQuietly (deviceTime.get());
}

void WirelessRxDevice::readSettings()
{
    WirelessDevice::readSettings();

    // After the clock read above has been stored.
    applyOnMessageThread (false, [this] { syncTransmitterClocks(); });

    if (fixedOutput)
        writeOutputSwitch (1);
}

bool WirelessRxDevice::poll (bool synchronous)
{
    // Battery and clock are always posted.
    const bool baseOk = WirelessDevice::poll (false);

    bool ok = letterPolling;
    std::uint8_t output = 0;
    const auto outputStamp = outputEcho.beforeRead();

    if (! letterPolling)
    {
        std::uint8_t value = 0, modeNumber = 0;
        const auto gainStamp = WirelessGainMode::readStamp();

        if (baseOk && readGain (value, modeNumber))
        {
            applyOnMessageThread (false, [this, modeNumber, value, gainStamp] { applyGain (modeNumber, value, gainStamp); });
            ok = true;
        }

        if (! fixedOutput)
            ok = readOutputSetting (output);
    }

    bool first = false, second = false;

    if (hasTransmitters)
    {
        if (! letterPolling)
        {
            first = firstTransmitter->poll (false) && firstTransmitter->readTransmitterName() && ! transmittersBlocked;
            second = secondTransmitter->poll (false) && secondTransmitter->readTransmitterName() && ! transmittersBlocked;
        }
        else
        {
            first = firstTransmitter->pollByLetter();
            second = secondTransmitter->pollByLetter();
        }
    }

    if (! ok)
        return false;

    applyOnMessageThread (synchronous, [this, output, first, second, outputStamp] {
        if (outputEcho.takePolled (outputStamp))
            return;

        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);

        if (! fixedOutput)
            outputSetting.set (output);

        firstTransmitter->connected.set (first);
        secondTransmitter->connected.set (second);
        syncTransmitterClocks();
    });

    return true;
}
