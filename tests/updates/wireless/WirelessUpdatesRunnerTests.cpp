// Wireless units updated through the firmware update window of the real application, in the
// application runner: simulated units that go into update mode and come back with the new
// firmware, their archives served by the update server on loopback (or registered as the
// archives the build does not carry), and pictures of the window under build/test-images.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/WirelessTestUpdater.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace
{
    /** How long a wait for the application's next state may take: each comes within seconds,
        but a sanitizer build beside other work has taken more than thirty. Only a failure
        waits this long. */
    constexpr auto waitLimit = 90s;

    /** One row of the window as the runner prints it. */
    struct WindowRow
    {
        juce::String current, latest, controls;
    };

    struct WirelessUpdatesRunner : public peers::AppRunnerWithUpdateServer
    {
        void SetUp() override { ASSERT_TRUE (server.isRunning()); }

        void TearDown() override
        {
            // A clean exit: a sanitizer's report at shutdown ends the runner with its own code.
            // (A case that started afresh may leave a runner it never started.)
            if (app().getPid() <= 0)
                return;

            app().send ("quit");
            EXPECT_EQ (app().waitForExit (20s), std::optional<int> (0)) << transcript();
        }

        /** Serves the SARN line's archive (the transmitters' and the receivers' images) and
            names it, at this version, in the devices manifest. */
        void publishSarn (const juce::String& version)
        {
            testsupport::WirelessLineArchive line;
            line.mainName = "wsarn_tx_1.40_test_ota.bin";
            line.decoyName = "wsarn_rx_1.40_test_ota.bin";
            const auto zip = line.zip();
            const auto file = server.scratchFolder().getChildFile ("wsarn.zip");
            ASSERT_TRUE (file.replaceWithData (zip.getData(), zip.getSize()));
            server.serveFile ("fw/wsarn.zip", file);
            server.serveText ("fw/wsarn.md5", juce::MD5 (file).toHexString() + "\n");

            const auto fw = server.hostAndPort() + "/fw/";
            peers::LoopbackHttpsServer::Manifests m;
            m.appEntry = "\"update-version\":\"2.0.105\"";
            m.deviceFirmware = peers::LoopbackHttpsServer::deviceFirmware ("wsarn-manifest", version, fw + "wsarn.zip", fw + "wsarn.md5");
            server.publish (m);
            storeSettings ({ { "UpdateServer", server.hostAndPort() } });
        }

        void startApp (juce::StringArray arguments = {})
        {
            ASSERT_TRUE (start (app(), arguments)) << app().getTranscript().joinIntoString ("\n");
            ASSERT_TRUE (waitForAnswer ("firmware", "firmware 1")) << app().getTranscript().joinIntoString ("\n");
        }

        bool waitForAnswer (const juce::String& command, const juce::String& start, std::chrono::milliseconds timeout = waitLimit)
        {
            return testsupport::runMessageLoopUntil ([&] { return app().ask (command).value_or ("").startsWith (start); }, timeout);
        }

        /** The window's rows by key, in their order. */
        std::vector<std::pair<juce::String, WindowRow>> rows()
        {
            // A long wait: an answer that came late would be taken for the next one.
            const auto line = app().ask ("fw rows", 30s).value_or ("");
            const auto list = juce::StringArray::fromTokens (line.upToFirstOccurrenceOf (" |", false, false), " ", "")[6];
            std::vector<std::pair<juce::String, WindowRow>> out;

            for (const auto& row : juce::StringArray::fromTokens (list, ",", ""))
            {
                const auto fields = juce::StringArray::fromTokens (row, ":", "");

                if (fields.size() == 5)
                    out.push_back ({ fields[0] + ":" + fields[1], { fields[2], fields[3], fields[4] } });
            }

            return out;
        }

        std::optional<WindowRow> row (const juce::String& key)
        {
            for (const auto& [k, r] : rows())
                if (k == key)
                    return r;

            return std::nullopt;
        }

        /** The unit's fields as the runner prints them: key, product id, firmware, updates
            taken, in update mode, plugged, letters. */
        juce::StringArray unit (const juce::String& serial)
        {
            auto fields = juce::StringArray::fromTokens (app().ask ("unit " + serial, 30s).value_or (""), " ", "");
            fields.removeRange (0, 2);
            return fields;
        }

        /** Waits until the window is idle again with the unit's row showing the tick at that
            firmware. */
        bool waitForTick (const juce::String& serial, const juce::String& firmware, std::chrono::milliseconds timeout = 60s)
        {
            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto fields = unit (serial);

                    if (fields.size() < 7 || fields[2] != firmware || fields[4] != "0")
                        return false;

                    const auto r = row (fields[0]);
                    return r.has_value() && r->current == firmware && r->controls.contains ("T") && ! r->controls.contains ("U")
                        && waitForAnswer ("fw rows", "fw rows 1 0 1", 0ms);
                },
                timeout);
        }

        /** Presses the unit's Update, then the wireless warning's "ready". */
        bool updateFromRow (const juce::String& serial)
        {
            return app().ask ("fw update " + serial).value_or ("") == "fw update 1" && waitForAnswer ("fw ready", "fw ready 1", 5s);
        }

        /** The MD5 of what the unit's n-th update mode (from 1) holds there. */
        juce::String memory (const juce::String& serial, int n, const juce::String& where, std::uint32_t address, size_t length)
        {
            return app().ask ("memory " + serial + " " + juce::String (n) + " " + where + " " + juce::String::toHexString ((int) address) + " "
                              + juce::String ((int) length))
                .value_or ("")
                .fromFirstOccurrenceOf ("memory ", false, false);
        }

        static juce::String md5Of (const std::vector<std::uint8_t>& bytes) { return juce::MD5 (bytes.data(), bytes.size()).toHexString(); }

        /** Writes the archive into the server's folder under its name. */
        juce::File writeArchive (const juce::String& name, const testsupport::WirelessLineArchive& line)
        {
            const auto zip = line.zip();
            const auto file = server.scratchFolder().getChildFile (name);
            EXPECT_TRUE (file.replaceWithData (zip.getData(), zip.getSize()));
            return file;
        }

        /** The flash loader's programs, test-made, as the runner's argument. */
        juce::StringArray flashLoaderArguments()
        {
            const auto folder = server.scratchFolder();
            const auto starter = testsupport::randomBytes (76, 11), loader = testsupport::randomBytes (9872, 12);
            EXPECT_TRUE (folder.getChildFile ("starter.bin").replaceWithData (starter.data(), starter.size()));
            EXPECT_TRUE (folder.getChildFile ("loader.bin").replaceWithData (loader.data(), loader.size()));
            return { "--flash-loader",
                     folder.getChildFile ("starter.bin").getFullPathName() + "," + folder.getChildFile ("loader.bin").getFullPathName() };
        }

        juce::File imagePath (const juce::String& name) const { return testsupport::getTestImageFolder().getChildFile (name); }

        juce::String transcript() const { return process->getTranscript().joinIntoString ("\n"); }

        /** The runner of the test (a case that starts afresh makes a new one). */
        peers::AppRunnerProcess& app() { return *process; }

        std::unique_ptr<peers::AppRunnerProcess> process = std::make_unique<peers::AppRunnerProcess>();
    };
}

