#include "support/TempFolder.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using StreamingThread = RTSPComponent::StreamingThread;

TEST (PreviewStreamAddress, CarriesTheCredentialEncodedAndOnlyANumericHostItWritesItself)
{
    struct Case
    {
        const char* host;
        const char* user;
        const char* password;
        const char* url;   // nullptr: refused
    };

    const Case cases[] {
        { "127.0.0.2", "", "", "rtsp://127.0.0.2:5540/" },
        { "10.1.2.3", "viewer", "", "rtsp://viewer@10.1.2.3:5540/" },
        { "10.1.2.3", "viewer", "secret", "rtsp://viewer:secret@10.1.2.3:5540/" },
        // "@", ":" and "/" in a password can end neither the password nor the user information.
        { "127.0.0.2", "u", "x@127.0.0.1:15701/#", "rtsp://u:x%40127.0.0.1%3A15701%2F%23@127.0.0.2:5540/" },
        { "127.0.0.2", "a b", "p%w?d", "rtsp://a%20b:p%25w%3Fd@127.0.0.2:5540/" },
        { "127.0.0.2", "", "\xc3\xa9-._~", "rtsp://:%C3%A9-._~@127.0.0.2:5540/" },
        // Anything but four decimal numbers is no host.
        { "", "", "", nullptr },
        { "console.local", "", "", nullptr },
        { "127.0.0.2:80", "", "", nullptr },
        { "127.0.0.2/x", "", "", nullptr },
        { "127.0.0.2 ", "", "", nullptr },
        { "127.1", "", "", nullptr },
        { "0x7f.0.0.1", "", "", nullptr },
        { "256.0.0.1", "", "", nullptr },
        { "evil@127.0.0.2", "", "", nullptr },
        { "::1", "", "", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto url = StreamingThread::makeStreamUrl (juce::String::fromUTF8 (c.host), juce::String::fromUTF8 (c.user),
                                                         juce::String::fromUTF8 (c.password));
        SCOPED_TRACE (std::string (c.host) + " / " + c.user + " / " + c.password);

        if (c.url == nullptr)
            EXPECT_FALSE (url.has_value());
        else
            EXPECT_EQ (url.value_or ("(refused)"), c.url);
    }
}

TEST (PreviewStreamAddress, ThePasswordComesOnlyFromARegularFileOfTheUserThatNobodyElseMayRead)
{
    testsupport::ScopedTempFolder folder;
    auto make = [&] (const char* name, const juce::String& text, mode_t mode) {
        auto f = folder.file (name);
        f.replaceWithText (text, false, false, "\n");
        ::chmod (f.getFullPathName().toRawUTF8(), mode);
        return f.getFullPathName();
    };

    struct Case
    {
        juce::String path;
        const char* password;   // nullptr: refused
    };

    const auto good = make ("good", "s3cret:@/\n", 0600);
    ::symlink (good.toRawUTF8(), folder.folder.getChildFile ("link").getFullPathName().toRawUTF8());
    folder.folder.getChildFile ("dir").createDirectory();

    const Case cases[] {
        { good, "s3cret:@/" },
        { make ("crlf", "pw\r\nsecond line\n", 0600), "pw" },
        { make ("readonly", "pw", 0400), "pw" },
        { make ("empty", "", 0600), "" },
        { make ("group", "Zq9pw", 0640), nullptr },
        { make ("others", "Zq9pw", 0604), nullptr },
        { make ("long", juce::String::repeatedString ("x", 5000), 0600), nullptr },
        { folder.folder.getChildFile ("link").getFullPathName(), nullptr },
        { folder.folder.getChildFile ("dir").getFullPathName(), nullptr },
        { folder.folder.getChildFile ("missing").getFullPathName(), nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        juce::String whyNot;
        const auto password = StreamingThread::readPasswordFile (c.path, whyNot);

        if (c.password == nullptr)
        {
            EXPECT_FALSE (password.has_value());
            EXPECT_TRUE (whyNot.contains (c.path));
            EXPECT_FALSE (whyNot.contains ("Zq9")) << "the reason never shows the password";
        }
        else
        {
            EXPECT_EQ (password.value_or ("(refused)"), juce::String (c.password));
        }
    }
}
