// The runner's consoles: what a simulated console does on its own side, and the console
// pages and dialogs of the application that a test drives.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/MainComponent.h"
#include "app/shell/PopUpHost.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/ChanConfigPopup.h"
#include "console/SourceSetup.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/calling/SIPNavigation.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/pads/PadsModeOverlay.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/settings/MultitrackConfig.h"
#include "console/setup/ChanPadsDisplay.h"
#include "console/setup/SourceBlockDigital.h"
#include "console/setup/SourceBlockMic.h"
#include "console/setup/SourceBlockPK.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/SourceSetupPK.h"
#include "engine/session/CorvaneSession.h"
#include "model/ConsoleIds.h"
#include "support/MouseEvents.h"

namespace runner
{
    namespace
    {
        /** The console pages' settings root, built once a console's page was shown. */
        VlT2Settings* consoleSettingsOf (MainComponent* main)
        {
            return main != nullptr ? dynamic_cast<VlT2Settings*> (main->getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2))
                                   : nullptr;
        }

        /** The streamer's audio setup while a streamer is the selected device. */
        PlektraAudioSetup* streamerSetupOf (const Request& r, VlT2Settings* root)
        {
            return root != nullptr && r.app->engine->selectedDevice.get().kind == DeviceKind::streamerConsole ? root->getPlektraAudioSetup()
                                                                                                              : nullptr;
        }

        /** The console keeps its reports to itself, or sends its whole state at last. */
        Answer holdAnswer (bool hold)
        {
            return [hold] (const Request& r) {
                if (auto it = world->consoles.find (r.words[1]); it != world->consoles.end())
                {
                    if (hold)
                    {
                        it->second->setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });
                    }
                    else
                    {
                        it->second->setOutgoingFilter ({});
                        it->second->sendFullState();
                    }
                }

