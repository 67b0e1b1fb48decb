#include "peers/SimulatedVideoConsole.h"

#include "transport/osc/OscPacket.h"

#include <atomic>
#include <cstring>

#include <unistd.h>

namespace peers
{
    namespace
    {
        constexpr int firstHost = 32, lastHost = 254;   // below 32: the addresses tests name themselves

        // Where the search for a free 127.0.0.x starts: spread by process and by console, so
        // tests running side by side (one process each) usually start apart.
        int startingHost()
        {
            static std::atomic<juce::uint32> made { 0 };
            const auto seed = (juce::uint32)::getpid() * 2654435761u + made++ * 40503u;
            return firstHost + (int) ((seed >> 8) % (juce::uint32) (lastHost - firstHost + 1));
        }

        juce::String hostAddress (int host) { return "127.0.0." + juce::String (host); }
    }

    //==============================================================================
    SimulatedVideoConsole::SimulatedVideoConsole (juce::String addressToUse)
        : address (std::move (addressToUse)),
          layoutsXml (defaultLayoutsXml()),
          showXml (defaultShowXml()),
          clock (2024, 11, 31, 23, 59, 58, 0, true)
    {
        resetState();
        installBuiltInAnswers();
    }

    SimulatedVideoConsole::~SimulatedVideoConsole()
    {
        updates.reset();

        {
            std::scoped_lock sl (meterLock);
            stopping = true;
        }

        meterWake.notify_all();

        if (meterThread.joinable())
            meterThread.join();

        if (peer != nullptr)
            peer->close();
    }

    bool SimulatedVideoConsole::start()
    {
        const auto tryAddress = [this] (const juce::String& a) {
            auto p = std::make_unique<OscTcpPeer> (a, oscPort);
            p->frameHandler = [this] (const OscTcpPeer::Frame& f) { handleFrame (f); };

            if (! p->listen())
                return false;

            peer = std::move (p);
            address = a;
            return true;
        };

        if (address.isNotEmpty())
            return tryAddress (address);

        const auto start = startingHost();

        for (int i = 0; i <= lastHost - firstHost; ++i)
            if (tryAddress (hostAddress (firstHost + (start - firstHost + i) % (lastHost - firstHost + 1))))
                return true;

        return false;
    }

    bool SimulatedVideoConsole::acceptClient (int timeoutMs)
    {
        return peer != nullptr && peer->acceptClient (timeoutMs);
    }

    bool SimulatedVideoConsole::hasPendingClient() const { return peer != nullptr && peer->hasPendingClient(); }

    bool SimulatedVideoConsole::hasClient() const { return peer != nullptr && peer->hasClient(); }
    bool SimulatedVideoConsole::clientHasClosed() const { return peer != nullptr && peer->clientHasClosed(); }

    void SimulatedVideoConsole::closeClient()
    {
        if (peer != nullptr)
            peer->closeClient();
    }

    //==============================================================================
    void SimulatedVideoConsole::handleFrame (const OscTcpPeer::Frame& frame)
    {
        if (frame.kind == OscTcpPeer::Frame::Kind::keepAlive)
        {
            std::scoped_lock sl (lock);
            ++keepAlives;
            return;
        }

        if (frame.kind != OscTcpPeer::Frame::Kind::message || ! frame.message.has_value())
            return;

        const auto& m = *frame.message;
        const auto a = m.getAddressPattern().toString();
        Answer answerFunction;
        std::vector<juce::OSCMessage> reportsBack;
        juce::String showToLoad;

        {
            std::scoped_lock sl (lock);
            store.insert_or_assign (a, m);
            applyToState (m);

            if (show.has_value())
            {
                // A change of what the pads stand for lights them anew.
                if (show->apply (m, reportsBack))
                {
                    ++showChangeCount;

                    if (! reportsBack.empty())
                        lightButtons (reportsBack);
                }

                placeAudioSource (m, reportsBack);
                pressButton (m, reportsBack);

                if (a == "/show/load")
                    showToLoad = m.size() > 1 && m[1].isString() ? m[1].getString() : juce::String();
                else if (a == "/show/loaddefault")
                    showToLoad = ConsoleShow::defaultShowName;
            }

            if (! silent)
                if (auto it = answers.find (a); it != answers.end())
                    answerFunction = it->second;

            if (silent)
                reportsBack.clear();
        }

        // Answered before it is logged: once a test sees a request, its answer is on the way.
        if (! reportsBack.empty())
            sendBurst (reportsBack);

        if (answerFunction != nullptr)
            sendBurst (answerFunction (m));

        // A loaded show is reported whole, its document last, as after a connection.
        if (showToLoad.isNotEmpty() && loadShow (showToLoad))
        {
            sendBurst (refreshBurst());
            sendBurst ({ message ("/show", { showText() }) });
        }

        std::scoped_lock sl (lock);
        log.push_back ({ a, tagsOf (m), m });
    }

    std::vector<SimulatedVideoConsole::Received> SimulatedVideoConsole::received() const
    {
        std::scoped_lock sl (lock);
        return log;
    }

    size_t SimulatedVideoConsole::receivedCount() const
    {
        std::scoped_lock sl (lock);
        return log.size();
    }

    size_t SimulatedVideoConsole::untakenCount() const
    {
        std::scoped_lock sl (lock);
        return log.size() - taken;
    }

    std::optional<SimulatedVideoConsole::Received> SimulatedVideoConsole::nextMessage (int timeoutMs)
    {
        if (! OscTcpPeer::waitUntil ([this] { return untakenCount() > 0; }, timeoutMs))
            return std::nullopt;

        std::scoped_lock sl (lock);
        return log[taken++];
    }

