// The runner's view of the application's shell: its main window and title bar, the sidebar's
// tiles, the pages and overlays over them, message boxes and file choosers.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/MainComponent.h"
#include "app/SiblingApps.h"
#include "app/shell/DeviceOverlays.h"
#include "app/shell/PopUpHost.h"
#include "app/shell/TitleBar.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/ConsoleTiles.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "app/windows/OnboardRecordingsWindow.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/DeviceKinds.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"

namespace runner
{
    namespace
    {
        /** The tile is the device's; a console's tile, held back or not, is found by its id alone
            when asked. */
        bool isTileOf (const DeviceComponent& tile, DeviceUID key, bool consoleById)
        {
            return tile.uid == key || (consoleById && isConsoleKind (key.kind) && tile.uid.id == key.id);
        }
    }

    bool clickSidebarTile (MainComponent& main, DeviceUID key, bool consoleById)
    {
        for (auto* tile : main.getSidebar().getList().getTiles())
        {
            if (isTileOf (*tile, key, consoleById))
            {
                testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
                return true;
            }
        }

        return false;
    }

    namespace
    {
        juce::String rectangleText (juce::Rectangle<int> r)
        {
            return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
        }

        /** "<model page shown in settings, or ->|<lock-outs shown over the window, comma-separated>". */
        juce::String describePage (const Request& r)
        {
            auto* main = mainOf (r);

            if (main == nullptr)
                return "-|";

            auto& settings = main->getRightPanel().getSettingsPage();
            const auto& pages = settings.getPages();
            const std::pair<const char*, const SettingsModelPage*> named[] {
                { "ydMicro", &pages.ydMicro },
                { "vlT2", &pages.vlT2 },
                { "clLumo2", &pages.clLumo2 },
                { "kvUsbPlus", &pages.kvUsbPlus },
                { "wLumo2", &pages.wLumo2 },
                { "wPeska", &pages.wPeska },
                { "wDravik", &pages.wDravik },
                { "wSarn", &pages.wSarn },
                { "txPairing1", &pages.txPairing1 },
                { "txPairing2", &pages.txPairing2 },
                { "talvoUsb", &pages.talvoUsb },
                { "kv1FifthGen", &pages.kv1FifthGen },
                { "quenlor", &pages.quenlor },
            };
            juce::String shown ("-");

            for (const auto& [name, page] : named)
                if (page->component != nullptr && page->component->isShowing())
                    shown = name;

            juce::StringArray lockouts;
            std::function<void (juce::Component&)> collect = [&] (juce::Component& c) {
                if (! c.isVisible())
                    return;

                if (auto* reset = dynamic_cast<ResetDeviceLockout*> (&c))
                    lockouts.add (reset->getPanel().getHeading().getText());
                else if (auto* lockout = dynamic_cast<LockoutOverlays*> (&c))
                    lockouts.add (lockout->getDescription());

                for (auto* child : c.getChildren())
                    collect (*child);
            };
            collect (*main);
            return shown + "|" + lockouts.joinIntoString (",");
        }

        void answerWindow (const Request& r)
        {
            auto& desktop = juce::Desktop::getInstance();
            int visibleWindows = 0;

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
                    ++visibleWindows;

            const auto* window = mainWindowOf (r);
            const auto bounds = window != nullptr ? window->getScreenBounds() : juce::Rectangle<int>();
            emit ("window " + juce::String (window != nullptr && window->isVisible() ? 1 : 0) + " " + juce::String (bounds.getWidth()) + " "
                  + juce::String (bounds.getHeight()) + " " + juce::String (visibleWindows) + " " + juce::String (bounds.getX()) + " "
                  + juce::String (bounds.getY()));
        }

        /** The sidebar's visible tiles: key, "outdated" (with its badge colour) or "device", and
            an outdated tile's name. */
        void answerTiles (const Request& r)
        {
            juce::StringArray out;

            if (auto* main = mainOf (r))
            {
                for (auto* tile : main->getSidebar().getList().getTiles())
                {
                    if (! tile->isVisible())
                        continue;

                    if (auto* outdated = dynamic_cast<OutdatedDevice*> (tile))
                        out.add (keyText (tile->uid) + ":outdated:" + outdated->getUpdateBadgeColour().toDisplayString (false) + ":"
                                 + outdated->getNameLabel().getText());
                    else
                        out.add (keyText (tile->uid) + ":device::");
                }
            }

            emit ("tiles " + out.joinIntoString ("|"));
        }

