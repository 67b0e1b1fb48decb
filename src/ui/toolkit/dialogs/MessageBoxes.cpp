#include "ui/toolkit/dialogs/MessageBoxes.h"

namespace
{
    int showJuceAlertWindow (const MessageBoxRequest& request)
    {
        const auto buttonText = [&] (int i) { return i < request.buttons.size() ? request.buttons[i] : juce::String(); };

        // JUCE's synchronous boxes answer 1 for the first button, 0 for the last one.
        switch (request.buttons.size())
        {
            case 0:
            case 1:
                juce::AlertWindow::showMessageBox (request.icon, request.title, request.message, buttonText (0));
                return 0;

            case 2:
                return juce::AlertWindow::showOkCancelBox (request.icon, request.title, request.message,
                                                           buttonText (0), buttonText (1), nullptr, nullptr)
                         ? 0
                         : 1;

            default:
            {
                const auto result = juce::AlertWindow::showYesNoCancelBox (request.icon, request.title, request.message,
                                                                           buttonText (0), buttonText (1), buttonText (2),
                                                                           nullptr, nullptr);
                return result == 1 ? 0 : (result == 2 ? 1 : 2);
            }
        }
    }

    MessageBoxPresenter& currentPresenter()
    {
        static MessageBoxPresenter presenter;
        return presenter;
    }
}

int showMessageBox (const MessageBoxRequest& request)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto& presenter = currentPresenter())
        return presenter (request);

    return showJuceAlertWindow (request);
}

MessageBoxPresenter setMessageBoxPresenter (MessageBoxPresenter presenter)
{
    auto previous = std::move (currentPresenter());
    currentPresenter() = std::move (presenter);
    return previous;
}
