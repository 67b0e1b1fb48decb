#pragma once

#include "RunnerCommands.h"

namespace runner
{
    /** The runner's "ui" commands: what any window of the application shows, and the user's
        mouse and keys on it, sent through the X server (xdotool) as a user's are, so focus,
        menus, call-out boxes and modal states behave as they do for a user. Texts are what a
        button, label, text field or combo box shows; in a command, the text is the rest of the
        line. A mouse or key command answers once its input is sent; what it does follows as the
        application takes it, so a test waits for that. Each form and its answer: "help ui". */
    void addUiCommands (CommandTable&);
}
