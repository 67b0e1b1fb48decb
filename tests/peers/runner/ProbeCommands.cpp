// The runner's pictures and timings: the main window's content or the whole screen as a
// PNG, how long the message thread is held, and how long the machine's load kept threads
// waiting.

#include "RunnerState.h"
#include "app/MainComponent.h"
#include "support/MessageThreadWatch.h"
#include "support/ScreenCapture.h"

namespace runner
{
    namespace
    {
        /** The runner's watch of the message thread; it goes before the message manager does. */
        struct MessageWatch : public juce::DeletedAtShutdown
        {
            testsupport::MessageThreadWatch watch;
        };

        MessageWatch* messageWatch = nullptr;
    }

    bool writeSnapshot (juce::Component& c, const juce::File& file)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    void addProbeCommands (CommandTable& table)
    {
        table.add ("snap <png>", "writes the main window's content as a PNG at the path; prints \"snap 0|1\"", [] (const Request& r) {
            auto* main = mainOf (r);
            const auto written = main != nullptr && writeSnapshot (*main, juce::File (r.words[1]));
            emit ("snap " + juce::String (written ? 1 : 0));
        });

        table.add ("screen <png>", "writes the pixels the X display shows (the GL preview included) as a PNG at the path; prints \"screen 0|1\"",
                   [] (const Request& r) {
                       const juce::File file (r.words[1]);
                       file.getParentDirectory().createDirectory();
                       emit ("screen " + juce::String (testsupport::captureScreen (file) ? 1 : 0));
                   });
        table.otherwise ("screen", [] (const Request&) {
            emit ("screen 0");
            return true;
        });

        table.add ("watch start",
                   "starts (again) measuring how long the message thread is held at a stretch, the machine's load left out; prints \"watch start 1\"",
                   [] (const Request&) {
                       if (messageWatch == nullptr)
                           messageWatch = new MessageWatch();   // deleted at shutdown

                       messageWatch->watch.reset();
                       emit ("watch start 1");
                   });

        table.add ("watch longest", "prints \"watch longest <ms>\" of the longest hold since the start (\"watch longest -\" before any start)",
                   [] (const Request&) {
                       emit ("watch longest " + (messageWatch != nullptr ? juce::String (messageWatch->watch.longestWaitMs(), 1) : juce::String ("-")));
                   });

        table.add ("keptoff [<thread-name>...]",
                   "prints \"keptoff <ms>\": how long the message thread and the threads whose names begin with a name have so far been "
                   "ready to run but kept off the processors (the machine's load)",
                   [] (const Request& r) {
                       // Asked on the message thread.
                       auto total = testsupport::threadwatch::runQueueMs (testsupport::threadwatch::currentThreadId());

                       for (int i = 1; i < r.words.size(); ++i)
                           for (auto id : testsupport::threadwatch::threadsNamed (r.words[i].toStdString()))
                               total += testsupport::threadwatch::runQueueMs (id);

                       emit ("keptoff " + juce::String (total, 1));
                   });
    }
}
