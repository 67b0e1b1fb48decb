#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/RecordingOscConnection.h"

#include <cstring>

namespace
{
    using Console = peers::SimulatedVideoConsole;

    /** A "/meters/values" blob written by hand: floats and masks little-endian. */
    struct Blob
    {
        Blob& floats (std::initializer_list<float> values)
        {
            for (auto v : values)
            {
                juce::uint32 bits;
                std::memcpy (&bits, &v, 4);
                const auto le = juce::ByteOrder::swapIfBigEndian (bits);
                data.append (&le, 4);
            }

            return *this;
        }

        Blob& byte (juce::uint8 b)
        {
            data.append (&b, 1);
            return *this;
        }

        Blob& mask (std::uint64_t m)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint64) m);
            data.append (&le, 8);
            return *this;
        }

        juce::OSCMessage message() const { return juce::OSCMessage ("/meters/values", data); }

        juce::MemoryBlock data;
    };

    std::vector<juce::uint8> bytesOf (const juce::OSCMessage& m)
    {
        if (m.isEmpty() || ! m[0].isBlob())
            return {};

        const auto& b = m[0].getBlob();
        const auto* p = static_cast<const juce::uint8*> (b.getData());
        return { p, p + b.getSize() };
    }

    bool allZero (const MeterReading& r)
    {
        return r.level1.load() == 0.0f && r.peak1.load() == 0.0f && r.level2.load() == 0.0f && r.peak2.load() == 0.0f;
    }

    /** How many meters of the store hold anything. */
    int metersSet (const QuenlorMeters& m)
    {
        int n = allZero (m.outputMeter) ? 0 : 1;

        for (auto& mix : m.mixSourceMeters)
            for (auto& r : mix)
                n += allZero (r) ? 0 : 1;

        for (auto& r : m.sourceMeters)
            n += allZero (r) ? 0 : 1;

        return n;
    }

    struct MetersOnRecording
    {
        testsupport::RecordingOscConnection connection;
        QuenlorOscMetersClient client { &connection };

        void receive (const juce::OSCMessage& m) { connection.messageReceived (m); }
    };
}

