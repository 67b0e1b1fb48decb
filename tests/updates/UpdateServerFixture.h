#pragma once

#include "peers/LoopbackHttpsServer.h"
#include "support/MessageLoop.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

/** A loopback update server holding one real firmware archive (a gzip'd tar carrying the
    version it installs) with its checksum file, and manifests that point at them. */
class UpdateServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        downloadFolder = server.scratchFolder().getChildFile ("downloads");
        archive = makeArchive ("2.1.0", "a");
        server.serveFile ("fw/archive.tar.gz", archive);
        server.serveText ("fw/archive.md5", md5Of (archive) + "\n");
    }

    /** A firmware archive installing the version, with some payload. */
    juce::File makeArchive (const juce::String& version, const juce::String& name)
    {
        // Sized once: growing the block a byte at a time copies it on every step under
        // AddressSanitizer, whose realloc never grows in place.
        juce::MemoryBlock payload (150000);
        juce::Random random (version.hashCode());

        for (size_t i = 0; i < payload.getSize(); ++i)
            payload[i] = (char) random.nextInt (256);

        return server.makeFirmwareArchive ("archive-" + name, version, payload);
    }

    static juce::String md5Of (const juce::File& f) { return juce::MD5 (f).toHexString(); }

    juce::String fwUrl (const juce::String& file) const { return server.hostAndPort() + "/fw/" + file; }

    /** A console manifest whose channel names the archive and its checksum. */
    juce::String consoleManifest (const juce::String& version, const juce::String& channel = "master-version") const
    {
        return "{\"" + channel + "\":" + peers::LoopbackHttpsServer::consoleFirmware (version, fwUrl ("archive.tar.gz"), fwUrl ("archive.md5"))
             + "}";
    }

    /** A device manifest entry for one product object. */
    juce::String deviceManifest (const juce::String& object, const juce::String& channel, const juce::String& version) const
    {
        return "{\"" + object + "\":{\"" + channel + "\":{\"update-version\":\"" + version + "\",\"firmware-URL\":\""
             + fwUrl ("archive.tar.gz") + "\",\"firmware-md5\":\"" + fwUrl ("archive.md5") + "\"}}}";
    }

    FirmwareDataOTA::Options downloadOptions (juce::uint32 watchdogMs = 4000) const
    {
        FirmwareDataOTA::Options o;
        o.https = server.clientOptions();
        o.downloadFolder = downloadFolder;
        o.watchdogMs = watchdogMs;
        o.sliceIntervalMs = 20;
        return o;
    }

    peers::LoopbackHttpsServer server;
    juce::File downloadFolder;
    juce::File archive;
};
