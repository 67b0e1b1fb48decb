// The real application through the runner with two devices of one family: the user leaves
// each pending action of the family open on the first device and selects the second; the
// second device's own log shows nothing it was not asked for, and what was pending has closed.
// A transmitter's format question goes with it: the next transmitter's page shows its own
// storage, and neither is formatted.
// A console selected after another opens on its own home page with its own selected strip and
// whole channel dialogs, and consoles plugged together bring one alert. Each switch is left as
// a picture of the screen under build/test-images.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

using namespace std::chrono_literals;

namespace
{
    struct DeviceSwitchEndToEnd : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }

        juce::StringArray shell() { return juce::StringArray::fromTokens (app.ask ("shell").value_or (""), " ", ""); }

        /** Presses the device's tile and waits until it is selected, synchronised and its page shows. */
        bool select (const juce::String& serial, const juce::String& key)
        {
            if (app.ask ("press " + serial).value_or ("") != "press " + serial + " 1")
                return false;

            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto t = shell();
                    return t[1] == key && t[4] == "0" && t[7] == "1";
                },
                30s);
        }

        /** What the device received since the last look, once the application has had time
            to send anything it was going to. */
        juce::String writesSinceLastLook (const juce::String& serial)
        {
            testsupport::runMessageLoopFor (1500ms);
            const auto t = juce::StringArray::fromTokens (app.ask ("writes " + serial + " clear").value_or (""), " ", "");
            return t[2] + " " + t[3];
        }

        /** The key of the slot the device just plugged took. */
        juce::String consoleKey (const juce::String& serial)
        {
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                auto slots = juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "");
                slots.remove (0);

                for (auto& key : slots)
                    if (key.endsWith (":1") || key.endsWith (":2") || key.endsWith (":3"))
                        if (! known.contains (key))
                        {
                            known.add (key);
                            names.set (serial, key);
                            return key;
                        }

                testsupport::runMessageLoopFor (100ms);
            }

            return {};
        }

        /** Presses a wireless unit's or microphone's tile and waits until it is selected and
            its page shows. One press selects the tile (a second would take the selection away
            again); its tile shows once the unit has been read. */
        bool selectUnit (const juce::String& serial)
        {
            const auto before = shell()[1];

            if (! testsupport::runMessageLoopUntil ([&] { return app.ask ("press " + serial).value_or ("") == "press " + serial + " 1"; }, 30s))
                return false;

            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto t = shell();
                    const auto taken = unitKeys[serial];
                    const auto selected = taken.isNotEmpty() ? t[1] == taken : (t[1] != before && t[1] != "-1:0");

                    if (selected && t[4] == "0")
                    {
                        unitKeys.set (serial, t[1]);
                        return true;
                    }

                    return false;
                },
                30s);
        }

        /** How many showing components show the text, in every window. */
        int showing (const juce::String& text)
        {
            const auto reply = app.ask ("ui find " + text).value_or ("");
            return reply.fromFirstOccurrenceOf ("ui find ", false, false).upToFirstOccurrenceOf ("|", false, false).getIntValue();
        }

        /** A main console and a streamer plugged: their slots' keys (empty for one that did
            not come), the alert the second brings dismissed. */
        std::pair<juce::String, juce::String> plugMainConsoleAndStreamer (const juce::String& mainSerial, const juce::String& streamerSerial)
        {
            EXPECT_EQ (app.ask ("plug 30 1.6.0 " + mainSerial).value_or (""), "plug " + mainSerial);
            const auto main = consoleKey (mainSerial);
            EXPECT_EQ (app.ask ("plug 38 1.2.0 " + streamerSerial).value_or (""), "plug " + streamerSerial);
            const auto streamer = consoleKey (streamerSerial);
            testsupport::runMessageLoopUntil ([&] { return app.ask ("dismiss").value_or ("") == "dismiss 1"; }, 5s);
            return { main, streamer };
        }

        /** How many showing components of that class there are, in every window. */
        int showingOfClass (const juce::String& className)
        {
            const auto reply = app.ask ("ui class " + className).value_or ("");
            return reply.fromFirstOccurrenceOf ("ui class ", false, false).upToFirstOccurrenceOf ("|", false, false).getIntValue();
        }

        /** The windows on the screen by class, topmost first. */
        juce::StringArray windowClasses()
        {
            auto entries = juce::StringArray::fromTokens (app.ask ("ui windows").value_or (""), "|", "");
            entries.remove (0);
            juce::StringArray classes;

            for (const auto& entry : entries)
                classes.add (entry.upToFirstOccurrenceOf (" ", false, false));

            return classes;
        }

        /** The fields of the runner's "dialog" line: shown, strips, block, width, height, parts. */
        juce::StringArray dialog() { return juce::StringArray::fromTokens (app.ask ("dialog").value_or (""), " ", ""); }

        /** The dialog shows, its left column holds one of these blocks, with a size and
            something showing in it. */
        bool dialogWhole (const juce::StringArray& d, const juce::StringArray& blocks)
        {
            return d[1] == "1" && blocks.contains (d[3]) && d[4].getIntValue() > 0 && d[5].getIntValue() > 0 && d[6].getIntValue() > 0;
        }

        /** The session key of the wireless unit, as "<id>:<kind>". */
        juce::String unitKey (const juce::String& serial) { return juce::StringArray::fromTokens (app.ask ("unit " + serial).value_or (""), " ", "")[2]; }

        /** Selects the transmitter by its tile (unless it is selected) and opens its settings
            page, as the title bar's settings button does; true once the page shows it. */
        bool openTransmitterPage (const juce::String& serial)
        {
            const auto key = unitKey (serial);

            if (shell()[1] != key
                && ! testsupport::runMessageLoopUntil ([&] { return app.ask ("press " + serial).value_or ("") == "press " + serial + " 1"; }, 30s))
                return false;

            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto t = shell();

                    if (t[1] == key && t[2] != key)
                        app.ask ("settings " + serial);

                    return t[1] == key && t[2] == key && t[4] == "0" && app.ask ("page").value_or ("") == "page wSarn|";
                },
                30s);
        }

        /** The storage row's Format button (a caption on the page shows the word too): its
            fields "<x> <y> <w> <h> <enabled>" on the screen, empty unless exactly one shows. */
        juce::StringArray formatButton()
        {
            auto found = juce::StringArray::fromTokens (app.ask ("ui find Format").value_or (""), "|", "");
            found.remove (0);
            juce::StringArray buttons;

            for (const auto& entry : found)
                if (entry.startsWith ("juce::DrawableButton "))
                    buttons.add (entry.fromFirstOccurrenceOf (" ", false, false));

            return buttons.size() == 1 ? juce::StringArray::fromTokens (buttons[0], " ", "") : juce::StringArray();
        }

        /** The storage row shows one Format button, and it can be pressed. */
        bool formatOffered() { return formatButton()[4] == "1"; }

        /** The format question shows, with its two buttons. */
        bool formatAsked()
        {
            return app.ask ("alert").value_or ("").startsWith ("alert 1|") && windowClasses().contains ("juce::AlertWindow") && showing ("Delete") == 1
                && showing ("Cancel") == 1;
        }

        /** The format commands the transmitter received, then what it was written, since the
            last look (which its writes' clear ends), once the application has had time to
            send anything it was going to. */
        juce::String formatsAndWritesSinceLastLook (const juce::String& serial)
        {
            testsupport::runMessageLoopFor (1500ms);
            const auto formats = juce::StringArray::fromTokens (app.ask ("letters " + serial + " J").value_or (""), " ", "")[2];
            return formats + " " + writesSinceLastLook (serial);
        }

        juce::StringArray known;
        juce::StringPairArray names;
        juce::StringPairArray unitKeys;
    };
}