TEST_F (WirelessUpdatesRunner, ASarnTransmitterIsUpdatedFromItsRowAndTakenUpAgain)
{
    publishSarn ("1.4.0");
    startApp();
    ASSERT_EQ (app().ask ("plug 56 1.2.0 STX-1 1.4.0").value_or (""), "plug STX-1");
    const auto key = unit ("STX-1")[0];
    ASSERT_TRUE (waitForAnswer ("slots", "slots " + key)) << app().ask ("slots").value_or ("");

    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    const auto offered = testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (key);
            return r.has_value() && r->current == "1.2.0" && r->latest == "1.4.0" && r->controls == "U";
        },
        20s);
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-listed.png").getFullPathName()).value_or (""), "fw snap 1");
    ASSERT_TRUE (offered) << app().ask ("fw rows").value_or ("");

    // The wireless warning asks first.
    ASSERT_EQ (app().ask ("fw update STX-1").value_or (""), "fw update 1");
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-warning.png").getFullPathName()).value_or (""), "fw snap 1");
    ASSERT_TRUE (waitForAnswer ("fw ready", "fw ready 1", 5s));
    ASSERT_TRUE (waitForAnswer ("fw rows", "fw rows 1 1 0 0", 10s)) << transcript();
    const auto busy = app().ask ("fw rows").value_or ("");
    EXPECT_TRUE (busy.endsWith ("|Update in Progress|Please do not unplug any of your devices")) << busy;
    EXPECT_TRUE (busy.contains (key + ":1.2.0:1.4.0:P")) << busy;
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-busy.png").getFullPathName()).value_or (""), "fw snap 1");

    // One pass: the unit went into update mode once, took the whole update and came back.
    ASSERT_TRUE (waitForTick ("STX-1", "1.4.0")) << app().ask ("fw rows").value_or ("") << "\n"
                                                 << transcript();
    const auto after = unit ("STX-1");
    EXPECT_EQ (after.joinIntoString (" "), key + " 86 1.4.0 1 0 1 OhANNAZ7Y") << transcript();
    EXPECT_EQ (app().ask ("updated").value_or (""), "updated STX-1");
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-done.png").getFullPathName()).value_or (""), "fw snap 1");

    // The session holds the unit again, with its new firmware.
    EXPECT_TRUE (waitForAnswer ("slots", "slots " + key, 20s)) << app().ask ("slots").value_or ("");
    ASSERT_EQ (app().ask ("fw close").value_or (""), "fw close 1");
    EXPECT_TRUE (waitForAnswer ("fw window", "fw window 0"));
}

