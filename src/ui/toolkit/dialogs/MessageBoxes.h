#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One synchronous message box: an icon, a title, a message and its buttons (one at least). */
struct MessageBoxRequest
{
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    juce::String title;
    juce::String message;
    juce::StringArray buttons;
};

/** Answers a request with the index of the button the user pressed (0 is the first). */
using MessageBoxPresenter = std::function<int (const MessageBoxRequest&)>;

/** Shows a message box and waits for its answer. Every box the application shows before or
    outside its pages goes through here, so that one presenter decides how it is shown: JUCE's
    own synchronous alert window unless another presenter was installed. Message thread. */
int showMessageBox (const MessageBoxRequest& request);

/** Installs the presenter every later box goes to; null restores JUCE's alert window.
    Returns the presenter installed before. */
MessageBoxPresenter setMessageBoxPresenter (MessageBoxPresenter presenter);