TEST (QuenlorMetersClient, RequestsGoOutOncePerChangeOnlyWhileEnabled)
{
    MetersOnRecording m;
    auto& c = m.client;
    EXPECT_EQ (c.meterMix.get(), QuenlorTypes::noMix);
    EXPECT_EQ (c.mixSourceMask.get(), 0u);
    EXPECT_EQ (c.sourceMask.get(), 0u);
    EXPECT_EQ (metersSet (c), 0);

    // Disabled: changes send nothing, and enabling sends nothing by itself.
    c.meterMix.set (QuenlorTypes::MixType (3));
    c.metersEnabled.set (true);
    EXPECT_TRUE (m.connection.sent.empty());

    c.mixSourceMask.set (0x21);
    ASSERT_EQ (m.connection.sent.size(), 1u);
    EXPECT_EQ (m.connection.sent[0].getAddressPattern().toString(), "/meters/masks");
    EXPECT_EQ (Console::tagsOf (m.connection.sent[0]), "b");
    EXPECT_EQ (bytesOf (m.connection.sent[0]), (std::vector<juce::uint8> { 0x03, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    c.mixSourceMask.set (0x21);   // equal: nothing
    c.sourceMask.set (0x0102030405060708ull);
    c.meterMix.set (QuenlorTypes::noMix);
    ASSERT_EQ (m.connection.sent.size(), 3u);
    EXPECT_EQ (bytesOf (m.connection.sent[2]), (std::vector<juce::uint8> { 14, 0x21, 0, 0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1 }));

    c.metersEnabled.set (false);
    c.sourceMask.set (0);
    EXPECT_EQ (m.connection.sent.size(), 3u);
}

TEST (QuenlorMetersClient, AValuesBlobFillsExactlyTheReadingsItsMasksName)
{
    MetersOnRecording m;
    auto& c = m.client;
    c.metersEnabled.set (true);

    // The example: the output meter, mix 1 with sources 0 and 5, then source 2's own: 81 bytes.
    Blob blob;
    blob.floats ({ 0.1f, 0.2f, 0.3f, 0.4f }).byte (1).mask (0x21).floats ({ 1, 2, 3, 4 }).floats ({ 5, 6, 7, 8 }).mask (0x4).floats ({ 9, 10, 11, 12 });
    ASSERT_EQ (blob.data.getSize(), 81u);
    m.receive (blob.message());

    EXPECT_EQ (c.outputMeter.level1.load(), 0.1f);
    EXPECT_EQ (c.outputMeter.peak2.load(), 0.4f);
    EXPECT_EQ (c.mixSourceMeters[1][0].level1.load(), 1.0f);
    EXPECT_EQ (c.mixSourceMeters[1][0].peak2.load(), 4.0f);
    EXPECT_EQ (c.mixSourceMeters[1][5].level1.load(), 5.0f);
    EXPECT_EQ (c.mixSourceMeters[1][5].peak1.load(), 6.0f);
    EXPECT_EQ (c.mixSourceMeters[1][5].level2.load(), 7.0f);
    EXPECT_EQ (c.sourceMeters[2].level1.load(), 9.0f);
    EXPECT_EQ (c.sourceMeters[2].peak2.load(), 12.0f);
    EXPECT_EQ (metersSet (c), 4);
    EXPECT_TRUE (m.connection.sent.empty()) << "values are never answered";
}

TEST (QuenlorMetersClient, ShortOrStrangeValuesKeepWhatWasReadAndTouchNothingElse)
{
    struct Row
    {
        const char* what;
        juce::OSCMessage message;
        int metersSet;
        std::function<bool (const QuenlorMeters&)> holds;
    };

    const auto output = [] { return Blob().floats ({ 1, 2, 3, 4 }); };

    const Row rows[] = {
        { "16 bytes: the output meter only", output().message(), 1, [] (const QuenlorMeters& s) { return s.outputMeter.peak2.load() == 4.0f; } },
        { "mix 14 stops before the masks", output().byte (14).mask (1).floats ({ 5, 5, 5, 5 }).mask (1).floats ({ 6, 6, 6, 6 }).message(), 1, [] (const QuenlorMeters&) { return true; } },
        { "mix 200 stops as well", output().byte (200).mask (1).floats ({ 5, 5, 5, 5 }).message(), 1, [] (const QuenlorMeters&) { return true; } },
        { "bit 40 of mask A names no source", output().byte (2).mask (1ull << 40).message(), 1, [] (const QuenlorMeters&) { return true; } },
        { "a reading cut after two floats keeps them", output().byte (2).mask (1).floats ({ 7, 8 }).message(), 2,
          [] (const QuenlorMeters& s) { return s.mixSourceMeters[2][0].peak1.load() == 8.0f && s.mixSourceMeters[2][0].level2.load() == 0.0f; } },
        { "a mask cut short", output().byte (2).byte (1).byte (0).message(), 1, [] (const QuenlorMeters&) { return true; } },
        { "mask A empty, mask B names source 32", output().byte (0).mask (0).mask (1ull << 32).floats ({ 9, 9, 9, 9 }).message(), 2,
          [] (const QuenlorMeters& s) { return s.sourceMeters[32].peak2.load() == 9.0f; } },
        { "three floats of the output meter", Blob().floats ({ 1, 2, 3 }).message(), 1, [] (const QuenlorMeters& s) { return s.outputMeter.level2.load() == 3.0f; } },
        { "no argument", juce::OSCMessage ("/meters/values"), 0, [] (const QuenlorMeters&) { return true; } },
        { "an int32 argument", juce::OSCMessage ("/meters/values", 5), 0, [] (const QuenlorMeters&) { return true; } },
        { "an empty blob", juce::OSCMessage ("/meters/values", juce::MemoryBlock()), 0, [] (const QuenlorMeters&) { return true; } },
        { "another address", juce::OSCMessage ("/meters/value", output().data), 0, [] (const QuenlorMeters&) { return true; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        MetersOnRecording m;
        m.client.metersEnabled.set (true);
        m.receive (row.message);
        EXPECT_EQ (metersSet (m.client), row.metersSet);
        EXPECT_TRUE (row.holds (m.client));
    }
}

TEST (QuenlorMetersClient, MaskBitsPickEntriesAndAReconnectSendsNoSelectionByItself)
{
    MetersOnRecording m;
    auto& c = m.client;
    c.metersEnabled.set (true);

    // Bits 0 and 2 of the mix mask: the two readings that follow are entries 0 and 2.
    m.receive (Blob().floats ({ 0, 0, 0, 0 }).byte (4).mask (0x5).floats ({ 1, 1, 1, 1 }).floats ({ 3, 3, 3, 3 }).mask (0).message());
    EXPECT_EQ (c.mixSourceMeters[4][0].level1.load(), 1.0f);
    EXPECT_TRUE (allZero (c.mixSourceMeters[4][1]));
    EXPECT_EQ (c.mixSourceMeters[4][2].peak2.load(), 3.0f);
    EXPECT_EQ (metersSet (c), 2);

    // The selection made before a reconnect is not sent again until one of its values changes.
    c.meterMix.set (QuenlorTypes::MixType (2));
    ASSERT_EQ (m.connection.sent.size(), 1u);
    c.metersEnabled.set (false);
    c.metersEnabled.set (true);
    EXPECT_EQ (m.connection.sent.size(), 1u);
    c.sourceMask.set (0x1);
    EXPECT_EQ (m.connection.sent.size(), 2u);
}

TEST (QuenlorMetersClient, OnceDisabledValuesNoLongerReachTheStore)
{
    MetersOnRecording m;
    m.client.metersEnabled.set (true);
    m.client.metersEnabled.set (false);
    m.receive (Blob().floats ({ 1, 2, 3, 4 }).message());
    EXPECT_EQ (metersSet (m.client), 0);
}

//==============================================================================
namespace
{
    class MetersOverOsc : public VideoConsoleLink
    {
    protected:
        void SetUp() override
        {
            VideoConsoleLink::SetUp();
            meters = std::make_unique<QuenlorOscMetersClient> (&remote->oscConnection);
        }

        void TearDown() override
        {
            meters.reset();
            VideoConsoleLink::TearDown();
        }

        std::unique_ptr<QuenlorOscMetersClient> meters;
    };
}

TEST_F (MetersOverOsc, TheConsoleStreamsTheMetersOfTheLastMasksItWasSent)
{
    meters->metersEnabled.set (true);
    EXPECT_TRUE (quiet()) << "enabling sends nothing";

    meters->meterMix.set (QuenlorTypes::MixType (3));
    meters->mixSourceMask.set (0x21);
    meters->sourceMask.set (0x4);
    EXPECT_EQ (nextSent(), "/meters/masks b:?");
    EXPECT_EQ (nextSent(), "/meters/masks b:?");
    const auto last = console.nextMessage();
    ASSERT_TRUE (last.has_value());
    EXPECT_EQ (bytesOf (last->message), (std::vector<juce::uint8> { 3, 0x21, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE (quiet());

    console.streamMeters (20);
    ASSERT_TRUE (until ([&] { return meters->sourceMeters[2].peak2.load() != 0.0f; }));

    using C = Console;
    EXPECT_EQ (meters->outputMeter.level1.load(), C::meterLevel (-1, -1, 0));
    EXPECT_EQ (meters->mixSourceMeters[3][0].level1.load(), C::meterLevel (3, 0, 0));
    EXPECT_EQ (meters->mixSourceMeters[3][5].peak2.load(), C::meterLevel (3, 5, 3));
    EXPECT_EQ (meters->sourceMeters[2].level2.load(), C::meterLevel (-1, 2, 2));
    EXPECT_EQ (metersSet (*meters), 4);
    EXPECT_TRUE (quiet()) << "values are never answered";
}