TEST_F (WirelessUpdatesRunner, ALumo2TransmitterAtItsOldIdReturnsUnderItsApplicationId)
{
    // Product 30 is updated before it is used: from the archive the build does not carry,
    // with the flash loader's programs, both test-made here.
    publishSarn ("1.4.0");
    testsupport::WirelessLineArchive line;
    line.mainName = "wlumo2_tx_2.50_test_ota.bin";
    auto arguments = flashLoaderArguments();
    arguments.addArray ({ "--built-in-archive", writeArchive ("WLumo2_2.50_ee7582e.zip", line).getFullPathName() });
    startApp (arguments);
    ASSERT_EQ (app().ask ("plug 1e 2.1.0 L2-1 2.5.0").value_or (""), "plug L2-1");
    const auto oldKey = unit ("L2-1")[0];

    // Held back for its update: no slot, but listed with the version it is given.
    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (oldKey);
            return r.has_value() && r->current == "2.1.0" && r->latest == "2.5.0" && r->controls == "U";
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    EXPECT_EQ (app().ask ("slots").value_or (""), "slots ");

    ASSERT_TRUE (updateFromRow ("L2-1"));
    ASSERT_TRUE (waitForTick ("L2-1", "2.5.0")) << app().ask ("fw rows").value_or ("") << "\n"
                                                << transcript();

    // It came back as 45, was followed there, and the old row is gone.
    const auto after = unit ("L2-1");
    ASSERT_GE (after.size(), 7);
    EXPECT_EQ (after[1], "45");
    EXPECT_EQ (after[3], "1");
    EXPECT_EQ (after[6], "OUFVPVANNAZ7Y");
    EXPECT_NE (after[0], oldKey);
    EXPECT_FALSE (row (oldKey).has_value()) << app().ask ("fw rows").value_or ("");
    EXPECT_EQ (memory ("L2-1", 1, "main", 0, line.main.size()), md5Of (line.main));
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-lumo2-returned.png").getFullPathName()).value_or (""), "fw snap 1");

    // Nothing more is asked of it: the session takes it up.
    EXPECT_TRUE (waitForAnswer ("slots", "slots " + after[0], 20s)) << app().ask ("slots").value_or ("");
}