TEST_F (DeviceSwitchEndToEnd, AConsoleLeftWithEachPendingActionOpenWritesNothingIntoTheNextOne)
{
    // A main console (64 pads) and a compact one with fewer elements (48 pads).
    ASSERT_EQ (app.ask ("plug 30 1.6.0 VT2-FIRST").value_or (""), "plug VT2-FIRST");
    const auto first = consoleKey ("VT2-FIRST");
    ASSERT_EQ (app.ask ("plug 4f 1.6.0 BRISA-NEXT").value_or (""), "plug BRISA-NEXT");
    const auto next = consoleKey ("BRISA-NEXT");
    ASSERT_TRUE (first.isNotEmpty() && next.isNotEmpty()) << app.getTranscript().joinIntoString ("\n");
    testsupport::runMessageLoopUntil ([&] { return app.ask ("dismiss").value_or ("") == "dismiss 1"; }, 5s);
    app.ask ("console VT2-FIRST OUTPUT outputMultiMode 0");
    app.ask ("console VT2-FIRST SYSTEM systemFirmwareVersion 1.6.0");

    // Each console's first attachment: what its tree lacks of what the application binds is
    // created with its default and sent (a console keeps it from then on).
    for (const auto& [serial, key] : { std::pair { "VT2-FIRST", first }, std::pair { "BRISA-NEXT", next } })
    {
        ASSERT_TRUE (select (serial, key)) << app.getTranscript().joinIntoString ("\n");
        writesSinceLastLook (serial);
    }

    struct Pending
    {
        const char* what;
        std::function<void()> open;
        /** Whether it still shows after the switch. */
        std::function<bool()> stillOpen;
    };

    const std::vector<Pending> pendings {
        { "nothing", [] {}, [] { return false; } },
        { "the USB question",
          [&] {
              app.ask ("mode 4");
              ASSERT_EQ (app.ask ("question usb").value_or (""), "question 1");
          },
          [&] { return app.ask ("question").value_or ("") == "question 1"; } },
        { "the pads transfer",
          [&] {
              app.ask ("mode 3");
              ASSERT_EQ (app.ask ("pads open").value_or (""), "pads 1");
          },
          [] { return false; } },
        { "a live call", [&] { app.ask ("console VT2-FIRST SIPCALLSLOTS sipSlotCallState Active"); },
          [&] { return app.ask ("popups").value_or ("").contains ("SIPCallRatingPopup"); } },
        { "the update window", [&] { app.ask ("fw open"); }, [] { return false; } },
    };

    for (const auto& pending : pendings)
    {
        SCOPED_TRACE (pending.what);
        ASSERT_TRUE (select ("VT2-FIRST", first)) << app.getTranscript().joinIntoString ("\n");
        pending.open();
        testsupport::runMessageLoopFor (500ms);
        writesSinceLastLook ("BRISA-NEXT");

        ASSERT_TRUE (select ("BRISA-NEXT", next)) << app.getTranscript().joinIntoString ("\n");
        EXPECT_EQ (writesSinceLastLook ("BRISA-NEXT"), "0 -");
        EXPECT_FALSE (pending.stillOpen());
        screenshot (juce::String ("e2e-switch-console-") + juce::String (pending.what).replaceCharacter (' ', '-') + ".png");

        // An answer that still comes for the first console goes nowhere.
        app.ask ("question apply");
        EXPECT_EQ (writesSinceLastLook ("BRISA-NEXT"), "0 -");

        app.ask ("fw close");
        app.ask ("console VT2-FIRST SIPCALLSLOTS sipSlotCallState Idle");
        app.ask ("mode 0");
    }
}

