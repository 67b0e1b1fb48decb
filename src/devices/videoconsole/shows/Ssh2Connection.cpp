#include "devices/videoconsole/shows/Ssh2Connection.h"

#include <libssh2.h>
#include <libssh2_sftp.h>
#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace
{
    // libssh2_init and libssh2_exit are not thread-safe, and several clients run at once:
    // the library is initialised once for the process and never torn down.
    bool initialiseLibrary()
    {
        static const bool ok = libssh2_init (0) == 0;
        return ok;
    }

    int millisecondsUntil (juce::uint32 deadline)
    {
        return (int) (deadline - juce::Time::getMillisecondCounter());
    }

    juce::String describeErrno (int e)
    {
        return juce::String (std::strerror (e));
    }

    constexpr int waitSliceMs = 100;
    constexpr int teardownStepMs = 300;
    constexpr size_t maxKeyFileBytes = 16384;
}

//==============================================================================
Ssh2SecretBytes::~Ssh2SecretBytes()
{
    if (! bytes.empty())
        OPENSSL_cleanse (bytes.data(), bytes.size());
}

std::optional<Ssh2SecretBytes> readSsh2PrivateKey (const juce::File& keyFile, juce::String& whyNot)
{
    if (keyFile == juce::File())
    {
        whyNot = "No SSH key file is set for the video console, so no login was attempted.";
        return std::nullopt;
    }

    const auto path = keyFile.getFullPathName();
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);

    if (fd < 0)
    {
        whyNot = "The SSH key file " + path + " cannot be opened: " + describeErrno (errno);
        return std::nullopt;
    }

    struct stat info
    {};
    std::optional<Ssh2SecretBytes> key;

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 0077) != 0)
    {
        whyNot = "The SSH key file " + path
               + " must be a regular file that belongs to you and that nobody else may read or write (mode 0600).";
    }
    else if (info.st_size <= 0 || (size_t) info.st_size > maxKeyFileBytes)
    {
        whyNot = "The SSH key file " + path + " does not hold a private key of a usable size.";
    }
    else
    {
        // One byte more, left zero: libssh2 also reads the key as a C string.
        Ssh2SecretBytes bytes ((size_t) info.st_size + 1);
        const auto size = (size_t) info.st_size;
        size_t done = 0;

        while (done < size)
        {
            const auto n = ::read (fd, bytes.bytes.data() + done, size - done);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        if (done == size)
            key = std::move (bytes);
        else
            whyNot = "The SSH key file " + path + " cannot be read.";
    }

    ::close (fd);
    return key;
}

//==============================================================================
namespace Ssh2KnownHosts
{
    namespace
    {
        std::mutex& fileLock()
        {
            static std::mutex m;
            return m;
        }

        // An identity may hold anything a console reports as its serial: everything but plain
        // letters, digits and a few marks is written as %XX, so each line stays three fields.
        juce::String encode (const juce::String& identity)
        {
            juce::String out;

            for (auto c : identity.toStdString())
            {
                const auto u = (unsigned char) c;

                if (juce::CharacterFunctions::isLetterOrDigit ((char) u) && u < 128)
                    out << (char) u;
                else if (u == '.' || u == '-' || u == '_' || u == ':')
                    out << (char) u;
                else
                    out << "%" << juce::String::toHexString ((int) u).paddedLeft ('0', 2).toUpperCase();
            }

            return out;
        }

        // The pinned keys, one "identity base64-key" line each. The file and its folder belong to
        // this user alone; one that does not, or a link, is not trusted.
        bool readPins (const juce::File& file, juce::StringArray& lines)
        {
            const auto path = file.getFullPathName();
            const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);

            if (fd < 0)
                return errno == ENOENT;

            struct stat info
            {};
            bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
                   && (info.st_mode & 0077) == 0;

            juce::MemoryOutputStream text;