TEST_F (WirelessUpdatesRunner, UpdateAllTakesTheReceiverAndTransmittersInListOrder)
{
    publishSarn ("1.4.0");
    startApp();

    for (const auto* serial : { "SRX-1", "STX-1", "STX-2" })
    {
        const auto product = juce::String (serial).startsWith ("SRX") ? "58" : "56";
        ASSERT_EQ (app().ask ("plug " + juce::String (product) + " 1.2.0 " + serial + " 1.4.0").value_or (""), "plug " + juce::String (serial));
    }

    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            int offered = 0;

            for (const auto& [k, r] : rows())
                offered += r.controls == "U" ? 1 : 0;

            return offered == 3;
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");

    std::map<juce::String, juce::String> serialOf;

    for (const auto* serial : { "SRX-1", "STX-1", "STX-2" })
        serialOf[unit (serial)[0]] = serial;

    juce::StringArray listed;

    for (const auto& [k, r] : rows())
        listed.add (serialOf[k]);

    ASSERT_EQ (app().ask ("fw all").value_or (""), "fw all 1");
    ASSERT_TRUE (waitForAnswer ("fw ready", "fw ready 1", 5s));
    ASSERT_TRUE (waitForAnswer ("fw rows", "fw rows 1 1", 10s)) << transcript();

    for (const auto* serial : { "SRX-1", "STX-1", "STX-2" })
        EXPECT_TRUE (waitForTick (serial, "1.4.0", 120s)) << serial << "\n"
                                                          << app().ask ("fw rows").value_or ("") << "\n"
                                                          << transcript();

    EXPECT_EQ (app().ask ("updated").value_or (""), "updated " + listed.joinIntoString (","));
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-all-done.png").getFullPathName()).value_or (""), "fw snap 1");
}

TEST_F (WirelessUpdatesRunner, ALumo2BelowTwoRunsTheIntermediatePassThenTheCurrentOneAndReportsOnce)
{
    // Each archive with images of its own.
    testsupport::WirelessLineArchive interim, current;
    interim.nordicName = "nRF52Pp_test.hex";
    interim.flashName = "VeskoPp-no-nrf_test.spihex";
    interim.mainName = "wlumo2_tx_2.00_test_ota.bin";
    interim.nordic = { { 0x1000, testsupport::randomBytes (500, 31) } };
    interim.flash = { { 0x20000, testsupport::randomBytes (900, 32) } };
    interim.main = testsupport::randomBytes (2 * 1536 + 100, 33);
    current.mainName = "wlumo2_tx_2.50_test_ota.bin";

    publishSarn ("1.4.0");
    auto arguments = flashLoaderArguments();
    arguments.addArray ({ "--built-in-archive", writeArchive ("WLumo2_1.93.zip", interim).getFullPathName(), "--built-in-archive",
                          writeArchive ("WLumo2_2.50_ee7582e.zip", current).getFullPathName() });
    startApp (arguments);
    ASSERT_EQ (app().ask ("plug 2d 1.9.3 L2-193 2.5.0").value_or (""), "plug L2-193");
    const auto key = unit ("L2-193")[0];

    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (key);
            return r.has_value() && r->current == "1.9.3" && r->controls == "U";
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    ASSERT_TRUE (updateFromRow ("L2-193"));
    ASSERT_TRUE (waitForTick ("L2-193", "2.5.0", 90s)) << app().ask ("fw rows").value_or ("") << "\n"
                                                       << transcript();

    // Two passes of one update: the unit entered update mode twice, the window ended once.
    EXPECT_EQ (app().ask ("updated").value_or (""), "updated L2-193,L2-193");
    EXPECT_EQ (unit ("L2-193")[3], "2");

    const struct
    {
        int pass;
        const testsupport::WirelessLineArchive& archive;
    } passes[] { { 1, interim }, { 2, current } };

    for (const auto& p : passes)
    {
        SCOPED_TRACE (p.pass);
        const auto& [nordicAt, nordic] = *p.archive.nordic.begin();
        const auto& [flashAt, flash] = *p.archive.flash.begin();
        EXPECT_EQ (memory ("L2-193", p.pass, "nordic", nordicAt, nordic.size()), md5Of (nordic));
        EXPECT_EQ (memory ("L2-193", p.pass, "flash", flashAt, flash.size()), md5Of (flash));
        EXPECT_EQ (memory ("L2-193", p.pass, "main", 0, p.archive.main.size()), md5Of (p.archive.main));
    }

    EXPECT_EQ (memory ("L2-193", 3, "main", 0, 16), "-");
    EXPECT_EQ (juce::StringArray::fromLines (transcript()).indexOf ("messagebox", false), -1);
}