    bool SimulatedVideoConsole::nothingReceivedWithin (int milliseconds)
    {
        const auto before = receivedCount();
        return ! OscTcpPeer::waitUntil ([&] { return receivedCount() != before; }, milliseconds);
    }

    std::optional<juce::OSCMessage> SimulatedVideoConsole::storedValue (const juce::String& a) const
    {
        std::scoped_lock sl (lock);

        if (auto it = store.find (a); it != store.end())
            return it->second;

        return std::nullopt;
    }

    std::optional<juce::String> SimulatedVideoConsole::storedText (const juce::String& a) const
    {
        if (auto m = storedValue (a); m.has_value() && ! m->isEmpty() && (*m)[0].isString())
            return (*m)[0].getString();

        return std::nullopt;
    }

    int SimulatedVideoConsole::keepAlivesReceived() const
    {
        std::scoped_lock sl (lock);
        return keepAlives;
    }

    //==============================================================================
    bool SimulatedVideoConsole::report (const juce::OSCMessage& m)
    {
        return peer != nullptr && peer->send (m);
    }

    bool SimulatedVideoConsole::report (const juce::String& a, std::initializer_list<juce::OSCArgument> arguments)
    {
        return report (message (a, arguments));
    }

    bool SimulatedVideoConsole::sendBurst (const std::vector<juce::OSCMessage>& messages)
    {
        if (messages.empty())
            return true;

        juce::MemoryBlock frames;

        for (const auto& m : messages)
        {
            const auto frame = OscTcpPeer::frameOf (m);
            frames.append (frame.getData(), frame.getSize());
        }

        return peer != nullptr && peer->sendRaw (frames);
    }

    //==============================================================================
    void SimulatedVideoConsole::answer (const juce::String& requestAddress, Answer answerFunction)
    {
        std::scoped_lock sl (lock);

        if (answerFunction == nullptr)
            answers.erase (requestAddress);
        else
            answers.insert_or_assign (requestAddress, std::move (answerFunction));
    }

    void SimulatedVideoConsole::setSilent (bool shouldBeSilent)
    {
        std::scoped_lock sl (lock);
        silent = shouldBeSilent;
    }

    void SimulatedVideoConsole::setLayoutsXml (const juce::String& xml)
    {
        std::scoped_lock sl (lock);
        layoutsXml = xml;
    }

    void SimulatedVideoConsole::setShowXml (const juce::String& xml)
    {
        std::scoped_lock sl (lock);
        showXml = xml;
    }

    void SimulatedVideoConsole::setClock (juce::Time localTime, bool time24H, int timeZone)
    {
        std::scoped_lock sl (lock);
        clock = localTime;
        clock24H = time24H;
        clockZone = timeZone;
    }

    //==============================================================================
    void SimulatedVideoConsole::setWifiNetworks (std::vector<WifiNetwork> networks)
    {
        std::scoped_lock sl (lock);
        wifiNetworks = std::move (networks);
    }

    void SimulatedVideoConsole::setStreamProfiles (std::vector<StreamProfile> newProfiles)
    {
        std::scoped_lock sl (lock);
        profiles = std::move (newProfiles);
    }

    std::vector<SimulatedVideoConsole::StreamProfile> SimulatedVideoConsole::streamProfiles() const
    {
        std::scoped_lock sl (lock);
        return profiles;
    }

    void SimulatedVideoConsole::setFactoryResetCode (int code)
    {
        std::scoped_lock sl (lock);
        resetCode = code;
    }