            if (ok)
            {
                char buffer[4096];

                for (;;)
                {
                    const auto n = ::read (fd, buffer, sizeof (buffer));

                    if (n < 0 && errno == EINTR)
                        continue;

                    if (n < 0)
                        ok = false;

                    if (n <= 0)
                        break;

                    text.write (buffer, (size_t) n);
                }
            }

            ::close (fd);

            if (ok)
            {
                lines.addLines (text.toString());
                lines.removeEmptyStrings();
            }

            return ok;
        }

        bool preparePrivateFolder (const juce::File& folder)
        {
            const auto path = folder.getFullPathName();

            if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            {
                if (errno != ENOENT || ! folder.getParentDirectory().createDirectory()
                    || ::mkdir (path.toRawUTF8(), 0700) != 0)
                    return false;
            }

            struct stat info
            {};
            return ::lstat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid();
        }

        // Written beside the file under a fresh name, then moved over it.
        bool writePins (const juce::File& file, const juce::StringArray& lines)
        {
            if (! preparePrivateFolder (file.getParentDirectory()))
                return false;

            const auto temp = file.getSiblingFile (file.getFileName() + ".new-" + juce::String::toHexString (juce::Random().nextInt64()));
            const auto tempPath = temp.getFullPathName();
            const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (fd < 0)
                return false;

            const auto text = lines.joinIntoString ("\n") + "\n";
            const auto* data = text.toRawUTF8();
            auto left = std::strlen (data);
            bool ok = true;

            while (ok && left > 0)
            {
                const auto n = ::write (fd, data, left);

                if (n < 0 && errno == EINTR)
                    continue;

                ok = n > 0;

                if (ok)
                {
                    data += n;
                    left -= (size_t) n;
                }
            }

            ok = ::fsync (fd) == 0 && ok;
            ::close (fd);

            if (! ok || ::rename (tempPath.toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
            {
                ::unlink (tempPath.toRawUTF8());
                return false;
            }

            return true;
        }
    }

    juce::String identityOf (const Ssh2Endpoint& endpoint)
    {
        if (endpoint.serialNumber.isNotEmpty())
            return "serial:" + endpoint.serialNumber;

        if (endpoint.port == 22)
            return "address:" + endpoint.address;

        return "address:" + endpoint.address + ":" + juce::String (endpoint.port);
    }

    Verdict check (const juce::File& file, const juce::String& identity, const void* keyBlob, size_t keyBytes)
    {
        if (file == juce::File() || keyBlob == nullptr || keyBytes == 0)
            return Verdict::unusable;

        const auto name = encode (identity);
        const auto key = juce::Base64::toBase64 (keyBlob, keyBytes);

        std::scoped_lock sl (fileLock());
        juce::StringArray lines;

        if (! readPins (file, lines))
            return Verdict::unusable;

        for (const auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line, " ", "");

            if (fields.size() == 2 && fields[0] == name)
                return fields[1] == key ? Verdict::matches : Verdict::changed;
        }

        lines.add (name + " " + key);
        return writePins (file, lines) ? Verdict::pinned : Verdict::unusable;
    }
}

//==============================================================================
namespace
{
    // Reads for libssh2, refusing once the owner wants to stop: any libssh2 call waiting for
    // the peer then fails at once instead of waiting out its time.
    ssize_t receive (libssh2_socket_t fd, void* buffer, size_t length, int flags, void** abstract)
    {
        auto* connection = abstract != nullptr ? static_cast<Ssh2ScopedConnection*> (*abstract) : nullptr;

        if (connection == nullptr || connection->stopRequested())
            return -ECONNABORTED;

        const auto n = ::recv (fd, buffer, length, flags);

        if (n >= 0)
            return n;

        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return -EAGAIN;

        return -errno;
    }
}