TEST_F (WirelessUpdatesRunner, TheQuilletAndTheTorvenEachTakeTheirOwnImage)
{
    // One archive with both images, named by both lines' manifests.
    testsupport::WirelessLineArchive line;
    line.mainName = "quillet_tx_1.08_test_ota.bin";
    line.decoyName = "torven_tx_1.08_test_ota.bin";
    const auto file = writeArchive ("quillet.zip", line);
    server.serveFile ("fw/quillet.zip", file);
    server.serveText ("fw/quillet.md5", juce::MD5 (file).toHexString() + "\n");
    const auto fw = server.hostAndPort() + "/fw/";
    peers::LoopbackHttpsServer::Manifests m;
    m.appEntry = "\"update-version\":\"2.0.105\"";
    m.deviceFirmware = peers::LoopbackHttpsServer::deviceFirmware ("quillet-manifest", "1.0.8", fw + "quillet.zip", fw + "quillet.md5") + ","
                     + peers::LoopbackHttpsServer::deviceFirmware ("torventx-manifest", "1.0.8", fw + "quillet.zip", fw + "quillet.md5");
    server.publish (m);
    storeSettings ({ { "UpdateServer", server.hostAndPort() } });
    startApp();

    // The Torven's image is the other main entry of the archive.
    const auto torvenImage = testsupport::randomBytes (line.main.size(), 24);
    const struct
    {
        const char* plug;
        const char* serial;
        const char* product;
        const std::vector<std::uint8_t>& image;
        /** The Torven shows its storage as it arrives; the Quillet, which has a settings page,
            when its recordings are opened. */
        bool storageAtArrival;
    } units[] { { "63", "Q-1", "99", line.main, false }, { "3d@2", "TV-1", "61", torvenImage, true } };

    for (const auto& u : units)
    {
        SCOPED_TRACE (u.serial);
        // Asking for its update, it is held back, and does not show its storage meanwhile.
        ASSERT_EQ (app().ask ("plug " + juce::String (u.plug) + " 1.0.6 " + u.serial + " 1.0.8 asks").value_or (""), "plug " + juce::String (u.serial));
        const auto key = unit (u.serial)[0];
        app().ask ("fw open");
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                const auto r = row (key);
                return r.has_value() && r->current == "1.0.6" && r->latest == "1.0.8" && r->controls == "U";
            },
            waitLimit))
            << app().ask ("fw rows").value_or ("");
        ASSERT_TRUE (updateFromRow (u.serial));

        // Back with the new firmware, it is taken up; the Torven then shows its storage as it
        // does on arrival (so it leaves the HID bus and the window's list).
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                const auto fields = unit (u.serial);
                return fields.size() >= 7 && fields[2] == "1.0.8" && fields[4] == "0" && waitForAnswer ("fw rows", "fw rows 1 0 1", 0ms);
            },
            60s))
            << app().ask ("fw rows").value_or ("") << "\n"
            << transcript();
        EXPECT_EQ (unit (u.serial)[1], u.product);
        EXPECT_EQ (unit (u.serial)[3], "1");
        EXPECT_EQ (memory (u.serial, 1, "main", 0, u.image.size()), md5Of (u.image));

        // The Quillet stays on the bus for its settings until its recordings are opened: a
        // press on its tile once the window has gone (a press while it closes selects
        // nothing; a second press on a selected tile would take the selection away).
        if (! u.storageAtArrival)
        {
            // Its update mode, under the same key, leaves the bus as the unit comes back: until
            // the application has seen the unit that came back (its row shows the new firmware
            // and the tick), what it holds is the update mode that left, and a press would
            // select a device about to go (its selection and its switch with it).
            ASSERT_TRUE (waitForTick (u.serial, "1.0.8")) << app().ask ("fw rows").value_or ("") << "\n"
                                                          << transcript();
            app().ask ("fw close");
            const auto selected = [&] { return juce::StringArray::fromTokens (app().ask ("shell").value_or (""), " ", "")[1] == key; };

            EXPECT_TRUE (testsupport::runMessageLoopUntil (
                [&] {
                    if (! selected())
                        app().ask ("press " + juce::String (u.serial));

                    return testsupport::runMessageLoopUntil (selected, 2s);
                },
                waitLimit))
                << app().ask ("shell").value_or ("");
        }

        EXPECT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return app().ask ("storage volumes").value_or ("").contains ("tx-" + juce::String (u.serial)); }, waitLimit))
            << app().ask ("storage volumes").value_or ("") << "\n"
            << app().ask ("storage " + juce::String (u.serial)).value_or ("") << "\n"
            << app().ask ("shell").value_or ("") << "\n"
            << transcript();

        if (! u.storageAtArrival)
            app().ask ("fw open");
    }
}

