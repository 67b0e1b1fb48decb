#include "peers/LoopbackSshd.h"

#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

extern char** environ;

namespace peers
{
    namespace
    {
        // Starts a program with its standard streams on /dev/null; unlike juce::ChildProcess it
        // passes empty arguments on. The child's pid, or -1.
        pid_t spawnQuietly (std::vector<std::string> args)
        {
            std::vector<char*> argv;

            for (auto& a : args)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

            pid_t child = -1;
            const auto rc = ::posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy (&actions);
            return rc == 0 ? child : -1;
        }

        // Runs a program to its end.
        bool runTool (std::vector<std::string> args)
        {
            const auto child = spawnQuietly (std::move (args));
            int status = 0;
            return child > 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }

        int freePort (const juce::String& address)
        {
            const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            ::inet_pton (AF_INET, address.toRawUTF8(), &a.sin_addr);
            socklen_t size = sizeof (a);
            int port = 0;

            if (::bind (fd, reinterpret_cast<sockaddr*> (&a), sizeof (a)) == 0
                && ::getsockname (fd, reinterpret_cast<sockaddr*> (&a), &size) == 0)
                port = ntohs (a.sin_port);

            ::close (fd);
            return port;
        }

        // Every process below root, found through the parent links in /proc: sshd starts a
        // process per connection in a session of its own, so a process group would miss them.
        std::set<pid_t> processTree (pid_t root)
        {
            std::multimap<pid_t, pid_t> children;

            for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*",
                                                                    juce::File::findDirectories))
            {
                const auto pidText = entry.getFile().getFileName();

                if (! pidText.containsOnly ("0123456789"))
                    continue;

                const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
                const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
                const auto fields = juce::StringArray::fromTokens (afterName, " ", "");

                if (fields.size() > 1)
                    children.emplace ((pid_t) fields[1].getIntValue(), (pid_t) pidText.getIntValue());
            }

            std::set<pid_t> tree { root };
            std::vector<pid_t> open { root };

            while (! open.empty())
            {
                const auto p = open.back();
                open.pop_back();
                const auto [from, to] = children.equal_range (p);

                for (auto it = from; it != to; ++it)
                    if (tree.insert (it->second).second)
                        open.push_back (it->second);
            }

