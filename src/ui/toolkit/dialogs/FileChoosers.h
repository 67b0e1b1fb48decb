#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** File and folder choosers opened without a modal loop.

    The default presenter runs JUCE's chooser (`juce::FileChooser::launchAsync`; on Linux
    zenity or kdialog when installed, else JUCE's own browser); tests put in a presenter that
    answers at once or later. Message thread only. */
namespace FileChoosers
{
    struct Request
    {
        juce::String title;
        juce::File initialLocation;
        juce::String patterns;
        /** Folders instead of files. */
        bool folders = false;
    };

    /** The chosen file or folder, or an empty juce::File when the user cancelled. */
    using Result = std::function<void (const juce::File&)>;
    using Presenter = std::function<void (const Request&, Result)>;

    /** An open chooser; destroying it gives up the chooser (its result may then never come). */
    class Handle
    {
    public:
        virtual ~Handle() = default;
    };

    /** Opens a chooser for one file or folder; the result arrives on the message thread. Keep
        the handle while the chooser is open. It starts at startLocation of the request's. */
    std::unique_ptr<Handle> open (const Request& request, Result result);

    /** Where a chooser asked to start at a location starts: there when it exists, else in the
        nearest folder above it that exists (a missing Documents folder opens its parent, with
        nothing typed in the chooser's name box), else where the chooser itself would start. */
    juce::File startLocation (const juce::File& requested);

    /** Installs a presenter (an empty one restores JUCE's chooser); returns the previous one. */
    Presenter setPresenter (Presenter presenter);
}
