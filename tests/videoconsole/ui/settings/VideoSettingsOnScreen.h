#pragma once

#include "app/MainComponent.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

/** The application's main window with a simulated video console that the session discovered
    on loopback, selected and linked over OSC: the video console's settings page as the user
    sees it. Discovery broadcasts, so this runs inside scripts/in-sandbox only.

    A typical test:
        VideoSettingsOnScreen f;
        ASSERT_TRUE (f.selectConsole());
        auto& page = f.page(); */
struct VideoSettingsOnScreen
{
    /** Changes the engine's options before it starts; it is given the console's address. */
    using EngineAdjustment = std::function<void (const juce::String& consoleAddress, CorvaneEngine::Options&)>;

    /** The console answers discovery with that board model. */
    explicit VideoSettingsOnScreen (int boardModel = 0, EngineAdjustment adjust = {})
    {
        shell.discoverVideoConsoles();

        if (adjust)
            shell.adjustEngine = [this, adjust] (CorvaneEngine::Options& o) { adjust (console.getAddress(), o); };

        started = console.start();
        answers = std::make_unique<peers::VideoConsoleDiscoveryPeer> (console.getAddress());
        answers->setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Studio Zephan", "ZPH-84", "2.4.1", {}, boardModel));
        started = started && answers->start();
        key = { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
        shell.start();
        main = &shell.showWindow();
        shell.window->setVisible (true);
    }

    static bool inSandbox()
    {
        for (const auto& n : NetworkAdapters::listInterfaceNames())
            if (n != "lo")
                return false;

        return true;
    }

    /** Found, selected as its tile selects it, and its OSC link up. */
    bool selectConsole()
    {
        if (! started || ! until ([this] { return session().findSessionInfo (key).connected.get(); }))
            return false;

        shell.engine->selectedDevice.set (key);
        return console.acceptClient() && until ([this] { return session().findSessionInfo (key).video.oscLinkUp.get(); });
    }

    static bool until (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    /** Once everything the console reported so far has reached the mirror. */
    bool reported (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {})
    {
        const auto token = "/show/name";
        const auto marker = "barrier " + juce::String (++barriers);
        return console.report (address, arguments) && console.report (token, { juce::OSCArgument (marker) })
            && until ([&] { return mirror().showName.get() == marker; });
    }

    /** The messages the console received since the last call, as SimulatedVideoConsole
        describes them, after a short quiet spell. */
    juce::StringArray sentSinceLast (int quietMs = 200)
    {
        console.nothingReceivedWithin (quietMs);
        juce::StringArray out;

        while (auto r = console.nextMessage (0))
            if (! r->address.startsWith ("/meters") && r->address != "/device/refresh")
                out.add (peers::SimulatedVideoConsole::describe (r->message));

        return out;
    }

    /** Takes everything received so far. */
    void forgetSent() { sentSinceLast (300); }

    Session& session() { return shell.session(); }
    QuenlorInfo& mirror() { return session().getVideoConsoles().findQuenlorInfo (key); }

    QuenlorSettings& page()
    {
        return *dynamic_cast<QuenlorSettings*> (main->getRightPanel().getSettingsPage().getPage (&SettingsModelPages::quenlor));
    }

    peers::MainWindowOnSimulatedBus shell;
    peers::SimulatedVideoConsole console;
    std::unique_ptr<peers::VideoConsoleDiscoveryPeer> answers;
    DeviceUID key;
    MainComponent* main = nullptr;
    bool started = false;
    int barriers = 0;
};

#define VIDEO_SETTINGS_IN_SANDBOX() \
    VELMARO_SKIP_WITHOUT_DISPLAY(); \
    ASSERT_TRUE (VideoSettingsOnScreen::inSandbox()) << "discovery broadcasts on every interface: run inside scripts/in-sandbox"
