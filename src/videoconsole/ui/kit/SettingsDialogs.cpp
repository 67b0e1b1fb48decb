#include "videoconsole/ui/kit/SettingsDialogs.h"

#include <utility>

/** One open box: the window, the answer still owed, and the watch on the console that withdraws
    both. Shared by the box's own callback and its owner; whichever comes first ends it. */
struct ConsoleMessageBox::OpenBox
{
    juce::Component::SafePointer<juce::AlertWindow> window;
    std::function<void (int)> onResult;
    sigslot::scoped_connection moveWatch;

    /** Closes the window without an answer. */
    void withdraw()
    {
        onResult = nullptr;
        moveWatch.disconnect();

        if (auto* w = window.getComponent())
        {
            window = nullptr;
            w->exitModalState (0);
        }
    }

    static std::shared_ptr<OpenBox> show (sigslot::signal_st<>& moved, juce::Component& page, const juce::String& message, const juce::StringArray& buttons,
                                          std::function<void (int)> onResult)
    {
        auto box = std::make_shared<OpenBox>();
        box->onResult = std::move (onResult);

        auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon).withMessage (message).withAssociatedComponent (&page);

        for (const auto& b : buttons)
            options = options.withButton (b);

        auto* manager = juce::ModalComponentManager::getInstance();
        const auto before = manager->getNumModalComponents();

        // The callback keeps the box until its answer; the answer is taken out before it is
        // given, so it is given once.
        juce::AlertWindow::showAsync (options, [box] (int result) {
            box->moveWatch.disconnect();
            box->window = nullptr;

            if (auto answer = std::exchange (box->onResult, nullptr))
                answer (result);
        });

        // On the message thread the box is made and goes modal before showAsync returns: it is
        // the topmost modal component now.
        if (manager->getNumModalComponents() > before)
            box->window = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (0));

        // Any move of the current console leaves the one the box was opened for.
        box->moveWatch = moved.connect ([weak = std::weak_ptr<OpenBox> (box)] {
            if (auto b = weak.lock())
                b->withdraw();
        });

        return box;
    }
};

ConsoleMessageBox::ConsoleMessageBox (sigslot::signal_st<>& m) : moved (m) {}

ConsoleMessageBox::~ConsoleMessageBox()
{
    dismiss();
}

void ConsoleMessageBox::show (juce::Component& page, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)> onResult)
{
    dismiss();
    open = OpenBox::show (moved, page, message, buttons, std::move (onResult));
}

void ConsoleMessageBox::showDetached (sigslot::signal_st<>& moved, juce::Component& page, const juce::String& message, const juce::StringArray& buttons,
                                      std::function<void (int)> onResult)
{
    OpenBox::show (moved, page, message, buttons, std::move (onResult));
}

void ConsoleMessageBox::dismiss()
{
    if (auto box = std::exchange (open, nullptr))
        box->withdraw();
}

bool ConsoleMessageBox::isOpen() const
{
    return get() != nullptr;
}

juce::AlertWindow* ConsoleMessageBox::get() const
{
    return open != nullptr ? open->window.getComponent() : nullptr;
}

//==============================================================================
void confirmSettingsChange (juce::Component& page, sigslot::signal_st<>& moved, const juce::String& message, const juce::String& action,
                            std::function<void()> onAction)
{
    ConsoleMessageBox::showDetached (moved, page, juce::translate (message), { juce::translate ("Cancel"), juce::translate (action) },
                                     [safe = juce::Component::SafePointer<juce::Component> (&page), act = std::move (onAction)] (int result) {
                                         // The look-and-feel gives the action 1 and "Cancel" (and Escape) 0.
                                         if (result == 1 && safe != nullptr && act)
                                             act();
                                     });
}

void refuseSettingsChange (juce::Component& page, sigslot::signal_st<>& moved, const juce::String& message)
{
    ConsoleMessageBox::showDetached (moved, page, juce::translate (message), { juce::translate ("Dismiss") }, nullptr);
}
