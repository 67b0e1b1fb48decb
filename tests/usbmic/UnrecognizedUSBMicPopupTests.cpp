// The notice that the console's hosted USB device needs newer firmware: shown by the console's
// flag through the real synchronisation, dismissed by the user, laid out over the page area.

#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "app/shell/sidebar/SidebarPanel.h"
#include "model/ConsoleState.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "usbmic/UnrecognizedUSBMicPopup.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
}

TEST (UnrecognizedUSBMicPopup, EachChangeToTrueOnTheConsoleShowsTheNoticeUntilDismissed)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    peers::MainWindowOnSimulatedBus f;
    peers::SimulatedConsole::Options options;
    options.serialNumber = "VT2-USBHOST";
    peers::SimulatedConsole console (f.bus, options);
    f.start();
    auto& main = f.showWindow();
    auto& popup = main.getPopUps().get<UnrecognizedUSBMicPopup>();
    auto& shellFlag = f.engine->pagesAccessible;
    const DeviceUID key { console.getDeviceId(), DeviceKind::mainConsole };

    f.engine->selectedDevice.set (key);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().getConsoleState (key).synchronised.get(); }, 30s));
    EXPECT_FALSE (popup.isVisible());

    auto setOnConsole = [&] (bool unsupported) {
        console.setProperty ({ ConsoleIds::SYSTEM }, 0, ConsoleIds::usbHostUnspportedFirmware, unsupported);
    };

    setOnConsole (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));
    EXPECT_FALSE (shellFlag.get());
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (SidebarPanel::maxWidth, 0, main.getWidth() - SidebarPanel::maxWidth, main.getHeight()));
    const auto& box = popup.getContent();
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> ((popup.getWidth() - 780) / 2, (popup.getHeight() - 421) / 2, 780, 421));
    EXPECT_TRUE (box.isVisible());
    testsupport::renderToPng (main, "unrecognized-usb-mic-notice.png");

    popup.getContent().getDismissButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }));
    EXPECT_TRUE (shellFlag.get());

    // False leaves it hidden; true again shows it again.
    setOnConsole (false);
    testsupport::runMessageLoopFor (200ms);
    EXPECT_FALSE (popup.isVisible());
    setOnConsole (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));
    EXPECT_FALSE (shellFlag.get());

    // True twice without a false in between: the dismissed notice stays hidden.
    popup.getContent().getDismissButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }));
    setOnConsole (true);
    testsupport::runMessageLoopFor (300ms);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (shellFlag.get());
}

TEST (UnrecognizedUSBMicPopup, AValueAlreadyTrueAtConstructionShowsNothingAndFalseHidesNothing)
{
    peers::SimulatedConsoleTree tree;
    Property<bool> flag { true };
    findChildWithIndex (tree.deviceTree, ConsoleIds::SYSTEM, 0).setProperty (ConsoleIds::usbHostUnspportedFirmware, true, nullptr);

    UnrecognizedUSBMicPopup popup (tree, &flag);
    testsupport::drainMessageLoop();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (flag.get());

    popup.showRequest (true);
    EXPECT_TRUE (popup.isVisible());
    EXPECT_FALSE (flag.get());

    findChildWithIndex (tree.deviceTree, ConsoleIds::SYSTEM, 0).setProperty (ConsoleIds::usbHostUnspportedFirmware, false, nullptr);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (popup.isVisible());
    EXPECT_FALSE (flag.get());
}

TEST (UnrecognizedUSBMicPopup, TheBoxKeepsItsSizeCentredAndIsCutByASmallerArea)
{
    peers::SimulatedConsoleTree tree;
    UnrecognizedUSBMicPopup popup (tree, nullptr);

    struct Row
    {
        int width, height;
        juce::Rectangle<int> box;
    };

    const Row rows[] = {
        { 889, 649, { 54, 114, 780, 421 } },
        { 780, 421, { 0, 0, 780, 421 } },
        { 600, 300, { -90, -60, 780, 421 } },
        { 0, 0, { -390, -210, 780, 421 } },
    };

    for (const auto& row : rows)
    {
        popup.setSize (row.width, row.height);
        EXPECT_EQ (popup.getContent().getBounds(), row.box) << row.width << " x " << row.height;
    }

    popup.setSize (600, 300);
    popup.setVisible (true);
    testsupport::renderToPng (popup, "unrecognized-usb-mic-notice-cut.png");
}

TEST (UnrecognizedUSBMicComponent, StacksIconTextAndButtonDownToNothing)
{
    sigslot::signal_st<bool> showRequest;
    UnrecognizedUSBMicComponent box (showRequest);

    struct Row
    {
        int width, height;
        juce::Rectangle<int> icon, text, button;
    };

    const Row rows[] = {
        { 780, 421, { 0, 20, 780, 75 }, { 0, 95, 780, 150 }, { 234, 245, 312, 50 } },
        { 780, 200, { 0, 20, 780, 75 }, { 0, 95, 780, 105 }, { 234, 200, 312, 0 } },
        { 100, 10, { 0, 10, 100, 0 }, { 0, 10, 100, 0 }, { 30, 10, 40, 0 } },
    };

    for (const auto& row : rows)
    {
        box.setSize (row.width, row.height);
        EXPECT_EQ (box.getIconArea(), row.icon) << row.width << " x " << row.height;
        EXPECT_EQ (box.getTextArea(), row.text) << row.width << " x " << row.height;
        EXPECT_EQ (box.getDismissButton().getBounds(), row.button) << row.width << " x " << row.height;
    }

    int hides = 0;
    sigslot::scoped_connection c = showRequest.connect ([&] (bool b) { hides += b ? 0 : 1; });
    box.setSize (780, 421);
    box.getDismissButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (hides, 1);
}
