// The video windows on the display, bound to a simulated video console that discovery found
// on loopback: their title bar, placement, closing, the main menu's about pop-over, and the
// dialogues over their content. Run inside scripts/in-sandbox (discovery broadcasts).

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "resources/VelmaroResources.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"
#include "videoconsole/ui/kit/VLZephanMainMenu.h"
#include "videoconsole/ui/kit/VLZephanWindow.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace videowindows
{
    using Peer = peers::VideoConsoleDiscoveryPeer;
    using Panel = VLZephanLookAndFeelWithTitlebar::CustomPanel;

    DeviceUID keyOf (const char* address) { return { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole }; }

    /** Simulated video consoles on loopback, found by the session as the application finds them. */
    struct FoundConsoles
    {
        explicit FoundConsoles (std::vector<std::pair<const char*, juce::String>> replies)
        {
            shell.discoverVideoConsoles();

            for (auto& [address, xml] : replies)
            {
                auto& peer = *consoles.emplace_back (std::make_unique<Peer> (address));
                peer.setReplyText (xml);
                started = started && peer.start();
            }

            shell.start();
        }

        bool found()
        {
            return started && shell.waitForVideoConsoles (consoles.size())
                && testsupport::runMessageLoopUntil ([this] {
                       for (auto& c : consoles)
                           if (! session().findSessionInfo (keyOf (c->getAddress().toRawUTF8())).connected.get())
                               return false;
                       return true;
                   });
        }

        Session& session() { return shell.session(); }

        peers::ShellOnSimulatedBus shell;
        std::vector<std::unique_ptr<Peer>> consoles;
        bool started = true;
    };

    /** A window as the settings page makes one: its content at the default size. */
    struct Window : public VLZephanWindow
    {
        Window (Session& s, int w, int h) : VLZephanWindow (VideoConsoleHandle (s), w, h)
        {
            content.setSize (w, h);
            setContentNonOwned (&content, true);
        }

        ~Window() override { clearContentComponent(); }

        Panel& panel() { return *dynamic_cast<Panel*> (getMaximiseButton()); }

        juce::Component content;
    };

    juce::CallOutBox* openCallOutBox()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                return box;

        return nullptr;
    }

    /** White text is drawn on the title bar's dark grey: rendered on it for people to look at. */
    void renderOnDark (juce::Component& c, const juce::String& name)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff2c2c2cu));
            g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds()), 0, 0);
        }
        EXPECT_TRUE (testsupport::writePng (image, name).existsAsFile());
    }

    void checkSandbox()
    {
        for (const auto& n : NetworkAdapters::listInterfaceNames())
            ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run inside scripts/in-sandbox";
    }
}

