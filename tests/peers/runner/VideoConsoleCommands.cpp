// The runner's video consoles: the simulated consoles on loopback and what they heard, and
// the application's settings pages and show window for a video console.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/MainComponent.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/kit/QuenlorShowComponent.h"
#include "videoconsole/ui/kit/QuenlorShowWindow.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorInfoPanel.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"

#include <deque>

#include <sys/stat.h>

namespace runner
{
    QuenlorSettings* shownVideoPage (const Request& r)
    {
        auto* main = mainOf (r);

        if (main == nullptr)
            return nullptr;

        auto* page = dynamic_cast<QuenlorSettings*> (main->getRightPanel().getSettingsPage().getPages().quenlor.component.get());
        return page != nullptr && page->isShowing() ? page : nullptr;
    }

    namespace
    {
        /** Reports, once, the first paint of the video console's settings page with the
            console's link up, timed from when it was installed. */
        class VideoPageProbe : public juce::Component
        {
        public:
            VideoPageProbe (Session& s, DeviceUID k) : session (s), key (k), start (juce::Time::getMillisecondCounterHiRes())
            {
                setInterceptsMouseClicks (false, false);
                setOpaque (false);
                // The page may have painted before the link came up: it paints once more then.
                linkWatch = session.findSessionInfo (key).video.oscLinkUp.changed.connect ([this] (bool) { repaint(); });
            }

            void paint (juce::Graphics&) override
            {
                if (reported || ! session.findSessionInfo (key).video.oscLinkUp.get())
                    return;

                reported = true;
                emit ("video shown " + juce::String (juce::Time::getMillisecondCounterHiRes() - start, 1));
            }

        private:
            Session& session;
            const DeviceUID key;
            const double start;
            bool reported = false;
            sigslot::scoped_connection linkWatch;
        };

        std::unique_ptr<VideoPageProbe> videoPageProbe;

        void watchVideoPage (MainComponent& main, Session& session, DeviceUID key)
        {
            // Built now if the console's page was never shown: the click builds it anyway.
            auto* page = main.getRightPanel().getSettingsPage().getPage (&SettingsModelPages::quenlor);

            if (page == nullptr)
                return;

            videoPageProbe = std::make_unique<VideoPageProbe> (session, key);
            videoPageProbe->setBounds (0, 0, 1, 1);
            page->addAndMakeVisible (*videoPageProbe);
        }

        /** What the show window's file choosers answer, in turn; once they are used up, a
            cancel. */
        std::deque<juce::File> showChooserAnswers;
        bool showChooserAnswersInstalled = false;

        /** The next file chooser answers that file or folder. */
        void answerNextChooser (const juce::File& answer)
        {
            if (! showChooserAnswersInstalled)
            {
                showChooserAnswersInstalled = true;
                FileChoosers::setPresenter ([] (const FileChoosers::Request&, FileChoosers::Result result) {
                    juce::File next;

                    if (! showChooserAnswers.empty())
                    {
                        next = showChooserAnswers.front();
                        showChooserAnswers.pop_front();
                    }

                    result (next);
                });
            }

            showChooserAnswers.push_back (answer);
        }

        /** The simulated console at that address, or null. */
        VideoConsole* videoConsoleAt (const juce::String& address)
        {
            const auto it = world->videoConsoles.find (address);
            return it != world->videoConsoles.end() ? it->second.get() : nullptr;
        }

        /** "<count>|<message>|<message>..." of the messages. */
        juce::String countedMessages (const juce::StringArray& lines)
        {
            return juce::String (lines.size()) + (lines.isEmpty() ? juce::String() : "|" + lines.joinIntoString ("|"));
        }

        /** The console reports a message: arguments as "i:<int>", "f:<float>" or "s:<text>" ("_"
            in a text is a space). */
        void answerVideoReport (const Request& r)
        {
            const auto& words = r.words;
            auto* console = videoConsoleAt (words[2]);
            juce::OSCMessage message { juce::OSCAddressPattern (words[3]) };
            auto valid = console != nullptr && words[3].startsWith ("/");

            for (int i = 4; i < words.size() && valid; ++i)
            {
                const auto tag = words[i].upToFirstOccurrenceOf (":", false, false);
                const auto value = words[i].fromFirstOccurrenceOf (":", false, false);

                if (tag == "i")
                    message.addInt32 (value.getIntValue());
                else if (tag == "f")
                    message.addFloat32 (value.getFloatValue());
                else if (tag == "s")
                    message.addString (value.replaceCharacter ('_', ' '));
                else
                    valid = false;
            }

            emit ("video report " + juce::String (valid && console->osc.report (message) ? 1 : 0));
        }