TEST_F (DeviceSwitchEndToEnd, AWirelessUnitOrMicrophoneLeftWithItsUpdateRowOpenWritesNothingIntoTheNextOne)
{
    struct Family
    {
        const char* what;
        const char* firstPlug;
        const char* nextPlug;
        juce::String first, next;
    };

    // Two LUMO II receivers (a transmitter, once selected, turns into its storage drive);
    // two YD-Micro microphones.
    const Family families[] {
        { "wireless", "plug 2e 2.5.0 RX-FIRST", "plug 2e 2.5.0 RX-NEXT", "RX-FIRST", "RX-NEXT" },
        { "microphones", "plug 23 1.2.3 MIC-FIRST", "plug 23 1.2.3 MIC-NEXT", "MIC-FIRST", "MIC-NEXT" },
    };

    for (const auto& family : families)
    {
        SCOPED_TRACE (family.what);
        ASSERT_EQ (app.ask (family.firstPlug).value_or (""), "plug " + family.first);
        ASSERT_EQ (app.ask (family.nextPlug).value_or (""), "plug " + family.next);

        // Each one's first selection reads it whole; what it writes then is the page's own.
        for (const auto& serial : { family.first, family.next })
        {
            ASSERT_TRUE (selectUnit (serial)) << app.getTranscript().joinIntoString ("\n");
            writesSinceLastLook (serial);
        }

        for (bool updateWindowOpen : { false, true })
        {
            ASSERT_TRUE (selectUnit (family.first));

            if (updateWindowOpen)
                app.ask ("fw open");

            testsupport::runMessageLoopFor (500ms);
            writesSinceLastLook (family.next);
            ASSERT_TRUE (selectUnit (family.next)) << updateWindowOpen << " " << app.ask ("shell").value_or ("");
            EXPECT_EQ (writesSinceLastLook (family.next), "0 -") << updateWindowOpen;
            app.ask ("fw close");
        }

        screenshot (juce::String ("e2e-switch-") + family.what + ".png");
        app.ask ("unplug " + family.first);
        app.ask ("unplug " + family.next);
    }
}

