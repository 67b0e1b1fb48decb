#include "devices/videoconsole/shows/Ssh2Connection.h"
#include "peers/LoopbackSshd.h"
#include "peers/LoopbackSshdAddress.h"
#include "support/MessageThreadWatch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace
{
    mode_t modeOf (const juce::File& f)
    {
        struct stat info
        {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 0777;
    }

    std::unique_ptr<Ssh2ScopedConnection> connectTo (const Ssh2Endpoint& e)
    {
        return std::make_unique<Ssh2ScopedConnection> (e, nullptr);
    }

    // A TCP listener that never accepts and never speaks: the kernel completes the connect, then
    // nothing more happens. With backlog 0 and one connection already queued, it does not even
    // complete a connect.
    struct SilentListener
    {
        explicit SilentListener (const char* address, bool full = false)
        {
            fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            ::inet_pton (AF_INET, address, &a.sin_addr);
            ::bind (fd, reinterpret_cast<sockaddr*> (&a), sizeof (a));
            ::listen (fd, 0);
            socklen_t size = sizeof (a);
            ::getsockname (fd, reinterpret_cast<sockaddr*> (&a), &size);
            port = ntohs (a.sin_port);

            if (full)
            {
                // Fills the accept queue: later connects get no answer at all.
                for (int i = 0; i < 2; ++i)
                {
                    const int c = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                    ::connect (c, reinterpret_cast<sockaddr*> (&a), sizeof (a));
                    fillers.push_back (c);
                }

                juce::Thread::sleep (50);
            }
        }

        ~SilentListener()
        {
            for (auto c : fillers)
                ::close (c);

            ::close (fd);
        }

        int fd = -1, port = 0;
        std::vector<int> fillers;
    };

    Ssh2Endpoint silentEndpoint (const char* address, int port, const peers::LoopbackSshd& keys)
    {
        auto e = keys.endpoint();
        e.address = address;
        e.port = port;
        return e;
    }
}

TEST (Ssh2Connection, LogsInAndPinsTheHostKeyOnFirstContact)
{
    peers::LoopbackSshd sshd (peers::sshdAddressForThisTest());
    ASSERT_TRUE (sshd.isRunning());

    auto first = connectTo (sshd.endpoint());
    EXPECT_TRUE (first->isConnected()) << first->getError();
    EXPECT_TRUE (first->getRefusal().isEmpty());

    const auto pins = sshd.getKnownHostsFile();
    ASSERT_TRUE (pins.existsAsFile());
    EXPECT_EQ (modeOf (pins), 0600u);
    EXPECT_EQ (modeOf (pins.getParentDirectory()), 0700u);

    juce::StringArray lines;
    pins.readLines (lines);
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("address:" + sshd.getAddress() + ":" + juce::String (sshd.getPort()) + " "));

    // The same key again is simply accepted, and pins nothing new.
    auto second = connectTo (sshd.endpoint());
    EXPECT_TRUE (second->isConnected()) << second->getError();
    EXPECT_EQ (pins.loadFileAsString().trim(), lines[0]);
}

TEST (Ssh2Connection, ChangedHostKeyIsRefusedBeforeLogin)
{
    peers::LoopbackSshd sshd (peers::sshdAddressForThisTest());
    ASSERT_TRUE (sshd.isRunning());

    for (const juce::String serial : { "", "QL-0042" })
    {
        SCOPED_TRACE (serial);
        sshd.getKnownHostsFile().deleteFile();
        ASSERT_TRUE (sshd.restart (true));

        auto endpoint = sshd.endpoint();
        endpoint.serialNumber = serial;
        EXPECT_TRUE (connectTo (endpoint)->isConnected());

        ASSERT_TRUE (sshd.restart (true));
        const auto loginsBefore = sshd.countInLog ("Accepted publickey");

        auto refused = connectTo (endpoint);
        EXPECT_FALSE (refused->isConnected());
        EXPECT_TRUE (refused->getRefusal().contains ("does not present the key")) << refused->getRefusal();
        EXPECT_EQ (sshd.countInLog ("Accepted publickey"), loginsBefore);

        // Another console (another serial, or the same one at another address) is a first contact.
        endpoint.serialNumber = serial.isEmpty() ? "QL-0043" : "QL-0044";
        EXPECT_TRUE (connectTo (endpoint)->isConnected());
    }
}