TEST (VLZephanWindow, ShowsTheBoundConsolesNameAndClosesToNoConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    videowindows::checkSandbox();
    videowindows::FoundConsoles v ({ { "127.0.0.2", videowindows::Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1") } });
    ASSERT_TRUE (v.found());
    const auto key = videowindows::keyOf ("127.0.0.2");

    videowindows::Window window (v.session(), 1197, 644);
    auto& panel = window.panel();
    // The window builds its title bar buttons, this panel among them, again each time it is
    // shown, so the label is looked up afresh each time.
    auto name = [&]() -> juce::Label& { return window.panel().getNameLabel(); };
    EXPECT_EQ (window.getName(), "VELMARO ZEPHAN");
    EXPECT_EQ (window.getTitleBarHeight(), 40);
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_EQ (name().getText(), "");

    // The title bar: close, minimise, the wordmark's room, then the panel to the right end.
    const auto bar = window.getTitleBarArea();
    auto* close = window.getCloseButton();
    auto* minimise = window.getMinimiseButton();
    ASSERT_NE (close, nullptr);
    ASSERT_NE (minimise, nullptr);
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (bar.getX() + 20, bar.getY() + 12, 16, 16));
    EXPECT_EQ (minimise->getBounds(), juce::Rectangle<int> (bar.getX() + 50, bar.getY() + 12, 16, 16));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (bar.getX() + 303, bar.getY(), bar.getWidth() - 303, 40));
    EXPECT_EQ (panel.getMenu().getBounds(), juce::Rectangle<int> (panel.getWidth() - 69, 0, 69, 40));

    // Bound: the name at once, then every rename the console's discovery reply brings.
    window.deviceUID.set (key);
    EXPECT_EQ (name().getText(), "Studio A");
    v.consoles[0]->setReplyText (videowindows::Peer::replyXml ("Gallery Cam", "ZPH-0042", "2.4.1"));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return name().getText() == "Gallery Cam"; }, std::chrono::seconds (30))) << name().getText();

    // Opened from a page at the screen's corner: inside the display, over the page as far as it fits.
    juce::Component page;
    page.setBounds (1180, 720, 100, 80);
    page.addToDesktop (0);
    page.setVisible (true);
    centreWindowOver (window, page);
    ASSERT_TRUE (window.isOnDesktop());
    ASSERT_TRUE (window.isVisible());
    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (page.getScreenBounds())->userArea;
    EXPECT_TRUE (display.contains (window.getScreenBounds())) << window.getScreenBounds().toString();
    EXPECT_EQ (window.getScreenBounds().getRight(), display.getRight());
    EXPECT_EQ (window.getScreenBounds().getBottom(), display.getBottom());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    testsupport::screenshotScreen (window.getScreenBounds().withHeight (60), "video-window-titlebar.png");

    // Opening an open window only brings it to the front.
    window.setTopLeftPosition (10, 10);
    centreWindowOver (window, page);
    EXPECT_EQ (window.getScreenPosition(), juce::Point<int> (10, 10));

    // Closing: off the desktop and bound to no console, once; closing again emits nothing.
    std::vector<DeviceUID> emitted;
    sigslot::scoped_connection watch = window.deviceUID.changed.connect ([&] (DeviceUID uid) { emitted.push_back (uid); });
    window.closeButtonPressed();
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_EQ (emitted, std::vector<DeviceUID> { noDeviceUID });
    window.closeWindow();
    EXPECT_EQ (emitted.size(), 1u);
    EXPECT_EQ (name().getText(), "Gallery Cam") << "the label keeps its last text";

    // Opened again over the page and bound again.
    window.deviceUID.set (key);
    centreWindowOver (window, page);
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_EQ (name().getText(), "Gallery Cam");

    // A window larger than the display keeps its title bar, close button first, on it.
    window.closeButtonPressed();
    window.setSize (display.getWidth() + 43, display.getHeight() + 20);
    centreWindowOver (window, page);
    EXPECT_EQ (window.getScreenPosition(), display.getTopLeft()) << window.getScreenBounds().toString();
    EXPECT_TRUE (display.contains (window.getCloseButton()->getScreenBounds())) << window.getCloseButton()->getScreenBounds().toString();
    page.removeFromDesktop();
}