        /** The device configuration's system page on one of its panels, as its tab and its side
            buttons choose them. */
        void answerVideoSystem (const Request& r)
        {
            const std::map<juce::String, QuenlorSystemPanel::Mode> modes { { "date", QuenlorSystemPanel::Mode::DateAndTime },
                                                                           { "storage", QuenlorSystemPanel::Mode::Storage },
                                                                           { "bluetooth", QuenlorSystemPanel::Mode::Bluetooth },
                                                                           { "info", QuenlorSystemPanel::Mode::Info } };
            auto* page = shownVideoPage (r);
            const auto mode = modes.find (r.words[2]);
            const auto shown = page != nullptr && mode != modes.end();

            if (shown)
            {
                page->getDeviceConfig().getSystemPanel().mode.set (mode->second);
                mainOf (r)->videoUiMode.set (7);
            }

            emit ("video system " + juce::String (shown ? 1 : 0));
        }

        /** The stream profiles page: whether it shows, its rows, what its name and server fields
            hold, how many characters its key field holds (never the key) and whether Save is
            enabled. */
        void answerVideoProfiles (const Request& r)
        {
            auto* page = shownVideoPage (r);

            if (page == nullptr)
            {
                emit ("video profiles -");
                return;
            }

            auto& profiles = page->getStreamProfiles();
            juce::StringArray rows;

            for (auto& row : profiles.getRows())
                rows.add (row->getName());

            emit ("video profiles " + juce::String (profiles.isShowing() ? 1 : 0) + "|" + rows.joinIntoString (",") + "|" + profiles.getNameEditor().getText() + "|"
                  + profiles.getServerEditor().getText() + "|" + juce::String (profiles.getStreamKeyEditor().getTotalNumChars()) + "|"
                  + juce::String (profiles.getSaveButton().isEnabled() ? 1 : 0));
        }

        /** A click on the video console's tile; "video shown <ms>" follows once its settings page
            has painted with the console's link up. */
        void answerPressVideo (const Request& r)
        {
            bool pressed = false;
            const auto key = world->keyOf (r.words[2]);

            if (auto* main = mainOf (r); main != nullptr && key.has_value())
            {
                watchVideoPage (*main, *r.session, *key);
                pressed = clickSidebarTile (*main, *key, false);
            }

            emit ("press video " + r.words[2] + " " + juce::String (pressed ? 1 : 0));
        }

        /** The show window's component, while the video settings page shows its show tile. */
        QuenlorShowComponent* showComponentOf (const Request& r)
        {
            auto* page = shownVideoPage (r);
            return page != nullptr ? &page->getShowButton().getShowWindow().getShowComponent() : nullptr;
        }

        /** Import or Export pressed, the chooser answering that folder (Import asks first). */
        bool answerShowTransfer (const Request& r)
        {
            auto* component = showComponentOf (r);

            if (component == nullptr)
                return false;

            auto& button = r.words[1] == "import" ? component->getImportButton() : component->getExportButton();
            const auto pressed = component->isShowing() && button.isEnabled();

            // Clicked at once (not posted), so that its chooser is answered before the next command.
            if (pressed)
            {
                answerNextChooser (juce::File (r.after (2)));
                testsupport::click (button, button.getLocalBounds().getCentre());
            }

            emit ("show " + r.words[1] + " " + juce::String (pressed ? 1 : 0));
            return true;
        }

