#include "ui/toolkit/dialogs/FileChoosers.h"

namespace FileChoosers
{
    namespace
    {
        Presenter& currentPresenter()
        {
            static Presenter presenter;
            return presenter;
        }

        struct NativeHandle : public Handle
        {
            std::unique_ptr<juce::FileChooser> chooser;
        };

        struct EmptyHandle : public Handle
        {
        };
    }

    juce::File startLocation (const juce::File& requested)
    {
        // JUCE's own browser takes a location that does not exist for a file name: it opens
        // the parent with that name typed in, which no folder of the parent matches.
        for (auto location = requested; location != juce::File(); location = location.getParentDirectory())
        {
            if (location.exists())
                return location;

            if (location.getParentDirectory() == location)
                break;
        }

        return {};
    }

    std::unique_ptr<Handle> open (const Request& asked, Result result)
    {
        auto request = asked;
        request.initialLocation = startLocation (asked.initialLocation);

        if (auto& presenter = currentPresenter())
        {
            presenter (request, std::move (result));
            return std::make_unique<EmptyHandle>();
        }

        auto handle = std::make_unique<NativeHandle>();
        handle->chooser = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns, true);
        const int flags = juce::FileBrowserComponent::openMode
                        | (request.folders ? juce::FileBrowserComponent::canSelectDirectories : juce::FileBrowserComponent::canSelectFiles);

        handle->chooser->launchAsync (flags, [result = std::move (result)] (const juce::FileChooser& chooser) {
            if (result)
                result (chooser.getResult());
        });

        return handle;
    }

    Presenter setPresenter (Presenter presenter)
    {
        auto previous = std::move (currentPresenter());
        currentPresenter() = std::move (presenter);
        return previous;
    }
}