TEST (Ssh2KnownHosts, ConsoleIsKnownByItsSerialWhateverItsAddress)
{
    const auto folder = juce::File::createTempFile ("velmaro-pins");
    const auto file = folder.getChildFile ("known_hosts");
    const juce::MemoryBlock keyA ("key-a", 5), keyB ("key-b", 5);
    using Ssh2KnownHosts::Verdict;

    auto check = [&] (const juce::String& address, const juce::String& serial, const juce::MemoryBlock& key) {
        Ssh2Endpoint e;
        e.address = address;
        e.serialNumber = serial;
        return Ssh2KnownHosts::check (file, Ssh2KnownHosts::identityOf (e), key.getData(), key.getSize());
    };

    EXPECT_EQ (check ("192.0.2.10", "QL 7/\"x\"\n", keyA), Verdict::pinned);
    EXPECT_EQ (check ("192.0.2.99", "QL 7/\"x\"\n", keyA), Verdict::matches);
    EXPECT_EQ (check ("192.0.2.10", "QL 7/\"x\"\n", keyB), Verdict::changed);

    // Without a serial the address is the name; another address is another console.
    EXPECT_EQ (check ("192.0.2.10", "", keyB), Verdict::pinned);
    EXPECT_EQ (check ("192.0.2.10", "", keyA), Verdict::changed);
    EXPECT_EQ (check ("192.0.2.11", "", keyA), Verdict::pinned);

    // A serial with spaces, quotes or line breaks stays one field of one line.
    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].startsWith ("serial:QL%207%2F%22x%22%0A ")) << lines[0];

    for (const auto& line : lines)
        EXPECT_EQ (juce::StringArray::fromTokens (line, " ", "").size(), 2) << line;

    EXPECT_EQ (modeOf (file), 0600u);
    EXPECT_EQ (modeOf (folder), 0700u);

    // A pin file reached through a link is not read.
    const auto link = folder.getChildFile ("link");
    ::symlink (file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());
    EXPECT_EQ (Ssh2KnownHosts::check (link, "address:192.0.2.10", keyB.getData(), keyB.getSize()), Verdict::unusable);

    folder.deleteRecursively();
}