        /** The simulated consoles' own side: what they are, report and heard. */
        void addSimulatedVideoConsoleCommands (CommandTable& table)
        {
            table.add ("video <address> <firmware> [bare]",
                       "a simulated video console at that loopback address (auto: a free one) for discovery to find, answering with that "
                       "firmware (current: the one the application supports) and OSC, with the studio show, its files and its picture (bare: "
                       "none); prints \"video <address> 1\", or \"video - 0\" when it cannot listen there or the runner runs without "
                       "--discover, after \"console problem <address> <what>\" for each part that did not start",
                       [] (const Request& r) {
                           const auto firmware = r.words[2] == "current" ? juce::String (CorvaneApplication::videoConsoleReferenceVersion) : r.words[2];
                           const auto address = world->addVideoConsole (r.words[1] == "auto" ? juce::String() : r.words[1], firmware, r.words.size() == 4);
                           emit ("video " + address.value_or ("-") + " " + juce::String (address.has_value() ? 1 : 0));
                       });

            table.add ("video stop <address>", "the console stops answering; prints \"video stop 0|1\"", [] (const Request& r) {
                emit ("video stop " + juce::String (world->removeVideoConsole (r.words[2]) ? 1 : 0));
            });

            table.add ("video clients <address>", "prints \"video clients <OSC links the console holds>\" (it accepts one at a time)", [] (const Request& r) {
                const std::scoped_lock sl (world->acceptor.lock);
                auto* console = videoConsoleAt (r.words[2]);
                emit ("video clients " + juce::String (console != nullptr && console->osc.hasClient() ? 1 : 0));
            });

            table.add ("video log <address>", "prints \"video log <n>|<message>|...\" of everything the console received, in order", [] (const Request& r) {
                const std::scoped_lock sl (world->acceptor.lock);
                juce::StringArray lines;

                if (auto* console = videoConsoleAt (r.words[2]))
                    for (const auto& received : console->osc.received())
                        lines.add (peers::SimulatedVideoConsole::describe (received.message));

                emit ("video log " + countedMessages (lines));
            });

            table.add ("video received <address> <path>",
                       "prints \"video received <n>|<message>|...\" of the messages the console received at that address, as "
                       "SimulatedVideoConsole::describe writes them",
                       [] (const Request& r) {
                           juce::StringArray lines;

                           if (auto* console = videoConsoleAt (r.words[2]))
                               for (const auto& received : console->osc.received())
                                   if (received.address == r.words[3])
                                       lines.add (peers::SimulatedVideoConsole::describe (received.message));

                           emit ("video received " + countedMessages (lines));
                       });

            table.add ("video report <address> <path> [<argument>...]",
                       "the console reports that message, each argument i:<int>, f:<float> or s:<text> (\"_\" a space); prints \"video report 0|1\"",
                       answerVideoReport);

            table.add ("video lock <address> <n>", "the console reports its lock n; prints \"video lock 0|1\"", [] (const Request& r) {
                const std::scoped_lock sl (world->acceptor.lock);
                auto* console = videoConsoleAt (r.words[2]);
                const auto sent = console != nullptr && console->osc.report ("/device/target_locked", { juce::OSCArgument (r.words[3].getIntValue()) });
                emit ("video lock " + juce::String (sent ? 1 : 0));
            });

            table.add ("video refuse <address> <0|1>",
                       "the console's file side refuses (1) or allows again (0) writing into its media folder, as a card gone read-only; prints "
                       "\"video refuse 0|1\"",
                       [] (const Request& r) {
                           const std::scoped_lock sl (world->acceptor.lock);
                           auto* console = videoConsoleAt (r.words[2]);
                           const auto folder = console != nullptr ? console->getMediaFolder() : juce::File();
                           const auto done = folder.isDirectory() && ::chmod (folder.getFullPathName().toRawUTF8(), r.words[3] == "1" ? 0555 : 0755) == 0;
                           emit ("video refuse " + juce::String (done ? 1 : 0));
                       });
        }