TEST (VLZephanMainMenu, AboutListsTheWindowsConsoleRebuiltOnEveryOpening)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    videowindows::checkSandbox();
    videowindows::FoundConsoles v ({ { "127.0.0.2", videowindows::Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1") },
                                     { "127.0.0.3", videowindows::Peer::replyXml ("Bare", {}, "2.5.0") } });
    ASSERT_TRUE (v.found());

    videowindows::Window window (v.session(), 1323, 720 - 42);
    window.setBounds (100, 50, 1323, 720);
    window.setVisible (true);
    auto& menu = window.panel().getMenu();
    auto& about = menu.getAboutPopOver();
    EXPECT_EQ (VLZephanMainMenu::aboutTarget (window.getScreenBounds(), about.getHeight()), juce::Point<int> (761, 237));
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 402, 345));
    EXPECT_EQ (about.getCloseButton().getBounds(), juce::Rectangle<int> (99, 291, 203, 34));

    // The menu: one item, ABOUT, opened from the logo.
    {
        const auto popupMenu = menu.createMenu();
        juce::PopupMenu::MenuItemIterator items (popupMenu);
        ASSERT_TRUE (items.next());
        EXPECT_EQ (items.getItem().itemID, 1);
        EXPECT_EQ (items.getItem().text, "ABOUT");
        EXPECT_NE (items.getItem().image, nullptr);
        EXPECT_FALSE (items.next());
    }

    window.deviceUID.set (videowindows::keyOf ("127.0.0.2"));

    // The menu, held by a safe pointer, stays open until it is answered.
    const auto now = juce::Time::getCurrentTime();
    menu.mouseDown (testsupport::mouseEventAt (menu, menu, { 20, 20 }, now, now));
    juce::Component::SafePointer<juce::Component> popup (testsupport::waitForOpenMenu());
    ASSERT_NE (popup, nullptr) << "the logo opens the menu";
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    ASSERT_NE (popup, nullptr) << "the menu stayed open";
    testsupport::screenshotScreen (popup->getScreenBounds().getUnion (menu.getScreenBounds()).expanded (200, 10).getIntersection (window.getScreenBounds()),
                                   "video-main-menu.png");
    EXPECT_GE (popup->getWidth(), 233);

    // Choosing ABOUT with the keys, as a user can.
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return videowindows::openCallOutBox() != nullptr; }));
    juce::Component::SafePointer<juce::Component> box (videowindows::openCallOutBox());
    EXPECT_TRUE (about.isShowing());
    EXPECT_TRUE (box->isParentOf (&about));
    EXPECT_TRUE (box->getBounds().expanded (3).contains (761, 237)) << box->getBounds().toString();

    const juce::String expected ("ABOUT\nSERIAL\nZPH-0042\nDEVICE FIRMWARE\n2.4.1\nSOFTWARE VERSION\n2.0.105");
    EXPECT_EQ (about.getText().getText(), expected);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));

    if (box != nullptr)
        testsupport::screenshotScreen (box->getScreenBounds(), "video-about-popover.png");

    // CLOSE ends the box; the pop-over stays the menu's.
    about.getCloseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return videowindows::openCallOutBox() == nullptr; }));
    EXPECT_EQ (about.getParentComponent(), nullptr);

    // Again, and for a console without a serial number: fresh lines, none piled up or stale.
    for (const auto* address : { "127.0.0.2", "127.0.0.3" })
    {
        SCOPED_TRACE (address);
        window.deviceUID.set (videowindows::keyOf (address));
        menu.showAbout();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return videowindows::openCallOutBox() != nullptr; }));
        EXPECT_EQ (about.getText().getText(),
                   juce::String (address) == "127.0.0.2" ? expected : "ABOUT\nSERIAL\n\nDEVICE FIRMWARE\n2.5.0\nSOFTWARE VERSION\n2.0.105");
        videowindows::openCallOutBox()->dismiss();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return videowindows::openCallOutBox() == nullptr; }));
    }

    // Outside a window the entry shows nothing.
    const VideoConsoleHandle looseConsole (v.session(), window.deviceUID);
    VLZephanMainMenu loose (&looseConsole);
    loose.showAbout();
    testsupport::drainMessageLoop();
    EXPECT_EQ (videowindows::openCallOutBox(), nullptr);
    window.closeWindow();
}

TEST (VLZephanWindow, DrawsAnyConsoleTextFittedAndNeverInterpreted)
{
    videowindows::checkSandbox();
    videowindows::FoundConsoles v ({ { "127.0.0.2", videowindows::Peer::replyXml ("Plain", "ZPH-1", "2.4.1") } });
    ASSERT_TRUE (v.found());
    const auto key = videowindows::keyOf ("127.0.0.2");
    auto& record = v.session().findSessionInfo (key);

    // What the model may hold: any length, control characters, U+FFFD for invalid UTF-8.
    const auto hostile = juce::String::repeatedString ("NAME\n\t\x01", 1500) + juce::String::charToString (0xfffd)
                       + juce::String::repeatedString ("W", 2000);
    ASSERT_GT (hostile.length(), 10000);

    videowindows::Window window (v.session(), 1197, 644);
    window.deviceUID.set (key);
    record.name.set (hostile);
    record.serialNumber = hostile;
    record.video.firmwareVersionText.set (hostile);

    const auto shown = window.panel().getNameLabel().getText();
    EXPECT_FALSE (shown.containsAnyOf ("\n\r\t\x01"));
    EXPECT_EQ (shown.length(), hostile.length());

    auto& about = window.panel().getMenu().getAboutPopOver();
    about.refresh();
    const auto lines = juce::StringArray::fromLines (about.getText().getText());
    ASSERT_EQ (lines.size(), 7);

    for (int i : { 2, 4 })
    {
        EXPECT_LE (makeVideoFont (16.0f).getStringWidthFloat (lines[i]), 402.0f) << i;
        EXPECT_TRUE (lines[i].startsWith ("NAME")) << lines[i].substring (0, 20);
        EXPECT_TRUE (lines[i].endsWith ("..."));
    }

    videowindows::renderOnDark (about, "video-about-hostile-texts.png");
    videowindows::renderOnDark (window.panel(), "video-titlebar-hostile-name.png");
}