            return tree;
        }
    }

    int freeLoopbackPort() { return freePort ("127.0.0.1"); }

    juce::String LoopbackSshd::servedUserName()
    {
        const auto* pw = ::geteuid() == 0 ? ::getpwnam ("nobody") : ::getpwuid (::geteuid());
        return pw != nullptr ? juce::String (pw->pw_name) : juce::String();
    }

    LoopbackSshd::LoopbackSshd (juce::String a, juce::StringArray extra)
        : LoopbackSshd (std::move (a), Options { std::move (extra) })
    {
    }

    LoopbackSshd::LoopbackSshd (juce::String a, Options o)
        : address (std::move (a)), options (std::move (o)), port (options.port)
    {
        folder = testsupport::createUniqueTempFolder ("velmaro-sshd");
        served = folder.getChildFile ("served");
        daemon = folder.getChildFile ("sshd");
        client = folder.getChildFile ("client");

        // Root hands the server to "nobody": sshd then runs unprivileged and can log in only that
        // account, like a console's one login.
        switchAccount = ::geteuid() == 0;

        if (switchAccount)
        {
            const auto* pw = ::getpwnam ("nobody");

            if (pw == nullptr)
                return;

            userName = pw->pw_name;
            servedUid = pw->pw_uid;
            servedGid = pw->pw_gid;
        }
        else
        {
            const auto* pw = ::getpwuid (::geteuid());
            userName = pw != nullptr ? juce::String (pw->pw_name) : juce::String();
            servedUid = ::geteuid();
            servedGid = ::getegid();
        }

        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        ::mkdir (client.getFullPathName().toRawUTF8(), 0700);
        getLocalFolder().createDirectory();
        daemon.createDirectory();
        getMediaFolder().getChildFile ("logos").createDirectory();
        getMediaFolder().getChildFile ("thumbnail").createDirectory();
        served.getChildFile ("tmp").createDirectory();

        // The console keeps its prepared log archives in its base folder.
        for (const auto* archive : { "logs.tar.gz", "normal_logs.tar.gz" })
            served.getChildFile (archive).replaceWithText (juce::String ("log archive ") + archive + " of the loopback console\n");

        if (! makeKey (daemon.getChildFile ("host_key")) || ! makeKey (getClientKeyFile()))
            return;

        auto authorized = getClientKeyFile().getSiblingFile ("client_key.pub").loadFileAsString();

        if (options.authorizedKey.isNotEmpty())
            authorized << "\n"
                       << options.authorizedKey.trim() << "\n";

        daemon.getChildFile ("authorized_keys").replaceWithText (authorized);
        handOver (served);
        handOver (daemon);

        start();
    }

    LoopbackSshd::~LoopbackSshd()
    {
        kill();

        folder.deleteRecursively();
    }

    bool LoopbackSshd::makeKey (const juce::File& file)
    {
        file.deleteFile();
        file.getSiblingFile (file.getFileName() + ".pub").deleteFile();
        return runTool ({ "ssh-keygen", "-q", "-t", "ecdsa", "-b", "256", "-m", "PEM", "-N", "", "-C", "", "-f",
                          file.getFullPathName().toStdString() });
    }

    void LoopbackSshd::handOver (const juce::File& f) const
    {
        if (! switchAccount)
            return;

        if (::lchown (f.getFullPathName().toRawUTF8(), servedUid, servedGid) != 0)
            return;

        if (f.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (f, true, "*", juce::File::findFilesAndDirectories))
                ::lchown (entry.getFile().getFullPathName().toRawUTF8(), servedUid, servedGid);
    }

    juce::File LoopbackSshd::serve (const juce::String& relativePath, const juce::MemoryBlock& content)
    {
        auto file = served.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (content.getData(), content.getSize());
        handOver (file.getParentDirectory());
        return file;
    }

    juce::File LoopbackSshd::serve (const juce::String& relativePath, const juce::File& copyOf)
    {
        juce::MemoryBlock content;
        copyOf.loadFileAsData (content);
        return serve (relativePath, content);
    }

    void LoopbackSshd::writeConfig() const
    {
        auto path = [this] (const char* name) { return daemon.getChildFile (name).getFullPathName(); };

        juce::StringArray lines {
            "ListenAddress " + address,
            "Port " + juce::String (port),
            "HostKey " + path ("host_key"),
            "PidFile none",
            "AuthorizedKeysFile " + path ("authorized_keys"),
            "PubkeyAuthentication yes",
            "PasswordAuthentication no",
            "KbdInteractiveAuthentication no",
            // Needed for an account whose password is locked, as "nobody"'s is.
            "UsePAM yes",
            "PrintMotd no",
            "StrictModes no",
            "MaxStartups 100",
            "LogLevel VERBOSE",
            options.startInServedTree ? "Subsystem sftp internal-sftp -d " + served.getFullPathName() : juce::String ("Subsystem sftp internal-sftp"),
        };

        lines.addArray (options.extraConfig);
        daemon.getChildFile ("sshd_config").replaceWithText (lines.joinIntoString ("\n") + "\n");
        handOver (daemon);
    }

    bool LoopbackSshd::start()
    {
        for (int attempt = 0; attempt < 5 && pid < 0; ++attempt)
        {
            // A fixed port is the clients' to know: another one would not be found.
            if (options.port != 0 && attempt > 0)
                break;

            if (options.port == 0 && (port == 0 || attempt > 0))
                port = freePort (address);

            if (port == 0)
                continue;

            writeConfig();
            const auto logFile = daemon.getChildFile ("sshd.log");
            logFile.replaceWithText ({});
            handOver (logFile);

            std::vector<std::string> args;

            if (switchAccount)
                args = { "/usr/bin/setpriv", "--reuid=" + std::to_string (servedUid), "--regid=" + std::to_string (servedGid),
                         "--clear-groups" };

            for (const char* a : { "/usr/sbin/sshd", "-D", "-f" })
                args.emplace_back (a);

            args.push_back (daemon.getChildFile ("sshd_config").getFullPathName().toStdString());
            args.emplace_back ("-E");
            args.push_back (logFile.getFullPathName().toStdString());

            const auto child = spawnQuietly (std::move (args));

            if (child < 0)
                return false;

            pid = child;
            const auto deadline = juce::Time::getMillisecondCounter() + 10000;

            while (! log().contains ("Server listening on"))
            {
                int status = 0;

                if (::waitpid (pid, &status, WNOHANG) == pid || juce::Time::getMillisecondCounter() > deadline)
                {
                    kill();
                    break;
                }

                juce::Thread::sleep (5);
            }
        }

        return pid > 0;
    }

    bool LoopbackSshd::isRunning() const
    {
        return pid > 0;
    }

    Ssh2Endpoint LoopbackSshd::endpoint() const
    {
        Ssh2Endpoint e;
        e.address = address;
        e.port = port;
        e.userName = userName;
        e.privateKeyFile = getClientKeyFile();
        e.knownHostsFile = getKnownHostsFile();
        return e;
    }

    void LoopbackSshd::kill()
    {
        if (pid <= 0)
            return;

        for (auto p : processTree (pid))
            ::kill (p, SIGKILL);

        int status = 0;
        ::waitpid (pid, &status, 0);
        pid = -1;
    }

    bool LoopbackSshd::killNewestConnection()
    {
        if (pid <= 0)
            return false;

        // The listener starts one process per connection; the one started last is the newest.
        pid_t newest = -1;
        unsigned long long newestStart = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto pidText = entry.getFile().getFileName();

            if (! pidText.containsOnly ("0123456789"))
                continue;

            const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");

            // After the name: state, parent, ... and the start time as the 20th field.
            if (fields.size() > 19 && (pid_t) fields[1].getIntValue() == pid)
            {
                const auto start = (unsigned long long) fields[19].getLargeIntValue();

                if (newest < 0 || start > newestStart || (start == newestStart && pidText.getIntValue() > newest))
                {
                    newest = (pid_t) pidText.getIntValue();
                    newestStart = start;
                }
            }
        }

        if (newest < 0)
            return false;

        for (auto p : processTree (newest))
            ::kill (p, SIGKILL);

        return true;
    }

    bool LoopbackSshd::restart (bool withNewHostKey)
    {
        kill();

        if (withNewHostKey)
        {
            if (! makeKey (daemon.getChildFile ("host_key")))
                return false;

            handOver (daemon);
        }

        return start();
    }

    juce::String LoopbackSshd::log() const
    {
        return daemon.getChildFile ("sshd.log").loadFileAsString();
    }

    int LoopbackSshd::countInLog (const juce::String& text) const
    {
        int n = 0;

        for (const auto& line : juce::StringArray::fromLines (log()))
            if (line.contains (text))
                ++n;

        return n;
    }

    int LoopbackSshd::countEndedConnections() const
    {
        static const char* const endings[] = { "Received disconnect", "Connection closed by", "Connection reset by",
                                               "Read error from",
                                               // a connection dropped while the server was still sending
                                               "Broken pipe" };

        // One connection can end with more than one of these lines, so each is counted once by
        // its client port (the first port a line names).
        std::set<juce::String> ended;
        int unnamed = 0;

        for (const auto& line : juce::StringArray::fromLines (log()))
            for (const auto* ending : endings)
                if (line.contains (ending))
                {
                    const auto clientPort = line.fromFirstOccurrenceOf (" port ", false, false).upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (":", false, false);

                    if (clientPort.containsOnly ("0123456789") && clientPort.isNotEmpty())
                        ended.insert (clientPort);
                    else
                        ++unnamed;

                    break;
                }

        return (int) ended.size() + unnamed;
    }
}
