#pragma once

#include "peers/OscTcpPeer.h"
#include "peers/ShowDocumentsOnConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace peers
{
    /** A video console on loopback, as the application's OSC link sees it: it listens at the
        console's OSC port on a 127.0.0.x address of its own, speaks the console's framing (it
        is built on OscTcpPeer), and behaves like the console where the tests need it to.

        - It records every message it receives, with its type tags, in arrival order, and
          keeps a property store: the last message received for each address.
        - It answers requests: an answer is a function from the received message to the
          messages to send back, registered for an exact address. Built in: "/pipLayouts"
          (a layouts catalogue), "/show" (a small show document), "/device/timeGet" (its
          clock), and a camera preset saved or recalled on an NDI source (confirmed with the
          same message). Later behaviour is added the same way, with answer() on an instance, or in
          the constructor for every test.
        - It sends scripted reports, one by one or as a burst written in one go.
        - It can stay silent (it still records), and tell whether nothing arrived for a while.

        Answers run on the peer's reader thread, in arrival order, and must not block; the
        tests' own waits run on the message thread, which they keep pumping. */
    class SimulatedVideoConsole
    {
    public:
        static constexpr int oscPort = OscTcpPeer::consolePort;

        /** One message as the console received it. */
        struct Received
        {
            juce::String address;
            juce::String tags;   // one letter per argument, as OSC writes them ("si")
            juce::OSCMessage message;
        };

        /** The name it reports for itself. */
        static constexpr const char* deviceName = "Loopback console";

        using Answer = std::function<std::vector<juce::OSCMessage> (const juce::OSCMessage& request)>;

        /** With no address it takes one of 127.0.0.32 to 127.0.0.254 (those below are left to
            the tests that name their own), starting at one derived from the running test's
            name and moving on while an address is taken (tests run side by side). */
        explicit SimulatedVideoConsole (juce::String address = {});
        ~SimulatedVideoConsole();

        /** Listens at the address and the console's OSC port. */
        bool start();

        const juce::String& getAddress() const noexcept { return address; }

        /** Accepts the application's connection (dropping any earlier one). */
        bool acceptClient (int timeoutMs = 30000);
        bool hasClient() const;

        /** Whether the application is waiting to be accepted. */
        bool hasPendingClient() const;
        bool clientHasClosed() const;
        void closeClient();

        //==============================================================================
        /** Everything received so far (keep-alives are not messages). */
        std::vector<Received> received() const;
        size_t receivedCount() const;

        /** The oldest message not yet taken, waiting up to the time-out for one. */
        std::optional<Received> nextMessage (int timeoutMs = 30000);

        /** Messages received but not yet taken by nextMessage. */
        size_t untakenCount() const;

        /** Waits the whole time and says whether no message arrived meanwhile. */
        bool nothingReceivedWithin (int milliseconds);

        /** The last message received for an address. */
        std::optional<juce::OSCMessage> storedValue (const juce::String& address) const;

        /** Its first argument when that is a string. */
        std::optional<juce::String> storedText (const juce::String& address) const;

        int keepAlivesReceived() const;

        //==============================================================================
        bool report (const juce::OSCMessage& message);
        bool report (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {});

        /** Sends the messages back to back in one write, as the console does when it reports
            its whole state. */
        bool sendBurst (const std::vector<juce::OSCMessage>& messages);

        //==============================================================================
        /** Registers (or replaces) the answer to an address; an empty function removes it. */
        void answer (const juce::String& requestAddress, Answer answerFunction);

        /** While silent it answers nothing (it still records everything). */
        void setSilent (bool shouldBeSilent);

        /** The texts and clock its built-in answers use. */
        void setLayoutsXml (const juce::String& xml);
        void setShowXml (const juce::String& xml);
        void setClock (juce::Time localTime, bool time24H, int timeZone);

        static juce::String defaultLayoutsXml();
        static juce::String defaultShowXml();

        /** One stored show as the show list names it: four texts (name, date and the like). */
        using ShowListEntry = std::array<juce::String, 4>;

        /** The show list as the console sends it, in one burst: "/showlist/clear", then
            "/showlist/<n>" with the entry's four texts, n counting from 1. */
        bool reportShowList (const std::vector<ShowListEntry>& shows);

        /** One storage medium as the console reports it: its kind ("uSD", "EMMC" or "USB"),
            its name, and its total and used bytes as decimal texts. */
        struct Disk
        {
            juce::String kind, name, totalBytes, usedBytes;
        };

        /** Its storage, in one burst: "/diskStatus/clear", then "/diskStatus/<n>/disk" with
            each medium's four texts, n counting from 1. An empty list reports no medium. */
        bool reportDiskStatus (const std::vector<Disk>& disks);

        //==============================================================================
        /** One network its Wi-Fi scan finds. */
        struct WifiNetwork
        {
            juce::String ssid;
            bool flagged = false;
            int strength = 0;   // percent
            bool secured = false;
        };

        /** What "/wifiAPs/scan" answers: "clear", one entry per network, "scanComplete". */
        void setWifiNetworks (std::vector<WifiNetwork> networks);

        /** One streaming profile as the console keeps it (numbered by its place, from 1). */
        using StreamProfile = ConsoleShow::Stream;

        /** Replaces the profiles without reporting anything. "/show/stream/add" appends one
            and reports it; "/show/stream/delete" removes one and reports "clear" and every
            profile left; a received profile key updates the profile it names. */
        void setStreamProfiles (std::vector<StreamProfile> profiles);
        std::vector<StreamProfile> streamProfiles() const;

        /** The NDI streams it has found, each name with its addresses, in the order given. */
        using NdiStreams = std::vector<std::pair<juce::String, std::vector<juce::String>>>;

        /** "/ndistreams" as the console writes it: per stream its name, the number of its
            addresses (int32) and the addresses. */
        static juce::OSCMessage ndiStreamsMessage (const NdiStreams& streams);
        bool reportNdiStreams (const NdiStreams& streams);

        /** Its whole device, NDI, stream profile, scene, media and overlay state, the burst it
            sends after "/device/refresh". Settings it receives under the same addresses
            replace the values in it. */
        std::vector<juce::OSCMessage> stateBurst() const;

        /** What "/device/refresh" answers: the state burst, then the audio values (and, while
            it holds a show, the video inputs). */
        std::vector<juce::OSCMessage> refreshBurst() const;

        /** Replaces (or adds) one value of the state its refresh reports. */
        void setStateValue (const juce::OSCMessage& value);

        /** More reports at the end of every refresh (what the console's files say: its show
            list, its storage); they are made on the reader thread. */
        void setRefreshExtras (std::function<std::vector<juce::OSCMessage>()> extras);

        //==============================================================================
        // A show held whole. Until holdShow the console answers "/show" with a fixed
        // document and keeps what it hears without acting on it. Holding a show, it is that
        // show's console: "/show" answers with the show's file, the refresh reports its
        // scenes, slots, overlays, inputs, audio sources and profiles, the application's
        // changes and commands (layers added, deleted and moved, slots filled and cleared,
        // scenes cleared and moved) change it and are reported back as the console reports
        // them, an audio source switched on takes the next place in the mixer (and one
        // switched off gives its place up), its buttons act when pressed (a scene or input pad
        // goes on air; the media, overlay, picture-in-picture and inspect buttons switch its
        // button mode and the key button its keying menu, on and off; each lit as it acts), and
        // "/show/load" loads a show through the loader.

        /** mediaFolder: the show's media folder as the console names it ("/show/mediaPath"). */
        void holdShow (ConsoleShow show, const juce::String& mediaFolder);
        bool holdsShow() const;
        /** The show held (its profiles as they are now); the studio show's defaults when none. */
        ConsoleShow heldShow() const;
        /** Grows with every change of the held show (something that saves it watches it). */
        int showChanges() const noexcept { return showChangeCount.load(); }

        using ShowLoader = std::function<std::optional<ConsoleShow> (const juce::String& showName)>;

        /** Finds the show "/show/load" names (ConsoleShow::defaultShowName for
            "/show/loaddefault") and the folder of its media; it runs on the reader thread. A
            show it does not find leaves the held one. */
        void setShowLoader (ShowLoader loader, std::function<juce::String (const ConsoleShow&)> mediaFolderOf);

        /** The number "/factoryReset" must carry; with any other the console stays as it is. */
        void setFactoryResetCode (int code);
        int factoryResets() const;

        //==============================================================================
        // Audio. The console keeps the last value of every audio address it hears (the
        // sources, their sends and processing, the master, the audio settings) and reports
        // them after "/device/refresh", in the address form (/audioSource/3/level) or the
        // argument form ("/audioSource" with 2, "level" and the value).

        enum class AudioForm
        {
            address,
            arguments
        };

        void setAudioForm (AudioForm form);

        /** The audio values kept, in the address form, in the order first heard. */
        std::vector<juce::OSCMessage> audioState() const;

        /** Keeps an audio value given in the address form and reports it in the chosen form. */
        bool reportAudio (const juce::OSCMessage& addressForm);

        /** An audio message of the address form rewritten in the argument form (other
            messages unchanged). */
        static juce::OSCMessage toArgumentForm (const juce::OSCMessage& addressForm);

        static bool isAudioAddress (const juce::String& address);

        //==============================================================================
        // Meters. "/meters/masks" sets what it measures; while streamMeters has set an
        // interval it then sends "/meters/values" for the last masks that often: the output
        // meter, the mix, its sources' readings, the sources' own readings. Member k (0 to 3)
        // of every meter is meterLevel of it, distinct for every meter and member.

        struct MeterRequest
        {
            int mix = 14;
            std::uint64_t mixSources = 0, sources = 0;
            int requests = 0;
        };

        MeterRequest meterRequest() const;

        /** Starts (or with 0 stops) sending "/meters/values" every interval once masks have
            been received. */
        void streamMeters (int intervalMs);
        int meterValuesSent() const noexcept { return meterMessages; }

        /** The blob of "/meters/values" for a request, as the console writes it. */
        static juce::MemoryBlock meterValuesBlob (const MeterRequest& request);

        /** The value of member k of a meter: the output meter has mix and source -1; a
            source's own meter has mix -1. */
        static float meterLevel (int mix, int source, int member);

        //==============================================================================
        // Firmware update. Once takeUpdates has been called, the console accepts the
        // updater's OSC connection beside the device object's, each with its own framing: a
        // console at 1.0.0 or older reads one bare packet with no length in front and sends
        // no progress. On "/device/fwUpdateReady" (path, MD5) it reads the uploaded file from
        // the served tree, compares its MD5, reports "/device/upgradeProgress" (a text, the
        // percent, the status) at the script's pace and, once installed, restarts: it closes
        // its OSC links, its discovery side stops answering for a while and then answers with
        // the installed version.

        struct UpdateScript
        {
            enum class Ending
            {
                installs,           // "Downloading", "Installing", then 100 with "Install OK"
                damagedInTransit,   // the file's MD5 does not match: "Install failed"
                withoutStatus,      // a report without its status
                stuckInstalling,    // 100 with "Installing", then nothing
                silent              // nothing at all after the request
            };

            /** The version the console runs: 1.0.0 or older reads bare packets. */
            juce::String runningVersion { "1.2.3" };
            /** The served tree: the uploaded file is read only inside it. */
            juce::File servedRoot;
            Ending ending = Ending::installs;
            /** Between two progress reports. */
            int stepMs = 40;
            /** How long discovery and liveness stay silent during the restart. */
            int restartMs = 3500;
            /** The console's discovery side, and what it answers after the restart. */
            VideoConsoleDiscoveryPeer* discovery = nullptr;
            juce::String replyAfterRestart;
        };

        /** One install request as the console read it. */
        struct InstallRequest
        {
            juce::OSCMessage message { juce::OSCAddressPattern ("/device/fwUpdateReady") };
            bool framed = true;
            bool md5Matched = false;
        };

        /** From now on every connection that arrives is the updater's: accept the device
            object's link (acceptClient) before, when a test has one. */
        void takeUpdates (UpdateScript script);

        std::vector<InstallRequest> installRequests() const;
        /** Every byte the updater's current link sent. */
        juce::MemoryBlock updaterBytes() const;
        int updaterKeepAlives() const;
        int updaterLinksAccepted() const;
        bool hasUpdaterLink() const;
        int restarts() const;
        /** Whether the restart is over (discovery answers again with the installed version). */
        bool isBackFromRestart() const;

        //==============================================================================
        /** A message from an address and arguments (a test's shorthand). */
        static juce::OSCMessage message (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {});

        /** One line for a message: its address, then each argument as its tag, a colon and its
            value ("/show/scene/3/layout s:5", "/show/moveScene i:1 i:3"). */
        static juce::String describe (const juce::OSCMessage& message);

        /** The type tags of a message's arguments. */
        static juce::String tagsOf (const juce::OSCMessage& message);

        /** The text last sent for a video input's key ("/videoIn/<number>/<key>"), empty when
            none came; a test may set it. */
        juce::String videoInValue (int number, const juce::String& key) const;
        void setVideoInValue (int number, const juce::String& key, const juce::String& text);

        /** Reports every video input value it holds, one message each. */
        bool reportVideoInputs();

    private:
        void handleFrame (const OscTcpPeer::Frame& frame);
        void installBuiltInAnswers();
        void resetState();
        std::vector<juce::OSCMessage> profileReports (int number) const;
        std::vector<juce::OSCMessage> allProfileReports() const;
        void applyToState (const juce::OSCMessage& m);
        void placeAudioSource (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer);
        void pressButton (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer);
        void lightButtons (std::vector<juce::OSCMessage>& answer);
        int keptAudioInt (const juce::String& address, int fallback) const;
        void keepAudioReport (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer);
        bool loadShow (const juce::String& showName);
        juce::String showText() const;
        std::vector<juce::OSCMessage> videoInputReports() const;

        juce::String address;
        std::unique_ptr<OscTcpPeer> peer;

        mutable std::mutex lock;
        std::vector<Received> log;
        size_t taken = 0;
        std::map<juce::String, juce::OSCMessage> store;
        std::map<juce::String, juce::String> videoInValues;   // address -> text
        std::map<juce::String, Answer> answers;
        bool silent = false;
        int keepAlives = 0;
        juce::String layoutsXml, showXml;
        juce::Time clock;
        bool clock24H = true;
        int clockZone = 0;
        std::vector<WifiNetwork> wifiNetworks;
        std::vector<StreamProfile> profiles;
        std::vector<juce::OSCMessage> state;         // in reporting order
        std::map<juce::String, size_t> stateIndex;   // address -> place in state
        int resetCode = 0, resets = 0;

        std::optional<ConsoleShow> show;
        juce::String showMediaFolder;
        ShowLoader showLoader;
        std::function<juce::String (const ConsoleShow&)> showMediaFolderOf;
        std::function<std::vector<juce::OSCMessage>()> refreshExtras;

        // What its own buttons have set, while it holds a show: its button mode, its menu and
        // the pad on air (scene pads 1 to 7, input pads 8 to 13).
        int buttonMode = 0;
        juce::String menu { "menuMain" };
        int padOnAir = 1;
        std::atomic<int> showChangeCount { 0 };

        AudioForm audioForm = AudioForm::address;
        std::vector<juce::OSCMessage> audioValues;   // address form, first heard first
        std::map<juce::String, size_t> audioIndex;   // address -> place in audioValues
        void keepAudioValue (const juce::OSCMessage& addressForm);
        std::vector<juce::OSCMessage> audioReports() const;

        class UpdateSide;

        struct UpdateSideDeleter
        {
            void operator() (UpdateSide* side) const;
        };

        std::unique_ptr<UpdateSide, UpdateSideDeleter> updates;

        MeterRequest meters;
        std::atomic<int> meterMessages { 0 };
        std::atomic<int> meterIntervalMs { 0 };
        bool stopping = false;
        std::condition_variable meterWake;
        std::mutex meterLock;
        std::thread meterThread;
        void runMeterStream();
    };
}
