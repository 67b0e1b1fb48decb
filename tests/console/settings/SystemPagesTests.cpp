// The MIDI, device information and network information pages on a simulated console tree,
// with a HID registry on a simulated bus: what a press writes and what it only requests,
// what the console's values show, what is announced, the layouts, and pictures of each page.

#include "console/settings/DeviceInfo.h"
#include "console/settings/MidiConfig.h"
#include "console/settings/NetworkInfo.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/CurrentConsole.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SimulatedHid.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/OnScreen.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console's SYSTEM and NETWORK nodes as a console without any connection reports them,
        and the network group on the mirror. */
    struct SystemConsole
    {
        SystemConsole()
        {
            juce::ValueTree system (ids::SYSTEM);
            system.setProperty (ids::systemMidiControl, false, nullptr);
            system.setProperty (ids::systemFirmwareVersion, "", nullptr);
            system.setProperty (ids::systemSerialNumber, "", nullptr);
            tree.deviceTree.appendChild (system, nullptr);

            juce::ValueTree net (ids::NETWORK);
            for (auto* id : { &ids::ipAddress, &ids::subnetMask, &ids::gateway, &ids::wifiIpAddress, &ids::wifiSubnetMask, &ids::wifiGateway,
                              &ids::cellIpAddress, &ids::cellSubnetMask, &ids::cellGateway, &ids::primaryDns, &ids::secondaryDns })
                net.setProperty (*id, "", nullptr);
            net.setProperty (ids::wifiDHCP, false, nullptr);
            net.setProperty (ids::cellUSBFound, false, nullptr);
            tree.deviceTree.appendChild (net, nullptr);

            tree.receiveFullState();
            network = std::make_unique<SIPHostProperties> (&tree);
            testsupport::drainMessageLoop();
            tree.sent.clear();
        }

        ~SystemConsole() { network.reset(); }

        /** A change made on the console itself, delivered to the mirror's listeners. */
        void consoleSets (const juce::Identifier& node, const juce::Identifier& id, juce::var v)
        {
            tree.deviceNode (node).setProperty (id, v, nullptr);
            testsupport::drainMessageLoop();
        }

        juce::var consoleValue (const juce::Identifier& node, const juce::Identifier& id) const { return tree.deviceNode (node)[id]; }
        int writesOf (const juce::Identifier& id) const { return (int) peers::propertyChanges (tree.sent, id).size(); }
        int writes() const { return (int) tree.sent.size(); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<SIPHostProperties> network;
    };

    /** A HID registry listing a main, a compact and a streamer console. */
    struct ThreeConsoles
    {
        ThreeConsoles()
        {
            for (auto [product, serial] : { std::pair { 0x30, "MAIN" }, std::pair { 0x4F, "COMPACT" }, std::pair { 0x38, "STREAMER" } })
                plugged.push_back (bus->plug ({ .productId = (std::uint16_t) product, .serialNumber = serial }));

            devices = std::make_unique<HidDevices> (bus->createBackend());
            records.start();
        }

        DeviceUID keyOf (int productId) const
        {
            for (auto id : devices->getDeviceIds())
                if (devices->getDeviceInfo (id)->productId == productId)
                    return { id, 0 };

            ADD_FAILURE() << "no device of product " << productId;
            return {};
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::vector<std::shared_ptr<peers::SimulatedHidDevice>> plugged;
        std::unique_ptr<HidDevices> devices;
        /** A session of no device, for the current console: every key gives its default
            record, and each change of the key moves it. */
        testsupport::SessionOnSimulatedBus records;
    };

    const juce::String mainDescription = "Allow bi-directional MIDI communication between your computer and Velmaro Tarsen II.";
    const juce::String compactDescription = "Allow bi-directional MIDI communication between your computer and Velmaro Brisa.";
}

//==============================================================================
TEST (MidiConfig, APressWritesTheOppositeOnceAndTheSwitchFollowsOnlyTheConsole)
{
    SystemConsole console;
    ThreeConsoles hid;
    Property<DeviceUID> selected { hid.keyOf (0x30) };
    CurrentConsole current (ConsoleHandle { *hid.records.session }, selected);
    MidiConfig page (console.tree, current, *hid.devices);
    page.setSize (700, 400);
    auto& button = page.getSwitch();
    EXPECT_FALSE (button.isActive());

    // The press itself moves nothing; the write's notification does.
    button.triggerClick();
    testsupport::runMessageLoopUntil ([&] { return console.writes() > 0; });
    EXPECT_EQ (console.writesOf (ids::systemMidiControl), 1);
    EXPECT_TRUE ((bool) console.consoleValue (ids::SYSTEM, ids::systemMidiControl));
    testsupport::drainMessageLoop();
    EXPECT_TRUE (button.isActive());

    // A second press writes false.
    console.tree.sent.clear();
    testsupport::triggerClickAndDrain (button);
    EXPECT_EQ (console.writesOf (ids::systemMidiControl), 1);
    EXPECT_FALSE ((bool) console.consoleValue (ids::SYSTEM, ids::systemMidiControl));
    EXPECT_FALSE (button.isActive());

    // The console's own change: shown, not sent back, and announced only while on screen.
    console.tree.sent.clear();
    testsupport::AnnouncementLog log;
    console.consoleSets (ids::SYSTEM, ids::systemMidiControl, true);
    EXPECT_TRUE (button.isActive());
    EXPECT_TRUE (log.texts.isEmpty());

    testsupport::OnScreen screen (page);
    ASSERT_TRUE (page.isShowing());
    console.consoleSets (ids::SYSTEM, ids::systemMidiControl, false);
    console.consoleSets (ids::SYSTEM, ids::systemMidiControl, true);
    EXPECT_EQ (log.texts, juce::StringArray ({ "MIDI Control inactive", "MIDI Control active" }));
    EXPECT_EQ (console.writes(), 0);
    testsupport::renderToPng (page, "midi-config.png");
}

TEST (MidiConfig, TheDescriptionNamesTheSelectedConsoleAndKeepsItsTextForAnyOther)
{
    SystemConsole console;
    ThreeConsoles hid;
    Property<DeviceUID> selected;
    CurrentConsole current (ConsoleHandle { *hid.records.session }, selected);
    MidiConfig page (console.tree, current, *hid.devices);
    EXPECT_EQ (page.getDescription().getText(), "");

    struct Case
    {
        const char* name;
        DeviceUID device;
        juce::String description;
    };

    const Case cases[] {
        { "main console", hid.keyOf (0x30), mainDescription },
        { "compact console", hid.keyOf (0x4F), compactDescription },
        { "streamer console keeps the text", hid.keyOf (0x38), compactDescription },
        { "a device the registry does not know", { 9999, 0 }, compactDescription },
        { "main again", hid.keyOf (0x30), mainDescription },
    };

    for (const auto& c : cases)
    {
        selected.set (c.device);
        EXPECT_EQ (page.getDescription().getText(), c.description) << c.name;
        EXPECT_EQ (page.getSwitch().getDescription(), "MIDI Control. " + c.description) << c.name;
    }
}

TEST (MidiConfig, LayoutKeepsItsOffsetsAndSqueezesTheTextsOnANarrowPage)
{
    SystemConsole console;
    ThreeConsoles hid;
    Property<DeviceUID> selected { hid.keyOf (0x30) };
    CurrentConsole current (ConsoleHandle { *hid.records.session }, selected);
    MidiConfig page (console.tree, current, *hid.devices);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> button, title, description;
    };

    const Case cases[] {
        { 1000, 600, { 43, 71, 62, 90 }, { 127, 71, 873, 25 }, { 127, 96, 400, 65 } },
        { 300, 600, { 43, 71, 62, 90 }, { 127, 71, 173, 25 }, { 127, 96, 173, 65 } },
        { 120, 600, { 43, 71, 62, 90 }, { 120, 71, 0, 25 }, { 120, 96, 0, 65 } },
        { 1000, 80, { 43, 71, 62, 9 }, { 127, 71, 873, 9 }, { 127, 80, 400, 0 } },
    };

    for (const auto& c : cases)
    {
        page.setSize (c.w, c.h);
        EXPECT_EQ (page.getSwitch().getBounds(), c.button) << c.w << " x " << c.h;
        EXPECT_EQ (page.getTitle().getBounds(), c.title) << c.w << " x " << c.h;
        EXPECT_EQ (page.getDescription().getBounds(), c.description) << c.w << " x " << c.h;
    }
}