        /** The application's side of its video consoles: their slots, their settings pages and show window. */
        void addVideoPageCommands (CommandTable& table)
        {
            table.add ("video", "prints \"video <address>:<slot>:<name> ...\" of the video consoles holding a slot", [] (const Request& r) {
                juce::StringArray out;

                for (int i = 0; r.session != nullptr && i < Session::slotCount; ++i)
                    if (auto& slot = r.session->getSlot (i); ! slot.isFree() && slot.uid.kind == DeviceKind::videoConsole)
                        out.add (slot.video.ipAddress.get() + ":" + juce::String (i) + ":" + slot.name.get());

                emit ("video " + out.joinIntoString (" "));
            });

            table.add ("video tasks <address>",
                       "prints \"video tasks <n>\" of the file tasks the application queued for that console and has not started (\"-\" without one)",
                       [] (const Request& r) {
                           const auto key = world->keyOf (r.words[2]);
                           const auto held = r.session != nullptr && key.has_value() && r.session->findHeldSessionInfo (*key) != nullptr;
                           emit ("video tasks "
                                 + (held ? juce::String (r.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (*key).getTaskCount()) : juce::String ("-")));
                       });

            table.add ("video system <date|storage|bluetooth|info>", "the device configuration's system page on that panel; prints \"video system 0|1\"",
                       answerVideoSystem);

            table.add ("video logs", "presses the information panel's logs button; prints \"video logs 0|1\"", [] (const Request& r) {
                auto* page = shownVideoPage (r);
                auto* info = page != nullptr ? dynamic_cast<QuenlorSystemPanel::InfoPanel*> (page->getDeviceConfig().getSystemPanel().getSubPanels()[3]) : nullptr;
                const auto pressed = info != nullptr && info->isShowing() && info->getLogsButton().isEnabled();

                if (pressed)
                    info->getLogsButton().triggerClick();

                emit ("video logs " + juce::String (pressed ? 1 : 0));
            });

            table.add ("video profiles",
                       "prints \"video profiles <shown>|<row>,...|<name>|<server>|<characters in the key field>|<save enabled>\" of the stream "
                       "profiles page, or \"video profiles -\"",
                       answerVideoProfiles);

            table.add ("press video <address>",
                       "clicks the video console's sidebar tile; prints \"press video <address> 0|1\", then \"video shown <ms>\" once its "
                       "settings page has painted with the console's link up",
                       answerPressVideo);

            table.add ("tile <config|scene|mixer|auto|profiles>", "clicks that tile of the video console's menu page; prints \"tile <name> 0|1\"",
                       [] (const Request& r) {
                           const std::map<juce::String, QuenlorSettings::Tile> tiles {
                               { "config", QuenlorSettings::deviceConfigurationTile },
                               { "scene", QuenlorSettings::sceneBuilderTile },
                               { "mixer", QuenlorSettings::audioMixerTile },
                               { "auto", QuenlorSettings::autoSwitchingTile },
                               { "profiles", QuenlorSettings::streamProfilesTile },
                           };
                           auto* page = shownVideoPage (r);
                           const auto it = tiles.find (r.words[1]);
                           const auto pressed = page != nullptr && it != tiles.end() && page->getTile (it->second).isEnabled();

                           if (pressed)
                           {
                               auto& tile = page->getTile (it->second);
                               testsupport::click (tile, tile.getLocalBounds().getCentre());
                           }

                           emit ("tile " + r.words[1] + " " + juce::String (pressed ? 1 : 0));
                       });
            table.otherwise ("tile", [] (const Request&) {
                emit ("tile 0");
                return true;
            });

            table.add ("show open", "clicks the video settings page's show tile (its window opens); prints \"show open 0|1\"", [] (const Request& r) {
                auto* page = shownVideoPage (r);
                auto* tile = page != nullptr ? &page->getShowButton() : nullptr;
                const auto pressed = tile != nullptr && tile->isShowing() && tile->isEnabled();

                if (pressed)
                    testsupport::click (*tile, tile->getLocalBounds().getCentre());

                emit ("show open " + juce::String (pressed ? 1 : 0));
            });

            table.add ("show logo <file>...", "presses the show window's Change, whose chooser answers the file; prints \"show logo 0|1\"", [] (const Request& r) {
                auto* component = showComponentOf (r);
                const auto pressed = component != nullptr && component->isShowing() && component->getChangeButton().isEnabled();

                if (pressed)
                {
                    answerNextChooser (juce::File (r.after (2)));
                    component->getChangeButton().triggerClick();
                }

                emit ("show logo " + juce::String (pressed ? 1 : 0));
            });

            table.add ("show import <folder>...",
                       "presses the show window's Import, whose chooser answers the folder (it asks first: answer with alert press); prints "
                       "\"show import 0|1\"",
                       answerShowTransfer);
            table.add ("show export <folder>...", "presses the show window's Export, whose chooser answers the folder; prints \"show export 0|1\"",
                       answerShowTransfer);

            table.add ("show overlay", "prints \"show overlay <shown> <finished> |<message>|\" of the show window's progress overlay", [] (const Request& r) {
                auto* component = showComponentOf (r);

                if (component == nullptr)
                    return false;

                auto& overlay = component->getProgressOverlay();
                emit ("show overlay " + juce::String (overlay.shown.get() ? 1 : 0) + " " + juce::String (overlay.finished.get() ? 1 : 0) + " |"
                      + overlay.message.get() + "|");
                return true;
            });
            table.otherwise ("show", [] (const Request& r) {
                if (r.words.size() < 2)
                    return false;

                emit ("show -");
                return true;
            });
        }
    }

    void dropVideoPageProbe()
    {
        videoPageProbe = nullptr;
    }

    void addVideoConsoleCommands (CommandTable& table)
    {
        addSimulatedVideoConsoleCommands (table);
        addVideoPageCommands (table);
    }
}
