#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A question or notice a page shows for the console it follows, and only while it follows
    that console: an asynchronous message box (no title, no icon type, associated with the
    page, so the page's own or inherited look-and-feel builds it) that closes unanswered as
    soon as the page's current-console model moves to another console's (its handle's
    `moved()`: the key moved, or its console came or went). A box left over from the last
    console never shows on the next one's page, and an answer never reaches either.
    Message thread. */
class ConsoleMessageBox
{
public:
    /** The `moved()` signal of the page's handle; the page's copy of the handle keeps it
        alive for longer than the box. */
    explicit ConsoleMessageBox (sigslot::signal_st<>& moved);
    /** Closes the box, if still open, unanswered. */
    ~ConsoleMessageBox();

    /** Replaces any box this one has open (unanswered) with a new one; onResult gets 1 for
        the last of two buttons and 0 for the first (and for Escape), and is not called at all
        when the box is closed by the console's move or by dismiss. */
    void show (juce::Component& page, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)> onResult);

    /** Closes the box unanswered, if it is open. */
    void dismiss();

    bool isOpen() const;
    juce::AlertWindow* get() const;

    struct OpenBox;

    /** A box shown on its own: it lives until it is answered or the console moves. */
    static void showDetached (sigslot::signal_st<>& moved, juce::Component& page, const juce::String& message, const juce::StringArray& buttons,
                              std::function<void (int)> onResult);

private:
    sigslot::signal_st<>& moved;
    std::shared_ptr<OpenBox> open;

    JUCE_DECLARE_NON_COPYABLE (ConsoleMessageBox)
};

/** Asks before a change that interrupts the console: the translated message with "Cancel"
    (Escape) and the translated action (Return). `onAction` runs only when the action is
    chosen, the page still exists and still shows the console it showed when asked: the box
    closes unanswered when `moved` (the page's handle's) is emitted. Asynchronous. */
void confirmSettingsChange (juce::Component& page, sigslot::signal_st<>& moved, const juce::String& message, const juce::String& action,
                            std::function<void()> onAction);

/** Tells why a change was refused: the translated message with one "Dismiss" button; the box
    goes when the page's current console moves to another. */
void refuseSettingsChange (juce::Component& page, sigslot::signal_st<>& moved, const juce::String& message);