//==============================================================================
TEST (DeviceInfo, ShowsTheConsolesTextsAsSentAndOnlyRequestsTheDialogs)
{
    SystemConsole console;
    sigslot::signal_st<bool> resetWarning;
    Property<unsigned char> notices { 0 };
    Property<bool> accessible { true };
    DeviceInfo page (console.tree, resetWarning, notices, accessible);
    page.setSize (800, 500);
    auto& content = page.getContent();

    // Empty values show empty beside their titles.
    EXPECT_EQ (content.getFirmwareTitle().getText(), "Firmware Version :");
    EXPECT_EQ (content.getSerialTitle().getText(), "Serial Number :");
    EXPECT_EQ (content.getFirmwareValue().getText(), "");
    EXPECT_EQ (content.getSerialValue().getText(), "");

    console.consoleSets (ids::SYSTEM, ids::systemFirmwareVersion, "1.7.0-rc2");
    console.consoleSets (ids::SYSTEM, ids::systemSerialNumber, " VT2 0042 ");
    EXPECT_EQ (content.getFirmwareValue().getText(), "1.7.0-rc2");
    EXPECT_EQ (content.getSerialValue().getText(), " VT2 0042 ");
    EXPECT_EQ (content.getFirmwareTitle().getDescription(), "1.7.0-rc2");
    EXPECT_EQ (content.getSerialTitle().getDescription(), " VT2 0042 ");

    // Two presses open the notices twice although the value stays 1; each notifies both signals.
    std::vector<int> before, after;
    sigslot::scoped_connection c1 = notices.changing.connect ([&] (unsigned char v) { before.push_back (v); });
    sigslot::scoped_connection c2 = notices.changed.connect ([&] (unsigned char v) { after.push_back (v); });
    testsupport::triggerClickAndDrain (page.getLicenceButton());
    testsupport::triggerClickAndDrain (page.getLicenceButton());
    EXPECT_EQ (before, (std::vector<int> { 1, 1 }));
    EXPECT_EQ (after, (std::vector<int> { 1, 1 }));

    // "Reset Device" asks for the warning and nothing else.
    std::vector<bool> warnings;
    sigslot::scoped_connection c3 = resetWarning.connect ([&] (bool b) { warnings.push_back (b); });
    testsupport::triggerClickAndDrain (page.getResetButton());
    EXPECT_EQ (warnings, (std::vector<bool> { true }));
    EXPECT_EQ (console.writes(), 0);

    // While a dialog holds the screen, the page leaves assistive technology.
    accessible.set (false);
    EXPECT_FALSE (page.isAccessible());
    accessible.set (true);
    EXPECT_TRUE (page.isAccessible());

    testsupport::renderToPng (page, "device-info.png");
}

