#include "peers/SimulatedVideoConsoleFull.h"

#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace peers
{
    namespace
    {
        constexpr const char* showsFolderName = "VlzShows";
        constexpr const char* mediaFolderName = "VlzShows/Default";
        constexpr juce::int64 cardBytes = 63864569856;    // a 64 GB card as the console reports it
        constexpr juce::int64 systemBytes = 6442450944;   // what the console's own files take on it

        bool runQuietly (const juce::StringArray& args, int timeoutMs = 30000)
        {
            juce::ChildProcess p;

            if (! p.start (args, 0))
                return false;

            if (! p.waitForProcessToFinish (timeoutMs))
            {
                p.kill();
                return false;
            }

            return p.getExitCode() == 0;
        }

        juce::Colour colourOfName (const juce::String& name)
        {
            return juce::Colour::fromHSV ((float) ((juce::uint32) name.hashCode() % 360u) / 360.0f, 0.65f, 0.85f, 1.0f);
        }

        // A picture that says what it is: a gradient in the name's colour, a frame and the name.
        juce::Image drawnPicture (const juce::String& name, int width, int height)
        {
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics g (image);
            const auto colour = colourOfName (name);
            g.setGradientFill (juce::ColourGradient (colour, 0.0f, 0.0f, colour.darker (0.8f), (float) width, (float) height, false));
            g.fillAll();
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.drawRect (image.getBounds().reduced (juce::jmax (1, height / 20)), juce::jmax (1, height / 40));
            g.setFont ((float) height * 0.25f);
            g.drawText (name.upToLastOccurrenceOf (".", false, false).toUpperCase(), image.getBounds().reduced (height / 10),
                        juce::Justification::centred, true);
            return image;
        }

        bool writePicture (const juce::Image& image, const juce::File& file)
        {
            std::unique_ptr<juce::ImageFileFormat> format;

            if (file.hasFileExtension ("jpg;jpeg"))
                format = std::make_unique<juce::JPEGImageFormat>();
            else
                format = std::make_unique<juce::PNGImageFormat>();

            file.deleteFile();
            juce::FileOutputStream out (file);
            return out.openedOk() && format->writeImageToStream (image, out);
        }

        // The size of a sample picture by its name.
        juce::Rectangle<int> pictureSize (const juce::String& name)
        {
            if (name.startsWith ("bug"))
                return { 320, 180 };

            if (name.startsWith ("lower-third"))
                return { 1280, 186 };

            if (name.contains ("logo"))
                return { 400, 200 };

            return { 1280, 720 };
        }

        // Makes a sample media file of that name (its kind by its extension); false when it
        // cannot be made here (no ffmpeg for a clip).
        bool makeSample (const juce::String& name, const juce::File& file)
        {
            file.getParentDirectory().createDirectory();

            if (file.hasFileExtension ("mp4"))
            {
                static const char* const patterns[] { "testsrc", "testsrc2", "smptebars", "rgbtestsrc" };
                const auto pattern = patterns[(juce::uint32) name.hashCode() % 4u];
                return runQuietly ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", juce::String (pattern) + "=size=320x180:rate=30:duration=3",
                                     "-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "ultrafast",
                                     "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", file.getFullPathName() });
            }

            if (file.hasFileExtension ("wav"))
                return testsupport::writeWav (file, 48000.0, 2, 48000 * 2, [] (int, juce::int64 i) {
                    return 0.25f * std::sin ((float) i * 2.0f * juce::MathConstants<float>::pi * 660.0f / 48000.0f);
                });

            const auto size = pictureSize (name);
            return writePicture (drawnPicture (name, size.getWidth(), size.getHeight()), file);
        }

        // Sample files are made once per machine and copied from there.
        juce::File sampleOf (const juce::String& name)
        {
            static std::mutex made;
            const std::scoped_lock sl (made);
            const auto cache = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmaro-console-samples-1");
            const auto file = cache.getChildFile (name);

            if (file.existsAsFile() && file.getSize() > 0)
                return file;

            cache.createDirectory();
            const auto partial = cache.getChildFile (name + "." + juce::String (juce::Random::getSystemRandom().nextInt()) + ".part"
                                                     + name.fromLastOccurrenceOf (".", true, false));

            if (makeSample (name, partial) && partial.moveFileTo (file))
                return file;

            partial.deleteFile();
            return {};
        }

        bool makeThumbnail (const juce::File& media, const juce::File& thumbnail)
        {
            if (media.hasFileExtension ("mp4"))
                return runQuietly ({ "ffmpeg", "-v", "error", "-y", "-ss", "0.5", "-i", media.getFullPathName(), "-frames:v", "1", "-vf",
                                     "scale=160:-2", thumbnail.getFullPathName() });

            // The header's size is checked before the picture is decoded: a huge upload gets
            // the console's own picture.
            juce::FileInputStream in (media);
            const auto picture = media.getSize() < (8 << 20) && in.openedOk() ? juce::ImageFileFormat::loadFrom (in) : juce::Image();

            if (! picture.isValid() || picture.getWidth() > 8192 || picture.getHeight() > 8192)
                return writePicture (drawnPicture (media.getFileName(), 160, 90), thumbnail);

            const auto height = juce::jmax (1, (int) std::lround (160.0 * picture.getHeight() / picture.getWidth()));
            return writePicture (picture.rescaled (160, juce::jmin (height, 400), juce::Graphics::mediumResamplingQuality), thumbnail);
        }

        juce::OSCMessage consoleMessage (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments)
        {
            return SimulatedVideoConsole::message (address, arguments);
        }
    }

    //==============================================================================
    FullVideoConsole::FullVideoConsole (Options o)
        : osc (o.address), options (std::move (o))
    {
    }

    FullVideoConsole::~FullVideoConsole()
    {
        // Its reader goes first: nothing it answers runs once the rest goes.
        osc.closeClient();

        {
            const std::scoped_lock sl (workLock);
            stopping = true;
        }

        wake.notify_all();

        if (worker.joinable())
            worker.join();

        osc.answer ("/logs/prepare", nullptr);

        for (const auto* a : { "/wifiAPs/enable", "/wifiAPs/disable", "/wifiAPs/connect", "/wifiAPs/delete" })
            osc.answer (a, nullptr);

        osc.setRefreshExtras (nullptr);
        osc.setShowLoader (nullptr, nullptr);
    }

    juce::StringArray FullVideoConsole::spareMediaFiles() { return { "b-roll.mp4" }; }

    juce::File FullVideoConsole::servedFile (const juce::String& relativePath) const
    {
        return files != nullptr ? files->getRoot().getChildFile (relativePath) : juce::File();
    }

    juce::File FullVideoConsole::getMediaFolder() const { return servedFile (mediaFolderName); }
    juce::File FullVideoConsole::getShowsFolder() const { return servedFile (showsFolderName); }

    bool FullVideoConsole::start()
    {
        if (! osc.start())
            return false;

        const auto at = osc.getAddress();
        discovery = std::make_unique<VideoConsoleDiscoveryPeer> (at);
        discovery->setReplyText (VideoConsoleDiscoveryPeer::replyXml (options.name, options.serial.isNotEmpty() ? options.serial : "SIM-" + at,
                                                                      options.firmware, {}, options.deviceModel));

        if (! discovery->start())
            return false;

        // The name it answers discovery with is the name it reports.
        osc.setStateValue (consoleMessage ("/device/name", { options.name }));

        if (! options.content)
            return true;

        LoopbackSshd::Options served;
        served.port = options.filesPort;
        served.authorizedKey = options.clientKey;
        served.startInServedTree = true;
        files = std::make_unique<LoopbackSshd> (at, served);

        if (! files->isRunning())
        {
            trouble.add ("its files (SFTP) cannot be served at " + at + ":" + juce::String (options.filesPort));
            files.reset();
        }

        putContent();
        osc.streamMeters (100);

        if (options.picture)
        {
            picture = std::make_unique<RtspSource> (at, RtspSource::Options {});

            if (! picture->isRunning())
            {
                trouble.add ("its picture (RTSP) cannot be played at " + at);
                picture.reset();
            }
        }

        worker = std::thread ([this] { run(); });
        return true;
    }

    void FullVideoConsole::putContent()
    {
        auto show = ConsoleShow::studio();

        // A PTZ camera on the network feeds the sixth input.
        for (const auto& m : { consoleMessage ("/show/ndisource/0/nameAndAddress", { juce::String ("PTZ CAM (Studio)"), juce::String ("192.168.1.40") }),
                               consoleMessage ("/show/ndisource/0/ptzSupported", { juce::String ("true") }),
                               consoleMessage ("/show/ndisource/0/ptzEnabled", { juce::String ("true") }) })
            osc.setStateValue (m);

        osc.setRefreshExtras ([this] {
            auto reports = storageReports();

            for (auto& m : showListReports())
                reports.push_back (std::move (m));

            return reports;
        });

        osc.setShowLoader ([this] (const juce::String& name) { return findShow (name); },
                           [this] (const ConsoleShow&) { return getMediaFolder().getFullPathName(); });

        osc.answer ("/logs/prepare", [this] (const juce::OSCMessage&) {
            {
                const std::scoped_lock sl (workLock);
                logsWanted = true;
            }

            wake.notify_all();
            return std::vector<juce::OSCMessage> { consoleMessage ("/logs/state", { 1 }) };
        });

        answerWifi();

        if (files != nullptr)
        {
            auto names = show.mediaFileNames();
            names.addArray (spareMediaFiles());

            for (const auto& name : names)
                if (const auto sample = sampleOf (name); sample.existsAsFile())
                    files->serve (juce::String (mediaFolderName) + "/" + name, sample);
                else
                    trouble.addIfNotAlreadyThere ("its media file " + name + " could not be made");

            if (const auto logo = sampleOf (show.logoFile); logo.existsAsFile())
                files->serve (juce::String (mediaFolderName) + "/logos/" + show.logoFile, logo);

            // A second show on the card.
            auto rehearsal = ConsoleShow::defaultShow();
            rehearsal.name = "Rehearsal";
            files->serve (juce::String (showsFolderName) + "/" + rehearsal.fileName(), juce::MemoryBlock (rehearsal.toText().toRawUTF8(), rehearsal.toText().getNumBytesAsUTF8()));
            files->serve (juce::String (showsFolderName) + "/Rehearsal.md5", juce::MemoryBlock());
            makeMissingThumbnails();
        }

        osc.holdShow (std::move (show), getMediaFolder().getFullPathName());
        saveShowWhenChanged();
    }

    //==============================================================================
    std::optional<ConsoleShow> FullVideoConsole::findShow (const juce::String& showName) const
    {
        if (showName == ConsoleShow::defaultShowName)
            return ConsoleShow::defaultShow();

        // The name as the application sends it: the show file's, with or without ".vlzx".
        if (showName.containsAnyOf ("/\\") || showName.startsWith (".") || showName.length() > 200)
            return std::nullopt;

        auto file = getShowsFolder().getChildFile (showName);

        if (! file.existsAsFile())
            file = getShowsFolder().getChildFile (showName + ".vlzx");

        if (! file.existsAsFile() || file.getSize() > (4 << 20))
            return std::nullopt;

        auto show = ConsoleShow::fromText (file.loadFileAsString());

        // A show whose file was renamed takes the file's name.
        if (show.has_value() && show->fileName() != file.getFileName())
            show->name = file.getFileNameWithoutExtension();

        return show;
    }

    std::vector<juce::OSCMessage> FullVideoConsole::storageReports() const
    {
        juce::int64 used = systemBytes;

        for (const auto& entry : juce::RangedDirectoryIterator (servedFile (showsFolderName), true, "*", juce::File::findFiles))
            used += entry.getFileSize();

        return { consoleMessage ("/diskStatus/clear", {}),
                 consoleMessage ("/diskStatus/1/disk", { juce::String ("uSD"), juce::String ("ZEPHAN SD"), juce::String (cardBytes),
                                                         juce::String (juce::jmin (used, cardBytes)) }) };
    }

    std::vector<juce::OSCMessage> FullVideoConsole::showListReports() const
    {
        std::vector<juce::OSCMessage> reports { consoleMessage ("/showlist/clear", {}) };
        int n = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (getShowsFolder(), false, "*.vlzx", juce::File::findFiles))
            if (n < 100)
                reports.push_back (consoleMessage ("/showlist/" + juce::String (++n),
                                                   { entry.getFile().getFileNameWithoutExtension(),
                                                     entry.getModificationTime().formatted ("%Y-%m-%d %H:%M"),
                                                     juce::String (entry.getFileSize()), juce::String ("local") }));

        return reports;
    }

    //==============================================================================
    std::vector<SimulatedVideoConsole::WifiNetwork> FullVideoConsole::wifiNetworks()
    {
        return { { "Studio Wi-Fi", false, 82, true }, { "Guest", false, 40, false } };
    }

    juce::OSCMessage FullVideoConsole::wifiStatus (bool joining)
    {
        const auto joined = wifiOn && wifiJoined.isNotEmpty() && ! joining;
        const auto status = consoleMessage ("/device/wifi/status", { joined ? (int) 0xc0a80139 : 0, joined ? (int) 0xffffff00 : 0,
                                                                     joined ? (int) 0xc0a80101 : 0, 0, 0, joining ? 1 : 0,
                                                                     wifiOn ? wifiJoined : juce::String(), wifiOn ? 1 : 0 });
        osc.setStateValue (status);
        return status;
    }

    void FullVideoConsole::answerWifi()
    {
        osc.setWifiNetworks (wifiNetworks());

        const auto switched = [this] (bool on) {
            return [this, on] (const juce::OSCMessage&) {
                const std::scoped_lock sl (workLock);
                wifiOn = on;

                if (! on)
                    wifiJoined.clear();

                return std::vector<juce::OSCMessage> { wifiStatus (false) };
            };
        };

        osc.answer ("/wifiAPs/enable", switched (true));
        osc.answer ("/wifiAPs/disable", switched (false));

        // A network in reach is joined (the console says it is joining first); any other name
        // leaves it as it was.
        osc.answer ("/wifiAPs/connect", [this] (const juce::OSCMessage& m) {
            const std::scoped_lock sl (workLock);
            const auto name = ! m.isEmpty() && m[0].isString() ? m[0].getString() : juce::String();
            const auto networks = wifiNetworks();
            const auto inReach = std::any_of (networks.begin(), networks.end(), [&name] (const auto& n) { return n.ssid == name; });

            if (! wifiOn || ! inReach)
                return std::vector<juce::OSCMessage> { wifiStatus (false) };

            wifiJoined = name;
            auto joining = wifiStatus (true);
            return std::vector<juce::OSCMessage> { joining, wifiStatus (false) };
        });

        osc.answer ("/wifiAPs/delete", [this] (const juce::OSCMessage&) {
            const std::scoped_lock sl (workLock);
            wifiJoined.clear();
            return std::vector<juce::OSCMessage> { wifiStatus (false) };
        });
    }

    //==============================================================================
    void FullVideoConsole::run()
    {
        std::unique_lock wait (workLock);

        while (! stopping)
        {
            const auto logs = std::exchange (logsWanted, false);
            wait.unlock();

            if (logs)
                prepareLogs();

            makeMissingThumbnails();
            saveShowWhenChanged();

            wait.lock();
            wake.wait_for (wait, std::chrono::milliseconds (300), [this] { return stopping || logsWanted; });
        }
    }

    void FullVideoConsole::makeMissingThumbnails()
    {
        if (files == nullptr)
            return;

        const auto media = getMediaFolder();
        auto changed = false;
        juce::int64 seen = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (media, false, "*", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            seen += entry.getFileSize() + entry.getModificationTime().toMilliseconds();

            // Pictures for the media the listing shows them for; nothing for a file on its way.
            if (! (file.getFileExtension() == ".mp4" || file.getFileExtension() == ".png" || file.getFileExtension() == ".jpg"
                   || file.getFileExtension() == ".jpeg"))
                continue;

            const auto thumbnail = media.getChildFile ("thumbnail").getChildFile (file.getFileName() + "_small.png");

            if (thumbnail.existsAsFile())
                continue;

            thumbnail.getParentDirectory().createDirectory();

            if (makeThumbnail (file, thumbnail))
            {
                files->handOver (thumbnail.getParentDirectory());
                changed = true;
            }
        }

        // The card filled or emptied: the console says so.
        if ((changed || seen != mediaSeen) && mediaSeen >= 0)
            osc.sendBurst (storageReports());

        mediaSeen = seen;
    }

    void FullVideoConsole::saveShowWhenChanged()
    {
        if (files == nullptr || osc.showChanges() == savedShowChanges)
            return;

        savedShowChanges = osc.showChanges();
        const auto show = osc.heldShow();
        const auto text = show.toText();
        files->serve (juce::String (showsFolderName) + "/" + show.fileName(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        const auto md5 = juce::MD5 (text.toUTF8()).toHexString() + "\n";
        files->serve (juce::String (showsFolderName) + "/" + show.name + ".md5", juce::MemoryBlock (md5.toRawUTF8(), md5.getNumBytesAsUTF8()));
    }

    // The archives are gathered anew, the crash log among them, and then the console says
    // the preparation is complete.
    void FullVideoConsole::prepareLogs()
    {
        juce::Thread::sleep (400);

        if (files != nullptr)
        {
            testsupport::ScopedTempFolder work ("velmaro-console-logs");
            const auto now = juce::Time::getCurrentTime().toISO8601 (true);
            work.folder.getChildFile ("logs/console.log").create();
            work.folder.getChildFile ("logs/console.log").replaceWithText (now + " console started\n" + now + " show loaded\n");
            work.folder.getChildFile ("logs/crash/switcher.crash").create();
            work.folder.getChildFile ("logs/crash/switcher.crash").replaceWithText (now + " switcher stopped: signal 11\n");

            for (const auto& [archive, folder] : { std::pair<const char*, const char*> { "logs.tar.gz", "logs" }, { "normal_logs.tar.gz", "logs/console.log" } })
            {
                const auto target = files->getRoot().getChildFile (archive);

                if (runQuietly ({ "tar", "czf", target.getFullPathName(), "-C", work.folder.getFullPathName(), folder }))
                    files->handOver (target);
            }
        }

        osc.sendBurst ({ consoleMessage ("/logs/state", { 2 }), consoleMessage ("/logs/crashlogs_present", { 1 }) });
    }
}