                emit (r.words[0] + " " + r.words[1]);
                return true;
            };
        }

        /** On the device configuration's multitrack page: the USB output's pre-fader choice, which
            asks "Apply this setting now?", or a press of its Apply; then whether it asks. */
        void answerQuestion (const Request& r)
        {
            auto* main = mainOf (r);
            auto* root = consoleSettingsOf (main);

            if (root == nullptr)
            {
                emit ("question -");
                return;
            }

            auto& panel = root->getDeviceConfigPanel();
            auto& dialog = panel.getApplyDialog();

            if (r.words[1] == "usb")
            {
                main->configTab.set (0);
                main->configButton.set ((int) ConfigButtonType::Multitrack);

                // Clicked at once, as a user's clicks are delivered: each needs the one before.
                const auto clickCentre = [] (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); };

                if (auto* page = dynamic_cast<MultitrackConfig*> (panel.getPage (ConfigButtonType::Multitrack)))
                {
                    clickCentre (page->getDestinationButton (1));
                    clickCentre (*page->getUSBOutPanel().getParts().buttons[1]);
                }
            }
            else if (r.words[1] == "apply")
            {
                testsupport::click (dialog.component->getFirstButton(), { 5, 5 });
            }

            emit ("question " + juce::String (dialog.isVisible() ? 1 : 0));
        }

        /** "dialog <shown 0|1> <strips> <block> <w> <h> <parts>" of the selected console's channel
            configuration dialog. */
        void answerChannelDialog (const Request& r)
        {
            auto* main = mainOf (r);

            if (main == nullptr)
            {
                emit ("dialog -");
                return;
            }

            auto* streamer = streamerSetupOf (r, consoleSettingsOf (main));
            bool shown = false;
            juce::String strips ("-"), name ("-");
            juce::Component* block = nullptr;

            if (streamer != nullptr)
            {
                strips.clear();

                for (auto& button : streamer->onOffButtons)
                    strips << (button->on.get() ? "1" : "0");

                auto& popUp = main->getPopUps().get<PlektraConfigPopup>();
                auto& setup = popUp.getContent().getSourceSetup();
                shown = popUp.isShowing();
                block = setup.getVisibleBlock();
                const std::pair<juce::Component*, const char*> names[] { { &setup.getMicBlock(), "mic" }, { &setup.getInstBlock(), "inst" }, { &setup.getHeadsetBlock(), "headset" }, { &setup.getWifiBlock(), "wifi" }, { &setup.getUsb2Block(), "usb2" } };

                for (const auto& [candidate, text] : names)
                    if (candidate == block)
                        name = text;
            }
            else
            {
                auto& popUp = main->getPopUps().get<ChanConfigPopup>();
                shown = popUp.isShowing();

                if (auto* content = popUp.getContent())
                {
                    auto& setup = content->getSourceSetup();
                    block = setup.getVisibleBlock();

                    if (block != nullptr)
                        name = block == setup.getMicBlock()                         ? "mic"
                             : block == setup.getPadsDisplay()                      ? "pads"
                             : block == &setup.getUsb2Block()                       ? "usb2"
                             : block == &setup.getCallingDisplay()                  ? "calling"
                             : dynamic_cast<SourceBlockDigital*> (block) != nullptr ? "digital"
                                                                                    : "other";
                }
            }

            if (block != nullptr && name == "-")
                name = "other";

            int parts = 0;
            const std::function<void (juce::Component&)> count = [&] (juce::Component& c) {
                for (auto* child : c.getChildren())
                    if (child->isVisible() && ! child->getBounds().isEmpty())
                    {
                        ++parts;
                        count (*child);
                    }
            };

            if (block != nullptr && block->isShowing())
                count (*block);

            emit ("dialog " + juce::String (shown ? 1 : 0) + " " + strips + " " + name + " " + juce::String (block != nullptr ? block->getWidth() : 0) + " "
                  + juce::String (block != nullptr ? block->getHeight() : 0) + " " + juce::String (parts));
        }

        /** As a channel strip's gear asks for it: the streamer's strips name the channel they
            configure (after the channel is selected on the console, as only the selected strip's
            gear can be pressed), the mixing consoles' strips ask for their window. */
        bool answerChannel (const Request& r)
        {
            auto* main = mainOf (r);

            if (main == nullptr)
                return false;

            const auto channel = r.words[1].getIntValue();

            if (auto* streamer = streamerSetupOf (r, consoleSettingsOf (main)))
            {
                if (channel >= 0 && channel < (int) streamer->onOffButtons.size())
                    streamer->onOffButtons[(size_t) channel]->triggerClick();

                main->streamerConfigIndex.set (channel);
            }
            else
            {
                main->channelConfigRequested (channel);
            }

            emit ("channel " + r.words[1]);
            return true;
        }

        /** The console's pad editor: "open" presses its home button, then the Transfer Mode
            prompt's Continue; an index and a type select that pad and give it the type, as its
            tile and its type tab do. */
        bool answerPads (const Request& r)
        {
            auto* main = mainOf (r);

            if (main == nullptr)
                return false;

            auto* root = consoleSettingsOf (main);
            auto* pads = root != nullptr ? root->getPadsPage() : nullptr;
            const auto centre = [] (juce::Component& c) { return juce::Point<int> { c.getWidth() / 2, c.getHeight() / 2 }; };

            if (pads != nullptr && r.words[1] == "open")
            {
                testsupport::click (root->getHomePage()->getPadsButton(), centre (root->getHomePage()->getPadsButton()));
                testsupport::click (pads->getTransferOverlay().getContinueButton(), centre (pads->getTransferOverlay().getContinueButton()));
            }
            else if (pads != nullptr && r.words.size() == 3)
            {
                pads->onBankPadClicked (r.words[1].getIntValue());
                pads->setPadType (r.words[2].getIntValue());
            }

            emit ("pads " + juce::String (pads != nullptr ? 1 : 0));
            return true;
        }
    }

    void addConsoleCommands (CommandTable& table)
    {
        table.add ("hold <serial>", "the console keeps its reports to itself; prints \"hold <serial>\"", holdAnswer (true));
        table.add ("release <serial>", "the console reports again, its whole state first; prints \"release <serial>\"", holdAnswer (false));

        table.add ("console <serial> <node> <property> <value>",
                   "the console changes one of its own values as a user on it would (true/false a flag, a whole number a number, anything "
                   "else text); prints \"console <serial> 0|1\"",
                   [] (const Request& r) {
                       const auto& text = r.words[4];
                       const juce::var value = text == "true" || text == "false" ? juce::var (text == "true")
                                             : text.containsOnly ("-0123456789") ? juce::var (text.getIntValue())
                                                                                 : juce::var (text);
                       auto it = world->consoles.find (r.words[1]);

                       if (it != world->consoles.end())
                           it->second->setProperty ({ juce::Identifier (r.words[2]) }, -1, juce::Identifier (r.words[3]), value);

                       emit ("console " + r.words[1] + " " + juce::String (it != world->consoles.end() ? 1 : 0));
                   });

        table.add ("refuse <serial> <n>", "the console refuses its next n installs, whatever the package; prints \"refuse <serial>\"",
                   [] (const Request& r) {
                       if (auto it = world->consoles.find (r.words[1]); it != world->consoles.end())
                           it->second->refuseNextInstalls (r.words[2].getIntValue());

                       emit ("refuse " + r.words[1]);
                   });

        table.add ("installs <serial>", "prints \"installs <serial> <install commands> <firmware>\" of the console (\"- -\" for none)",
                   [] (const Request& r) {
                       auto it = world->consoles.find (r.words[1]);
                       emit ("installs " + r.words[1] + " "
                             + (it != world->consoles.end() ? juce::String (it->second->getInstallAttempts()) + " " + it->second->getFirmwareVersion().toString()
                                                            : juce::String ("- -")));
                   });

        table.add ("transfer <serial>", "prints \"transfer <serial> <the console's transferModeType, or ->\"", [] (const Request& r) {
            auto it = world->consoles.find (r.words[1]);
            const auto value = it != world->consoles.end() ? it->second->getProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::transferModeType)
                                                           : juce::var();
            emit ("transfer " + r.words[1] + " " + (value.isVoid() ? juce::String ("-") : value.toString()));
        });

        table.add ("drive <console-id> <folder>",
                   "as the storage layer does once a console in transfer mode shows its drive: that folder is the console's recordings "
                   "folder; prints \"drive 0|1\"",
                   [] (const Request& r) {
                       if (r.session == nullptr)
                           return false;

                       bool found = false;

                       for (auto key : r.session->getConnectedDeviceUIDs())
                           if (isConsoleKind (key.kind) && juce::String (key.id) == r.words[1])
                           {
                               r.session->getConsoleState (key).mountedVolumePath.set (r.words[2]);
                               found = true;
                           }

                       emit ("drive " + juce::String (found ? 1 : 0));
                       return true;
                   });

        table.add ("dialog",
                   "prints \"dialog <shown 0|1> <strips> <block> <w> <h> <parts>\" of the selected console's channel configuration dialog: "
                   "the streamer's strips shown selected (a digit each; - on a mixing console), the source block its left column shows "
                   "(mic, inst, headset, wifi, usb2, digital, pads, calling, other or -), its size and how many components show in it",
                   answerChannelDialog);

        table.add ("question", "prints \"question <shown 0|1>\" of the multitrack page's question (\"question -\" without a console page)",
                   answerQuestion);
        table.add ("question usb", "on the console's multitrack page, chooses the USB output's pre-fader, which asks first; prints as question",
                   answerQuestion);
        table.add ("question apply", "presses the question's Apply; prints as question", answerQuestion);

        table.add ("plektrainfo", "asks for the streamer's device information pop-up, as its device page does; prints \"plektrainfo 1\"",
                   [] (const Request& r) {
                       if (auto* main = mainOf (r))
                       {
                           main->plektraInfoRequested (true);
                           emit ("plektrainfo 1");
                           return true;
                       }

                       return false;
                   });

        table.add ("mode <n>", "sets the console pages' UI mode; prints \"mode <n>\"", [] (const Request& r) {
            if (r.app == nullptr || r.app->engine == nullptr)
                return false;

            r.app->engine->uiMode.set ((VLT2UIMode) r.words[1].getIntValue());
            emit ("mode " + r.words[1]);
            return true;
        });

        table.add ("config <tab> <page>", "sets the device configuration's tab, then its page, as the tab row and the selector do; prints \"config <tab> <page>\"",
                   [] (const Request& r) {
                       auto* main = mainOf (r);

                       if (main == nullptr)
                           return false;

                       main->configTab.set (r.words[1].getIntValue());
                       main->configButton.set (r.words[2].getIntValue());
                       emit ("config " + r.words[1] + " " + r.words[2]);
                       return true;
                   });

        table.add ("channel <n>",
                   "asks for channel n's configuration window as its strip's gear does (the streamer's selects the channel on the console "
                   "first); prints \"channel <n>\"",
                   answerChannel);

        table.add ("calling <open|close>", "opens the calling window on its home page, as a calling strip's configuration does, or closes it; prints \"calling <what>\"",
                   [] (const Request& r) {
                       auto* main = mainOf (r);

                       if (main == nullptr)
                           return false;

                       if (r.words[1] == "open")
                           main->sipConfigNavigation.set ({ SIPUtils::SIPConfigNav::Home });

                       main->callingWindowRequested (r.words[1] == "open");
                       emit ("calling " + r.words[1]);
                       return true;
                   });

        table.add ("pads open", "opens the console's pad editor and presses its Transfer Mode Continue; prints \"pads 0|1\"", answerPads);
        table.add ("pads <index> <type>", "selects that pad of the pad editor and gives it the type; prints \"pads 0|1\"", answerPads);
    }
}