Ssh2ScopedConnection::Ssh2ScopedConnection (const Ssh2Endpoint& e, std::function<bool()> stop)
    : endpoint (e), shouldStop (std::move (stop))
{
    if (! initialiseLibrary())
    {
        fail ("The SSH library cannot be initialised.");
        return;
    }

    // Checked first: without a usable key there is nothing to log in with, so the console is
    // not even contacted.
    juce::String keyProblem;
    auto key = readSsh2PrivateKey (endpoint.privateKeyFile, keyProblem);

    if (! key)
    {
        refuse (keyProblem);
        return;
    }

    session = libssh2_session_init_ex (nullptr, nullptr, nullptr, this);

    if (session == nullptr)
    {
        fail ("The SSH session cannot be created.");
        return;
    }

    if (! openSocket())
        return;

    libssh2_session_set_blocking (session, 0);
    libssh2_session_callback_set (session, LIBSSH2_CALLBACK_RECV, (void*) &receive);

    if (const auto rc = retry ([this] { return libssh2_session_handshake (session, socket); }); rc != 0)
    {
        fail ("The SSH handshake with the video console failed (" + juce::String (rc) + ").");
        return;
    }

    if (! checkHostKey())
        return;

    const auto user = endpoint.userName.toStdString();
    const auto rc = retry ([this, &user, &key] {
        return libssh2_userauth_publickey_frommemory (session, user.data(), user.size(), nullptr, 0,
                                                      key->bytes.data(), key->bytes.size() - 1, "");
    });

    key.reset();

    if (rc != 0)
    {
        if (rc == LIBSSH2_ERROR_TIMEOUT || rc == LIBSSH2_ERROR_SOCKET_RECV || rc == LIBSSH2_ERROR_SOCKET_SEND
            || rc == LIBSSH2_ERROR_SOCKET_DISCONNECT)
            fail ("The login on the video console did not complete (" + juce::String (rc) + ").");
        else
            refuse ("The video console refused the login of \"" + endpoint.userName + "\" with the key in "
                    + endpoint.privateKeyFile.getFullPathName() + ".");

        return;
    }

    sftp = retryPointer<LIBSSH2_SFTP> ([this] { return libssh2_sftp_init (session); });

    if (sftp == nullptr)
    {
        fail ("The video console's file service did not start (" + juce::String (lastErrno()) + ").");
        return;
    }

    connected = true;
}

Ssh2ScopedConnection::~Ssh2ScopedConnection()
{
    if (sftp != nullptr)
        retry ([this] { return libssh2_sftp_shutdown (sftp); }, teardownStepMs);

    if (session != nullptr)
    {
        if (connected)
            retry ([this] { return libssh2_session_disconnect_ex (session, SSH_DISCONNECT_BY_APPLICATION, "", ""); },
                   teardownStepMs);

        retry ([this] { return libssh2_session_free (session); }, teardownStepMs);
    }

    if (socket >= 0)
    {
        ::shutdown (socket, SHUT_RDWR);
        ::close (socket);
    }
}

bool Ssh2ScopedConnection::openSocket()
{
    in_addr ip {};

    if (::inet_pton (AF_INET, endpoint.address.toRawUTF8(), &ip) != 1)
    {
        fail ("\"" + endpoint.address + "\" is not an IPv4 address.");
        return false;
    }

    socket = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

    if (socket < 0)
    {
        fail ("No socket: " + describeErrno (errno));
        return false;
    }

    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons ((uint16_t) endpoint.port);
    to.sin_addr = ip;

    if (::connect (socket, reinterpret_cast<const sockaddr*> (&to), sizeof (to)) != 0 && errno != EINPROGRESS)
    {
        fail ("The video console cannot be reached: " + describeErrno (errno));
        return false;
    }

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) endpoint.connectTimeoutMs;

    for (;;)
    {
        if (stopRequested())
        {
            fail ("Stopped while connecting.");
            return false;
        }

        const auto left = millisecondsUntil (deadline);

        if (left <= 0)
        {
            fail ("The video console did not answer within " + juce::String (endpoint.connectTimeoutMs) + " ms.");
            return false;
        }

        pollfd p { socket, POLLOUT, 0 };
        const auto n = ::poll (&p, 1, juce::jmin (left, waitSliceMs));

        if (n > 0)
            break;

        if (n < 0 && errno != EINTR)
        {
            fail ("The video console cannot be reached: " + describeErrno (errno));
            return false;
        }
    }

    int socketError = 0;
    socklen_t size = sizeof (socketError);

    if (::getsockopt (socket, SOL_SOCKET, SO_ERROR, &socketError, &size) != 0 || socketError != 0)
    {
        fail ("The video console cannot be reached: " + describeErrno (socketError != 0 ? socketError : errno));
        return false;
    }

    // SFTP requests are small and answered one by one; waiting to fill segments only adds delay.
    const int on = 1;
    ::setsockopt (socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    return true;
}

