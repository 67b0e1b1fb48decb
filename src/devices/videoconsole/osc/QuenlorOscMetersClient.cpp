#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"

#include "model/tables/VideoConsoleNames.h"

#include <cstring>

namespace
{
    /** Reads little-endian values off the front of a byte range; every read checks first. */
    struct BlobReader
    {
        const juce::uint8* next;
        size_t left;

        bool has (size_t n) const noexcept { return left >= n; }

        bool readFloat (std::atomic<float>& into) noexcept
        {
            if (! has (4))
                return false;

            const auto bits = juce::ByteOrder::littleEndianInt (next);
            float value;
            std::memcpy (&value, &bits, sizeof (value));
            into.store (value);
            next += 4;
            left -= 4;
            return true;
        }

        bool readReading (MeterReading& r) noexcept
        {
            return readFloat (r.level1) && readFloat (r.peak1) && readFloat (r.level2) && readFloat (r.peak2);
        }

        std::uint64_t readMask() noexcept
        {
            const auto mask = (std::uint64_t) juce::ByteOrder::littleEndianInt64 (next);
            next += 8;
            left -= 8;
            return mask;
        }
    };

    void appendLittleEndian (juce::MemoryBlock& block, std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
        {
            const auto byte = (juce::uint8) (value >> (8 * i));
            block.append (&byte, 1);
        }
    }
}

QuenlorOscMetersClient::QuenlorOscMetersClient (Osc::Connection* connectionToUse) : connection (connectionToUse)
{
    enabledConnection = metersEnabled.changed.connect ([this] (bool enabled) { setEnabled (enabled); });
}

QuenlorOscMetersClient::~QuenlorOscMetersClient()
{
    // No slot outlives the client.
    if (metersEnabled.get())
        metersEnabled.set (false);

    enabledConnection.disconnect();
    linkConnections.clear();
}

void QuenlorOscMetersClient::setEnabled (bool enabled)
{
    linkConnections.clear();

    if (! enabled)
        return;

    linkConnections.emplace_back (connection->messageReceived.connect ([this] (const juce::OSCMessage& m) { handleOscMessage (m); }));
    linkConnections.emplace_back (meterMix.changed.connect ([this] (QuenlorTypes::MixType) { sendMeterRequest(); }));
    linkConnections.emplace_back (mixSourceMask.changed.connect ([this] (std::uint64_t) { sendMeterRequest(); }));
    linkConnections.emplace_back (sourceMask.changed.connect ([this] (std::uint64_t) { sendMeterRequest(); }));
}

void QuenlorOscMetersClient::sendMeterRequest()
{
    juce::MemoryBlock block;
    const auto mix = (juce::uint8) (meterMix.get() & 0xff);
    block.append (&mix, 1);
    appendLittleEndian (block, mixSourceMask.get());
    appendLittleEndian (block, sourceMask.get());

    connection->send (juce::OSCMessage (juce::OSCAddressPattern (VideoConsoleNames::metersMasksAddress), block));
}

void QuenlorOscMetersClient::handleOscMessage (const juce::OSCMessage& message)
{
    if (message.getAddressPattern().toString() != VideoConsoleNames::metersValuesAddress)
        return;

    if (message.isEmpty() || ! message[0].isBlob())
        return;

    const auto& blob = message[0].getBlob();

    if (blob.isEmpty())
        return;

    readMeterValues (*this, blob.getData(), blob.getSize());
}

void QuenlorOscMetersClient::readMeterValues (QuenlorMeters& store, const void* data, size_t size) noexcept
{
    BlobReader in { static_cast<const juce::uint8*> (data), size };

    if (! in.readReading (store.outputMeter) || ! in.has (1))
        return;

    const auto mix = (int) *in.next;
    ++in.next;
    --in.left;

    if (mix >= QuenlorMeters::numMixes || ! in.has (8))
        return;

    if (const auto maskA = in.readMask(); maskA != 0)
        for (int i = 0; i < QuenlorMeters::numSources; ++i)
            if ((maskA >> i) & 1u)
                if (! in.readReading (store.mixSourceMeters[(size_t) mix][(size_t) i]))
                    return;

    if (! in.has (8))
        return;

    const auto maskB = in.readMask();

    for (int i = 0; i < QuenlorMeters::numSources && maskB != 0; ++i)
        if ((maskB >> i) & 1u)
            if (! in.readReading (store.sourceMeters[(size_t) i]))
                return;
}
