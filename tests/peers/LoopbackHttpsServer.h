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

        //==============================================================================
        /** What the server publishes for the application: the devices manifest (the
            application's release entry, its video console map, the streamer's firmware) and
            the main and compact consoles' manifests. */
        struct Manifests
        {
            /** The members of the application's release entry, as "\"update-version\":\"2.0.106\"". */
            juce::String appEntry;
            /** The members of the application's video console map (the newest video console
                each application version works with); no map when empty. */
            juce::String videoConsoleMap;
            /** The consoles' released firmware, an entry made by consoleFirmware(); no
                console manifests when empty. */
            juce::String consoleFirmware;
            /** The devices manifest lists the same firmware for the streamer too. */
            bool streamerFirmware = false;
            /** Further objects of the devices manifest, each made by deviceFirmware(), joined
                by commas. */
            juce::String deviceFirmware;
        };

        /** Serves the devices manifest, and the console manifests when a firmware is given. */
        void publish (const Manifests& manifests);

        /** A console firmware release entry: its version and, for one a console can install,
            the addresses of its archive and checksum file as manifests name them
            ("host:port/path"). */
        static juce::String consoleFirmware (const juce::String& version, const juce::String& archiveUrl = {},
                                             const juce::String& checksumUrl = {});

        /** A devices manifest object for one product line (its manifest name, as
            "wsarn-manifest"): the release channel's version and the addresses of its archive
            and checksum file ("host:port/path"). */
        static juce::String deviceFirmware (const juce::String& manifestName, const juce::String& version, const juce::String& archiveUrl,
                                            const juce::String& checksumUrl);

        /** A console firmware archive as the consoles take it, made by tar in the scratch
            folder as "<name>.tar.gz": a VERSION member holding the version it installs, and
            the payload as its image. */
        juce::File makeFirmwareArchive (const juce::String& name, const juce::String& version, const juce::MemoryBlock& payload) const;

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
