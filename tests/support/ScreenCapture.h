#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace testsupport
{
    /** How long one capture of the X screen may take. It ends as soon as the capture does; a
        machine whose processors are all busy has taken past 20 s to start the program. */
    inline constexpr int screenCaptureTimeoutMs = 120000;

    /** Saves what an X display shows (another process's windows and a GL picture included),
        the whole screen or one area of it, as a picture at that path: of this process's
        display, or of the one named. True when the picture is there. */
    inline bool captureScreen (const juce::File& target, std::optional<juce::Rectangle<int>> area = std::nullopt,
                               const juce::String& display = {})
    {
        target.deleteFile();
        juce::StringArray command { "import" };

        if (display.isNotEmpty())
            command.addArray ({ "-display", display });

        command.addArray ({ "-window", "root" });

        if (area.has_value())
            command.addArray ({ "-crop",
                                juce::String (area->getWidth()) + "x" + juce::String (area->getHeight()) + "+" + juce::String (area->getX())
                                    + "+" + juce::String (area->getY()),
                                "+repage" });

        command.add (target.getFullPathName());
        juce::ChildProcess import;

        if (import.start (command, 0))
            import.waitForProcessToFinish (screenCaptureTimeoutMs);

        return target.existsAsFile();
    }
}