    int SimulatedVideoConsole::factoryResets() const
    {
        std::scoped_lock sl (lock);
        return resets;
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::stateBurst() const
    {
        std::scoped_lock sl (lock);
        std::vector<juce::OSCMessage> burst;

        // A held show reports its own content in place of the fixed scenes and slots.
        for (const auto& m : state)
        {
            const auto a = m.getAddressPattern().toString();

            if (! show.has_value() || ! (a.startsWith ("/show/scene/") || a.startsWith ("/show/MediaFiles/") || a.startsWith ("/show/OverlayFiles/")))
                burst.push_back (m);
        }

        if (show.has_value())
            for (auto& m : show->reports (showMediaFolder))
                burst.push_back (std::move (m));

        burst.push_back (message ("/show/stream/clear"));

        for (const auto& m : allProfileReports())
            burst.push_back (m);

        return burst;
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::refreshBurst() const
    {
        auto burst = stateBurst();

        for (auto& m : audioReports())
            burst.push_back (std::move (m));

        for (auto& m : videoInputReports())
            burst.push_back (std::move (m));

        std::function<std::vector<juce::OSCMessage>()> extras;

        {
            std::scoped_lock sl (lock);
            extras = refreshExtras;
        }

        if (extras != nullptr)
            for (auto& m : extras())
                burst.push_back (std::move (m));

        return burst;
    }

    void SimulatedVideoConsole::setRefreshExtras (std::function<std::vector<juce::OSCMessage>()> extras)
    {
        std::scoped_lock sl (lock);
        refreshExtras = std::move (extras);
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::videoInputReports() const
    {
        std::scoped_lock sl (lock);
        std::vector<juce::OSCMessage> reports;

        if (show.has_value())
            for (const auto& [a, text] : videoInValues)
                reports.push_back (message (a, { juce::OSCArgument (text) }));

        return reports;
    }

    void SimulatedVideoConsole::setStateValue (const juce::OSCMessage& value)
    {
        std::scoped_lock sl (lock);
        const auto a = value.getAddressPattern().toString();

        if (auto it = stateIndex.find (a); it != stateIndex.end())
        {
            state[it->second] = value;
            return;
        }

        stateIndex[a] = state.size();
        state.push_back (value);
    }

    //==============================================================================
    void SimulatedVideoConsole::holdShow (ConsoleShow newShow, const juce::String& mediaFolder)
    {
        std::scoped_lock sl (lock);

        // The profiles, inputs and sources live with the console's other settings from now on.
        profiles = std::move (newShow.streams);
        newShow.streams.clear();

        for (int i = 0; i < ConsoleShow::videoInputCount; ++i)
        {
            const auto& input = newShow.videoInputs[(size_t) i];
            const auto at = "/videoIn/" + juce::String (i + 1) + "/";

            for (const auto& [key, text] : { std::pair<const char*, juce::String> { "name", input.name }, { "source", input.source }, { "sub_source", input.subSource }, { "standard", input.standard }, { "key_mode", "none" } })
                videoInValues[at + key] = text;
        }

        for (const auto& source : newShow.audioSources)
        {
            if (! juce::isPositiveAndBelow (source.index, ConsoleShow::audioSourceCount))
                continue;

            const auto at = "/audioSource/" + juce::String (source.index + 1) + "/";
            keepAudioValue (message (at + "enable", { 1 }));
            keepAudioValue (message (at + "position", { source.position }));
            keepAudioValue (message (at + "name", { source.name }));
            keepAudioValue (message (at + "level", { source.level }));
            keepAudioValue (message (at + "type", { source.type }));

            // Its sends to every output mix.
            for (const auto* mix : { "stream", "phones1", "phones2", "monitor", "recording", "bluetooth", "usb1", "usb1chat", "usbsecondary",
                                     "usb3Hosted", "usb4Hosted", "hdmiOutputA", "hdmiOutputB", "ndi" })
                keepAudioValue (message ("/submix/" + juce::String (mix) + "/" + juce::String (source.index + 1) + "/level", { 0.75f }));
        }

        show = std::move (newShow);
        showMediaFolder = mediaFolder;
        ++showChangeCount;
        padOnAir = 1;

        std::vector<juce::OSCMessage> lit;
        lightButtons (lit);
    }

    bool SimulatedVideoConsole::holdsShow() const
    {
        std::scoped_lock sl (lock);
        return show.has_value();
    }

    ConsoleShow SimulatedVideoConsole::heldShow() const
    {
        std::scoped_lock sl (lock);
        auto copy = show.value_or (ConsoleShow::studio());

        if (show.has_value())
            copy.streams = profiles;

        return copy;
    }

    juce::String SimulatedVideoConsole::showText() const
    {
        return heldShow().toText();
    }

    void SimulatedVideoConsole::setShowLoader (ShowLoader loader, std::function<juce::String (const ConsoleShow&)> mediaFolderOf)
    {
        std::scoped_lock sl (lock);
        showLoader = std::move (loader);
        showMediaFolderOf = std::move (mediaFolderOf);
    }

    bool SimulatedVideoConsole::loadShow (const juce::String& showName)
    {
        ShowLoader loader;
        std::function<juce::String (const ConsoleShow&)> folderOf;

        {
            std::scoped_lock sl (lock);
            loader = showLoader;
            folderOf = showMediaFolderOf;
        }

        if (loader == nullptr)
            return false;

        auto loaded = loader (showName);

        if (! loaded.has_value())
            return false;

        const auto folder = folderOf != nullptr ? folderOf (*loaded) : juce::String();
        holdShow (std::move (*loaded), folder);
        return true;
    }

    //==============================================================================
    // A press of one of its buttons, as the console acts on its own panel's.
    void SimulatedVideoConsole::pressButton (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer)
    {
        if (m.getAddressPattern().toString() != "/device/button" || m.size() != 2 || ! m[0].isInt32() || ! m[1].isInt32() || m[1].getInt32() != 1)
            return;

        const auto id = m[0].getInt32();
        const auto toggleMode = [&] (int mode) {
            buttonMode = buttonMode == mode ? 0 : mode;
            answer.push_back (message ("/uiButtonMode", { buttonMode }));
        };

        if (juce::isPositiveAndNotGreaterThan (id, 13) && id > 0)
        {
            // A scene pad goes on air when the scene holds something; an input pad always.
            if (id > 7 || ! show->scenes[(size_t) id - 1].isEmpty())
                padOnAir = id;
        }
        else if (id == 101)
            toggleMode (4);
        else if (id == 102)
            toggleMode (5);
        else if (id == 103)
            toggleMode (7);
        else if (id == 108)
            toggleMode (11);
        else if (id == 104)
        {
            menu = menu == "menuLumaKeySelect" ? "menuMain" : "menuLumaKeySelect";
            answer.push_back (message ("/menuSelected", { menu }));
        }
        else
            return;

        lightButtons (answer);
    }

    // The console lights its pads as they stand: the pad on air red, scenes and inputs with
    // something in them grey, empty ones dark; in its media mode the scene pads stand for the
    // media slots (magenta where a file is), in its overlay mode for the overlays (yellow
    // where one is); a mode button is lit while its mode is on.
    void SimulatedVideoConsole::lightButtons (std::vector<juce::OSCMessage>& answer)
    {
        const auto light = [&] (int id, int code) {
            const auto a = "/device/buttons/" + juce::String (id) + "/colour";
            auto lit = message (a, { code });

            if (auto it = stateIndex.find (a); it != stateIndex.end())
                state[it->second] = lit;

            answer.push_back (lit);
        };

        for (int id = 1; id <= 13; ++id)
        {
            const auto slot = (size_t) id - 1;

            if (id <= 7 && buttonMode == 4)
                light (id, show->media[slot].filePath.isNotEmpty() ? 7 : 0);
            else if (id <= 7 && buttonMode == 5)
                light (id, show->overlays[slot].sourceFile.isNotEmpty() ? 9 : 0);
            else
                light (id, id == padOnAir ? 4 : (id <= 7 && show->scenes[slot].isEmpty() ? 0 : 1));
        }

        for (const auto& [id, lit] : { std::pair { 101, buttonMode == 4 }, { 102, buttonMode == 5 }, { 103, buttonMode == 7 }, { 104, menu == "menuLumaKeySelect" }, { 108, buttonMode == 11 } })
            light (id, lit ? 8 : 0);
    }

    //==============================================================================
    int SimulatedVideoConsole::keptAudioInt (const juce::String& a, int fallback) const
    {
        if (auto it = audioIndex.find (a); it != audioIndex.end())
            if (const auto& m = audioValues[it->second]; ! m.isEmpty() && m[0].isInt32())
                return m[0].getInt32();

        return fallback;
    }

    void SimulatedVideoConsole::keepAudioReport (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer)
    {
        keepAudioValue (m);
        answer.push_back (audioForm == AudioForm::arguments ? toArgumentForm (m) : m);
    }

    // The mixer shows a source once it has a place: a source switched on takes the place after
    // the last one, and one switched off gives its place up, the sources after it moving up.
    void SimulatedVideoConsole::placeAudioSource (const juce::OSCMessage& m, std::vector<juce::OSCMessage>& answer)
    {
        const auto a = m.getAddressPattern().toString();

        if (! a.startsWith ("/audioSource/") || ! a.endsWith ("/enable") || m.isEmpty() || ! m[0].isInt32())
            return;

        const auto number = a.fromFirstOccurrenceOf ("/audioSource/", false, false).upToFirstOccurrenceOf ("/", false, false);

        if (! number.containsOnly ("0123456789") || number.isEmpty() || number.length() > 2
            || ! juce::isPositiveAndNotGreaterThan (number.getIntValue(), ConsoleShow::audioSourceCount) || number.getIntValue() == 0)
            return;

        const auto on = m[0].getInt32() != 0;
        const auto at = [] (int n, const char* key) { return "/audioSource/" + juce::String (n) + "/" + key; };
        const auto n = number.getIntValue();
        const auto place = keptAudioInt (at (n, "position"), -1);

        keepAudioReport (message (at (n, "enable"), { on ? 1 : 0 }), answer);

        if (on && place < 0)
        {
            int last = -1;

            for (int other = 1; other <= ConsoleShow::audioSourceCount; ++other)
                if (other != n && keptAudioInt (at (other, "enable"), 0) != 0)
                    last = juce::jmax (last, keptAudioInt (at (other, "position"), -1));

            keepAudioReport (message (at (n, "position"), { last + 1 }), answer);
        }
        else if (! on && place >= 0)
        {
            keepAudioReport (message (at (n, "position"), { -1 }), answer);

            for (int other = 1; other <= ConsoleShow::audioSourceCount; ++other)
                if (const auto p = keptAudioInt (at (other, "position"), -1); other != n && p > place)
                    keepAudioReport (message (at (other, "position"), { p - 1 }), answer);
        }
    }

    // The state a new console reports: its device and network, its scenes with every layer,
    // and its media and overlay slots.
    void SimulatedVideoConsole::resetState()
    {
        state.clear();
        stateIndex.clear();
        profiles.clear();

        const auto add = [this] (const juce::String& a, std::initializer_list<juce::OSCArgument> arguments) {
            stateIndex[a] = state.size();
            state.push_back (message (a, arguments));
        };
        const auto str = [] (const char* text) { return juce::OSCArgument (juce::String (text)); };

        add ("/device/name", { str (deviceName) });
        add ("/device/time24H", { 1 });
        add ("/device/time_zone", { 0 });
        add ("/device/brightness/buttons", { 80 });
        add ("/device/fanSpeed", { 127 });
        add ("/device/usb1Role", { 0 });
        add ("/device/updateMode", { 0 });
        add ("/device/pipLayout/type", { 1 });
        add ("/device/wired/dhcp", {});
        add ("/device/wired/status", { (int) 0xc0a80102, (int) 0xffffff00, (int) 0xc0a80101 });
        add ("/device/wifi/status", { 0, 0, 0, 0, 0, 0, str (""), 0 });
        add ("/device/usbtether/status", { 0 });
        add ("/device/usb2/status", { 0 });
        add ("/device/bt/status", { str (""), str (""), str ("") });
        add ("/device/bt/discover", { 0 });

        for (int b = 0; b < 112; ++b)
        {
            add ("/device/buttons/" + juce::String (b) + "/colour", { 0 });
            add ("/device/buttons/" + juce::String (b) + "/flash", { 0 });
        }

        for (int scene = 1; scene <= 7; ++scene)
        {
            const auto sa = "/show/scene/" + juce::String (scene) + "/";
            add (sa + "name", { "SCENE " + juce::String::charToString ((juce::juce_wchar) ('A' + scene - 1)) });
            add (sa + "layout", { str ("0") });
            add (sa + "border_enable", { str ("false") });
            add (sa + "border_size", { str ("2") });
            add (sa + "border_colour", { str ("ff2c2c2c") });
            add (sa + "cornerRadius", { str ("0") });

            for (int layer = 1; layer <= 10; ++layer)
            {
                const auto la = sa + "layer/" + juce::String (layer) + "/";
                add (la + "name", { "Layer " + juce::String (layer) });
                add (la + "source", { str ("videoInput") });
                add (la + "source_file", { juce::String (1 + (layer - 1) % 6) });
                add (la + "transform", { str ("0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0") });
                add (la + "ptzPreset", { str ("") });
            }
        }

        for (int slot = 1; slot <= 7; ++slot)
        {
            const auto ma = "/show/MediaFiles/" + juce::String (slot) + "/";
            add (ma + "name", { "clip" + juce::String (slot) });
            add (ma + "file_path", { "clip" + juce::String (slot) + ".mp4" });
            add (ma + "media_in_start", { str ("0") });
            add (ma + "media_in_end", { str ("0") });
            add (ma + "media_out_start", { str ("1") });
            add (ma + "media_out_end", { str ("1") });
            add (ma + "press_mode", { str ("toggle") });
            add (ma + "replay", { str ("false") });
            add (ma + "next_scene_type", { str ("none") });
        }

        // The four NDI sources with their camera control, the NDI sender, receiver,
        // discovery and bridge, each value one text.
        for (int source = 0; source < 4; ++source)
        {
            const auto na = "/show/ndisource/" + juce::String (source) + "/";
            add (na + "nameAndAddress", { str (""), str ("") });

            for (auto* key : { "ptzEnabled", "ptzSupported", "ptzUp", "ptzUpRight", "ptzRight", "ptzDownRight", "ptzDown",
                               "ptzDownLeft", "ptzLeft", "ptzUpLeft", "ptzAutoFocus" })
                add (na + key, { str ("false") });

            add (na + "ptzFocus", { str ("0") });
            add (na + "ptzZoomIn", { str ("false") });
            add (na + "ptzZoomOut", { str ("false") });
            add (na + "ptzZoomSpeed", { str ("0.5") });
            add (na + "ptzWBMode", { str ("oneshot") });
            add (na + "ptzWBRed", { str ("0.5") });
            add (na + "ptzWBlue", { str ("0.5") });
            add (na + "ptzExpAuto", { str ("true") });

            for (auto* key : { "ptzExpIris", "ptzExpGain", "ptzExpShutterSpeed", "ptzPanTiltSpeed" })
                add (na + key, { str ("0.5") });

            add (na + "ptzLastKnownPreset", { str ("-1") });
        }

        const std::pair<const char*, const char*> ndiDefaults[] = {
            { "ndisender/outputType", "off" },
            { "ndisender/connection", "tcp" },
            { "ndisender/multicastIP", "239.255.0.0" },
            { "ndisender/multicastNetmask", "255.255.0.0" },
            { "ndisender/multicastTTL", "64" },
            { "ndisender/hx", "h2" },
            { "ndisender/videoCodec", "h264" },
            { "ndisender/bitrate", "med" },
            { "ndisender/audioCodec", "aac" },
            { "ndisender/groupNames", "" },
            { "ndireceiver/connection", "tcp" },
            { "ndireceiver/groupNames", "" },
            { "ndigeneral/discoveryEnable", "false" },
            { "ndigeneral/discoveryIP", "" },
            { "ndigeneral/bridgeEnable", "false" },
            { "ndigeneral/bridgeName", "" },
            { "ndigeneral/bridgeIP", "" },
            { "ndigeneral/bridgePort", "5990" },
            { "ndigeneral/bridgeEncryptionKey", "" },
        };

        for (const auto& [key, value] : ndiDefaults)
            add (juce::String ("/show/") + key, { str (value) });

        for (int slot = 1; slot <= 7; ++slot)
        {
            const auto oa = "/show/OverlayFiles/" + juce::String (slot) + "/";
            add (oa + "name", { "logo" + juce::String (slot) });
            add (oa + "source", { str ("mediaFile") });
            add (oa + "source_file", { "logo" + juce::String (slot) + ".png" });
            add (oa + "transform", { str ("0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0") });
            add (oa + "transition", { str ("fade") });
            add (oa + "transition_time", { str ("500") });
        }
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::profileReports (int number) const
    {
        const auto& p = profiles[(size_t) number - 1];
        const auto pa = "/show/stream/" + juce::String (number) + "/";
        return { message (pa + "name", { p.name }), message (pa + "server", { p.server }),
                 message (pa + "stream_key", { p.streamKey }),
                 message (pa + "enabled", { juce::String (p.enabled ? "true" : "false") }),
                 message (pa + "bit_rate", { p.bitRate }) };
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::allProfileReports() const
    {
        std::vector<juce::OSCMessage> reports;

        for (int n = 1; n <= (int) profiles.size(); ++n)
            for (const auto& m : profileReports (n))
                reports.push_back (m);

        return reports;
    }

    // What the application sets, the console keeps: a later refresh reports it.
    juce::String SimulatedVideoConsole::videoInValue (int number, const juce::String& key) const
    {
        std::scoped_lock sl (lock);
        const auto it = videoInValues.find ("/videoIn/" + juce::String (number) + "/" + key);
        return it != videoInValues.end() ? it->second : juce::String();
    }

    void SimulatedVideoConsole::setVideoInValue (int number, const juce::String& key, const juce::String& text)
    {
        std::scoped_lock sl (lock);
        videoInValues["/videoIn/" + juce::String (number) + "/" + key] = text;
    }

    bool SimulatedVideoConsole::reportVideoInputs()
    {
        std::vector<juce::OSCMessage> reports;

        {
            std::scoped_lock sl (lock);

            for (const auto& [a, text] : videoInValues)
                reports.push_back (message (a, { juce::OSCArgument (text) }));
        }

        return sendBurst (reports);
    }

    void SimulatedVideoConsole::applyToState (const juce::OSCMessage& m)
    {
        const auto a = m.getAddressPattern().toString();

        if (isAudioAddress (a))
            keepAudioValue (m);

        if (a == "/meters/masks" && ! m.isEmpty() && m[0].isBlob() && m[0].getBlob().getSize() == 17)
        {
            const auto* b = static_cast<const juce::uint8*> (m[0].getBlob().getData());
            meters.mix = b[0];
            meters.mixSources = (std::uint64_t) juce::ByteOrder::littleEndianInt64 (b + 1);
            meters.sources = (std::uint64_t) juce::ByteOrder::littleEndianInt64 (b + 9);
            ++meters.requests;
            meterWake.notify_all();
        }

        if (auto it = stateIndex.find (a); it != stateIndex.end())
            state[it->second] = m;

        if (a.startsWith ("/videoIn/") && ! m.isEmpty() && m[0].isString())
            videoInValues[a] = m[0].getString();

        if (a.startsWith ("/show/stream/"))
        {
            auto rest = a.substring (13);
            const auto number = rest.upToFirstOccurrenceOf ("/", false, false).getIntValue();
            const auto key = rest.fromFirstOccurrenceOf ("/", false, false);

            if (! juce::isPositiveAndNotGreaterThan (number, (int) profiles.size()) || number == 0 || m.isEmpty() || ! m[0].isString())
                return;

            auto& p = profiles[(size_t) number - 1];
            const auto value = m[0].getString();

            if (key == "name") p.name = value;
            else if (key == "server") p.server = value;
            else if (key == "stream_key") p.streamKey = value;
            else if (key == "enabled") p.enabled = value == "true";
            else if (key == "bit_rate") p.bitRate = value;
        }
    }

    // Answers run with the lock released, so they take it themselves for what they read.
    void SimulatedVideoConsole::installBuiltInAnswers()
    {
        answers["/wifiAPs/scan"] = [this] (const juce::OSCMessage&) {
            std::scoped_lock sl (lock);
            std::vector<juce::OSCMessage> reports { message ("/wifiAPs/clear") };

            for (const auto& n : wifiNetworks)
                reports.push_back (message ("/wifiAPs/ap", { n.ssid, n.flagged ? 1 : 0, n.strength, 0, n.secured ? 1 : 0 }));

            reports.push_back (message ("/wifiAPs/scanComplete"));
            return reports;
        };

        answers["/show/stream/add"] = [this] (const juce::OSCMessage& request) {
            std::scoped_lock sl (lock);
            StreamProfile p;
            p.name = request.isEmpty() || ! request[0].isString() ? juce::String() : request[0].getString();
            profiles.push_back (p);
            return profileReports ((int) profiles.size());
        };

        answers["/show/stream/delete"] = [this] (const juce::OSCMessage& request) {
            std::scoped_lock sl (lock);
            const auto number = request.isEmpty() || ! request[0].isInt32() ? 0 : request[0].getInt32();

            if (! juce::isPositiveAndNotGreaterThan (number, (int) profiles.size()) || number == 0)
                return std::vector<juce::OSCMessage>();

            profiles.erase (profiles.begin() + number - 1);
            std::vector<juce::OSCMessage> reports { message ("/show/stream/clear") };

            for (const auto& m : allProfileReports())
                reports.push_back (m);

            return reports;
        };

        // Gathering the logs: under way, done, and crash logs found among them.
        answers["/logs/prepare"] = [] (const juce::OSCMessage&) {
            return std::vector<juce::OSCMessage> { message ("/logs/state", { 1 }), message ("/logs/state", { 2 }),
                                                   message ("/logs/crashlogs_present", { 1 }) };
        };

        // A camera preset saved or recalled is confirmed with the same message.
        for (int source = 0; source < 4; ++source)
            for (auto* command : { "ptzSavePreset", "ptzLoadPreset" })
                answers["/show/ndisource/" + juce::String (source) + "/" + command] = [] (const juce::OSCMessage& request) {
                    return std::vector<juce::OSCMessage> { request };
                };

        answers["/device/refresh"] = [this] (const juce::OSCMessage&) { return refreshBurst(); };

        answers["/factoryReset"] = [this] (const juce::OSCMessage& request) {
            std::scoped_lock sl (lock);

            if (request.size() == 1 && request[0].isInt32() && request[0].getInt32() == resetCode)
            {
                ++resets;
                resetState();
            }

            return std::vector<juce::OSCMessage>();
        };

        answers["/pipLayouts"] = [this] (const juce::OSCMessage&) {
            std::scoped_lock sl (lock);
            return std::vector<juce::OSCMessage> { message ("/pipLayouts", { layoutsXml }) };
        };

        answers["/show"] = [this] (const juce::OSCMessage& request) {
            // Only the request (no argument) is answered; a "/show" carrying a document is
            // just stored.
            if (! request.isEmpty())
                return std::vector<juce::OSCMessage>();

            if (holdsShow())
                return std::vector<juce::OSCMessage> { message ("/show", { showText() }) };

            std::scoped_lock sl (lock);
            return std::vector<juce::OSCMessage> { message ("/show", { showXml }) };
        };

        answers["/device/timeGet"] = [this] (const juce::OSCMessage&) {
            std::scoped_lock sl (lock);

            // Day, month from 0, year, hour, minute, second, in the console's local time.
            return std::vector<juce::OSCMessage> {
                message ("/device/timeDateTime", { clock.getDayOfMonth(), clock.getMonth(), clock.getYear(),
                                                   clock.getHours(), clock.getMinutes(), clock.getSeconds() }),
                message ("/device/time24H", { clock24H ? 1 : 0 }),
                message ("/device/time_zone", { clockZone }),
            };
        };
    }

    //==============================================================================
    juce::OSCMessage SimulatedVideoConsole::message (const juce::String& a, std::initializer_list<juce::OSCArgument> arguments)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (a) };

        for (const auto& argument : arguments)
            m.addArgument (argument);

        return m;
    }

    juce::OSCMessage SimulatedVideoConsole::ndiStreamsMessage (const NdiStreams& streams)
    {
        juce::OSCMessage m { juce::OSCAddressPattern ("/ndistreams") };

        for (const auto& [name, addresses] : streams)
        {
            m.addString (name);
            m.addInt32 ((juce::int32) addresses.size());

            for (const auto& a : addresses)
                m.addString (a);
        }

        return m;
    }

    bool SimulatedVideoConsole::reportNdiStreams (const NdiStreams& streams)
    {
        return report (ndiStreamsMessage (streams));
    }

    juce::String SimulatedVideoConsole::describe (const juce::OSCMessage& m)
    {
        auto line = m.getAddressPattern().toString();

        for (const auto& argument : m)
        {
            line << " " << juce::String::charToString ((juce::juce_wchar) argument.getType()) << ":";

            if (argument.isString())
                line << argument.getString();
            else if (argument.isInt32())
                line << argument.getInt32();
            else if (argument.isFloat32())
                line << juce::String (argument.getFloat32());
            else
                line << "?";
        }

        return line;
    }

    juce::String SimulatedVideoConsole::tagsOf (const juce::OSCMessage& m)
    {
        juce::String tags;

        for (const auto& argument : m)
            tags += juce::String::charToString ((juce::juce_wchar) argument.getType());

        return tags;
    }

    //==============================================================================
    juce::String SimulatedVideoConsole::defaultLayoutsXml()
    {
        // The first layout's second rectangle is the default picture-in-picture placement:
        // a quarter of the frame (480 x 270) at (96, 756).
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<PipLayouts>
  <LayoutGroup name="Picture in picture">
    <Layout>
      <Rectangle name="Main" left="0" top="0" iconColour="zorvGreen"/>
      <Rectangle name="Corner" left="96" top="756" scale="25" iconColour="magenta"/>
    </Layout>
    <Layout>
      <Rectangle name="Main" left="0" top="0" iconColour="zorvGreen"/>
      <Rectangle name="Corner" left="1344" top="756" scale="25" iconColour="cyan"/>
    </Layout>
  </LayoutGroup>
  <LayoutGroup name="Side by side">
    <Layout>
      <Rectangle name="Left" left="0" top="270" scale="50" iconColour="zorvYellow"/>
      <Rectangle name="Right" left="960" top="270" scale="50" iconColour="orange"/>
    </Layout>
  </LayoutGroup>
</PipLayouts>
)";
    }

    bool SimulatedVideoConsole::reportShowList (const std::vector<ShowListEntry>& shows)
    {
        std::vector<juce::OSCMessage> burst { message ("/showlist/clear") };

        for (size_t i = 0; i < shows.size(); ++i)
        {
            const auto& e = shows[i];
            burst.push_back (message ("/showlist/" + juce::String ((int) i + 1), { e[0], e[1], e[2], e[3] }));
        }

        return sendBurst (burst);
    }

    bool SimulatedVideoConsole::reportDiskStatus (const std::vector<Disk>& disks)
    {
        std::vector<juce::OSCMessage> burst { message ("/diskStatus/clear") };

        for (size_t i = 0; i < disks.size(); ++i)
        {
            const auto& d = disks[i];
            burst.push_back (message ("/diskStatus/" + juce::String ((int) i + 1) + "/disk", { d.kind, d.name, d.totalBytes, d.usedBytes }));
        }

        return sendBurst (burst);
    }

    juce::String SimulatedVideoConsole::defaultShowXml()
    {
        return "<?xml version=\"1.0\"?>\n"
               "<VlzShow name=\"Loopback Show\" transition=\"fade\" transition_data=\"none\" transition_time=\"500\""
               " frameRate=\"30\" switching_mode=\"instant\" hdmi1_out=\"program\" hdmi2_out=\"preview\""
               " usb1_uvc_out=\"program\" FtbEnable=\"true\" logoFile=\"\" logoEnable=\"false\" logoPosition=\"topLeft\">\n"
               "\t<Streams>\n"
               "\t\t<Stream name=\"Main\" enabled=\"true\" server=\"rtmp://127.0.0.1/live\" stream_key=\"loopback-key\""
               " bit_rate=\"stream_medium\" />\n"
               "\t</Streams>\n"
               "\t<MediaFiles>\n"
               "\t\t<File name=\"clip\" file_path=\"clip.mp4\" media_in_start=\"0\" media_in_end=\"0\" media_out_start=\"1\""
               " media_out_end=\"1\" press_mode=\"toggle\" replay=\"false\" next_scene_type=\"none\" />\n"
               "\t</MediaFiles>\n"
               "\t<Scenes>\n"
               "\t\t<Scene name=\"SCENE A\" layout=\"1\" border_enable=\"false\" border_size=\"2\" border_colour=\"ff2c2c2c\""
               " cornerRadius=\"0\">\n"
               "\t\t\t<VideoLayers>\n"
               "\t\t\t\t<Layer name=\"Camera\" source=\"videoInput\" source_file=\"1\""
               " transform=\"0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0\" ptzPreset=\"\" />\n"
               "\t\t\t</VideoLayers>\n"
               "\t\t</Scene>\n"
               "\t</Scenes>\n"
               "</VlzShow>\n";
    }

    //==============================================================================
    bool SimulatedVideoConsole::isAudioAddress (const juce::String& a)
    {
        for (const auto* family : { "/audioSource", "/wirelessAudioSource", "/usbHostingAudioSource", "/submix", "/audioProcessing",
                                    "/masterAudioProcessing", "/audio_settings" })
            if (a == family || a.startsWith (juce::String (family) + "/"))
                return true;

        return false;
    }

    void SimulatedVideoConsole::setAudioForm (AudioForm form)
    {
        std::scoped_lock sl (lock);
        audioForm = form;
    }

    void SimulatedVideoConsole::keepAudioValue (const juce::OSCMessage& m)
    {
        const auto a = m.getAddressPattern().toString();

        // Only the address form names a value by its address.
        if (a.indexOfChar (1, '/') < 0)
            return;

        if (auto it = audioIndex.find (a); it != audioIndex.end())
        {
            audioValues[it->second] = m;
            return;
        }

        audioIndex[a] = audioValues.size();
        audioValues.push_back (m);
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::audioState() const
    {
        std::scoped_lock sl (lock);
        return audioValues;
    }

    std::vector<juce::OSCMessage> SimulatedVideoConsole::audioReports() const
    {
        std::scoped_lock sl (lock);
        auto reports = audioValues;

        if (audioForm == AudioForm::arguments)
            for (auto& r : reports)
                r = toArgumentForm (r);

        return reports;
    }

    bool SimulatedVideoConsole::reportAudio (const juce::OSCMessage& m)
    {
        AudioForm form;

        {
            std::scoped_lock sl (lock);
            keepAudioValue (m);
            form = audioForm;
        }

        return report (form == AudioForm::arguments ? toArgumentForm (m) : m);
    }

    juce::OSCMessage SimulatedVideoConsole::toArgumentForm (const juce::OSCMessage& m)
    {
        const auto a = m.getAddressPattern().toString();
        auto segments = juce::StringArray::fromTokens (a.substring (1), "/", {});

        if (segments.size() < 2 || ! isAudioAddress (a))
            return m;

        const auto family = segments[0];
        segments.remove (0);
        juce::OSCMessage out { juce::OSCAddressPattern ("/" + family) };
        const auto index = [] (const juce::String& number) { return juce::OSCArgument ((juce::int32) (number.getIntValue() - 1)); };

        if (family == "submix" && segments.size() == 3)
        {
            out.addString (segments[0]);
            out.addArgument (index (segments[1]));
            out.addString (segments[2]);
        }
        else if (family == "audioProcessing" && segments.size() == 3)
        {
            out.addArgument (index (segments[0]));
            out.addString (segments[1]);
            out.addString (segments[2]);
        }
        else if ((family == "masterAudioProcessing" && segments.size() == 2) || (family == "audio_settings" && segments.size() == 1))
        {
            for (const auto& name : segments)
                out.addString (name);
        }
        else if (segments.size() == 2)
        {
            out.addArgument (index (segments[0]));
            out.addString (segments[1]);
        }
        else
        {
            return m;
        }

        for (const auto& argument : m)
            out.addArgument (argument);

        return out;
    }

    //==============================================================================
    SimulatedVideoConsole::MeterRequest SimulatedVideoConsole::meterRequest() const
    {
        std::scoped_lock sl (lock);
        return meters;
    }

    void SimulatedVideoConsole::streamMeters (int intervalMs)
    {
        meterIntervalMs = intervalMs;

        if (intervalMs > 0 && ! meterThread.joinable())
            meterThread = std::thread ([this] { runMeterStream(); });

        meterWake.notify_all();
    }

    void SimulatedVideoConsole::runMeterStream()
    {
        std::unique_lock wait (meterLock);

        while (! stopping)
        {
            const auto interval = meterIntervalMs.load();
            const auto request = meterRequest();

            if (interval > 0 && request.requests > 0 && report (juce::OSCMessage ("/meters/values", meterValuesBlob (request))))
                ++meterMessages;

            meterWake.wait_for (wait, std::chrono::milliseconds (interval > 0 ? interval : 100));
        }
    }

    float SimulatedVideoConsole::meterLevel (int mix, int source, int member)
    {
        return (float) ((mix + 2) * 1000 + (source + 2) * 10 + member) / 100000.0f;
    }

    juce::MemoryBlock SimulatedVideoConsole::meterValuesBlob (const MeterRequest& r)
    {
        juce::MemoryBlock blob;
        const auto reading = [&blob] (int mix, int source) {
            for (int k = 0; k < 4; ++k)
            {
                const auto value = meterLevel (mix, source, k);
                juce::uint32 bits;
                std::memcpy (&bits, &value, 4);
                const auto le = juce::ByteOrder::swapIfBigEndian (bits);
                blob.append (&le, 4);
            }
        };
        const auto mask = [&blob] (std::uint64_t m) {
            const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint64) m);
            blob.append (&le, 8);
        };

        reading (-1, -1);
        const auto mix = (juce::uint8) r.mix;
        blob.append (&mix, 1);
        mask (r.mixSources);

        for (int i = 0; i < 33 && r.mix < 14; ++i)
            if ((r.mixSources >> i) & 1u)
                reading (r.mix, i);

        mask (r.sources);

        for (int i = 0; i < 33; ++i)
            if ((r.sources >> i) & 1u)
                reading (-1, i);

        return blob;
    }
}
