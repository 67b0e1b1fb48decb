#include "peers/LoopbackHttpsServer.h"

#include <gtest/gtest.h>

namespace peers
{
    namespace
    {
        bool run (const juce::StringArray& args)
        {
            juce::ChildProcess p;

            if (! p.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
                return false;

            p.readAllProcessOutput();
            return p.waitForProcessToFinish (30000) && p.getExitCode() == 0;
        }

        // One pair of CAs and one server certificate for the whole test run.
        struct TestPki
        {
            TestPki()
            {
                folder = juce::File::createTempFile ("velmaro-pki");
                folder.createDirectory();

                auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
                const juce::StringArray ec { "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes" };

                auto makeCa = [&] (const char* key, const char* cert, const char* name) {
                    juce::StringArray args { "openssl", "req", "-x509" };
                    args.addArray (ec);
                    args.addArray ({ "-keyout", path (key), "-out", path (cert), "-days", "2", "-subj", juce::String ("/CN=") + name,
                                     "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign" });
                    return run (args);
                };

                folder.getChildFile ("server.ext").replaceWithText ("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                                                    "basicConstraints=CA:FALSE\n"
                                                                    "keyUsage=critical,digitalSignature\n"
                                                                    "extendedKeyUsage=serverAuth\n");

                juce::StringArray request { "openssl", "req" };
                request.addArray (ec);
                request.addArray ({ "-keyout", path ("server.key"), "-out", path ("server.csr"), "-subj", "/CN=127.0.0.1" });

                ok = makeCa ("ca.key", "ca.pem", "Velmaro Test CA")
                  && makeCa ("other.key", "other.pem", "Velmaro Other CA")
                  && run (request)
                  && run ({ "openssl", "x509", "-req", "-in", path ("server.csr"), "-CA", path ("ca.pem"), "-CAkey", path ("ca.key"),
                            "-CAcreateserial", "-out", path ("server.pem"), "-days", "2", "-extfile", path ("server.ext") });
            }

            ~TestPki() { folder.deleteRecursively(); }

            static TestPki& get()
            {
                static TestPki pki;
                return pki;
            }

            juce::File folder;
            bool ok = false;
        };
    }

    LoopbackHttpsServer::LoopbackHttpsServer (const juce::String& a)
        : folder (juce::File::createTempFile ("velmaro-https")), address (a)
    {
        auto& pki = TestPki::get();
        folder.createDirectory();
        routesFile = folder.getChildFile ("routes.json");
        logFile = folder.getChildFile ("requests.log");
        sentFile = folder.getChildFile ("sent.log");
        writeRoutes();
        logFile.replaceWithText ({});
        sentFile.replaceWithText ({});

        if (! pki.ok)
            return;

        const auto script = juce::File (VELMARO_SOURCE_DIR).getChildFile ("tests/peers/https_update_server.py");

        process = std::make_unique<juce::ChildProcess>();

        if (! process->start ({ "/usr/bin/python3", script.getFullPathName(), address,
                                pki.folder.getChildFile ("server.pem").getFullPathName(),
                                pki.folder.getChildFile ("server.key").getFullPathName(),
                                routesFile.getFullPathName(), logFile.getFullPathName(), sentFile.getFullPathName() },
                              juce::ChildProcess::wantStdOut))
            return;

        // The one line the server prints: "READY <https> <http>".
        juce::String line;
        char c = 0;

        while (process->readProcessOutput (&c, 1) == 1 && c != '\n')
            line << c;

        auto tokens = juce::StringArray::fromTokens (line, " ", "");

        if (tokens.size() == 3 && tokens[0] == "READY")
        {
            httpsPort = tokens[1].getIntValue();
            plainPort = tokens[2].getIntValue();
        }
    }

    LoopbackHttpsServer::~LoopbackHttpsServer()
    {
        if (process != nullptr)
        {
            process->kill();
            process->waitForProcessToFinish (5000);
        }

        folder.deleteRecursively();
    }

    juce::String LoopbackHttpsServer::hostAndPort() const { return address + ":" + juce::String (httpsPort); }
    juce::String LoopbackHttpsServer::plainHostAndPort() const { return address + ":" + juce::String (plainPort); }

    void LoopbackHttpsServer::serve (const juce::String& path, const Route& route)
    {
        juce::DynamicObject::Ptr r (new juce::DynamicObject());

        if (route.file != juce::File())
            r->setProperty ("file", route.file.getFullPathName());
        else if (route.generatedBytes > 0)
            r->setProperty ("generate", route.generatedBytes);
        else
            r->setProperty ("body", route.body);

        r->setProperty ("status", route.redirectTo.isNotEmpty() && route.status == 200 ? 302 : route.status);

        // Only set when asked for: any of them sends the body in pieces.
        if (route.truncate)
            r->setProperty ("truncate", true);

        if (route.cut)
            r->setProperty ("cut", true);

        if (route.delimit != Delimit::length)
            r->setProperty ("delimit", route.delimit == Delimit::chunked ? "chunked" : "close");

        r->setProperty ("delayMs", route.delayMs);
        r->setProperty ("stallMs", route.stallMs);

        if (route.redirectTo.isNotEmpty())
            r->setProperty ("redirect", route.redirectTo);

        routes->setProperty (path.startsWithChar ('/') ? path : "/" + path, juce::var (r.get()));
        writeRoutes();
    }

