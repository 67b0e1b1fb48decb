// The runner's recordings: the recordings page, its list, player, waveform and transport, and
// what the fake audio output heard.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/MainComponent.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "engine/ApplicationSettings.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/Recordings.h"
#include "recordings/ui/RecordingsPanel.h"
#include "recordings/ui/TransportPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include <typeinfo>

namespace runner
{
    namespace
    {
        /** The recordings page and what plays from it, while it is there. */
        struct Playback
        {
            CorvaneApplication::MainWindow& window;
            RecordingsPanel& page;
            FilePlayer& player;
            CorvaneContents& library;
            WaveformPanel& waveform;
            TransportPanel& transport;
        };

        RecordingsPanel* recordingsPageOf (const Request& r)
        {
            auto* main = mainOf (r);
            return main != nullptr ? main->getRecordingsPanel() : nullptr;
        }

        /** Adds a form answered with the recordings page; without it, the command's otherwise
            answers "<command> -". */
        void addPlaybackForm (CommandTable& table, const juce::String& form, const juce::String& help,
                              std::function<void (const Request&, Playback&)> answer)
        {
            table.add (form, help, [answer] (const Request& r) {
                auto* page = recordingsPageOf (r);

                if (page == nullptr || r.app->engine == nullptr)
                    return false;

                auto& waveform = page->getWaveformPanel();
                Playback p { *mainWindowOf (r), *page, *r.app->engine->player, *r.app->engine->contents, waveform, waveform.getTransport() };
                answer (r, p);
                return true;
            });
        }

        /** A click on the row that shows this name. */
        void answerRow (const Request& r, Playback& p)
        {
            const auto name = r.after (1);
            bool clicked = false;

            // A press on the row as the list hears it; the row then takes the keyboard focus, as a
            // click on it gives it.
            for (auto& item : p.page.getListPanel().getRecordings().getItems())
            {
                if (! clicked && item->getNameLabel().getText() == name && item->isShowing())
                {
                    // Rows open with a height animation, and a row above may still reach into this
                    // one until the list lays them out again: a press lands on a row once it has its
                    // height and the list finds this row, not another, under the pressed point.
                    const juce::Point<int> at { item->getWidth() - 30, 20 };
                    const auto& items = p.page.getListPanel().getRecordings().getItems();
                    const auto pressFindsThisRow = [&] {
                        const auto point = item->getPosition() + at;

                        for (auto& other : items)
                            if (other->isVisible() && other->getBounds().contains (point))
                                return other.get() == item.get();

                        return false;
                    };
                    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 3000.0;

                    while ((item->getHeight() < 40 || ! pressFindsThisRow()) && juce::Time::getMillisecondCounterHiRes() < deadline)
                        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

                    const auto now = juce::Time::getCurrentTime();
                    p.page.getListPanel().getRecordings().mouseDown (testsupport::mouseEventAt (*item, *item, at, now, now));
                    item->grabKeyboardFocus();
                    clicked = true;
                }
            }

            emit ("row " + juce::String (clicked ? 1 : 0));
        }

        /** The key goes where the system's would: to the focused component, up its parents. */
        void answerSpaceKey (const Request&, Playback& p)
        {
            // On a display that other windows share, one of them may have taken the focus from
            // this window since the last row press, and the focus went with it: the loaded row
            // takes it back, as the user's click on it would have kept it.
            const auto& items = p.page.getListPanel().getRecordings().getItems();
            const auto selected = p.library.selectedIndex.get();

            if (juce::Component::getCurrentlyFocusedComponent() == nullptr && selected >= 0 && selected < (int) items.size())
                items[(size_t) selected]->grabKeyboardFocus();

            auto* peer = p.window.getPeer();
            const auto consumed = peer != nullptr && peer->handleKeyPress (juce::KeyPress (' ', juce::ModifierKeys(), ' '));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            emit ("key " + juce::String (consumed ? 1 : 0) + " " + (focused != nullptr ? juce::String (typeid (*focused).name()) : "-"));
        }

        void answerTransport (const Request& r, Playback& p)
        {
            std::map<juce::String, juce::Button*> buttons { { "play", &p.transport.getPlayPauseButton() },
                                                            { "back", &p.transport.getJumpBackButton() },
                                                            { "forward", &p.transport.getJumpForwardsButton() },
                                                            { "next", &p.transport.getNextMarkerButton() },
                                                            { "previous", &p.transport.getPreviousMarkerButton() },
                                                            { "search", &p.transport.getMarkerSearchButton() },
                                                            { "zoomin", &p.waveform.getZoomInButton() },
                                                            { "zoomout", &p.waveform.getZoomOutButton() } };
            auto* button = buttons.count (r.words[1]) != 0 ? buttons[r.words[1]] : nullptr;
            // The click is delivered through the message queue, before the next command.
            const auto pressed = button != nullptr && button->isShowing() && button->isEnabled();

            if (pressed)
                button->triggerClick();

            emit ("transport " + juce::String (pressed ? 1 : 0));
        }