TEST (VLZephanDialogues, SizeThemselvesToTheirTextIconAndButtons)
{
    VLZephanLookAndFeel lookAndFeel;
    juce::Component content;
    content.setLookAndFeel (&lookAndFeel);
    content.setSize (1197, 644);
    VLZephanDialogues dialogue;
    content.addChildComponent (dialogue);
    dialogue.setBounds (content.getLocalBounds());
    EXPECT_FALSE (dialogue.isVisible());

    auto& first = dialogue.getFirstButton();
    auto& second = dialogue.getSecondButton();
    const auto x0 = (1197 - 461) / 2;
    std::vector<juce::String> ran;
    const auto icon = [] { return VelmaroResources::createDrawable ("video/info.svg"); };

    struct Row
    {
        const char* message;
        const char *firstText, *secondText;
        bool withIcon;
        int height;
    };

    const Row rows[] = {
        { "ALL PARAMETERS WILL BE RESET.", "CONTINUE", "CANCEL", true, 245 },
        { "ALL PARAMETERS WILL BE RESET.", "CONTINUE", "CANCEL", false, 183 },
        { "KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS", "DISMISS", "", false, 183 },
        { "NOTHING TO PRESS", "", "", false, 183 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.message) + " " + r.firstText + " " + r.secondText);
        dialogue.showDialogue (
            r.message, r.firstText, r.secondText, [&] { ran.push_back ("first"); }, [&] { ran.push_back ("second"); },
            juce::Colour (0xff1fef81u), juce::Colour (0xffff0055u), r.withIcon ? icon() : nullptr, 56, 56);
        EXPECT_TRUE (dialogue.isVisible());
        EXPECT_EQ (dialogue.height.get(), r.height);
        EXPECT_EQ (dialogue.getPanelBounds(), juce::Rectangle<int> (x0, (644 - r.height) / 2, 461, r.height));
        EXPECT_EQ (first.isVisible(), juce::String (r.firstText).isNotEmpty());
        EXPECT_EQ (second.isVisible(), juce::String (r.secondText).isNotEmpty());

        const auto rowY = dialogue.getPanelBounds().getBottom() - 40 - 42;

        if (first.isVisible() && second.isVisible())
        {
            // The confirming button on the right, 8 pixels from the other.
            EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (x0 + 234, rowY, 172, 42));
            EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (x0 + 54, rowY, 172, 42));
        }
        else if (first.isVisible())
        {
            EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (x0 + 54, rowY, 352, 42));
        }

        if (r.withIcon)
            testsupport::renderToPng (content, "video-dialogue.png");
    }

    // A message taller than 81 pixels grows the panel by exactly its excess.
    const auto longMessage = juce::String::repeatedString ("THIS SCENE USES INPUTS THAT ARE NOT CONNECTED. ", 8);
    dialogue.showDialogue (longMessage, "CONTINUE", "CANCEL", {}, {}, juce::Colours::white, juce::Colours::white, nullptr, 0, 0);
    const auto textHeight = dialogue.getMessage().getTextHeight();
    ASSERT_GT (textHeight, 81);
    EXPECT_EQ (dialogue.height.get(), 183 + textHeight - 81);
    EXPECT_EQ (dialogue.getMessage().getBounds().getWidth(), 451);

    // The same height again still lays the new buttons out.
    dialogue.showDialogue ("SHORT", "CONTINUE", "CANCEL", {}, {}, juce::Colours::white, juce::Colours::white, nullptr, 0, 0);
    dialogue.showDialogue ("SHORT", "OK", "", {}, {}, juce::Colours::white, juce::Colours::white, nullptr, 0, 0);
    EXPECT_EQ (first.getWidth(), 352);

    // A press runs its action and hides the dialogue; an action may show the next one.
    ran.clear();
    dialogue.showDialogue (
        "FIRST", "NEXT", "CANCEL", [&] {
        ran.push_back ("next");
        dialogue.showDialogue ("SECOND", "DONE", "", [&] { ran.push_back ("done"); }, {}, juce::Colours::white, juce::Colours::white, nullptr, 0, 0); }, [&] { ran.push_back ("cancel"); }, juce::Colours::white, juce::Colours::white, nullptr, 0, 0);
    first.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (ran, (std::vector<juce::String> { "next" }));
    EXPECT_TRUE (dialogue.isVisible());
    EXPECT_EQ (dialogue.getMessage().getText(), "SECOND");
    first.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (ran, (std::vector<juce::String> { "next", "done" }));
    EXPECT_FALSE (dialogue.isVisible());
    content.removeChildComponent (&dialogue);
    content.setLookAndFeel (nullptr);
}
