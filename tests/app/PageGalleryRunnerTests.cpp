// Every page of the USB consoles, the wireless systems and the USB microphones, as a user
// reaches it in the real application through the runner, with simulated devices: each is
// left as a picture of the screen under build/test-images (gallery-<family>-<page>.png) for
// people to look at. Each family checks that its pages open where it asked for them.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    struct PageGallery : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }

        juce::StringArray words (const juce::String& line)
        {
            auto w = juce::StringArray::fromTokens (app.ask (line).value_or (""), " ", "");
            w.removeEmptyStrings();
            return w;
        }

        juce::String page() { return app.ask ("page").value_or (""); }

        bool plug (const juce::String& product, const juce::String& firmware, const juce::String& serial)
        {
            return app.ask ("plug " + product + " " + firmware + " " + serial).value_or ("") == "plug " + serial;
        }

        /** The selected console's tree has arrived: no synchronising overlay. */
        bool synchronised()
        {
            return testsupport::runMessageLoopUntil ([&] { return words ("shell")[4] == "0"; }, 30s);
        }

        void shot (const juce::String& family, const juce::String& name)
        {
            testsupport::runMessageLoopFor (700ms);
            screenshot ("gallery-" + family + "-" + name + ".png");
        }

        void mode (int m) { app.ask ("mode " + juce::String (m)); }

        /** The console pages of a mixing console, its calling window and channel window among them. */
        void walkMixingConsole (const juce::String& family, const juce::String& serial)
        {
            ASSERT_TRUE (openFromTile (serial, "vlT2")) << app.getTranscript().joinIntoString ("\n");
            ASSERT_TRUE (synchronised());
            // The console starts on its first bank, with no call ringing.
            app.ask ("console " + serial + " GUI selectedBank 0");
            app.ask ("console " + serial + " SIPCALLING sipCallHostingToggleEnabled true");
            // Its first channel carries the first input.
            app.ask ("console " + serial + " CHANNEL channelInputSource 0");

            mode (0);
            shot (family, "home");
            mode (1);
            shot (family, "audio-setup");
            app.ask ("channel 0");
            shot (family, "channel-window");
            mode (0);
            mode (1);
            app.ask ("calling open");
            shot (family, "calling-home");
            app.ask ("calling close");
            mode (2);
            shot (family, "recordings");

            mode (0);
            app.ask ("pads open");
            shot (family, "pads");
            const char* types[] { "sound", "effects", "mixer", "midi", "quickdials" };

            for (int type = 1; type <= 5; ++type)
            {
                app.ask ("pads " + juce::String (type - 1) + " " + juce::String (type));
                shot (family, "pads-" + juce::String (types[type - 1]));
            }

            mode (4);
            const std::pair<int, const char*> pages[] { { 0, "headphones" }, { 1, "monitor" }, { 2, "routing" }, { 4, "listen" }, { 5, "multitrack" }, { 6, "processing" }, { 7, "brightness" }, { 9, "metering" }, { 10, "haptics" }, { 11, "rec-button" }, { 12, "midi" }, { 15, "information" }, { 16, "network" }, { 17, "ringlo" } };

            for (const auto& [number, name] : pages)
            {
                const auto tab = number <= 6 ? 0 : number <= 11 ? 1
                                                                : 2;
                app.ask ("config " + juce::String (tab) + " " + juce::String (number));
                shot (family, "config-" + juce::String (name));
            }

            mode (0);
            EXPECT_EQ (page(), "page vlT2|");
        }
    };
}

TEST_F (PageGallery, TheMainConsolesPages)
{
    ASSERT_TRUE (plug ("30", "1.6.0", "VT-G"));
    walkMixingConsole ("main-console", "VT-G");
}

TEST_F (PageGallery, TheCompactConsolesPages)
{
    ASSERT_TRUE (plug ("4f", "1.6.0", "BR-G"));
    walkMixingConsole ("compact-console", "BR-G");
}

