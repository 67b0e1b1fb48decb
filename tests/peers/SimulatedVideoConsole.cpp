#include "peers/SimulatedVideoConsole.h"

#include "transport/osc/OscPacket.h"

#include <gtest/gtest.h>

namespace peers
{
    namespace
    {
        constexpr int firstHost = 2, lastHost = 254;

        // Where the search for a free 127.0.0.x starts: a hash of the running test's name, so
        // tests running side by side usually start apart.
        int startingHost()
        {
            juce::String name ("velmaro-video-console");

            if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
                name = juce::String (info->test_suite_name()) + "." + info->name();

            juce::uint32 h = 2166136261u;

            for (auto c : name)
                h = (h ^ (juce::uint32) c) * 16777619u;

            return firstHost + (int) (h % (juce::uint32) (lastHost - firstHost + 1));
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
        installBuiltInAnswers();
    }

    SimulatedVideoConsole::~SimulatedVideoConsole()
    {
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

        {
            std::scoped_lock sl (lock);
            store.insert_or_assign (a, m);

            if (! silent)
                if (auto it = answers.find (a); it != answers.end())
                    answerFunction = it->second;
        }

        // Answered before it is logged: once a test sees a request, its answer is on the way.
        if (answerFunction != nullptr)
            sendBurst (answerFunction (m));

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

    // Answers run with the lock released, so they take it themselves for what they read.
    void SimulatedVideoConsole::installBuiltInAnswers()
    {
        answers["/pipLayouts"] = [this] (const juce::OSCMessage&) {
            std::scoped_lock sl (lock);
            return std::vector<juce::OSCMessage> { message ("/pipLayouts", { layoutsXml }) };
        };

        answers["/show"] = [this] (const juce::OSCMessage& request) {
            // Only the request (no argument) is answered; a "/show" carrying a document is
            // just stored.
            if (! request.isEmpty())
                return std::vector<juce::OSCMessage>();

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
}
