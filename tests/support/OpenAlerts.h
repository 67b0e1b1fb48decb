#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** The message box open over the application's windows, or null. */
    inline juce::AlertWindow* currentAlert()
    {
        auto* manager = juce::ModalComponentManager::getInstance();

        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
                return a;

        return nullptr;
    }

    /** Presses the button with that text on the open message box; false when there is none. */
    inline bool pressAlertButton (const juce::String& text)
    {
        if (auto* alert = currentAlert())
            for (auto* child : alert->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                {
                    b->triggerClick();
                    return true;
                }

        return false;
    }
}
