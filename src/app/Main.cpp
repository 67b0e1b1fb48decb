#include "app/CorvaneApplication.h"

#include <csignal>
#include <cstdio>

static juce::JUCEApplicationBase* createVelmaroApplication()
{
    return new CorvaneApplication();
}

int main (int argc, char* argv[])
{
    // A socket whose peer has gone must not end the process.
    std::signal (SIGPIPE, SIG_IGN);

    if (! CorvaneApplication::isDisplayAvailable())
    {
        std::fprintf (stderr, "%s needs a graphical display, and none could be opened "
                              "(is DISPLAY set?).\n",
                      CorvaneApplication::applicationName);
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &createVelmaroApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
