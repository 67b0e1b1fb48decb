#include "transport/osc/OscPacket.h"
#include "transport/osc/OscTcpConnection.h"
#include "transport/osc/SocketIo.h"

#include <benchmark/benchmark.h>

#include <thread>

// Messages per second from a console stand-in through the framed TCP link to the
// connection's messageReceived on the message thread: framing, reader, decoding and delivery.
static void osc_loopback_msgs_per_s (benchmark::State& state)
{
    const juce::String address ("127.0.0.64");
    constexpr int batch = 20000;

    juce::StreamingSocket listener;

    if (! listener.createListener (Osc::TcpConnection::port, address))
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    Osc::TcpConnection connection;
    int received = 0;
    connection.messageReceived.connect ([&received] (const juce::OSCMessage&) { ++received; });

    if (! connection.connect (address, false))
    {
        state.SkipWithError ("cannot connect");
        return;
    }

    std::unique_ptr<juce::StreamingSocket> console (listener.waitForNextConnection());

    // A typical small command: an address and one float.
    juce::MemoryOutputStream packet;
    Osc::PacketWriter::write (packet, juce::OSCMessage ("/mixer/input/1/gain", 0.5f));

    juce::MemoryOutputStream stream;

    for (int i = 0; i < batch; ++i)
    {
        stream.writeInt ((int) packet.getDataSize());
        stream.write (packet.getData(), packet.getDataSize());
    }

    double seconds = 0;
    juce::int64 total = 0;

    for (auto _ : state)
    {
        received = 0;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        std::thread writer ([&] {
            Osc::SocketIo::sendAll (console->getRawSocketHandle(), stream.getData(), (int) stream.getDataSize(), 10000);
        });

        while (received < batch && juce::Time::getMillisecondCounterHiRes() - start < 20000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        writer.join();
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        total += received;
    }

    connection.disconnect (-1, false);
    state.counters["value"] = (double) total / seconds;
    state.SetLabel ("msgs/s");
}
BENCHMARK (osc_loopback_msgs_per_s)->Iterations (5)->Unit (benchmark::kMillisecond);