TEST (DeviceInfo, LayoutKeepsTheViewport566WideAndCentredAndShrinksTheButtonsLast)
{
    SystemConsole console;
    sigslot::signal_st<bool> resetWarning;
    Property<unsigned char> notices { 0 };
    Property<bool> accessible { true };
    DeviceInfo page (console.tree, resetWarning, notices, accessible);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> viewport, reset, licences;
    };

    // Right edges at w - floor (0.33 w): 800 -> 536, 500 -> 335, 600 -> 402.
    const Case cases[] {
        { 800, 600, { 117, 47, 566, 109 }, { 308, 168, 228, 47 }, { 308, 227, 228, 47 } },
        { 500, 600, { -33, 47, 566, 109 }, { 107, 168, 228, 47 }, { 107, 227, 228, 47 } },
        { 600, 100, { 17, 47, 566, 53 }, { 174, 100, 228, 0 }, { 174, 100, 228, 0 } },
        { 600, 190, { 17, 47, 566, 109 }, { 174, 168, 228, 22 }, { 174, 190, 228, 0 } },
    };

    for (const auto& c : cases)
    {
        page.setSize (c.w, c.h);
        EXPECT_EQ (page.getViewport().getBounds(), c.viewport) << c.w << " x " << c.h;
        EXPECT_EQ (page.getResetButton().getBounds(), c.reset) << c.w << " x " << c.h;
        EXPECT_EQ (page.getLicenceButton().getBounds(), c.licences) << c.w << " x " << c.h;
    }

    // The rows sit at the viewport's corner: neither is clipped by a 109-pixel viewport.
    auto& content = page.getContent();
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 566, 200));
    EXPECT_EQ (content.getFirmwareTitle().getBounds(), juce::Rectangle<int> (0, 0, 270, 32));
    EXPECT_EQ (content.getFirmwareValue().getBounds(), juce::Rectangle<int> (296, 0, 270, 32));
    EXPECT_EQ (content.getSerialValue().getBounds(), juce::Rectangle<int> (296, 32, 270, 32));
}