TEST (Ssh2Connection, KeyFileMustBeAPrivateRegularFileOfTheUser)
{
    peers::LoopbackSshd sshd (peers::sshdAddressForThisTest());
    ASSERT_TRUE (sshd.isRunning());

    const auto local = sshd.getLocalFolder();
    const auto good = sshd.getClientKeyFile();
    const auto keyText = good.loadFileAsString();

    auto copyWithMode = [&] (const char* name, mode_t mode, const juce::String& text) {
        auto f = local.getChildFile (name);
        f.replaceWithText (text);
        ::chmod (f.getFullPathName().toRawUTF8(), mode);
        return f;
    };

    const auto link = local.getChildFile ("link");
    ::symlink (good.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());

    struct Case
    {
        const char* what;
        juce::File file;
        const char* reason;
    };

    std::vector<Case> cases {
        { "no setting", juce::File(), "No SSH key file is set" },
        { "missing", local.getChildFile ("absent"), "cannot be opened" },
        { "group-readable", copyWithMode ("loose", 0640, keyText), "mode 0600" },
        { "world-writable", copyWithMode ("open", 0602, keyText), "mode 0600" },
        { "a link", link, "cannot be opened" },
        { "a folder", local, "mode 0600" },
        { "empty", copyWithMode ("empty", 0600, {}), "usable size" },
    };

    if (::geteuid() == 0)
    {
        auto other = copyWithMode ("other", 0600, keyText);
        ASSERT_EQ (::chown (other.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        cases.push_back ({ "another user's", other, "mode 0600" });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto endpoint = sshd.endpoint();
        endpoint.privateKeyFile = c.file;

        const auto contactsBefore = sshd.countInLog ("Connection from");
        auto connection = connectTo (endpoint);

        EXPECT_FALSE (connection->isConnected());
        EXPECT_TRUE (connection->getRefusal().contains (c.reason)) << connection->getRefusal();
        EXPECT_FALSE (connection->getRefusal().contains ("PRIVATE KEY"));
        EXPECT_EQ (sshd.countInLog ("Connection from"), contactsBefore) << "the console was contacted";
    }

    // A key the console does not know is refused by the console, and said so.
    const auto stranger = local.getChildFile ("stranger");
    ASSERT_TRUE (peers::LoopbackSshd::makeKey (stranger));

    auto endpoint = sshd.endpoint();
    endpoint.privateKeyFile = stranger;
    auto connection = connectTo (endpoint);
    EXPECT_FALSE (connection->isConnected());
    EXPECT_TRUE (connection->getRefusal().contains ("refused the login")) << connection->getRefusal();
}

TEST (Ssh2Connection, KnownHostsFileThatOthersCanWriteIsNotTrusted)
{
    peers::LoopbackSshd sshd (peers::sshdAddressForThisTest());
    ASSERT_TRUE (sshd.isRunning());
    ASSERT_TRUE (connectTo (sshd.endpoint())->isConnected());

    ::chmod (sshd.getKnownHostsFile().getFullPathName().toRawUTF8(), 0666);
    auto connection = connectTo (sshd.endpoint());

    EXPECT_FALSE (connection->isConnected());
    EXPECT_TRUE (connection->getRefusal().contains ("cannot be read or written safely")) << connection->getRefusal();
}

TEST (Ssh2Connection, PeerThatAcceptsAndNeverAnswersFailsWithinTheStepLimit)
{
    peers::LoopbackSshd keys (peers::sshdAddressForThisTest());
    SilentListener silent ("127.0.0.1");

    auto endpoint = silentEndpoint ("127.0.0.1", silent.port, keys);
    endpoint.stallTimeoutMs = 1500;

    // The wait on the clock, and no longer than its limit less the time the machine's load
    // kept this thread off the processors.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<Ssh2ScopedConnection> connection;
    const auto held = testsupport::callHeldMs ([&] { connection = connectTo (endpoint); });
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_FALSE (connection->isConnected());
    EXPECT_TRUE (connection->getRefusal().isEmpty());
    EXPECT_GE (elapsed, 1400.0);
    EXPECT_LT (held, 2500.0);
}

TEST (Ssh2Connection, ConnectThatGetsNoAnswerGivesUpAfterThreeSeconds)
{
    peers::LoopbackSshd keys (peers::sshdAddressForThisTest());
    SilentListener full ("127.0.0.1", true);

    // The wait on the clock, and no longer than its limit less the time the machine's load
    // kept this thread off the processors.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<Ssh2ScopedConnection> connection;
    const auto held = testsupport::callHeldMs ([&] { connection = connectTo (silentEndpoint ("127.0.0.1", full.port, keys)); });
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_FALSE (connection->isConnected());
    EXPECT_TRUE (connection->getError().contains ("did not answer within 3000 ms")) << connection->getError();
    EXPECT_GE (elapsed, 2900.0);
    EXPECT_LT (held, 5000.0);
}

TEST (Ssh2Connection, StopRequestEndsAWaitWithinASlice)
{
    peers::LoopbackSshd keys (peers::sshdAddressForThisTest());
    SilentListener silent ("127.0.0.1");
    std::atomic<bool> stop { false };
    std::atomic<double> returnedAt { 0.0 };

    std::thread worker ([&] {
        Ssh2ScopedConnection connection (silentEndpoint ("127.0.0.1", silent.port, keys), [&] { return stop.load(); });
        returnedAt = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (connection.isConnected());
    });

    juce::Thread::sleep (300);
    const auto askedAt = juce::Time::getMillisecondCounterHiRes();
    stop = true;
    worker.join();

    EXPECT_LT (returnedAt - askedAt, 300.0);
}
