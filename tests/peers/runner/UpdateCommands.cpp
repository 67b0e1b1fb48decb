// The runner's updates: the firmware update window and its rows, the application update
// prompt and its box, and the updaters behind them.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/MainComponent.h"
#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "app/shell/PopUpHost.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"

namespace runner
{
    namespace
    {
        /** The row's controls as letters: U update, R retry, E erase, T tick, P progress bar,
            F failed, N not connected, C checking the battery, B battery low. */
        juce::String rowState (FirmwareUpdateComponent::Item& row)
        {
            juce::String letters;
            letters << (row.getUpdateButton().isVisible() ? "U" : "") << (row.getRetryButton().isVisible() ? "R" : "")
                    << (row.getEraseUpdateButton().isVisible() ? "E" : "") << (row.getTick().isVisible() ? "T" : "")
                    << (row.getProgressBar().isVisible() ? "P" : "") << (row.failed.get() ? "F" : "") << (row.connected.get() ? "" : "N")
                    << (row.getCheckState() == 1 ? "C" : "") << (row.batteryLow.get() ? "B" : "");
            return keyText (row.uid) + ":" + row.getCurrentVersionText() + ":" + row.getLatestVersionText() + ":" + (letters.isEmpty() ? "-" : letters);
        }

        FirmwareUpdateComponent::Item* findRow (FirmwareUpdateComponent& content, const juce::String& serialOrKey)
        {
            int id = serialOrKey.getIntValue();

            if (auto it = world->consoles.find (serialOrKey); it != world->consoles.end())
                id = it->second->getDeviceId();
            else if (auto w = world->wirelessUnits.find (serialOrKey); w != world->wirelessUnits.end())
                id = w->second->getDeviceId();

            for (auto& row : content.getItems())
                if (row->uid.id == id)
                    return row.get();

            return nullptr;
        }

        /** "<command> <what> 0": the window or the box is not there, or the words are none of its
            forms. */
        bool answerNotThere (const Request& r)
        {
            if (r.words.size() < 2)
                return false;

            emit (r.words[0] + " " + r.words[1] + " 0");
            return true;
        }

        /** Adds a "fw <what> ..." form answered with the main component and its firmware update
            window; without a main window it answers "fw <what> 0". */
        void addFirmwareForm (CommandTable& table, const juce::String& form, const juce::String& help,
                              std::function<void (const Request&, MainComponent&, FirmwareUpdateWindow&)> answer)
        {
            table.add (form, help, [answer] (const Request& r) {
                auto* main = mainOf (r);

                if (main == nullptr)
                    return answerNotThere (r);

                answer (r, *main, main->getPopUps().get<FirmwareUpdateWindow>());
                return true;
            });
        }

        void answerFirmwareRows (const Request&, MainComponent&, FirmwareUpdateWindow& fw)
        {
            auto& content = fw.getContent();
            juce::StringArray rows;

            for (auto& row : content.getItems())
                rows.add (rowState (*row));

            emit ("fw rows " + juce::String (fw.open.get() ? 1 : 0) + " " + juce::String (fw.busy.get() ? 1 : 0) + " "
                  + juce::String (content.getCloseButton().isEnabled() ? 1 : 0) + " " + juce::String (content.getUpdateAllButton().isEnabled() ? 1 : 0)
                  + " " + (rows.isEmpty() ? juce::String ("-") : rows.joinIntoString (",")) + " |" + content.getTitleLabel().getText() + "|"
                  + content.getSubtitleLabel().getText());
        }

        /** A press of the row's Update or Retry, while it shows. */
        void answerRowButton (const Request& r, MainComponent&, FirmwareUpdateWindow& fw)
        {
            const auto& what = r.words[1];
            auto* row = findRow (fw.getContent(), r.words[2]);
            auto* button = row == nullptr ? nullptr : (what == "update" ? &row->getUpdateButton() : &row->getRetryButton());
            const auto pressed = button != nullptr && button->isVisible() && button->isEnabled();

            if (pressed)
                button->triggerClick();

            emit ("fw " + what + " " + juce::String (pressed ? 1 : 0));
        }

        /** A press of Update All or Close, while it is enabled. */
        void answerWindowButton (const Request& r, MainComponent&, FirmwareUpdateWindow& fw)
        {
            const auto& what = r.words[1];
            auto& content = fw.getContent();
            auto& button = what == "all" ? content.getUpdateAllButton() : content.getCloseButton();
            const auto pressed = button.isEnabled();

            if (pressed)
                button.triggerClick();

            emit ("fw " + what + " " + juce::String (pressed ? 1 : 0));
        }