bool Ssh2ScopedConnection::checkHostKey()
{
    size_t length = 0;
    int type = 0;
    const auto* key = libssh2_session_hostkey (session, &length, &type);
    const auto identity = Ssh2KnownHosts::identityOf (endpoint);

    switch (Ssh2KnownHosts::check (endpoint.knownHostsFile, identity, key, length))
    {
        case Ssh2KnownHosts::Verdict::matches:
        case Ssh2KnownHosts::Verdict::pinned:
            return true;

        case Ssh2KnownHosts::Verdict::changed:
            refuse ("The video console at " + endpoint.address + " does not present the key it presented when it was "
                                                                 "first trusted, so nothing was sent to it. If the console was replaced or reset, remove its line ("
                    + identity + ") from " + endpoint.knownHostsFile.getFullPathName() + ".");
            return false;

        case Ssh2KnownHosts::Verdict::unusable:
            break;
    }

    refuse ("The list of trusted video consoles (" + endpoint.knownHostsFile.getFullPathName()
            + ") cannot be read or written safely; it must be a file that only you can read and write.");
    return false;
}

void Ssh2ScopedConnection::fail (const juce::String& why)
{
    connected = false;
    error = why;
}

void Ssh2ScopedConnection::refuse (const juce::String& why)
{
    fail (why);
    refusal = why;
}

namespace
{
    juce::String methodOf (LIBSSH2_SESSION* session, int which)
    {
        const auto* name = session != nullptr ? libssh2_session_methods (session, which) : nullptr;
        return name != nullptr ? juce::String (name) : juce::String();
    }
}

juce::String Ssh2ScopedConnection::getCipher() const { return methodOf (session, LIBSSH2_METHOD_CRYPT_CS); }
juce::String Ssh2ScopedConnection::getMac() const { return methodOf (session, LIBSSH2_METHOD_MAC_CS); }

juce::uint32 Ssh2ScopedConnection::stepDeadline() const
{
    return juce::Time::getMillisecondCounter() + (juce::uint32) endpoint.stallTimeoutMs;
}