TEST_F (DeviceSwitchEndToEnd, AReceiverLeftPairingGoesOnPairingAndTheNextReceiversPageShowsItsOwnSlots)
{
    // Two PESKA receivers (0x46), whose page holds the pairing of both transmitter slots.
    ASSERT_EQ (app.ask ("plug 46 1.2.0 RX-FIRST").value_or (""), "plug RX-FIRST");
    ASSERT_EQ (app.ask ("plug 46 1.2.0 RX-NEXT").value_or (""), "plug RX-NEXT");

    // Neither receiver gives up its search while the test looks, however slow the machine.
    for (const auto* serial : { "RX-FIRST", "RX-NEXT" })
        ASSERT_EQ (app.ask ("pairwindow " + juce::String (serial) + " 600000").value_or (""), "pairwindow " + juce::String (serial) + " 1");

    for (const auto* serial : { "RX-FIRST", "RX-NEXT" })
    {
        ASSERT_TRUE (selectUnit (serial)) << app.getTranscript().joinIntoString ("\n");
        writesSinceLastLook (serial);
    }

    // The first receiver's first slot starts searching.
    ASSERT_TRUE (selectUnit ("RX-FIRST")) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return showing ("Pair") == 2; }, 30s))
        << app.ask ("ui find Pair").value_or ("") << "\n"
        << app.ask ("page").value_or ("") << "\n"
        << app.ask ("ui texts top").value_or ("");
    app.ask ("ui click Pair");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("searching RX-FIRST").value_or ("") == "searching RX-FIRST 1 0"; }, 30s))
        << app.ask ("searching RX-FIRST").value_or ("");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return showing ("Pairing...") == 1; }, 30s));
    writesSinceLastLook ("RX-NEXT");

    // The sidebar goes to the second receiver mid-search: its page shows its own two free
    // slots, it is told nothing, and the first one goes on searching.
    ASSERT_TRUE (selectUnit ("RX-NEXT")) << app.ask ("shell").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return showing ("Pair") == 2 && showing ("Pairing...") == 0; }, 30s))
        << app.ask ("ui find Pairing...").value_or ("");
    EXPECT_EQ (showing ("Not Paired"), 2);
    EXPECT_EQ (writesSinceLastLook ("RX-NEXT"), "0 -");
    EXPECT_EQ (app.ask ("searching RX-NEXT").value_or (""), "searching RX-NEXT 0 0");
    EXPECT_EQ (app.ask ("searching RX-FIRST").value_or (""), "searching RX-FIRST 1 0");
    screenshot ("e2e-switch-wireless-pairing.png");

    // A transmitter comes into pairing mode: the first receiver's search ends as it would have
    // without the switch, with the transmitter in its first slot, which its page shows again.
    app.ask ("offer RX-FIRST 86");
    ASSERT_TRUE (selectUnit ("RX-FIRST")) << app.ask ("shell").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("searching RX-FIRST").value_or ("") == "searching RX-FIRST 0 0"; }, 30s))
        << app.ask ("searching RX-FIRST").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return showing ("Unpair") == 1 && showing ("Pairing...") == 0; }, 30s))
        << app.ask ("ui texts top").value_or ("");
    EXPECT_EQ (app.ask ("searching RX-NEXT").value_or (""), "searching RX-NEXT 0 0");
}

