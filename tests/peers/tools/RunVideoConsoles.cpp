// Simulated video consoles for running the application against, inside the sandbox:
//
//     scripts/in-sandbox bash -c 'build/velmaro_video_consoles --settings "$HOME/.config/ZORV/Velmaro App.settings" 127.0.0.2 & build/VelmaroApp'
//
// Each address gets a whole console (peers::FullVideoConsole): it answers discovery, keeps
// its liveness links, speaks OSC, holds the studio show with its media, logo and show files
// on its SFTP side, and plays a moving picture on its RTSP port. It runs until it is
// interrupted. Options, before the addresses:
//     --firmware <version>   the version the consoles report (default: the one the
//                            application supports)
//     --bare                 consoles without show, files or picture
//     --settings <file>      writes the application's settings for the consoles' files
//                            (key file, base folder, account) into that settings file

#include "app/CorvaneApplication.h"
#include "model/tables/SettingsDefaults.h"
#include "peers/LoopbackSshd.h"
#include "peers/SimulatedVideoConsoleFull.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
    volatile std::sig_atomic_t stopRequested = 0;

    void requestStop (int) { stopRequested = 1; }

    // The application reaches a console's files on the SSH port: inside the sandbox the
    // served account may listen there once low ports are open to it.
    int filesPort()
    {
        constexpr int sshPort = 22;

        // Written in place: a kernel setting cannot be replaced through a temporary file.
        if (juce::SystemStats::getEnvironmentVariable ("VELMARO_IN_SANDBOX", {}) == "1")
            std::ofstream ("/proc/sys/net/ipv4/ip_unprivileged_port_start") << "0\n";

        return juce::File ("/proc/sys/net/ipv4/ip_unprivileged_port_start").loadFileAsString().trim() == "0" ? sshPort : peers::freeLoopbackPort();
    }

    bool writeSettings (const juce::File& file, const juce::File& key)
    {
        std::unique_ptr<juce::XmlElement> root = file.existsAsFile() ? juce::parseXML (file) : nullptr;

        if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
            root = std::make_unique<juce::XmlElement> ("PROPERTIES");

        const std::pair<const char*, juce::String> values[] {
            { SettingsDefaults::videoConsoleSftpKeyFile.key, key.getFullPathName() },
            { SettingsDefaults::videoConsoleBaseFolder.key, peers::FullVideoConsole::baseFolderSetting },
            { SettingsDefaults::videoConsoleSftpUser.key, peers::LoopbackSshd::servedUserName() },
        };

        for (const auto& [name, value] : values)
        {
            auto* e = root->getChildByAttribute ("name", name);

            if (e == nullptr)
            {
                e = root->createNewChildElement ("VALUE");
                e->setAttribute ("name", name);
            }

            e->setAttribute ("val", value);
        }

        file.getParentDirectory().createDirectory();
        return root->writeTo (file);
    }
}

int main (int argc, char* argv[])
{
    peers::FullVideoConsole::Options options;
    options.firmware = CorvaneApplication::videoConsoleReferenceVersion;
    juce::File settingsFile;
    juce::StringArray addresses;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--firmware" && i + 1 < argc)
            options.firmware = argv[++i];
        else if (arg == "--bare")
            options.content = false;
        else if (arg == "--settings" && i + 1 < argc)
            settingsFile = juce::File (juce::String (argv[++i]));
        else if (arg.startsWith ("127."))
            addresses.add (arg);
        else
            addresses.clear(), i = argc;
    }

    if (addresses.isEmpty())
    {
        std::cerr << "usage: velmaro_video_consoles [--firmware VERSION] [--bare] [--settings FILE] ADDRESS...   (addresses in 127.0.0.0/8)\n";
        return 2;
    }

    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
    std::signal (SIGPIPE, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;

    // One key for every console's files, kept while the consoles run.
    const auto keyFolder = juce::File::createTempFile ("velmaro-console-keys");
    keyFolder.createDirectory();
    const auto key = keyFolder.getChildFile ("console_key");

    if (options.content)
    {
        if (! peers::LoopbackSshd::makeKey (key))
        {
            std::cerr << "cannot make the consoles' key\n";
            return 1;
        }

        options.filesPort = filesPort();
        options.clientKey = key.getSiblingFile ("console_key.pub").loadFileAsString();

        if (settingsFile != juce::File() && ! writeSettings (settingsFile, key))
            std::cerr << "cannot write " << settingsFile.getFullPathName() << "\n";
    }

    std::vector<std::unique_ptr<peers::FullVideoConsole>> consoles;

    for (int i = 0; i < addresses.size(); ++i)
    {
        auto o = options;
        o.address = addresses[i];
        o.name = "Simulated console " + juce::String (i + 1);
        auto c = std::make_unique<peers::FullVideoConsole> (o);

        if (! c->start())
        {
            std::cerr << "cannot listen on " << addresses[i] << "\n";
            return 1;
        }

        std::cout << "console at " << addresses[i] << ", firmware " << options.firmware;

        if (options.content)
            std::cout << ", files on port " << options.filesPort << " (key " << key.getFullPathName() << ")";

        std::cout << std::endl;

        for (const auto& problem : c->problems())
            std::cout << "  but " << problem << std::endl;

        consoles.push_back (std::move (c));
    }

    while (stopRequested == 0)
    {
        for (auto& c : consoles)
            if (c->osc.hasPendingClient())
                c->osc.acceptClient (0);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    consoles.clear();
    keyFolder.deleteRecursively();
    return 0;
}