//==============================================================================
TEST (NetworkInfo, AnUnconnectedConsoleShowsDashesInTheTableAndEmptyDnsValues)
{
    SystemConsole console;
    NetworkInfoVLT2 page (*console.network);
    page.setSize (800, 500);

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ (page.getCell (row, column).getText(), " - ") << row << ", " << column;

    EXPECT_EQ (page.getRowValue (0).getText(), "");
    EXPECT_EQ (page.getRowValue (1).getText(), "");
    EXPECT_EQ (page.getRowValue (2).getText(), "OFF");
    EXPECT_FALSE (page.getCell (2, 0).isVisible());
    EXPECT_EQ (page.getFooter().getText(), "Network can be configured from your Velmaro Tarsen II");
    testsupport::renderToPng (page, "network-info-unconnected.png");

    // The console's values as sent; an address that goes away shows a dash again.
    console.consoleSets (ids::NETWORK, ids::ipAddress, "192.168.1.20");
    console.consoleSets (ids::NETWORK, ids::wifiGateway, "10.0.0.1");
    console.consoleSets (ids::NETWORK, ids::primaryDns, "9.9.9.9");
    console.consoleSets (ids::NETWORK, ids::wifiDHCP, true);
    EXPECT_EQ (page.getCell (0, 0).getText(), "192.168.1.20");
    EXPECT_EQ (page.getCell (1, 2).getText(), "10.0.0.1");
    EXPECT_EQ (page.getRowValue (0).getText(), "9.9.9.9");
    EXPECT_EQ (page.getRowTitle (0).getDescription(), "9.9.9.9");
    EXPECT_EQ (page.getRowValue (2).getText(), "ON");
    EXPECT_EQ (page.getRowTitle (2).getDescription(), "ON");

    console.consoleSets (ids::NETWORK, ids::ipAddress, "");
    console.consoleSets (ids::NETWORK, ids::primaryDns, "");
    console.consoleSets (ids::NETWORK, ids::wifiDHCP, false);
    EXPECT_EQ (page.getCell (0, 0).getText(), " - ");
    EXPECT_EQ (page.getRowValue (0).getText(), "");
    EXPECT_EQ (page.getRowValue (2).getText(), "OFF");
    EXPECT_EQ (console.writes(), 0);
}

TEST (NetworkInfo, ACellularModemAddsItsRowAndMovesTheRowsBelowBy64AndBack)
{
    SystemConsole console;
    NetworkInfoBrisa page (*console.network);
    page.setSize (800, 500);
    EXPECT_EQ (page.getFooter().getText(), "Network can be configured from your Velmaro Brisa");

    struct Layout
    {
        bool cellular;
        int firstDnsY, footerY;
    };

    // m = 400: columns at 144, 315, 486; row values at 423.
    for (auto [cellular, firstDnsY, footerY] : { Layout { false, 213, 351 }, Layout { true, 277, 415 }, Layout { false, 213, 351 } })
    {
        console.consoleSets (ids::NETWORK, ids::cellUSBFound, cellular);
        console.consoleSets (ids::NETWORK, ids::cellIpAddress, cellular ? "100.64.0.7" : "");
        EXPECT_EQ (page.isCellularShown(), cellular);

        for (int column = 0; column < 3; ++column)
            EXPECT_EQ (page.getCell (2, column).isVisible(), cellular) << column;

        EXPECT_EQ (page.getHeader (0).getBounds(), juce::Rectangle<int> (144, 53, 171, 32));
        EXPECT_EQ (page.getCell (1, 2).getBounds(), juce::Rectangle<int> (486, 149, 171, 32));
        EXPECT_EQ (page.getCell (2, 0).getBounds(), juce::Rectangle<int> (144, 197, 171, 32));
        EXPECT_EQ (page.getIconBox (0), juce::Rectangle<int> (27, 101, 171, 32));

        for (int row = 0; row < 3; ++row)
        {
            EXPECT_EQ (page.getRowTitle (row).getBounds(), juce::Rectangle<int> (144, firstDnsY + 32 * row, 234, 32)) << cellular;
            EXPECT_EQ (page.getRowValue (row).getBounds(), juce::Rectangle<int> (423, firstDnsY + 32 * row, 234, 32)) << cellular;
        }

        EXPECT_EQ (page.getFooter().getBounds(), juce::Rectangle<int> (178, footerY, 445, 31)) << cellular;

        if (cellular)
        {
            EXPECT_EQ (page.getCell (2, 0).getText(), "100.64.0.7");
            testsupport::renderToPng (page, "network-info-cellular.png");
        }
    }

    // A narrow page keeps the offsets from its middle: the first column runs off the left.
    page.setSize (300, 500);
    EXPECT_EQ (page.getCell (0, 0).getX(), 150 - 256);
    EXPECT_EQ (console.writes(), 0);
}