TEST_F (DeviceSwitchEndToEnd, AStreamerPressedAfterAMainConsoleLeftInItsPadEditorOpensOnItsHomePage)
{
    const auto [main, streamer] = plugMainConsoleAndStreamer ("VT2-PADS", "PK-HOME");
    ASSERT_TRUE (main.isNotEmpty() && streamer.isNotEmpty()) << app.getTranscript().joinIntoString ("\n");

    // The main console's pad editor, the console in Transfer Mode, the editor uncovered.
    ASSERT_TRUE (select ("VT2-PADS", main)) << app.getTranscript().joinIntoString ("\n");
    app.ask ("mode 0");
    ASSERT_EQ (app.ask ("pads open").value_or (""), "pads 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return app.ask ("transfer VT2-PADS").value_or ("") == "transfer VT2-PADS 2" && shell()[3] == "3" && showingOfClass ("PadsModeOverlay") == 0; },
        30s))
        << app.ask ("transfer VT2-PADS").value_or ("") << "\n"
        << app.ask ("shell").value_or ("");
    screenshot ("e2e-first-page-0-main-console-pad-editor.png");

    // The streamer's first press: its own home page, no Transfer Mode prompt over anything.
    ASSERT_TRUE (select ("PK-HOME", streamer)) << app.ask ("shell").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return shell()[3] == "0" && showingOfClass ("VLT2HomePanelPlektra") == 1; }, 30s))
        << app.ask ("shell").value_or ("") << "\n"
        << app.ask ("page").value_or ("");

    // Once everything the attachment brought has been taken in, still there, and the
    // streamer was never put into Transfer Mode.
    writesSinceLastLook ("PK-HOME");
    EXPECT_EQ (shell()[3], "0");
    EXPECT_EQ (showingOfClass ("PadsModeOverlay"), 0);
    EXPECT_EQ (showingOfClass ("VLT2HomePanelPlektra"), 1);
    EXPECT_EQ (app.ask ("page").value_or (""), "page vlT2|");
    EXPECT_NE (app.ask ("transfer PK-HOME").value_or (""), "transfer PK-HOME 2");
    screenshot ("e2e-first-page-1-streamer-home.png");
}

TEST_F (DeviceSwitchEndToEnd, AStreamerJustOpenedHasOneStripSelectedAndEachStripsChannelDialogWhole)
{
    const auto [main, streamer] = plugMainConsoleAndStreamer ("VT2-DIALOG", "PK-DIALOG");
    ASSERT_TRUE (main.isNotEmpty() && streamer.isNotEmpty()) << app.getTranscript().joinIntoString ("\n");

    // The main console's channel dialog on first opening: its source block beside the cards.
    ASSERT_TRUE (select ("VT2-DIALOG", main)) << app.getTranscript().joinIntoString ("\n");
    app.ask ("console VT2-DIALOG CHANNEL channelInputSource 0");
    app.ask ("mode 1");
    app.ask ("channel 0");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return dialogWhole (dialog(), { "mic", "digital", "pads", "usb2", "calling" }); }, 30s))
        << app.ask ("dialog").value_or ("");
    screenshot ("e2e-dialog-0-main-console-channel.png");
    app.ask ("mode 0");

    // The streamer just opened on its audio setup: one strip shows itself selected.
    ASSERT_TRUE (select ("PK-DIALOG", streamer)) << app.ask ("shell").value_or ("");
    app.ask ("mode 1");
    const auto oneSelected = [] (const juce::String& strips) { return strips.length() == 3 && strips.removeCharacters ("0") == "1"; };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return oneSelected (dialog()[2]); }, 30s)) << app.ask ("dialog").value_or ("");
    const auto selected = dialog()[2].indexOfChar ('1');
    const juce::StringArray blocks[] { { "mic", "inst" }, { "headset" }, { "wifi" } };

    // The selected strip's gear, before anything else was selected: its dialog is whole.
    app.ask ("channel " + juce::String (selected));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return dialogWhole (dialog(), blocks[selected]); }, 30s)) << app.ask ("dialog").value_or ("");
    EXPECT_TRUE (oneSelected (dialog()[2])) << app.ask ("dialog").value_or ("");
    screenshot ("e2e-dialog-1-streamer-first-opening.png");
    app.ask ("channel -1");

    // Each strip selected in turn: it alone shows itself selected, and its dialog is whole.
    for (int channel = 0; channel < 3; ++channel)
    {
        SCOPED_TRACE (channel);
        app.ask ("channel " + juce::String (channel));
        juce::String expected ("000");
        expected = expected.replaceSection (channel, 1, "1");
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return dialog()[2] == expected && dialogWhole (dialog(), blocks[channel]); }, 30s))
            << app.ask ("dialog").value_or ("");
        screenshot ("e2e-dialog-2-streamer-strip-" + juce::String (channel) + ".png");
        app.ask ("channel -1");
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return dialog()[1] == "0"; }, 30s)) << app.ask ("dialog").value_or ("");
    }
}

