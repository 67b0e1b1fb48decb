#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The runner's "ui" commands: what any window of the application shows, and the user's
    mouse and keys on it, sent through the X server (xdotool) as a user's are, so focus,
    menus, call-out boxes and modal states behave as they do for a user. Texts are what a
    button, label, text field or combo box shows; in a command, the text is the rest of the
    line. A mouse or key command answers once its input is sent; what it does follows as the
    application takes it, so a test waits for that.

        ui windows                  "ui windows <n>|<class> <x> <y> <w> <h>|..." of the windows
                                    on the screen, topmost first
        ui find <text>              "ui find <n>|<class> <x> <y> <w> <h> <enabled>|..." of the
                                    showing components that show that text, topmost window first
        ui class <class>            "ui class <n>|<x> <y> <w> <h> <enabled>|..." of the showing
                                    components of that class (as "ui texts" names them), for
                                    those that show no text, topmost window first, in tree order
        ui texts <class>            "ui texts <n>|<x> <y> <w> <h>\t<class>\t<text>|..." of every
                                    text the components of the topmost showing window of that
                                    class (or "top", the topmost window) show, in tree order
        ui click <text>             clicks the first showing, enabled component that shows it
        ui clickat <x> <y> [right]  clicks that point of the screen (the right button if asked)
        ui move <x> <y>             moves the pointer there (hover)
        ui drag <x1> <y1> <x2> <y2> presses at the first point, moves to the second, releases
        ui key <name>               return, escape, tab, up, down, left, right, backspace,
                                    delete, space, or one letter or digit, to the focused window
        ui type <text>              types the text (one key per character)
        ui focus                    "ui focus <class>|<text>" of the focused component
    Everything runs on the message thread; the answer is given through emit. */
void answerUi (const juce::StringArray& words, const juce::String& line, const std::function<void (const juce::String&)>& emit);