        /** Where the device's tile in the sidebar is on the screen, for a click through the
            display. */
        void answerWhere (const Request& r)
        {
            juce::String bounds ("-");
            const auto key = world->keyOf (r.words[1]);

            if (auto* main = mainOf (r); main != nullptr && key.has_value())
                for (auto* tile : main->getSidebar().getList().getTiles())
                    if (bounds == "-" && tile->isShowing() && isTileOf (*tile, *key, true))
                        bounds = rectangleText (tile->getScreenBounds());

            emit ("where " + r.words[1] + " " + bounds);
        }

        void answerShell (const Request& r)
        {
            juce::StringArray out;

            if (auto* main = mainOf (r))
            {
                auto& engine = *r.app->engine;
                auto& panel = main->getRightPanel();
                out.add (keyText (engine.selectedDevice.get()));
                out.add (keyText (engine.audioSetupDevice.get()));
                out.add (juce::String ((int) engine.uiMode.get()));
                out.add (juce::String (main->getPopUps().get<SyncingOverlay>().isVisible() ? 1 : 0));
                out.add (juce::String (main->getPopUps().get<NoDevicesOverlay>().isVisible() ? 1 : 0));
                out.add (juce::String (panel.getHint().isVisible() ? 1 : 0));
                out.add (juce::String (panel.getSettingsPage().isVisible() ? 1 : 0));
                out.add (juce::String (main->getMultipleDevicesAlert() != nullptr ? 1 : 0));
                int tiles = 0;

                for (auto* tile : main->getSidebar().getList().getTiles())
                    tiles += tile->isVisible() ? 1 : 0;

                out.add (juce::String (tiles));

                // The consoles attached for synchronisation.
                juce::StringArray attached;

                for (auto key : r.session->getConnectedDeviceUIDs())
                    if (isConsoleKind (key.kind) && r.session->getConsoleState (key).attached.get())
                        attached.add (juce::String (key.id));

                out.add (attached.isEmpty() ? "-" : attached.joinIntoString (","));

                // The video console's settings page, when it shows: its class and its console.
                const auto& quenlor = panel.getSettingsPage().getPages().quenlor.component;
                auto* videoPage = dynamic_cast<QuenlorSettings*> (quenlor.get());
                out.add (videoPage != nullptr && videoPage->isShowing() ? "QuenlorSettings@" + keyText (videoPage->deviceUid.get())
                                                                        : juce::String ("-"));
            }

            emit ("shell " + out.joinIntoString (" "));
        }

        /** The onboard recordings prompt: its state and layout, after a press of its box or of
            Continue when asked. */
        bool answerOnboard (const Request& r)
        {
            auto* main = mainOf (r);

            if (main == nullptr)
                return false;

            auto& prompt = main->getPopUps().get<OnboardRecordingsWindow>();
            auto& content = prompt.getContent();

            auto press = [] (juce::Button& b) { testsupport::click (b, b.getLocalBounds().getCentre()); };

            if (r.words[1] == "tick")
                press (content.getDontAskToggle());
            else if (r.words[1] == "continue")
                press (content.getContinueButton());

            emit ("onboard " + juce::String (prompt.isOpen.get() ? 1 : 0) + " " + juce::String (prompt.isOnDesktop() && prompt.isVisible() ? 1 : 0) + " "
                  + juce::String (content.getDontAskToggle().getToggleState() ? 1 : 0) + " "
                  + juce::String (main->getPopUps().getDimmer().isVisible() ? 1 : 0) + " " + rectangleText (prompt.getScreenBounds()) + " "
                  + rectangleText (content.getBounds()) + " " + rectangleText (content.getDontAskToggle().getBounds()) + " "
                  + rectangleText (content.getContinueButton().getBounds()) + " " + juce::String (r.app->settings->dontAskAutomount.get() ? 1 : 0));
            return true;
        }