TEST_F (DeviceSwitchEndToEnd, ConsolesPluggedTogetherBringOneMultipleDevicesAlertAndTheSidebarTakesClicksOnceItIsDismissed)
{
    ASSERT_EQ (app.ask ("plug 30 1.6.0 VT2-ONE").value_or (""), "plug VT2-ONE");
    ASSERT_EQ (app.ask ("plug 4f 1.6.0 BRISA-TWO").value_or (""), "plug BRISA-TWO");
    ASSERT_TRUE (consoleKey ("VT2-ONE").isNotEmpty() && consoleKey ("BRISA-TWO").isNotEmpty()) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return shell()[8] == "1"; }, 30s)) << app.ask ("shell").value_or ("");

    // Another console arrives while the alert is up: the alert is brought to the front, and
    // no second one stacks on it, once the application has taken the arrival in.
    ASSERT_EQ (app.ask ("plug 38 1.2.0 PK-THREE").value_or (""), "plug PK-THREE");
    ASSERT_TRUE (consoleKey ("PK-THREE").isNotEmpty()) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return shell()[9] == "3"; }, 30s)) << app.ask ("shell").value_or ("");
    testsupport::runMessageLoopFor (1500ms);
    const auto classes = windowClasses();
    EXPECT_EQ (classes.indexOf ("juce::AlertWindow"), 0) << classes.joinIntoString (",");
    EXPECT_EQ (classes.indexOf ("juce::AlertWindow", false, 1), -1) << classes.joinIntoString (",");
    screenshot ("e2e-multiple-devices-one-alert.png");

    // One dismissal and no box is left over the window.
    ASSERT_EQ (app.ask ("dismiss").value_or (""), "dismiss 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("alert").value_or ("") == "alert 0|" && ! windowClasses().contains ("juce::AlertWindow"); }, 30s))
        << app.ask ("alert").value_or ("") << "\n"
        << app.ask ("ui windows").value_or ("");
    EXPECT_EQ (shell()[8], "0");

    // The sidebar takes a user's click through the display: the tile's console is selected.
    auto tiles = juce::StringArray::fromTokens (app.ask ("ui class Velmaro2Device").value_or (""), "|", "");
    ASSERT_EQ (tiles[0], "ui class 3") << tiles.joinIntoString ("|");
    const auto tile = juce::StringArray::fromTokens (tiles[1], " ", "");
    const auto x = tile[0].getIntValue() + tile[2].getIntValue() - 20, y = tile[1].getIntValue() + tile[3].getIntValue() / 2;
    ASSERT_EQ (app.ask ("ui clickat " + juce::String (x) + " " + juce::String (y)).value_or (""), "ui clickat 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto t = shell();
            return t[1] != "-1:0" && known.contains (t[1]) && t[4] == "0" && t[7] == "1";
        },
        30s))
        << app.ask ("shell").value_or ("");
    screenshot ("e2e-multiple-devices-sidebar-after-alert.png");
}

