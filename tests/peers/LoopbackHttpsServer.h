#pragma once

#include "updates/net/Https.h"

#include <juce_core/juce_core.h>

namespace peers
{
    /** The maker's update server, played on loopback by tests/peers/https_update_server.py:
        HTTPS with a certificate from a test CA made by openssl at run time, plus a plain-HTTP
        port for redirects that must not be followed. Ports are chosen by the system. */
    class LoopbackHttpsServer
    {
    public:
        /** How the end of a body is marked. */
        enum class Delimit
        {
            length,    // Content-Length
            chunked,   // Transfer-Encoding: chunked, ended by its last chunk
            close      // the end of the connection, closed with TLS close-notify
        };

        struct Route
        {
            juce::File file;                  // served bytes, or
            juce::String body;                // served text, or
            juce::int64 generatedBytes = 0;   // this many bytes made on the fly
            int status = 200;
            Delimit delimit = Delimit::length;
            bool cut = false;          // send half the body, then drop the connection without close-notify
            bool truncate = false;     // announce the full length, send half, hang up
            int delayMs = 0;           // silence before the answer
            int stallMs = 0;           // headers and a quarter of the body, then silence
            juce::String redirectTo;   // a 302 to this address
        };

        explicit LoopbackHttpsServer (const juce::String& address = "127.0.0.1");
        ~LoopbackHttpsServer();

        bool isRunning() const noexcept { return httpsPort > 0; }

        /** "address:port" of the HTTPS side, as the update-server setting and manifests name it. */
        juce::String hostAndPort() const;
        juce::String plainHostAndPort() const;

        void serve (const juce::String& path, const Route& route);
        void serveFile (const juce::String& path, const juce::File& file);
        void serveText (const juce::String& path, const juce::String& text);
        void remove (const juce::String& path);

        /** Every path asked for so far, in order. */
        juce::StringArray requestedPaths() const;
        int countRequests (const juce::String& path) const;

        /** How many body bytes the server got out for the last request of a body sent in pieces
            (generated, cut or not delimited by length), once it stopped sending; -1 before. */
        juce::int64 bytesSent (const juce::String& path) const;

        /** Client options that trust the test CA, with the given connect time-out. */
        HttpsOptions clientOptions() const;

        /** A CA that signed nothing this server presents. */
        static juce::File untrustedCaFile();
        static juce::File trustedCaFile();

        /** A fresh folder for a test's files, deleted with the server. */
        juce::File scratchFolder() const { return folder; }

    private:
        void writeRoutes();

        juce::File folder;
        juce::File routesFile, logFile, sentFile;
        juce::String address;
        int httpsPort = 0, plainPort = 0;
        juce::DynamicObject::Ptr routes { new juce::DynamicObject() };
        std::unique_ptr<juce::ChildProcess> process;
    };
}
