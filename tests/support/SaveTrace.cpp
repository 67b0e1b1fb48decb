#include "support/SaveTrace.h"

#include "support/ScopedEnvironment.h"

#include <map>
#include <regex>

namespace testsupport
{
    namespace
    {
        /** strace's lines, with the halves of a call that another thread's call split
            ("<unfinished ...>" and "<... name resumed>") joined again. */
        std::vector<std::string> joinedLines (const juce::StringArray& raw)
        {
            static const std::regex resumed (R"(^(\d+)\s+<\.\.\. \w+ resumed>(.*)$)");
            std::map<std::string, std::string> pending;
            std::vector<std::string> lines;

            for (const auto& l : raw)
            {
                const auto line = l.toStdString();
                std::smatch m;

                if (const auto cut = line.find (" <unfinished ...>"); cut != std::string::npos)
                {
                    pending[line.substr (0, line.find (' '))] = line.substr (0, cut);
                }
                else if (std::regex_match (line, m, resumed))
                {
                    lines.push_back (pending[m[1]] + m[2].str());
                    pending.erase (m[1]);
                }
                else
                {
                    lines.push_back (line);
                }
            }

            return lines;
        }
    }

    juce::StringArray traceSave (const juce::String& childTest, const juce::File& target, juce::String& problem)
    {
        const auto log = juce::File::createTempFile (".strace");
        const ScopedEnvironment saved (savedFileVariable, target.getFullPathName());

        juce::ChildProcess child;
        const juce::StringArray command { "strace",
                                          "-f",
                                          "-qq",
                                          "-y",
                                          "-e",
                                          "trace=open,openat,creat,fsync,fdatasync,rename,renameat,renameat2",
                                          "-o",
                                          log.getFullPathName(),
                                          juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                          "--gtest_filter=" + childTest };

        if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            problem = "strace could not be started";
            return {};
        }

        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);

        juce::StringArray raw;
        raw.addLines (log.loadFileAsString());
        log.deleteFile();

        const auto lines = joinedLines (raw);
        const auto targetPath = target.getFullPathName().toStdString();
        const auto folderPath = target.getParentDirectory().getFullPathName().toStdString();

        static const std::regex renameCall (R"~(rename(?:at2?)?\((?:[^,"]+, )?"([^"]+)", (?:[^,"]+, )?"([^"]+)".*\) = 0)~");
        static const std::regex createCall (R"~((?:open|openat|creat)\((?:[^,"]+, )?"([^"]+)", ([^,)]*O_CREAT[^,)]*)(?:, (0\d+))?\) = \d+)~");
        static const std::regex syncCall (R"~(f(?:data)?sync\(\d+<([^>]+)>\) = 0)~");

        // The file renamed onto the target, at the last rename.
        std::string source;
        size_t renameLine = 0;

        for (size_t i = 0; i < lines.size(); ++i)
            if (std::smatch m; std::regex_search (lines[i], m, renameCall) && m[2] == targetPath)
            {
                source = m[1];
                renameLine = i;
            }

        if (source.empty())
        {
            problem = "no rename onto " + target.getFullPathName() + " was traced; the child said:\n" + output;
            return {};
        }

        juce::StringArray steps;

        for (size_t i = 0; i < lines.size(); ++i)
        {
            std::smatch m;

            if (i == renameLine)
                steps.add ("rename");
            else if (i < renameLine && std::regex_search (lines[i], m, createCall) && m[1] == source)
                steps.add ("create " + juce::String (m[3].str()));
            else if (i < renameLine && std::regex_search (lines[i], m, syncCall) && m[1] == source)
                steps.add ("fsync file");
            else if (i > renameLine && std::regex_search (lines[i], m, syncCall) && m[1] == folderPath)
                steps.add ("fsync folder");
        }

        steps.removeDuplicates (false);
        return steps;
    }

    bool runWithSlowSyncs (const juce::String& childTest, const juce::File& target, std::chrono::milliseconds delay, juce::String& problem)
    {
        const ScopedEnvironment saved (savedFileVariable, target.getFullPathName());
        const auto delayMicroseconds = juce::String ((juce::int64) delay.count() * 1000);

        juce::ChildProcess child;
        const juce::StringArray command { "strace",
                                          "-f",
                                          "-qq",
                                          "-o",
                                          "/dev/null",
                                          "-e",
                                          "trace=fsync,fdatasync",
                                          "-e",
                                          "inject=fsync,fdatasync:delay_enter=" + delayMicroseconds,
                                          juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                          "--gtest_filter=" + childTest };

        if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            problem = "strace could not be started";
            return false;
        }

        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (120000);

        if (child.getExitCode() == 0 && output.contains ("[  PASSED  ] 1 test"))
            return true;

        problem = output;
        return false;
    }
}