TEST_F (PageGallery, TheStreamerConsolesPages)
{
    ASSERT_TRUE (plug ("38", "1.2.0", "PK-G"));
    ASSERT_TRUE (openFromTile ("PK-G", "vlT2")) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (synchronised());
    const juce::String family ("streamer");

    mode (0);
    shot (family, "home");
    mode (1);
    shot (family, "audio-setup");

    for (const auto& [channel, name] : { std::pair { 0, "combo-input" }, std::pair { 1, "headset" }, std::pair { 2, "wireless" } })
    {
        app.ask ("channel " + juce::String (channel));
        shot (family, "channel-" + juce::String (name));
        app.ask ("channel -1");
    }

    mode (4);
    shot (family, "device-configuration");
    app.ask ("plektrainfo");
    shot (family, "device-information");
    mode (0);
    EXPECT_EQ (page(), "page vlT2|");
}

TEST_F (PageGallery, TheWirelessSystemsPages)
{
    struct Unit
    {
        const char* product;
        const char* firmware;
        const char* serial;
        const char* page;
        bool transmitter;
        const char* name;
    };

    // Receivers with a transmitter in radio contact in their first slot.
    const Unit units[] {
        { "2e", "2.5.0", "GL-RX", "wLumo2", false, "lumo2-receiver" },
        { "2d", "2.5.0", "GL-TX", "wLumo2", true, "lumo2-transmitter" },
        { "46", "1.2.0", "GP-RX", "txPairing2", false, "peska-receiver" },
        { "44", "1.2.0", "GP-TX", "wPeska", true, "peska-transmitter" },
        { "58", "1.3.0", "GS-RX", "txPairing2", false, "sarn-receiver" },
        { "56", "1.3.0", "GS-TX", "wSarn", true, "sarn-transmitter" },
        { "63", "1.3.0", "GS-Q", "wSarn", true, "quillet" },
        { "6a", "1.2.0", "GD-RX", "txPairing2", false, "dravik-receiver" },
    };

    for (const auto& u : units)
    {
        SCOPED_TRACE (u.name);
        ASSERT_TRUE (plug (u.product, u.firmware, u.serial));

        if (! u.transmitter)
            app.ask ("link " + juce::String (u.serial) + " 1 86");

        ASSERT_TRUE (openFromTile (u.serial, u.page, u.transmitter)) << app.getTranscript().joinIntoString ("\n");
        shot ("wireless", u.name);
        app.ask ("unplug " + juce::String (u.serial));
        testsupport::runMessageLoopUntil ([&] { return page().startsWith ("page -"); }, 10s);
    }

    // The SARN receiver's pairing: the offered transmitter is found and shown.
    ASSERT_TRUE (plug ("58", "1.3.0", "GS-RX2"));
    ASSERT_TRUE (openFromTile ("GS-RX2", "txPairing2"));
    app.ask ("offer GS-RX2 86");
    shot ("wireless", "sarn-receiver-unpaired");
}

TEST_F (PageGallery, TheUsbMicrophonesPages)
{
    const std::tuple<const char*, const char*, const char*, const char*> microphones[] {
        { "23", "YD-G", "ydMicro", "yd-micro" },
        { "1c", "CL-G", "clLumo2", "cl-lumo2" },
        { "35", "KV-G", "kvUsbPlus", "kv-usb-plus" },
        { "4a", "TA-G", "talvoUsb", "talvo-usb" },
        { "4c", "K5-G", "kv1FifthGen", "kv1-fifth-gen" },
    };

    for (const auto& [product, serial, shownPage, name] : microphones)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (plug (product, "1.0.0", serial));
        ASSERT_TRUE (openFromTile (serial, shownPage)) << app.getTranscript().joinIntoString ("\n");
        shot ("microphone", name);
        app.ask ("unplug " + juce::String (serial));
        testsupport::runMessageLoopUntil ([&] { return page().startsWith ("page -"); }, 10s);
    }

    app.ask ("appsettings 1");
    shot ("microphone", "application-settings");
    app.ask ("appsettings 0");
}
