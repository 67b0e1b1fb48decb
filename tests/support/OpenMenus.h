#pragma once

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>

namespace testsupport
{
    /** A one-pixel window off the screen that holds the display's keyboard focus for this
        test program, so that the program counts as the one in the foreground.

        A pop-up menu of the toolkit looks, twenty times a second, whether its program is in
        the foreground and closes itself when it is not (on X11 the program is in the
        foreground from the moment one of its windows takes the focus until a window of it
        that had the focus loses it). A test program's windows take the focus only when asked,
        so without this a menu closed itself about 50 ms after it opened, and a test that ran
        the message loop longer than that before looking found no menu. */
    class ForegroundWindow : public juce::Component,
                             private juce::DeletedAtShutdown
    {
    public:
        ForegroundWindow() : juce::Component ("foreground")
        {
            setBounds (-20, -20, 1, 1);
            addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
            setVisible (true);
        }

        /** Takes the display's focus unless this program has it already. */
        bool takeFocus()
        {
            if (juce::Process::isForegroundProcess())
                return true;

            if (auto* peer = getPeer())
                peer->grabFocus();

            return juce::Process::isForegroundProcess();
        }

        /** The program's one such window, made when first asked for (and deleted with the
            toolkit's other leftovers at the end of the run). */
        static ForegroundWindow& get()
        {
            static juce::Component::SafePointer<ForegroundWindow> window;

            if (window == nullptr)
                window = new ForegroundWindow();

            return *window;
        }
    };

    /** Makes this test program the foreground one on its display, so that a menu it opens stays
        open until the test answers or dismisses it, however long the machine takes meanwhile.
        First in a test (or its fixture) that opens a real menu, before its own windows: taking
        the focus later would take it from them.

        The test must run on a display of its own (its suite listed with the tests that get
        one, in CMakeLists.txt): on the display every test program shares, another program's
        window takes the focus whenever it likes, and the menu closes then. Returns whether the
        program is in the foreground; a test without a display has skipped before. */
    inline bool keepMenusOpen()
    {
        if (std::getenv ("VELMARO_OWN_DISPLAY") == nullptr)
            ADD_FAILURE() << "a test that looks at an open menu needs a display of its own: list its suite with the "
                             "tests that get one (CMakeLists.txt)";

        const auto foreground = ForegroundWindow::get().takeFocus();
        EXPECT_TRUE (foreground) << "this test program could not take its display's focus";
        return foreground;
    }

    /** The open pop-up menu (the toolkit's menu window, named "menu"; the last opened when
        there are several, as the modal components are listed from the top), or null. */
    inline juce::Component* openMenu()
    {
        auto* manager = juce::ModalComponentManager::getInstance();

        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            if (auto* c = manager->getModalComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;

        return nullptr;
    }

    /** Runs the message loop until a menu is open, and returns it; null on time-out. */
    inline juce::Component* waitForOpenMenu (std::chrono::milliseconds timeout = eventTimeout)
    {
        runMessageLoopUntil ([] { return openMenu() != nullptr; }, timeout);
        return openMenu();
    }
}