        void addFirmwareWindowCommands (CommandTable& table)
        {
            addFirmwareForm (table, "fw open", "opens the firmware update window; prints \"fw open 1\"",
                             [] (const Request&, MainComponent& main, FirmwareUpdateWindow&) {
                                 main.firmwareUpdateRequested();
                                 emit ("fw open 1");
                             });
            addFirmwareForm (table, "fw rows",
                             "prints \"fw rows <open> <busy> <close enabled> <update all enabled> <id:kind:current:latest:controls>,... "
                             "|<title>|<subtitle>\" (controls: U update, R retry, E erase, T tick, P progress, F failed, N not connected, C "
                             "checking the battery, B battery low)",
                             answerFirmwareRows);
            addFirmwareForm (table, "fw update <serial|id>", "presses that console's or wireless unit's row Update; prints \"fw update 0|1\"",
                             answerRowButton);
            addFirmwareForm (table, "fw retry <serial|id>", "presses that row's Retry; prints \"fw retry 0|1\"", answerRowButton);
            addFirmwareForm (table, "fw all", "presses Update All; prints \"fw all 0|1\"", answerWindowButton);
            addFirmwareForm (table, "fw close", "presses Close; prints \"fw close 0|1\"", answerWindowButton);
            addFirmwareForm (table, "fw ready",
                             "presses the wireless warning's \"I have my wireless devices ready\" while it shows (a wireless unit's update, or "
                             "Update All with one listed, asks first); prints \"fw ready 0|1\"",
                             [] (const Request&, MainComponent&, FirmwareUpdateWindow& fw) {
                                 auto& warning = fw.getContent().getWirelessWarning();
                                 const auto shown = warning.shown.get() && warning.isVisible();

                                 if (shown)
                                     warning.getReadyButton().triggerClick();

                                 emit ("fw ready " + juce::String (shown ? 1 : 0));
                             });
            addFirmwareForm (table, "fw snap <png>", "writes the firmware window's content as a PNG; prints \"fw snap 0|1\"",
                             [] (const Request& r, MainComponent&, FirmwareUpdateWindow& fw) {
                                 emit ("fw snap " + juce::String (writeSnapshot (fw.getContent(), juce::File (r.words[2])) ? 1 : 0));
                             });
            addFirmwareForm (table, "fw reason <serial|id>",
                             "prints \"fw reason |<why the row's last update failed, as its second line and help text give it>|\", or \"fw reason -\"",
                             [] (const Request& r, MainComponent&, FirmwareUpdateWindow& fw) {
                                 auto* row = findRow (fw.getContent(), r.words[2]);
                                 emit ("fw reason " + (row != nullptr ? "|" + row->failureReason.get() + "|" : juce::String ("-")));
                             });
            addFirmwareForm (table, "fw window", "prints \"fw window <shown> <content w> <content h> <main dimmed> <window w>\"",
                             [] (const Request&, MainComponent& main, FirmwareUpdateWindow& fw) {
                                 const auto b = fw.getScreenBounds();
                                 auto& content = fw.getContent();
                                 emit ("fw window " + juce::String (fw.isOnDesktop() && fw.isVisible() ? 1 : 0) + " " + juce::String (content.getWidth()) + " "
                                       + juce::String (content.getHeight()) + " " + juce::String (main.getPopUps().getDimmer().isVisible() ? 1 : 0) + " "
                                       + juce::String (b.getWidth()));
                             });
            table.otherwise ("fw", answerNotThere);
        }

        /** The application update box, or null; "app <what> 0" answers without it. */
        CorvaneUpdateWindow* appUpdateBoxOf (const Request& r)
        {
            auto* main = mainOf (r);
            return main != nullptr ? main->getAppUpdate().getWindow() : nullptr;
        }

        void addAppUpdateCommands (CommandTable& table)
        {
            table.add ("app prompt", "prints \"app prompt <shown> <title, lines joined by />|<second button>\" of the application update prompt",
                       [] (const Request& r) {
                           auto* main = mainOf (r);

                           if (main == nullptr)
                               return answerNotThere (r);

                           auto& prompt = main->getAppUpdate().getPrompt();
                           emit ("app prompt " + juce::String (prompt.isVisible() ? 1 : 0) + " " + prompt.component->getTitle().replace ("\n", "/") + "|"
                                 + prompt.component->getSecondButton().getText());
                           return true;
                       });

            table.add ("app press <1|2>", "presses the application update prompt's first or second button; prints \"app press 0|1\"", [] (const Request& r) {
                auto* main = mainOf (r);

                if (main == nullptr)
                    return answerNotThere (r);

                auto& prompt = main->getAppUpdate().getPrompt();
                auto& button = r.words[2] == "1" ? static_cast<juce::Button&> (prompt.component->getFirstButton())
                                                 : static_cast<juce::Button&> (prompt.component->getSecondButton());
                const auto pressed = prompt.isVisible();

                if (pressed)
                    button.triggerClick();

                emit ("app press " + juce::String (pressed ? 1 : 0));
                return true;
            });

            table.add ("app window", "prints \"app window <shown> <progress>|<text>|<button>\" of the application update box", [] (const Request& r) {
                auto* box = appUpdateBoxOf (r);

                if (box == nullptr)
                    return answerNotThere (r);

                auto& content = box->getContent();
                emit ("app window " + juce::String (box->isVisible() ? 1 : 0) + " " + juce::String (content.progress, 3) + "|" + content.getLabel().getText()
                      + "|" + content.getButton().getText());
                return true;
            });

            table.add ("app close", "presses the application update box's button; prints \"app close 0|1\"", [] (const Request& r) {
                auto* box = appUpdateBoxOf (r);

                if (box == nullptr)
                    return answerNotThere (r);

                box->getContent().getButton().triggerClick();
                emit ("app close 1");
                return true;
            });

            table.otherwise ("app", answerNotThere);

            table.add ("updater", "prints \"updater <offered 0|1> <thread running 0|1>\" of the application updater", [] (const Request& r) {
                const auto* updater = r.app != nullptr ? r.app->appUpdater.get() : nullptr;
                emit ("updater " + juce::String (updater != nullptr && updater->isUpdateOffered() ? 1 : 0) + " "
                      + juce::String (updater != nullptr && updater->isWorkerThreadRunning() ? 1 : 0));
            });

            table.add ("firmware", "prints \"firmware <online 0|1>\": the firmware data is fetched online", [] (const Request& r) {
                const auto* data = r.app != nullptr ? r.app->firmwareData.get() : nullptr;
                emit ("firmware " + juce::String (data != nullptr && data->isOtaEnabled() ? 1 : 0));
            });
        }
    }

    void addUpdateCommands (CommandTable& table)
    {
        addFirmwareWindowCommands (table);
        addAppUpdateCommands (table);
    }
}