bool Ssh2ScopedConnection::waitSocket (juce::uint32 deadline)
{
    for (;;)
    {
        if (stopRequested() || socket < 0)
            return false;

        const auto left = millisecondsUntil (deadline);

        if (left <= 0)
            return false;

        const auto directions = session != nullptr ? libssh2_session_block_directions (session) : 0;

        if (directions == 0)
        {
            // Nothing in particular to wait for: a short pause before the next try.
            ::poll (nullptr, 0, juce::jmin (left, 5));
            return true;
        }

        pollfd p { socket, 0, 0 };

        if ((directions & LIBSSH2_SESSION_BLOCK_INBOUND) != 0)
            p.events |= POLLIN;

        if ((directions & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0)
            p.events |= POLLOUT;

        const auto n = ::poll (&p, 1, juce::jmin (left, waitSliceMs));

        if (n > 0)
            return true;

        if (n < 0 && errno != EINTR)
            return false;
    }
}

int Ssh2ScopedConnection::retry (const std::function<int()>& call, int stepTimeoutMs)
{
    const auto deadline = stepTimeoutMs < 0 ? stepDeadline()
                                            : juce::Time::getMillisecondCounter() + (juce::uint32) stepTimeoutMs;

    for (;;)
    {
        const auto rc = call();

        if (rc != LIBSSH2_ERROR_EAGAIN)
        {
            noteResult (rc);
            return rc;
        }

        if (! waitSocket (deadline))
        {
            // A short limit of its own (closing a handle) says nothing of the link.
            if (stepTimeoutMs < 0)
                noteResult (LIBSSH2_ERROR_TIMEOUT);

            return LIBSSH2_ERROR_TIMEOUT;
        }
    }
}

juce::int64 Ssh2ScopedConnection::retryCount (const std::function<juce::int64()>& call)
{
    const auto deadline = stepDeadline();

    for (;;)
    {
        const auto n = call();

        if (n != LIBSSH2_ERROR_EAGAIN)
        {
            noteResult (n);
            return n;
        }

        if (! waitSocket (deadline))
        {
            noteResult (LIBSSH2_ERROR_TIMEOUT);
            return LIBSSH2_ERROR_TIMEOUT;
        }
    }
}

void Ssh2ScopedConnection::noteResult (juce::int64 result)
{
    static_assert (timedOut == LIBSSH2_ERROR_TIMEOUT);

    switch (result)
    {
        // The socket failed or ended, the stream can no longer be read, or a step stalled past
        // its limit (the session is then left in the middle of a packet): nothing more can
        // go over this session.
        case LIBSSH2_ERROR_SOCKET_SEND:
        case LIBSSH2_ERROR_TIMEOUT:
        case LIBSSH2_ERROR_DECRYPT:
        case LIBSSH2_ERROR_SOCKET_DISCONNECT:
        case LIBSSH2_ERROR_CHANNEL_CLOSED:
        case LIBSSH2_ERROR_SOCKET_TIMEOUT:
        case LIBSSH2_ERROR_SOCKET_RECV:
        case LIBSSH2_ERROR_BAD_SOCKET:
            lost = true;
            break;

        default:
            break;
    }
}

bool Ssh2ScopedConnection::checkIdleLink()
{
    if (! isConnected())
        return false;

    // An idle session has nothing to read unless the server sent something on its own; an end
    // of the stream or a reset waiting there means the server has gone.
    pollfd p { socket, POLLIN | POLLRDHUP, 0 };

    if (::poll (&p, 1, 0) > 0)
    {
        if ((p.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) != 0)
        {
            lost = true;
        }
        else if ((p.revents & POLLIN) != 0)
        {
            char byte = 0;
            const auto n = ::recv (socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);

            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                lost = true;
        }
    }

    return isConnected();
}

bool Ssh2ScopedConnection::lastErrorIsAgain() const
{
    return lastErrno() == LIBSSH2_ERROR_EAGAIN;
}

int Ssh2ScopedConnection::lastErrno() const
{
    return session != nullptr ? libssh2_session_last_errno (session) : LIBSSH2_ERROR_SOCKET_NONE;
}

unsigned long Ssh2ScopedConnection::lastSftpStatus() const
{
    return sftp != nullptr ? libssh2_sftp_last_error (sftp) : LIBSSH2_FX_OK;
}

//==============================================================================
Ssh2ScopedHandle::Ssh2ScopedHandle (Ssh2ScopedConnection& c, const juce::String& path,
                                    unsigned long flags, long mode, int openType)
    : connection (c)
{
    if (! connection.isConnected())
        return;

    const auto text = path.toStdString();
    handle = connection.retryPointer<LIBSSH2_SFTP_HANDLE> ([&] {
        return libssh2_sftp_open_ex (connection.getSftp(), text.data(), (unsigned int) text.size(), flags, mode, openType);
    });
}

Ssh2ScopedHandle::~Ssh2ScopedHandle()
{
    if (handle != nullptr)
        connection.retry ([this] { return libssh2_sftp_close_handle (handle); }, teardownStepMs);
}