        void answerWaveform (const Request&, Playback& p)
        {
            auto& thumbnail = p.waveform.getThumbnail();
            const auto flag = [] (bool b) { return juce::String (b ? 1 : 0); };
            juce::StringArray out { "waveform",
                                    flag (p.waveform.isShowing()),
                                    flag (thumbnail.isVisible()),
                                    flag (p.waveform.getUnavailableLabel().isVisible()),
                                    flag (p.waveform.getTimeline().isVisible()),
                                    juce::String (thumbnail.playheadX.get()),
                                    juce::String ((juce::int64) thumbnail.position.get()),
                                    juce::String (p.waveform.zoom.get()),
                                    juce::String (p.waveform.getMinimumZoom()),
                                    juce::String (p.waveform.getMaximumZoom()),
                                    flag (p.transport.getPreviousMarkerButton().isEnabled()),
                                    flag (p.transport.getNextMarkerButton().isEnabled()),
                                    juce::String ((juce::int64) p.library.selectionStart.get()),
                                    juce::String ((juce::int64) p.library.selectionEnd.get()) };
            emit (out.joinIntoString (" ") + " |" + p.page.getExportPanel().getExportButton().getButtonText() + "|"
                  + p.waveform.getElapsedLabel().getText() + "|");
        }

        /** Its first channel, written there as raw 32-bit floats. */
        void answerAudioFile (const Request& r, Playback&)
        {
            const auto recorded = world->audio.getRecordedOutput();
            const auto& first = recorded.empty() ? std::vector<float>() : recorded[0];
            juce::File file (r.words[1]);
            file.deleteFile();
            juce::FileOutputStream out (file);
            const auto written = out.openedOk() && out.write (first.data(), first.size() * sizeof (float));
            emit ("audio " + juce::String (written ? (juce::int64) first.size() : (juce::int64) -1));
        }

        /** The recordings page: shown, its status text, its rows and headers, the transfer
            prompt and the Delete button. */
        void answerRecordings (const Request& r)
        {
            juce::String reply ("recordings -");

            if (auto* page = recordingsPageOf (r))
            {
                auto& list = page->getListPanel().getRecordings();
                const auto& label = page->getStatusLabel();
                reply = "recordings " + juce::String (page->isVisible() ? 1 : 0) + " " + juce::String ((int) list.getItems().size()) + " "
                      + juce::String ((int) list.getShows().size()) + " " + juce::String (page->getOverlay().isVisible() ? 1 : 0) + " "
                      + juce::String (r.app->engine->contents->loading.get() ? 1 : 0) + " |" + (label.isVisible() ? label.getText() : juce::String())
                      + "|";
            }

            emit (reply);
        }
    }

    void addRecordingCommands (CommandTable& table)
    {
        addPlaybackForm (table, "row <name>...", "presses the recordings list's row that shows that name; the row takes the focus; prints \"row 0|1\"",
                         answerRow);
        addPlaybackForm (table, "key space", "hands the window a space key; prints \"key <consumed 0|1> <focused class>\"", answerSpaceKey);
        addPlaybackForm (table, "transport <play|back|forward|next|previous|search|zoomin|zoomout>",
                         "clicks that button of the waveform panel; prints \"transport 0|1\" (0 when hidden or disabled)", answerTransport);
        addPlaybackForm (table, "player", "prints \"player <playing> <position> <length> <rate> <selected index> |<first file>|\"",
                         [] (const Request&, Playback& p) {
                             emit ("player " + juce::String (p.player.playing.get() ? 1 : 0) + " " + juce::String ((juce::int64) p.player.getPosition()) + " "
                                   + juce::String ((juce::int64) p.player.getLengthInSamples()) + " " + juce::String (p.player.sampleRate.get()) + " "
                                   + juce::String (p.library.selectedIndex.get()) + " |" + p.player.files.get()[0] + "|");
                         });
        addPlaybackForm (table, "waveform",
                         "prints \"waveform <showing> <waveform> <unavailable> <timeline> <play-head x> <waveform position> <zoom> <min zoom> "
                         "<max zoom> <previous enabled> <next enabled> <selection start> <selection end> |<export button>|<elapsed>|\"",
                         answerWaveform);
        addPlaybackForm (table, "seek <seconds>", "the waveform panel seeks there; prints \"seek <position>\"", [] (const Request& r, Playback& p) {
            p.waveform.seek (r.words[1].getDoubleValue());
            emit ("seek " + juce::String ((juce::int64) p.player.getPosition()));
        });
        addPlaybackForm (table, "audio clear", "forgets what the fake output heard; prints \"audio 0\"", [] (const Request&, Playback&) {
            world->audio.clearRecording();
            emit ("audio 0");
        });
        addPlaybackForm (table, "audio <file>", "writes the first channel the fake output heard there as raw floats; prints \"audio <samples>\"",
                         answerAudioFile);

        for (const auto* name : { "row", "key", "transport", "player", "waveform", "seek", "audio" })
            table.otherwise (name, [] (const Request& r) {
                emit (r.words[0] + " -");
                return true;
            });

        table.add ("recordings",
                   "prints \"recordings <shown> <rows> <shows> <transfer prompt> <loading> |<status text>|\" of the recordings page, or "
                   "\"recordings -\"",
                   answerRecordings);

        table.add ("continue", "presses the transfer-mode prompt's Continue; prints \"continue 0|1\"", [] (const Request& r) {
            auto* page = recordingsPageOf (r);

            if (page != nullptr)
                page->getOverlay().getContinueButton().triggerClick();

            emit ("continue " + juce::String (page != nullptr ? 1 : 0));
        });

        table.add ("local <folder>", "selects Local Recordings on this folder, as its tile would; prints \"local <folder>\"", [] (const Request& r) {
            if (r.app == nullptr || r.app->engine == nullptr)
                return false;

            r.app->settings->localContentsPath.set (r.words[1]);
            r.app->engine->selectedDevice.set (localRecordingsUID);
            emit ("local " + r.words[1]);
            return true;
        });
    }
}
