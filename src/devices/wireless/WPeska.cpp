#include "devices/wireless/WPeska.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>

namespace
{
    namespace PeskaCommand
    {
        enum : std::uint8_t
        {
            transmitterLeds = 12,
            receiverLeds = 17,
            receiverMic = 18,
            gainAssist = 21
        };
    }
}

bool isPeskaLegacyFirmware (const FirmwareVersion& version) noexcept
{
    return version.toNumber() < 0x010101;
}

//==============================================================================
WPeskaTx::WPeskaTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0),
      WirelessGainAssist (*this, suppressWrites, PeskaCommand::gainAssist),
      WirelessLEDsBrightness (*this, suppressWrites, PeskaCommand::transmitterLeds, 0, false)
{
}

WPeskaTx::~WPeskaTx()
{
    // Before the feature bases go: a poll or a write must not find them half destroyed.
    stopDeviceThreads();
}

void WPeskaTx::readSettings()
{
    WirelessTxDevice::readSettings();
    WirelessGainAssist::poll (true);
    WirelessLEDsBrightness::readSettings();
}

bool WPeskaTx::isLegacyFirmware (const FirmwareVersion& version) const
{
    return isPeskaLegacyFirmware (version);
}

//==============================================================================
WPeskaRx::WPeskaRx (HidDevices& devices, bool fixed)
    : WirelessRxDevice (devices, fixed),
      WirelessGainAssist (*this, suppressWrites, PeskaCommand::gainAssist),
      WirelessLEDsBrightness (*this, suppressWrites, PeskaCommand::receiverLeds, 0, false),
      WirelessPairing (*this, suppressWrites)
{
    peskaConnections.push_back (receiverMic.changed.connect ([this] (juce::uint8 v) { writeReceiverMic (v); }));
    // After the base's own slot: the model is bound to the new device by then.
    peskaConnections.push_back (deviceId.changed.connect ([this] (int id) { rewireSourceWatch (id); }));

    if (! fixedOutput)
        setPeriodicRefresh (true);
}

WPeskaRx::~WPeskaRx()
{
    // No poll or queued write may run on the feature bases from here on, nor during the
    // write below.
    stopDeviceThreads();

    for (auto& c : sourceWatch)
        c.disconnect();

    peskaConnections.clear();

    if (fixedOutput && boundId != -1 && hidDevices->getDeviceInfo (boundId).has_value() && micForcedOff.exchange (false))
    {
        const std::uint8_t on = 1;
        writeParameter (PeskaCommand::receiverMic, &on, 1, 0);
    }
}

bool WPeskaRx::isLegacyFirmware (const FirmwareVersion& version) const
{
    return isPeskaLegacyFirmware (version);
}

bool WPeskaRx::isSplitAvailable (PairingState first, PairingState second, juce::uint8 microphone) noexcept
{
    const int live = (first == paired ? 1 : 0) + (second == paired ? 1 : 0);
    return live == 2 || (live == 1 && microphone == 1);
}

int WPeskaRx::countSourceWatches() const noexcept
{
    return (int) std::count_if (sourceWatch.begin(), sourceWatch.end(), [] (const sigslot::scoped_connection& c) { return c.connected(); });
}

void WPeskaRx::writeReceiverMic (juce::uint8 value)
{
    if (! suppressWrites)
        queueWrite (&receiverMic, [this, value] { writeParameter (PeskaCommand::receiverMic, &value, 1, 0); });
}

bool WPeskaRx::poll (bool synchronous)
{
    return WirelessRxDevice::poll (synchronous) && WirelessPairing::poll (synchronous);
}

void WPeskaRx::readSettings()
{
    // Runs on the request thread; what it reads is stored on the message thread, in order.
    WirelessRxDevice::readSettings();
    WirelessGainAssist::poll (true);
    WirelessLEDsBrightness::readSettings();

    std::uint8_t microphone = 0;
    const auto micStamp = stampOf (&receiverMic);

    if (readParameter (PeskaCommand::receiverMic, &microphone, 1, 0))
    {
        if (fixedOutput)
        {
            // The property keeps what it holds: the device's microphone is off only while the
            // model is there.
            if (microphone != 0)
            {
                micForcedOff = true;
                const std::uint8_t off = 0;
                writeParameter (PeskaCommand::receiverMic, &off, 1, 0);
            }
        }
        else
        {
            storeDeviceRead (&receiverMic, micStamp, [this, microphone] { receiverMic.set (microphone); });
        }
    }

    applyOnMessageThread (false, [this] { updateSplitAvailable (true); });
}

void WPeskaRx::updateSplitAvailable (bool force)
{
    // Until the first read has been stored the states it brings are still on their way.
    if (! force && (! initialReadDone || firstReadRunning))
        return;

    const bool available = isSplitAvailable (firstPairing.get(), secondPairing.get(), receiverMic.get());

    if (splitAvailable.get() != available)
        splitAvailable.set (available);
}

void WPeskaRx::onSplitAvailableChanged (bool available)
{
    // Whether the base's slot writes the merged output follows suppressWrites: a user's
    // change writes it, a stored poll does not.
    if (! available && outputSetting.get() != 1)
        outputSetting.set (1);
}

void WPeskaRx::rewireSourceWatch (int id)
{
    for (auto& c : sourceWatch)
        c.disconnect();

    if (! splitAvailable.get())
        splitAvailable.set (true);

    if (id == -1)
        return;

    sourceWatch[0] = receiverMic.changed.connect ([this] (juce::uint8) { updateSplitAvailable (false); });
    sourceWatch[1] = firstPairing.changed.connect ([this] (PairingState) { updateSplitAvailable (false); });
    sourceWatch[2] = secondPairing.changed.connect ([this] (PairingState) { updateSplitAvailable (false); });
    sourceWatch[3] = splitAvailable.changed.connect ([this] (bool available) { onSplitAvailableChanged (available); });
    updateSplitAvailable (false);
}