        /** The message box open over a window, as JUCE's asynchronous boxes show it. */
        juce::AlertWindow* openAlert()
        {
            auto* manager = juce::ModalComponentManager::getInstance();

            for (int i = 0; i < manager->getNumModalComponents(); ++i)
                if (auto* open = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
                    return open;

            return nullptr;
        }

        /** The main window, its title bar and what shows over it. */
        void addMainWindowCommands (CommandTable& table)
        {
            table.add ("window", "prints \"window <visible> <w> <h> <visible desktop windows> <x> <y>\" of the main window", answerWindow);

            table.add ("click <close|minimise>", "clicks that button of the main window's title bar; prints \"click <button> 0|1\"", [] (const Request& r) {
                juce::Button* button = nullptr;

                if (auto* window = mainWindowOf (r))
                {
                    if (r.words[1] == "close")
                        button = window->getCloseButton();
                    else if (r.words[1] == "minimise")
                        button = window->getMinimiseButton();
                }

                if (button != nullptr)
                    button->triggerClick();

                emit ("click " + r.words[1] + " " + juce::String (button != nullptr ? 1 : 0));
            });

            table.add ("suspended", "prints \"suspended 0|1\" of the application", [] (const Request& r) {
                emit ("suspended " + juce::String (r.app != nullptr && r.app->isSuspended.get() ? 1 : 0));
            });

            table.add ("lock", "prints \"lock 0|1\": the application's own lock is held", [] (const Request& r) {
                emit ("lock " + juce::String (r.app != nullptr && r.app->instanceLock != nullptr && r.app->instanceLock->isHeld() ? 1 : 0));
            });

            table.add ("restart", "emits the application's restart signal; prints \"restart 1\"", [] (const Request& r) {
                if (r.app != nullptr)
                    r.app->restartSignal();

                emit ("restart 1");
            });

            table.add ("busy", "prints \"busy <shown 0|1> |<text>|\" of the main window's progress overlay", [] (const Request& r) {
                auto* main = mainOf (r);
                auto* overlay = main != nullptr ? &main->getPopUps().get<VLZProgressOverlay>() : nullptr;
                emit ("busy " + juce::String (overlay != nullptr && overlay->isVisible() ? 1 : 0) + " |" + (overlay != nullptr ? overlay->message.get() : juce::String())
                      + "|");
            });

            table.add ("back", "clicks the title bar's own Back; prints \"back 0|1\" (0 when it is not shown)", [] (const Request& r) {
                juce::Button* back = nullptr;

                if (auto* window = mainWindowOf (r))
                    if (auto* panel = dynamic_cast<CorvaneLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton()))
                        back = &panel->getBackButton();

                const auto shown = back != nullptr && back->isShowing() && back->isEnabled();

                if (shown)
                    back->triggerClick();

                emit ("back " + juce::String (shown ? 1 : 0));
            });

            table.add ("dismiss", "closes the multiple-devices alert; prints \"dismiss 0|1\" (0 when none shows)", [] (const Request& r) {
                auto* main = mainOf (r);
                auto* alert = main != nullptr ? main->getMultipleDevicesAlert() : nullptr;

                if (alert != nullptr)
                    alert->exitModalState (0);

                emit ("dismiss " + juce::String (alert != nullptr ? 1 : 0));
            });

            table.add ("popups", "prints \"popups <class>,...\" (or \"-\") of what shows over the main component, the sidebar and the page area aside",
                       [] (const Request& r) {
                           juce::StringArray shown;

                           if (auto* main = mainOf (r))
                               for (auto* child : main->getChildren())
                                   if (child->isVisible() && child != &main->getSidebar() && child != &main->getRightPanel())
                                       shown.add (typeid (*child).name());

                           emit ("popups " + (shown.isEmpty() ? juce::String ("-") : shown.joinIntoString (",")));
                       });

            table.add ("appsettings <0|1>", "hides or shows the application settings page, as its title-bar button does; prints \"appsettings <0|1>\"",
                       [] (const Request& r) {
                           if (r.app == nullptr || r.app->engine == nullptr)
                               return false;

                           r.app->engine->appSettingsVisible.set (r.words[1] == "1");
                           emit ("appsettings " + r.words[1]);
                           return true;
                       });

            table.add ("quit", "asks the application to quit", [] (const Request& r) {
                if (r.app != nullptr)
                    r.app->systemRequestedQuit();
                else
                    juce::JUCEApplicationBase::quit();
            });
        }

