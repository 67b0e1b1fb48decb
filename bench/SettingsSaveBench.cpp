#include "ReportFigure.h"

#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "peers/FakeAudioDevices.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

// What a timed settings save holds the message thread for while another program keeps the disk
// busy (a writer syncing 8 MB at a time): the longest hold around each save, the median of five.
namespace
{
    class SettingsBusyDisk
    {
    public:
        explicit SettingsBusyDisk (const juce::File& file)
            : thread ([this, path = file.getFullPathName().toStdString()] {
                  const std::vector<char> block (8 << 20, 'x');

                  while (! stop)
                  {
                      const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

                      if (fd < 0)
                          return;

                      for (int i = 0; i < 4 && ! stop; ++i)
                          if (::write (fd, block.data(), block.size()) < 0 || ::fsync (fd) != 0)
                              break;

                      ::close (fd);
                  }
              })
        {
        }

        ~SettingsBusyDisk()
        {
            stop = true;
            thread.join();
        }

    private:
        std::atomic<bool> stop { false };
        std::thread thread;
    };
}

static void settings_save_message_thread_ms (benchmark::State& state)
{
    testsupport::ScopedTempFolder temp;
    testsupport::ScopedEnvironment configHome ("XDG_CONFIG_HOME", temp.file ("config").getFullPathName());
    peers::FakeAudioSystem audio;
    audio.setOutputs ({ { "Speakers" } });
    OutputDeviceWatcher watcher (std::vector<juce::String> {}, [&audio] { return audio.createType(); });

    std::vector<double> millis;

    {
        ApplicationSettings settings (watcher);
        const auto file = settings.getFile();
        SettingsBusyDisk disk (temp.file ("busy.bin"));

        for (int run = 0; run < 5; ++run)
        {
            const auto path = "/media/show " + juce::String (run);
            testsupport::drainMessageLoop();
            testsupport::MessageThreadWatch watch;
            testsupport::drainMessageLoop();
            watch.reset();

            settings.localContentsPath.set (path);

            if (! testsupport::runMessageLoopUntil ([&] { return file.loadFileAsString().contains (path); }, std::chrono::seconds (60)))
                break;

            testsupport::drainMessageLoop();
            millis.push_back (watch.longestWaitMs());
        }
    }

    std::sort (millis.begin(), millis.end());
    bench::reportFigure (state, millis.size() == 5 ? millis[2] : 0.0, "ms", "a settings save did not reach the disk");
}
BENCHMARK (settings_save_message_thread_ms)->Iterations (1);