TEST_F (WirelessUpdatesRunner, AnUpdateWithoutAGoodArchiveFailsBeforeUpdateModeAndOffersRetry)
{
    struct Case
    {
        const char* name;
        /** The archive's route: its status, or a checksum that does not match. */
        int status;
        bool wrongChecksum;
        /** A LUMO II at its old id, whose archive the build does not carry. */
        bool lumo2;
    };

    const Case cases[] {
        { "archive not found", 404, false, false },
        { "checksum differs", 200, true, false },
        { "no archive", 200, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        publishSarn ("1.4.0");

        if (c.status != 200)
        {
            peers::LoopbackHttpsServer::Route missing;
            missing.status = c.status;
            missing.body = "not here";
            server.serve ("fw/wsarn.zip", missing);
        }

        if (c.wrongChecksum)
            server.serveText ("fw/wsarn.md5", juce::String::repeatedString ("0", 32) + "\n");

        auto arguments = c.lumo2 ? flashLoaderArguments() : juce::StringArray();
        startApp (arguments);
        const juce::String serial = c.lumo2 ? "L2-X" : "STX-X";
        ASSERT_EQ (app().ask (c.lumo2 ? "plug 1e 2.1.0 L2-X 2.5.0" : "plug 56 1.2.0 STX-X 1.4.0").value_or (""), "plug " + serial);
        const auto key = unit (serial)[0];
        app().ask ("fw open");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row (key).has_value() && row (key)->controls == "U"; }, waitLimit))
            << app().ask ("fw rows").value_or ("");
        ASSERT_TRUE (updateFromRow (serial));

        // The row fails and offers Retry; the unit never heard an update-mode command.
        EXPECT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                const auto r = row (key);
                return r.has_value() && r->controls.contains ("R") && r->controls.contains ("F") && waitForAnswer ("fw rows", "fw rows 1 0 1", 0ms);
            },
            40s))
            << app().ask ("fw rows").value_or ("") << "\n"
            << transcript();
        EXPECT_EQ (app().ask ("updated").value_or (""), "updated ");
        EXPECT_EQ (unit (serial).joinIntoString (" "), key + (c.lumo2 ? " 30 2.1.0" : " 86 1.2.0") + " 0 0 1 -");

        if (! c.lumo2)
        {
            EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-failed.png").getFullPathName()).value_or (""), "fw snap 1");
        }

        app().send ("quit");
        ASSERT_TRUE (app().waitForExit (20s).has_value());
        process = std::make_unique<peers::AppRunnerProcess>();
    }
}