TEST_F (DeviceSwitchEndToEnd, ATransmittersFormatQuestionGoesWithItAndNoTransmitterIsFormatted)
{
    // Two SARN transmitters (0x56) that show their storage as a drive and stay on the bus, so
    // each one's page measures its storage and offers to format it. A unit's serial is a hex
    // number, which its drive carries as its volume serial.
    const juce::String first ("5A01"), next ("5A02");

    for (const auto& serial : { first, next })
    {
        ASSERT_EQ (app.ask ("storagestays " + serial).value_or (""), "storagestays " + serial + " 1");
        ASSERT_EQ (app.ask ("plug 56 1.3.0 " + serial).value_or (""), "plug " + serial);
    }

    // Out of their charge cases they wait for the user's consent to show their storage, which
    // the prompt asks of each in turn.
    const auto shown = [&] (const juce::String& serial) {
        const auto storage = app.ask ("storage " + serial).value_or ("");
        return storage.startsWith ("storage " + serial + " 1 1 |/") && storage.endsWith ("|");
    };
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            if (app.ask ("onboard").value_or ("").startsWith ("onboard 1 "))
                app.ask ("onboard continue");

            return shown (first) && shown (next);
        },
        90s))
        << app.ask ("storage " + first).value_or ("") << "\n"
        << app.ask ("storage " + next).value_or ("") << "\n"
        << app.ask ("onboard").value_or ("");

    for (const auto& serial : { first, next })
    {
        ASSERT_TRUE (openTransmitterPage (serial)) << app.ask ("shell").value_or ("") << "\n"
                                                   << app.ask ("page").value_or ("");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return formatOffered(); }, 30s))
            << app.ask ("ui find Format").value_or ("") << "\n"
            << app.ask ("storage " + serial).value_or ("");
        formatsAndWritesSinceLastLook (serial);
    }

    // The first transmitter's Format asks first.
    ASSERT_TRUE (openTransmitterPage (first)) << app.ask ("shell").value_or ("");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return formatOffered(); }, 30s)) << app.ask ("ui find Format").value_or ("");
    const auto button = formatButton();
    const auto at = juce::String (button[0].getIntValue() + button[2].getIntValue() / 2) + " " + juce::String (button[1].getIntValue() + button[3].getIntValue() / 2);
    ASSERT_EQ (app.ask ("ui clickat " + at).value_or (""), "ui clickat 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return formatAsked(); }, 30s))
        << app.ask ("alert").value_or ("") << "\n"
        << app.ask ("ui windows").value_or ("");
    screenshot ("e2e-switch-format-0-asked-on-first.png");
    formatsAndWritesSinceLastLook (next);

    // A user's click on the sidebar's tile through the display (which would take the user back
    // to the list of devices): the question is modal, so it refuses the click with the alert
    // sound, and it stays the first transmitter's.
    const auto bells = [&] { return (int) std::count (app.getTranscript().begin(), app.getTranscript().end(), juce::String ("bell")); };
    const auto bellsBefore = bells();
    const auto tile = juce::StringArray::fromTokens (app.ask ("where " + first).value_or (""), " ", "");
    ASSERT_EQ (tile.size(), 6) << tile.joinIntoString (" ");
    const auto x = tile[2].getIntValue() + tile[4].getIntValue() - 20, y = tile[3].getIntValue() + tile[5].getIntValue() / 2;
    ASSERT_EQ (app.ask ("ui clickat " + juce::String (x) + " " + juce::String (y)).value_or (""), "ui clickat 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("alert").value_or ("").isNotEmpty() && bells() > bellsBefore; }, 30s));
    EXPECT_EQ (shell()[1], unitKey (first));
    EXPECT_TRUE (formatAsked()) << app.ask ("alert").value_or ("");

    // The selection goes to the second transmitter all the same (its tile pressed as code
    // presses it, which no modal box holds back): the question went with the first
    // transmitter, unanswered; the second's page offers its own Format.
    ASSERT_TRUE (openTransmitterPage (next)) << app.ask ("shell").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return app.ask ("alert").value_or ("") == "alert 0|" && ! windowClasses().contains ("juce::AlertWindow") && showing ("Delete") == 0; },
        30s))
        << app.ask ("alert").value_or ("") << "\n"
        << app.ask ("ui windows").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return formatOffered(); }, 30s)) << app.ask ("ui find Format").value_or ("");
    screenshot ("e2e-switch-format-1-second-transmitter.png");

    // Neither transmitter was formatted or told anything.
    EXPECT_EQ (formatsAndWritesSinceLastLook (next), "0 0 -");
    EXPECT_EQ (formatsAndWritesSinceLastLook (first), "0 0 -");

    // Back on the first, its page is as it was before the question: Format offered, no question.
    ASSERT_TRUE (openTransmitterPage (first)) << app.ask ("shell").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return formatOffered(); }, 30s)) << app.ask ("ui find Format").value_or ("");
    EXPECT_EQ (app.ask ("alert").value_or (""), "alert 0|");
    screenshot ("e2e-switch-format-2-first-transmitter-again.png");
    EXPECT_EQ (formatsAndWritesSinceLastLook (first), "0 0 -");
    EXPECT_EQ (formatsAndWritesSinceLastLook (next), "0 0 -");
}
