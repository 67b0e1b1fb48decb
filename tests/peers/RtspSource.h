#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>
#include <thread>

namespace peers
{
    /** A video console's RTSP preview stream, played on loopback by tests/peers/rtsp_source.py
        (GStreamer's RTSP server): the SMPTE colour bars in H.264, with a clock burned into the
        lower part, at the root path of port 5540 of the given address. */
    class RtspSource
    {
    public:
        enum class Auth
        {
            none,
            basic,
            digest
        };

        struct Options
        {
            int width = 640, height = 360, rate = 30, gop = 30;
            Auth auth = Auth::none;
            juce::String user, password;
            bool audioFirst = false;
            bool noVideo = false;
            int port = 5540;
            /** A picture other than the bars: a videotestsrc pattern ("red", "ball", ...). */
            juce::String pattern;
        };

        RtspSource (const juce::String& address, const Options& options);
        ~RtspSource();

        /** Whether it listens (it printed its READY line). */
        bool isRunning() const noexcept { return pid > 0; }

        /** Freezes the source (SIGSTOP) or lets it go on (SIGCONT). */
        void pause();
        void resume();

        /** The colours of the seven upper bars, left to right, and where the middle of bar i
            is as a fraction of the picture's width (they cover the upper two thirds). */
        static const juce::Colour barColours[7];
        static float barCentre (int i) noexcept { return ((float) i + 0.5f) / 7.0f; }

    private:
        std::unique_ptr<juce::ChildProcess> process;
        int pid = 0;
        bool paused = false;
    };

    /** A TCP listener that accepts connections and never says a word: a console whose stream
        does not answer. Counts the connections it took. */
    class SilentTcpPeer
    {
    public:
        SilentTcpPeer (const juce::String& address, int port);
        ~SilentTcpPeer();

        bool isListening() const noexcept { return listener >= 0; }
        int connectionsAccepted() const noexcept { return accepted.load(); }

    private:
        int listener = -1;
        std::atomic<int> accepted { 0 };
        std::atomic<bool> running { true };
        std::thread thread;
    };
}