TEST_F (WirelessUpdatesRunner, AReceiverWhoseTransmitterIsBehindShowsTheUpdateTileUntilTheTransmitterIsCurrent)
{
    // The table holds LUMO II transmitters back below 2.5.0; the receiver's own firmware is current.
    publishSarn ("1.4.0");
    startApp ({ "--required", "2d:2.5.0" });
    ASSERT_EQ (app().ask ("plug 2e 2.5.0 RX-46").value_or (""), "plug RX-46");
    const auto key = unit ("RX-46")[0];
    ASSERT_EQ (app().ask ("link RX-46 1 45 2.4.0").value_or (""), "link RX-46 1");

    juce::String tile;
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            for (const auto& t : juce::StringArray::fromTokens (app().ask ("tiles").value_or ("").fromFirstOccurrenceOf ("tiles ", false, false), "|", ""))
                if (t.startsWith (key + ":outdated:"))
                    tile = t;

            return tile.isNotEmpty();
        },
        waitLimit))
        << app().ask ("tiles").value_or ("");
    const auto fields = juce::StringArray::fromTokens (tile, ":", "");
    EXPECT_EQ (fields[3], "FF9900") << tile;   // orange, not the red of its own update
    EXPECT_TRUE (fields[4].isNotEmpty()) << tile;
    EXPECT_EQ (app().ask ("snap " + imagePath ("e2e-sidebar-transmitter-behind.png").getFullPathName()).value_or (""), "snap 1");

    // Its click opens the window, the transmitter listed under its receiver; the receiver is
    // not selected.
    ASSERT_EQ (app().ask ("press RX-46").value_or (""), "press RX-46 1");
    ASSERT_TRUE (waitForAnswer ("fw window", "fw window 1", 10s)) << transcript();
    const auto receiverId = key.upToFirstOccurrenceOf (":", false, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto listed = rows();
            return listed.size() == 2 && listed[0].first == key && listed[1].first == receiverId + ":22" && listed[1].second.current == "2.4.0";
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    EXPECT_FALSE (app().ask ("shell").value_or ("").startsWith ("shell " + key));
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-transmitter-under-receiver.png").getFullPathName()).value_or (""), "fw snap 1");

    // Updated on its own, the transmitter leaves radio contact while it restarts and comes
    // back with the required firmware: the receiver's own tile returns.
    ASSERT_EQ (app().ask ("link RX-46 1 0").value_or (""), "link RX-46 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return rows().size() == 1; }, waitLimit)) << app().ask ("fw rows").value_or ("");
    ASSERT_EQ (app().ask ("link RX-46 1 45 2.5.0").value_or (""), "link RX-46 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (receiverId + ":22");
            return r.has_value() && r->current == "2.5.0";
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    ASSERT_EQ (app().ask ("fw close").value_or (""), "fw close 1");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app().ask ("tiles").value_or ("").contains (key + ":device::"); }, waitLimit))
        << app().ask ("tiles").value_or ("");
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (app().ask ("snap " + imagePath ("e2e-sidebar-transmitter-current.png").getFullPathName()).value_or (""), "snap 1");
}

TEST_F (WirelessUpdatesRunner, AUnitPulledOutMidImageFailsItsRowAndIsUpdatedOnRetryOnceBack)
{
    publishSarn ("1.4.0");
    startApp();
    ASSERT_EQ (app().ask ("plug 56 1.2.0 STX-1 1.4.0").value_or (""), "plug STX-1");
    const auto key = unit ("STX-1")[0];
    ASSERT_EQ (app().ask ("pull STX-1 1").value_or (""), "pull STX-1 1");
    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row (key).has_value() && row (key)->controls == "U"; }, waitLimit))
        << app().ask ("fw rows").value_or ("");
    ASSERT_TRUE (updateFromRow ("STX-1"));

    // Gone after the first block: the update ends, and its row stays, failed and not
    // connected, saying why and showing the plug.
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (key);
            return waitForAnswer ("fw rows", "fw rows 1 0 1", 0ms) && r.has_value() && r->controls.contains ("F") && r->controls.contains ("N");
        },
        60s))
        << app().ask ("fw rows").value_or ("") << "\n"
        << transcript();
    EXPECT_FALSE (row (key)->controls.contains ("R"));
    const auto reason = app().ask ("fw reason STX-1").value_or ("");
    EXPECT_TRUE (reason.startsWith ("fw reason |") && reason.length() > juce::String ("fw reason ||").length()) << reason;
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-pulled.png").getFullPathName()).value_or (""), "fw snap 1");
    EXPECT_EQ (app().ask ("unit STX-1").value_or (""), "unit STX-1 " + key + " 86 1.2.0 0 1 0 OhANNA");

    // Plugged in again, still in update mode, it is offered the update again (its row asks
    // for a retry) and takes it.
    EXPECT_EQ (app().ask ("replug STX-1").value_or (""), "replug STX-1");
    juce::String offered;
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto r = row (key);
            offered = r.has_value() ? r->controls : juce::String();
            return offered == "RF";
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-replugged.png").getFullPathName()).value_or (""), "fw snap 1");
    ASSERT_EQ (app().ask ("fw retry STX-1").value_or (""), "fw retry 1");
    app().ask ("fw ready");
    ASSERT_TRUE (waitForTick ("STX-1", "1.4.0")) << app().ask ("fw rows").value_or ("") << "\n"
                                                 << transcript();
    EXPECT_EQ (unit ("STX-1")[3], "1");
}

