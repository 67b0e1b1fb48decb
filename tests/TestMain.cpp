#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>

int main (int argc, char** argv)
{
    // JUCE's sockets raise SIGPIPE when a peer has closed; a test must see the error instead.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleTest (&argc, argv);

    // One message manager for the whole run, owned by this (the message) thread.
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
