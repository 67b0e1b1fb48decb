#pragma once

#include "VideoSettingsOnScreen.h"

#include "support/Snapshot.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"

#include <string>
#include <vector>

/** The video console's device configuration in the main window with the simulated console
    selected, open on one of its pages: the system page's sub-panels and the display page. */
struct SystemPagesOnScreen
{
    explicit SystemPagesOnScreen (int boardModel = 0, VideoSettingsOnScreen::EngineAdjustment adjust = {})
        : f (boardModel, std::move (adjust))
    {
    }

    /** Selected, linked and the console's first state taken in. */
    bool open()
    {
        if (! f.selectConsole() || ! f.reported ("/show/name", { juce::OSCArgument ("Opened") }))
            return false;

        // What the link asks for once it is up is not the pages' doing.
        f.forgetSent();
        return true;
    }

    QuenlorDeviceConfig& config() { return f.page().getDeviceConfig(); }
    QuenlorSystemPanel& system() { return config().getSystemPanel(); }

    /** The system tab with that sub-panel, as its button chooses it. */
    template <typename Panel>
    Panel& showSystem (QuenlorSystemPanel::Mode mode)
    {
        // The sub-panel first, so that the one chosen before never shows on the way.
        system().mode.set (mode);
        f.main->videoUiMode.set (7);
        testsupport::drainMessageLoop();
        constexpr QuenlorSystemPanel::Mode order[] { QuenlorSystemPanel::Mode::DateAndTime, QuenlorSystemPanel::Mode::Storage,
                                                     QuenlorSystemPanel::Mode::Bluetooth, QuenlorSystemPanel::Mode::Info };
        size_t i = 0;

        while (order[i] != mode)
            ++i;

        return *dynamic_cast<Panel*> (system().getSubPanels()[i]);
    }

    /** Another tab: the system page and its sub-panels are left. */
    void leaveSystem() { f.main->videoUiMode.set (3); }

    /** The message box open over the application, or null. */
    static juce::AlertWindow* openAlert()
    {
        auto* manager = juce::ModalComponentManager::getInstance();

        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
                return a;

        return nullptr;
    }

    static int openAlertCount()
    {
        int n = 0;
        auto* manager = juce::ModalComponentManager::getInstance();

        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            n += dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)) != nullptr ? 1 : 0;

        return n;
    }

    /** Whether the box shows that message. */
    static bool says (juce::AlertWindow* alert, const juce::String& message)
    {
        return alert != nullptr && alert->getDescription().endsWith (message);
    }

    /** Presses the box's button with that text; false when there is none. */
    static bool press (juce::AlertWindow* alert, const juce::String& text)
    {
        if (alert == nullptr)
            return false;

        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            {
                b->triggerClick();
                testsupport::drainMessageLoop();
                return true;
            }

        return false;
    }

    /** The messages the console received since the last call, keep-alives and meters aside. */
    juce::StringArray sent (int quietMs = 300) { return f.sentSinceLast (quietMs); }

    /** The same as a list gtest prints. */
    std::vector<std::string> sentList (int quietMs = 300)
    {
        std::vector<std::string> out;

        for (const auto& line : sent (quietMs))
            out.push_back (line.toStdString());

        return out;
    }

    void snap (const juce::String& name)
    {
        testsupport::runMessageLoopFor (std::chrono::milliseconds (60));
        EXPECT_TRUE (testsupport::renderToPng (*f.main, name).existsAsFile());
    }

    VideoSettingsOnScreen f;
};