        /** The sidebar's tiles and the pages and prompts they open. */
        void addSidebarCommands (CommandTable& table)
        {
            table.add ("tiles", "prints \"tiles <id:kind>:outdated:<badge colour>:<name>|<id:kind>:device::|...\" of the sidebar's visible tiles",
                       answerTiles);

            table.add ("press <serial|address>",
                       "clicks that device's sidebar tile (a console's, held back or not, found by its id), as code does: a modal box does not "
                       "hold the click back; prints \"press <serial> 0|1\"",
                       [] (const Request& r) {
                           const auto key = world->keyOf (r.words[1]);
                           auto* main = mainOf (r);
                           const auto pressed = main != nullptr && key.has_value() && clickSidebarTile (*main, *key, true);
                           emit ("press " + r.words[1] + " " + juce::String (pressed ? 1 : 0));
                       });

            table.add ("where <serial>",
                       "prints \"where <serial> <x y w h on screen>\" of that device's sidebar tile, or \"where <serial> -\" while none shows",
                       answerWhere);

            table.add ("settings <serial>",
                       "opens the settings of the selected device that opens on its recordings, as the title bar's settings button does; "
                       "prints \"settings <serial> 0|1\"",
                       [] (const Request& r) {
                           const auto key = world->keyOf (r.words[1]);
                           const auto shown = r.app != nullptr && r.app->engine != nullptr && key.has_value() && r.app->engine->selectedDevice.get() == *key;

                           if (shown)
                               r.app->engine->audioSetupDevice.set (*key);

                           emit ("settings " + r.words[1] + " " + juce::String (shown ? 1 : 0));
                       });

            table.add ("shell",
                       "prints \"shell <selected id:kind> <settings id:kind> <ui mode> <synchronising overlay> <no-device overlay> <hint> "
                       "<settings page> <multiple-devices alert> <visible tiles> <attached console ids, comma-separated, or -> "
                       "<QuenlorSettings@<id:kind> while the video console's page shows, or ->\" (flags 0|1)",
                       answerShell);

            table.add ("page",
                       "prints \"page <model page shown in settings, or ->|<lock-outs shown, comma-separated>\", the page one of ydMicro vlT2 "
                       "clLumo2 kvUsbPlus wLumo2 wPeska wDravik wSarn txPairing1 txPairing2 talvoUsb kv1FifthGen quenlor",
                       [] (const Request& r) { emit ("page " + describePage (r)); });

            const auto* onboardHelp = "prints \"onboard <open> <on desktop> <ticked> <main dimmed> <window x y w h> <content x y w h> <box x y w h> "
                                      "<button x y w h> <don't-ask setting>\" of the onboard recordings prompt";
            table.add ("onboard", onboardHelp, answerOnboard);

            table.add ("onboard tick", "presses the onboard recordings prompt's tick box, then prints as onboard", answerOnboard);

            table.add ("onboard continue", "presses the onboard recordings prompt's Continue, then prints as onboard", answerOnboard);
        }

        /** Message boxes and file choosers. */
        void addDialogCommands (CommandTable& table)
        {
            table.add ("alert", "prints \"alert <open 0|1>|<message>\" of JUCE's message box open over a window", [] (const Request&) {
                auto* open = openAlert();
                emit ("alert " + juce::String (open != nullptr ? 1 : 0) + "|" + (open != nullptr ? open->getDescription().replace ("\n", "\\n") : juce::String()));
            });

            table.add ("alert press <button-text>...", "presses that button of the open message box; prints \"alert press 0|1\"", [] (const Request& r) {
                auto* open = openAlert();
                const auto text = r.words.joinIntoString (" ", 2);
                juce::Button* found = nullptr;

                for (auto* child : open != nullptr ? open->getChildren() : juce::Array<juce::Component*>())
                    if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                        found = b;

                if (found != nullptr)
                    found->triggerClick();

                emit ("alert press " + juce::String (found != nullptr ? 1 : 0));
            });

            table.add ("chooser <path|cancel>...",
                       "the file and folder choosers answer with that path (cancel: are cancelled) from now on, a moment after they open; each "
                       "opening prints \"chooser <title>|folder|file\"; prints \"chooser set\"",
                       [] (const Request& r) {
                           const auto path = r.after (1);
                           chooserAnswer = path == "cancel" ? juce::File() : juce::File (path);
                           emit ("chooser set");
                       });
        }
    }

    void addShellCommands (CommandTable& table)
    {
        addMainWindowCommands (table);
        addSidebarCommands (table);
        addDialogCommands (table);
    }
}
