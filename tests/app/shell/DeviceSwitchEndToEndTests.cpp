// The real application through the runner with two devices of one family: the user leaves
// each pending action of the family open on the first device and selects the second; the
// second device's own log shows nothing it was not asked for, and what was pending has closed.
// Each switch is left as a picture of the screen under build/test-images.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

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
