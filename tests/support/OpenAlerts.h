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
}
