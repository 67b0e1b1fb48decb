#pragma once

#include "peers/LoopbackSshd.h"
#include "peers/RtspSource.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace peers
{
    /** A whole video console on loopback, as a user meets one: it answers discovery and
        speaks OSC (SimulatedVideoConsole) at its own 127.0.0.x address, holds a show
        (ConsoleShow::studio() unless told otherwise) whose media, logo and show files are
        real files on its SFTP side (LoopbackSshd), and plays a moving picture on its RTSP
        port (RtspSource).

        Like a console it keeps a small picture of every video and image of its media folder
        in "thumbnail" (uploads included), saves its show file whenever the show changes,
        gathers its log archives when asked ("/logs/prepare": under way, then complete a
        moment later, with crash logs among them), reports its show list and storage with its
        state, and loads the shows it holds ("/show/load", "/show/loaddefault").

        Its Wi-Fi, off at first, finds the networks of wifiNetworks() when switched on and
        asked to scan, joins the one it is asked to join (joining, then joined with
        wifiAddress), and leaves it when asked to forget it or switched off; every change is
        reported in its Wi-Fi status, as after a refresh.

        Its file side logs in one client key (for a client that knows several consoles) on a
        port the client is told; sessions start in the console's base folder, so a client
        whose base folder is "." (baseFolderSetting) reaches each console's own files. */
    class FullVideoConsole
    {
    public:
        struct Options
        {
            /** Empty: a free one of 127.0.0.32 to 127.0.0.254. */
            juce::String address;
            juce::String name { SimulatedVideoConsole::deviceName };
            /** The version its discovery reply gives. */
            juce::String firmware { "1.2.3" };
            /** Empty: "SIM-" and its address. */
            juce::String serial;
            int deviceModel = 0;
            /** The studio show with its files and its picture; false: the console as
                SimulatedVideoConsole is alone (no show held, no files, no picture). */
            bool content = true;
            /** Its RTSP picture (with the content). */
            bool picture = true;
            /** Its SFTP side's port (with the content); 0: a free one. */
            int filesPort = 0;
            /** A client public key its SFTP side accepts (the text of a ".pub" file). */
            juce::String clientKey;
        };

        /** The base folder a client uses to reach the console's files. */
        static constexpr const char* baseFolderSetting = ".";

        explicit FullVideoConsole (Options options);
        ~FullVideoConsole();

        /** Starts listening and answering: false when its OSC or discovery side cannot. The
            file side and the picture are started too; what did not start is in problems(). */
        bool start();

        const juce::String& getAddress() const { return osc.getAddress(); }
        juce::StringArray problems() const { return trouble; }

        SimulatedVideoConsole osc;
        std::unique_ptr<VideoConsoleDiscoveryPeer> discovery;
        std::unique_ptr<LoopbackSshd> files;
        std::unique_ptr<RtspSource> picture;

        /** Where the show's media are, in the console's own paths. */
        juce::File getMediaFolder() const;
        juce::File getShowsFolder() const;

        /** The media files the studio show starts with, beside those its slots and layers
            name: a clip nothing uses yet. */
        static juce::StringArray spareMediaFiles();

        /** The reports of its storage and its show list, as the console sends them. */
        std::vector<juce::OSCMessage> storageReports() const;
        std::vector<juce::OSCMessage> showListReports() const;

        /** The networks in reach of its Wi-Fi, and the address it gets on joining one. */
        static std::vector<SimulatedVideoConsole::WifiNetwork> wifiNetworks();
        static constexpr const char* wifiAddress = "192.168.1.57";

    private:
        void putContent();
        void run();
        void makeMissingThumbnails();
        void saveShowWhenChanged();
        void prepareLogs();
        void answerWifi();
        /** Its Wi-Fi status report, kept in its state too; call with workLock held. */
        juce::OSCMessage wifiStatus (bool joining);
        std::optional<ConsoleShow> findShow (const juce::String& showName) const;
        juce::File servedFile (const juce::String& relativePath) const;

        Options options;
        juce::StringArray trouble;

        std::thread worker;
        std::mutex workLock;
        std::condition_variable wake;
        bool stopping = false;
        bool logsWanted = false;
        bool wifiOn = false;
        juce::String wifiJoined;
        int savedShowChanges = -1;
        juce::int64 mediaSeen = -1;
    };
}