    void LoopbackHttpsServer::serveFile (const juce::String& path, const juce::File& file)
    {
        Route r;
        r.file = file;
        serve (path, r);
    }

    void LoopbackHttpsServer::serveText (const juce::String& path, const juce::String& text)
    {
        Route r;
        r.body = text;
        serve (path, r);
    }

    void LoopbackHttpsServer::remove (const juce::String& path)
    {
        routes->removeProperty (path.startsWithChar ('/') ? path : "/" + path);
        writeRoutes();
    }

    void LoopbackHttpsServer::writeRoutes()
    {
        // Replaced whole, so the server never reads half a file.
        juce::TemporaryFile temp (routesFile);
        temp.getFile().replaceWithText (juce::JSON::toString (juce::var (routes.get())));
        temp.overwriteTargetFileWithTemporary();
    }

    juce::int64 LoopbackHttpsServer::bytesSent (const juce::String& path) const
    {
        const auto p = path.startsWithChar ('/') ? path : "/" + path;
        juce::StringArray lines;
        lines.addLines (sentFile.loadFileAsString());
        juce::int64 sent = -1;

        for (const auto& line : lines)
            if (line.upToLastOccurrenceOf (" ", false, false) == p)
                sent = line.fromLastOccurrenceOf (" ", false, false).getLargeIntValue();

        return sent;
    }

    juce::StringArray LoopbackHttpsServer::requestedPaths() const
    {
        juce::StringArray lines;
        lines.addLines (logFile.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    int LoopbackHttpsServer::countRequests (const juce::String& path) const
    {
        const auto p = path.startsWithChar ('/') ? path : "/" + path;
        int n = 0;

        for (const auto& line : requestedPaths())
            if (line == p)
                ++n;

        return n;
    }

    HttpsOptions LoopbackHttpsServer::clientOptions() const
    {
        HttpsOptions o;
        o.caBundle = trustedCaFile().getFullPathName();
        o.connectTimeoutMs = 2000;
        return o;
    }

    juce::File LoopbackHttpsServer::untrustedCaFile() { return TestPki::get().folder.getChildFile ("other.pem"); }
    juce::File LoopbackHttpsServer::trustedCaFile() { return TestPki::get().folder.getChildFile ("ca.pem"); }

    void LoopbackHttpsServer::publish (const Manifests& m)
    {
        juce::String devices = "{\"vl-app-manifest\":{\"windows\":{\"main-version\":{" + m.appEntry + "}}";

        if (m.videoConsoleMap.isNotEmpty())
            devices << ",\"max-vlz-map\":{" << m.videoConsoleMap << "}";

        devices << "}";

        if (m.streamerFirmware)
            devices << ",\"plektra-manifest\":{\"main-version\":" << m.consoleFirmware << "}";

        if (m.deviceFirmware.isNotEmpty())
            devices << "," << m.deviceFirmware;

        serveText ("zorv-devices-manifest.json", devices + "}");

        if (m.consoleFirmware.isNotEmpty())
        {
            serveText ("manifest.json", "{\"master-version\":" + m.consoleFirmware + "}");
            serveText ("vlt2-mini-manifest.json", "{\"master-version\":" + m.consoleFirmware + "}");
        }
    }

    juce::String LoopbackHttpsServer::consoleFirmware (const juce::String& version, const juce::String& archiveUrl,
                                                       const juce::String& checksumUrl)
    {
        juce::String entry = "{\"os-version\":\"" + version + "\"";

        if (archiveUrl.isNotEmpty())
            entry << ",\"os-URL\":\"" << archiveUrl << "\",\"os-md5\":\"" << checksumUrl << "\"";

        return entry + "}";
    }

    juce::String LoopbackHttpsServer::deviceFirmware (const juce::String& manifestName, const juce::String& version,
                                                      const juce::String& archiveUrl, const juce::String& checksumUrl)
    {
        return "\"" + manifestName + "\":{\"master-version\":{\"update-version\":\"" + version + "\",\"firmware-URL\":\"" + archiveUrl
             + "\",\"firmware-md5\":\"" + checksumUrl + "\"}}";
    }

    juce::File LoopbackHttpsServer::makeFirmwareArchive (const juce::String& name, const juce::String& version,
                                                         const juce::MemoryBlock& payload) const
    {
        const auto dir = folder.getChildFile (name);
        dir.createDirectory();
        dir.getChildFile ("VERSION").replaceWithText (version + "\n");
        dir.getChildFile ("system.img").replaceWithData (payload.getData(), payload.getSize());

        const auto out = folder.getChildFile (name + ".tar.gz");
        EXPECT_TRUE (run ({ "tar", "-czf", out.getFullPathName(), "-C", dir.getFullPathName(), "VERSION", "system.img" }))
            << "the firmware archive " << name;
        return out;
    }
}
