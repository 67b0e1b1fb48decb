#pragma once

#include "VideoSettingsOnScreen.h"

#include "support/MouseEvents.h"
#include "support/OpenAlerts.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

/** The video and audio configuration pages as the user reaches them: the device
    configuration page of the selected simulated console, a sub-mode opened, and the message
    boxes those pages open over the main window. */
namespace configpages
{
    /** The "Video" tab with that sub-mode; the sub-panel of that mode. */
    template <typename Panel>
    Panel& openVideo (VideoSettingsOnScreen& f, QuenlorVideoPanel::Mode m)
    {
        f.main->videoUiMode.set (3);
        auto& video = f.page().getDeviceConfig().getVideoPanel();
        video.mode.set (m);
        return dynamic_cast<Panel&> (*video.getSubPanels()[(size_t) m]);
    }

    /** The "Audio" tab with that sub-mode; the sub-panel of that mode. */
    template <typename Panel>
    Panel& openAudio (VideoSettingsOnScreen& f, QuenlorOutputsPanel::Mode m)
    {
        f.main->videoUiMode.set (4);
        auto& outputs = f.page().getDeviceConfig().getOutputsPanel();
        outputs.mode.set (m);
        return dynamic_cast<Panel&> (*outputs.getSubPanels()[(size_t) m - 1]);
    }

    using testsupport::currentAlert;

    /** The open box's message and buttons, "-" when none opens. */
    inline juce::String alertShown()
    {
        VideoSettingsOnScreen::until ([] { return currentAlert() != nullptr; }, 300);

        if (auto* a = currentAlert())
        {
            juce::StringArray buttons;

            for (auto* child : a->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child))
                    buttons.add (b->getButtonText());

            // The window's description is its title (none here), ". " and the message.
            return a->getDescription().fromFirstOccurrenceOf (". ", false, false) + " [" + buttons.joinIntoString ("|") + "]";
        }

        return "-";
    }

    /** Closes the open box with that button (or Escape for "Escape", Return for "Return"), as
        the user would; true once it has gone and its answer has run. */
    inline bool answer (const juce::String& choice)
    {
        auto* a = currentAlert();

        if (a == nullptr)
            return false;

        if (choice == "Escape" || choice == "Return")
        {
            // Through the component, as the window receives a key.
            static_cast<juce::Component&> (*a).keyPressed (juce::KeyPress (choice == "Escape" ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
        }
        else
        {
            for (auto* child : a->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == choice)
                    b->triggerClick();
        }

        // The box deletes itself once its answer has run (which may open the next one).
        juce::Component::SafePointer<juce::AlertWindow> box (a);
        const auto gone = VideoSettingsOnScreen::until ([&box] { return box == nullptr; }, 2000);
        testsupport::drainMessageLoop();
        return gone;
    }

    /** What the pages sent the console since the last call, without the device name the
        session sends on its own. */
    inline juce::StringArray sent (VideoSettingsOnScreen& f)
    {
        juce::StringArray lines;

        for (const auto& l : f.sentSinceLast())
            if (! l.startsWith ("/device/name "))
                lines.add (l);

        return lines;
    }

    /** A click as the user makes it on an enabled control, then what it posted has run. */
    inline void press (juce::Button& b)
    {
        testsupport::triggerClickAndDrain (b);
    }

    /** A click on `target` as a component listening to its mouse gets it. */
    inline void clickHeardBy (juce::Component& listener, juce::Component& target)
    {
        const auto now = juce::Time::getCurrentTime();
        listener.mouseDown (testsupport::mouseEventAt (target, target, { 10, 10 }, now, now));
        listener.mouseUp (testsupport::mouseEventAt (target, target, { 10, 10 }, now, now));
    }

    inline void snap (VideoSettingsOnScreen& f, const juce::String& name)
    {
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (testsupport::renderToPng (*f.main, name).existsAsFile());
    }
}