TEST_F (WirelessUpdatesRunner, AUnitBelowFivePercentBatteryIsHeldBackUntilItComesBackCharged)
{
    // Two outdated transmitters either side of the limit, and a receiver with a transmitter
    // in radio contact, which the window sees only through the receiver.
    publishSarn ("1.4.0");
    startApp();

    for (const auto& [serial, percent] : { std::pair<juce::String, int> { "STX-4", 4 }, { "STX-5", 5 } })
    {
        ASSERT_EQ (app().ask ("plug 56 1.2.0 " + serial + " 1.4.0").value_or (""), "plug " + serial);
        ASSERT_EQ (app().ask ("battery " + serial + " " + juce::String (percent)).value_or (""), "battery " + serial + " 1");
    }

    ASSERT_EQ (app().ask ("plug 2e 2.5.0 RX-46").value_or (""), "plug RX-46");
    ASSERT_EQ (app().ask ("link RX-46 1 45 2.5.0").value_or (""), "link RX-46 1");
    const auto low = unit ("STX-4")[0], enough = unit ("STX-5")[0], receiver = unit ("RX-46")[0];
    const auto behind = receiver.upToFirstOccurrenceOf (":", false, false) + ":22";

    // Each row reads its unit's battery once it has settled: the low one offers nothing.
    ASSERT_EQ (app().ask ("fw open").value_or (""), "fw open 1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto a = row (low), b = row (enough), r = row (behind);
            return a.has_value() && a->controls == "B" && b.has_value() && b->controls == "U" && r.has_value();
        },
        waitLimit))
        << app().ask ("fw rows").value_or ("");
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (app().ask ("fw snap " + imagePath ("e2e-fw-wireless-battery-low.png").getFullPathName()).value_or (""), "fw snap 1");

    // The transmitter behind its receiver is listed under it and has no battery reading of
    // its own (only a plugged unit can be asked).
    const auto listed = rows();
    const auto at = std::find_if (listed.begin(), listed.end(), [&] (const auto& r) { return r.first == receiver; });
    ASSERT_TRUE (at != listed.end() && std::next (at) != listed.end() && std::next (at)->first == behind)
        << app().ask ("fw rows").value_or ("");
    EXPECT_FALSE (std::next (at)->second.controls.containsAnyOf ("CB")) << std::next (at)->second.controls;

    // Neither its row nor Update All starts the low unit's update.
    EXPECT_EQ (app().ask ("fw update STX-4").value_or (""), "fw update 0");
    ASSERT_EQ (app().ask ("fw all").value_or (""), "fw all 1");
    ASSERT_TRUE (waitForAnswer ("fw ready", "fw ready 1", 5s));
    ASSERT_TRUE (waitForTick ("STX-5", "1.4.0")) << app().ask ("fw rows").value_or ("") << "\n"
                                                 << transcript();
    EXPECT_EQ (app().ask ("updated").value_or (""), "updated STX-5");
    EXPECT_EQ (unit ("STX-4")[3], "0");
    EXPECT_EQ (row (low).value_or (WindowRow {}).controls, "B") << app().ask ("fw rows").value_or ("");

    // Charged and plugged in again, it is read afresh and offered its update.
    ASSERT_EQ (app().ask ("battery STX-4 60").value_or (""), "battery STX-4 1");
    ASSERT_EQ (app().ask ("unplug STX-4").value_or (""), "unplug STX-4");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! row (low).has_value(); }, waitLimit)) << app().ask ("fw rows").value_or ("");
    ASSERT_EQ (app().ask ("replug STX-4").value_or (""), "replug STX-4");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row (low).value_or (WindowRow {}).controls == "U"; }, waitLimit))
        << app().ask ("fw rows").value_or ("");
    ASSERT_TRUE (updateFromRow ("STX-4"));
    EXPECT_TRUE (waitForTick ("STX-4", "1.4.0")) << app().ask ("fw rows").value_or ("") << "\n"
                                                 << transcript();
}
