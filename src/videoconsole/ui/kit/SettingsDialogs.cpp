#include "videoconsole/ui/kit/SettingsDialogs.h"

void confirmSettingsChange (juce::Component& page, const juce::String& message, const juce::String& action,
                            std::function<void()> onAction)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withMessage (juce::translate (message))
                                      .withButton (juce::translate ("Cancel"))
                                      .withButton (juce::translate (action))
                                      .withAssociatedComponent (&page),
                                  [safe = juce::Component::SafePointer<juce::Component> (&page), act = std::move (onAction)] (int result) {
                                      // The look-and-feel gives the action 1 and "Cancel" (and Escape) 0.
                                      if (result == 1 && safe != nullptr && act)
                                          act();
                                  });
}

void refuseSettingsChange (juce::Component& page, const juce::String& message)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withMessage (juce::translate (message))
                                      .withButton (juce::translate ("Dismiss"))
                                      .withAssociatedComponent (&page),
                                  nullptr);
}
