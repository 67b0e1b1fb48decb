// JUCE installs its forgiving X error handler only inside a JUCEApplication. The test runner
// has none, so without this Xlib's default handler would end the whole run at the first
// harmless error: a bare Xvfb has no window manager, and JUCE sets window-manager properties
// through atoms that then do not exist.

#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    const auto previousHandler = XSetErrorHandler (ignoreXError);
}
