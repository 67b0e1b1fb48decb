#pragma once

#include "devices/videoconsole/shows/Ssh2Connection.h"

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace peers
{
    /** A port that nothing listens on at 127.0.0.1 just now (the kernel's choice). */
    int freeLoopbackPort();

    /** The video console's SFTP side, played by OpenSSH's sshd started by the test: in the
        foreground, on a loopback address 127.0.0.x and a free high port, with a host key and a
        client key (ECDSA P-256, PEM) made for it, public-key login only and the built-in SFTP
        server. Run by root, it serves as the unprivileged account "nobody" (sshd then logs in
        only the account it runs as); otherwise as the test's own account.

        Its folder holds three parts: the served tree (shaped like the console's: "VlzShows"
        with the show files and the default show's media folder "VlzShows/Default", which holds
        "logos" and "thumbnail", and "tmp" for firmware images, and the two log archives "logs.tar.gz" and "normal_logs.tar.gz"), sshd's own files (configuration, keys, log), and the client's
        side (the client key, a known-hosts file, local files), which only the test's account
        can enter. */
    class LoopbackSshd
    {
    public:
        /** How it serves, beyond the defaults. */
        struct Options
        {
            /** Lines added to sshd's configuration. */
            juce::StringArray extraConfig;
            /** The port to listen on; 0 takes a free one. A taken port is not replaced by
                another: the server then does not run. */
            int port = 0;
            /** A client key it accepts besides its own (the text of a ".pub" file), for
                clients that log in to several servers with one key. */
            juce::String authorizedKey;
            /** Sessions start in the served tree, so that relative paths name its files
                whatever the tree's own path is. */
            bool startInServedTree = false;
        };

        /** Starts at once, listening on address (127.0.0.x); extraConfig lines are added to
            sshd's configuration. */
        explicit LoopbackSshd (juce::String address, juce::StringArray extraConfig = {});
        LoopbackSshd (juce::String address, Options options);
        ~LoopbackSshd();

        bool isRunning() const;

        const juce::String& getAddress() const noexcept { return address; }
        int getPort() const noexcept { return port; }
        const juce::String& getUserName() const noexcept { return userName; }

        /** The client's view: address, port, account, client key and known-hosts file. */
        Ssh2Endpoint endpoint() const;

        //==============================================================================
        juce::File getRoot() const { return served; }
        juce::File getShowsFolder() const { return served.getChildFile ("VlzShows"); }
        juce::File getMediaFolder() const { return getShowsFolder().getChildFile ("Default"); }
        /** Where firmware images are uploaded. */
        juce::File getTmpFolder() const { return served.getChildFile ("tmp"); }
        /** The crash-log and the other log archive, in the base folder. */
        juce::File getLogArchive() const { return served.getChildFile ("logs.tar.gz"); }
        juce::File getNormalLogArchive() const { return served.getChildFile ("normal_logs.tar.gz"); }

        /** A local folder for the test's own files (not served). */
        juce::File getLocalFolder() const { return client.getChildFile ("local"); }
        juce::File getClientKeyFile() const { return client.getChildFile ("client_key"); }
        juce::File getKnownHostsFile() const { return client.getChildFile ("known_hosts"); }

        /** Writes a file into the served tree (folders made as needed) that sshd may change. */
        juce::File serve (const juce::String& relativePath, const juce::MemoryBlock& content);
        juce::File serve (const juce::String& relativePath, const juce::File& copyOf);

        /** Makes a file or folder of the served tree (recursively) belong to the served account. */
        void handOver (const juce::File& fileOrFolder) const;

        //==============================================================================
        /** Kills sshd and every session it started (SIGKILL), as a console losing power. */
        void kill();

        /** Kills the connection that came last (its server processes, SIGKILL) and leaves the
            others and the listener running; false when there is none. */
        bool killNewestConnection();

        /** Starts sshd again on the same address and port, with a new host key if asked. */
        bool restart (bool withNewHostKey);

        /** sshd's log so far: connections, logins, disconnections (the built-in SFTP server's
            own log does not reach it; watch the served files for what it does). */
        juce::String log() const;
        int countInLog (const juce::String& text) const;

        /** How many client connections have ended, whether the client said goodbye or its socket
            just closed (a client that gives up on a slow goodbye closes with data still unread,
            which the server sees as a reset). */
        int countEndedConnections() const;

        /** Makes an ECDSA P-256 key pair in PEM form without a pass phrase: file and file.pub. */
        static bool makeKey (const juce::File& file);

        /** The account a server started by this process serves as (and logs in). */
        static juce::String servedUserName();

    private:
        bool start();
        void writeConfig() const;

        juce::String address;
        Options options;
        int port = 0;
        juce::String userName;
        uid_t servedUid = 0;
        gid_t servedGid = 0;
        bool switchAccount = false;

        juce::File folder, served, daemon, client;
        pid_t pid = -1;
    };
}
