#include "AllocationCounter.h"

#include "transport/osc/OscPacket.h"
#include "transport/osc/OscTcpConnection.h"
#include "transport/osc/SocketIo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
    /** A connection that counts what it delivers, linked to a console stand-in's socket. */
    struct CountingLink
    {
        Osc::TcpConnection connection;
        int received = 0;
        std::unique_ptr<juce::StreamingSocket> console;

        /** False (and the benchmark skipped) when the link cannot be made. */
        bool open (benchmark::State& state, const juce::String& address)
        {
            juce::StreamingSocket listener;

            if (! listener.createListener (Osc::TcpConnection::port, address))
            {
                state.SkipWithError ("cannot listen on the loopback address");
                return false;
            }

            connection.messageReceived.connect ([this] (const juce::OSCMessage&) { ++received; });

            if (! connection.connect (address, false))
            {
                state.SkipWithError ("cannot connect");
                return false;
            }

            console.reset (listener.waitForNextConnection());
            return console != nullptr;
        }
    };

    /** The message framed as the console frames it, count times over, as one stream. */
    juce::MemoryBlock framedStream (const juce::OSCMessage& message, int count)
    {
        juce::MemoryOutputStream packet;
        Osc::PacketWriter::write (packet, message);
        juce::MemoryOutputStream stream;

        for (int i = 0; i < count; ++i)
        {
            stream.writeInt ((int) packet.getDataSize());
            stream.write (packet.getData(), packet.getDataSize());
        }

        return stream.getMemoryBlock();
    }
}

// Messages per second from a console stand-in through the framed TCP link to the
// connection's messageReceived on the message thread: framing, reader, decoding and delivery.
static void osc_loopback_msgs_per_s (benchmark::State& state)
{
    constexpr int batch = 20000;
    CountingLink link;

    if (! link.open (state, "127.0.0.64"))
        return;

    auto& received = link.received;

    // A typical small command: an address and one float.
    const auto stream = framedStream (juce::OSCMessage ("/mixer/input/1/gain", 0.5f), batch);

    double seconds = 0;
    juce::int64 total = 0;

    for (auto _ : state)
    {
        received = 0;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        std::thread writer ([&] {
            Osc::SocketIo::sendAll (link.console->getRawSocketHandle(), stream.getData(), (int) stream.getSize(), 10000);
        });

        while (received < batch && juce::Time::getMillisecondCounterHiRes() - start < 20000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        writer.join();
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        total += received;
    }

    link.connection.disconnect (-1, false);
    state.counters["value"] = (double) total / seconds;
    state.SetLabel ("msgs/s");
}
BENCHMARK (osc_loopback_msgs_per_s)->Iterations (5)->Unit (benchmark::kMillisecond);

// The heap that a flood of 2 million small messages takes while the message thread is held
// for 8 s, above what the link held before: what waits for delivery is bounded, and the rest
// waits in the socket. Every message is delivered once the message thread is free again.
static void osc_flood_peak_mb (benchmark::State& state)
{
    constexpr int count = 2000000;
    const auto stream = framedStream (juce::OSCMessage ("/f", 1), count);
    double peakMb = 0;

    for (auto _ : state)
    {
        CountingLink link;

        if (! link.open (state, "127.0.0.69"))
            return;

        auto& received = link.received;
        std::atomic<bool> writeFailed { false };
        const auto before = bench::liveHeapBytes();

        std::thread writer ([&] {
            constexpr size_t chunk = 65536;

            for (size_t at = 0; at < stream.getSize() && ! writeFailed; at += chunk)
            {
                const auto size = (int) std::min (chunk, stream.getSize() - at);
                writeFailed = Osc::SocketIo::sendAll (link.console->getRawSocketHandle(), static_cast<const char*> (stream.getData()) + at, size, 15000) != size;
            }
        });

        // The message thread is busy elsewhere.
        auto peak = before;
        const auto heldUntil = juce::Time::getMillisecondCounterHiRes() + 8000.0;

        while (juce::Time::getMillisecondCounterHiRes() < heldUntil)
        {
            peak = std::max (peak, bench::liveHeapBytes());
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        const auto drainStart = juce::Time::getMillisecondCounterHiRes();

        while (received < count && juce::Time::getMillisecondCounterHiRes() - drainStart < 60000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        writer.join();
        link.connection.disconnect (-1, false);

        if (writeFailed || received != count)
        {
            state.SkipWithError ("the flood did not arrive whole");
            return;
        }

        peakMb = (double) (peak - before) / (1024.0 * 1024.0);
    }

    state.counters["value"] = peakMb;
    state.SetLabel ("MB");
}
BENCHMARK (osc_flood_peak_mb)->Iterations (1)->Unit (benchmark::kMillisecond);
