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

    std::unique_ptr<Handle> open (const Request& request, Result result)
    {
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
