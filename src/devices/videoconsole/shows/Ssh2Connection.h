#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// libssh2's handle types, so that this header does not pull in libssh2 itself.
typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;
typedef struct _LIBSSH2_SFTP LIBSSH2_SFTP;
typedef struct _LIBSSH2_SFTP_HANDLE LIBSSH2_SFTP_HANDLE;

/** Where an SFTP connection goes, as whom it logs in, what it trusts and how long it waits. */
struct Ssh2Endpoint
{
    juce::String address;   // IPv4 in dotted form
    int port = 22;
    juce::String userName;
    juce::String serialNumber;   // the console's serial: its host key is pinned by it (by address without one)
    juce::File privateKeyFile;   // read at each login, never kept
    juce::File knownHostsFile;   // the pinned host keys

    int connectTimeoutMs = 3000;   // the TCP connect
    int stallTimeoutMs = 10000;    // any one step of the protocol that makes no progress
};

/** A private key's bytes followed by a zero byte, all wiped when they go. */
class Ssh2SecretBytes
{
public:
    Ssh2SecretBytes() = default;
    explicit Ssh2SecretBytes (size_t size) : bytes (size) {}
    ~Ssh2SecretBytes();

    Ssh2SecretBytes (Ssh2SecretBytes&&) = default;
    Ssh2SecretBytes& operator= (Ssh2SecretBytes&&) = default;

    std::vector<char> bytes;

    JUCE_DECLARE_NON_COPYABLE (Ssh2SecretBytes)
};

/** Reads the private key for a login (its bytes, then a zero byte). The file must be a regular file (not a link) owned by
    this user with no access for group or others; anything else is refused with the reason in
    whyNot, which never holds any of the key's text. */
std::optional<Ssh2SecretBytes> readSsh2PrivateKey (const juce::File& keyFile, juce::String& whyNot);

/** The host keys a user has accepted, one per console, in a file only that user can read.
    A console is known by its serial number, or by its address when it has none; the first key
    seen for it is pinned, and a different key later is refused. */
namespace Ssh2KnownHosts
{
    enum class Verdict
    {
        matches,   // the pinned key
        pinned,    // first contact: now pinned
        changed,   // a different key is pinned: refuse
        unusable   // the file cannot be read or written safely: refuse
    };

    /** The name under which an endpoint's key is pinned. */
    juce::String identityOf (const Ssh2Endpoint& endpoint);

    /** keyBlob: the host key as the server sent it (its type name is part of it). */
    Verdict check (const juce::File& file, const juce::String& identity, const void* keyBlob, size_t keyBytes);
}

/** One SSH session with SFTP on a non-blocking TCP socket, built whole by the constructor:
    connect, handshake, host-key check, public-key login, SFTP start. Every wait is cut into
    slices that look at the stop request, and every step has a deadline, so a silent peer or
    a stop request ends any call quickly. Once a stop is requested, the receive callback
    refuses to read, which makes any libssh2 call waiting for the peer fail at once. */
class Ssh2ScopedConnection
{
public:
    /** shouldStop is asked from this connection's own thread while it waits. */
    Ssh2ScopedConnection (const Ssh2Endpoint& endpoint, std::function<bool()> shouldStop);
    virtual ~Ssh2ScopedConnection();

    /** True once the SFTP session has started, until its link is lost. */
    bool isConnected() const noexcept { return connected && ! lost.load(); }

    /** True once a connection that had started has lost its link: the socket was reset or
        closed by the server, or a step made no progress within its limit. It stays so; a new
        connection is needed. */
    bool wasLost() const noexcept { return connected && lost.load(); }

    /** Looks at an idle connection's socket, without reading from it, for an end or a reset
        the server sent while nobody was using it. Gives isConnected(). */
    bool checkIdleLink();

    /** Why the console was not trusted or the login not attempted or refused; empty when it
        was not refused (connected, or merely unreachable). Meant for the user. */
    const juce::String& getRefusal() const noexcept { return refusal; }

    /** What went wrong, for the user and the logs; never holds any of the key. */
    const juce::String& getError() const noexcept { return error; }

    LIBSSH2_SESSION* getSession() const noexcept { return session; }
    LIBSSH2_SFTP* getSftp() const noexcept { return sftp; }

    /** The names of the cipher and the message authentication the session uses towards
        the server. */
    juce::String getCipher() const;
    juce::String getMac() const;

    bool stopRequested() const { return shouldStop != nullptr && shouldStop(); }

    /** Waits until the socket may let libssh2 go on, the deadline passes or a stop is
        requested. False in the last two cases. */
    bool waitSocket (juce::uint32 deadline);

    /** A deadline for one step, from now. */
    juce::uint32 stepDeadline() const;

    /** Runs a libssh2 call that returns an int status until it no longer says "try again",
        waiting between tries. A stop or the step's deadline gives LIBSSH2_ERROR_TIMEOUT. */
    int retry (const std::function<int()>& call, int stepTimeoutMs = -1);

    /** The same for calls that give a byte count. */
    juce::int64 retryCount (const std::function<juce::int64()>& call);

    /** The same for calls that give a pointer, null meaning "try again" while the session's
        last error says so. */
    template <typename Pointer>
    Pointer* retryPointer (const std::function<Pointer*()>& call)
    {
        const auto deadline = stepDeadline();

        for (;;)
        {
            if (auto* p = call())
                return p;

            if (! lastErrorIsAgain())
            {
                noteResult (lastErrno());
                return nullptr;
            }

            if (! waitSocket (deadline))
            {
                noteResult (timedOut);
                return nullptr;
            }
        }
    }

    bool lastErrorIsAgain() const;
    int lastErrno() const;

    /** The SFTP status code (LIBSSH2_FX_...) of the server's last refusal. */
    unsigned long lastSftpStatus() const;

private:
    static constexpr int timedOut = -9;   // LIBSSH2_ERROR_TIMEOUT, without libssh2's header

    /** Marks the link lost when a call's result says the transport failed. */
    void noteResult (juce::int64 result);

    bool openSocket();
    bool checkHostKey();
    bool logIn();
    void fail (const juce::String& why);
    void refuse (const juce::String& why);

    const Ssh2Endpoint endpoint;
    std::function<bool()> shouldStop;

    LIBSSH2_SESSION* session = nullptr;
    int socket = -1;
    LIBSSH2_SFTP* sftp = nullptr;
    bool connected = false;
    // Set by whichever thread uses the connection (a download's second reader).
    std::atomic<bool> lost { false };

    juce::String refusal, error;

    JUCE_DECLARE_NON_COPYABLE (Ssh2ScopedConnection)
};

/** One open remote file or folder of a connection; closed when it goes. Null when the
    connection is not connected or the open failed. */
class Ssh2ScopedHandle
{
public:
    Ssh2ScopedHandle (Ssh2ScopedConnection& connection, const juce::String& path,
                      unsigned long flags, long mode, int openType);
    ~Ssh2ScopedHandle();

    LIBSSH2_SFTP_HANDLE* get() const noexcept { return handle; }
    explicit operator bool() const noexcept { return handle != nullptr; }

    Ssh2ScopedConnection& getConnection() const noexcept { return connection; }

private:
    Ssh2ScopedConnection& connection;
    LIBSSH2_SFTP_HANDLE* handle = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Ssh2ScopedHandle)
};
