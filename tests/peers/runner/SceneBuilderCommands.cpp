// The runner's scene builder: the video console's scene editor window, its pads and its
// media library, and what its content went through.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "core/RecordMembers.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/MessageThreadWatch.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"

namespace runner
{
    namespace
    {
        /** Scene pad n (0 to 6) of the window, or null. */
        ScenePadButton* scenePadOf (VLZephanSceneBuilderWindow* window, const juce::String& n)
        {
            if (window == nullptr || ! n.containsOnly ("0123456789") || n.isEmpty() || n.getIntValue() >= PadsPanel::scenePadCount)
                return nullptr;

            return &window->getContent().getPads().getScenePad (n.getIntValue());
        }

        /** The slots connected to a console model's records that the scene builder and its
            panels follow: the selection, modes and layout, and every scene, media, overlay, input
            and network camera record. */
        size_t connectionsOn (QuenlorInfo& m)
        {
            size_t n = 0;
            const auto add = [&n] (auto& property) -> decltype (property.changed.slot_count(), void()) { n += property.changed.slot_count(); };

            RecordMembers::visit (m.scenes, add);
            RecordMembers::visit (m.mediaFiles, add);
            RecordMembers::visit (m.overlays, add);
            RecordMembers::visit (m.videoInputs, add);
            RecordMembers::visit (m.ndiSources, add);
            add (m.unsavedScene);
            add (m.uiButtonMode);
            add (m.menuSelected);
            add (m.selectedItem);
            add (m.switchingMode);
            add (m.previewCurrent);
            add (m.sceneTransitionStatus);
            add (m.deviceSettings.pipLayout.pipLayoutType);
            add (m.deviceSettings.pipLayout.pipLayouts);
            return n;
        }

        /** What the scene builder's content went through, timed: its mode ("mode:<n>@<ms>~<off>"),
            its pads' move flag ("move:<0|1>@<ms>~<off>") and the runner's pad presses
            ("press@<ms>~<off>"). <off> is how long, in all, the message thread and the toolkit's
            timer thread had so far been ready to run but kept off the processors: between two
            events, the share of the time that the machine's load, not the application, took. It
            starts following the content the first time it is asked. */
        struct BuilderTrail
        {
            juce::String take (VLZephanSceneBuilderWindow* window)
            {
                watch (window);
                return std::exchange (events, {}).joinIntoString (" ");
            }

            void watch (VLZephanSceneBuilderWindow* window)
            {
                if (window != nullptr && watched.getComponent() != &window->getContent())
                {
                    auto& content = window->getContent();
                    watched = &content;
                    connections.clear();
                    connections.emplace_back (content.mode.changed.connect ([this] (UIVideoModeType m) { note ("mode:" + juce::String ((int) m)); }));
                    connections.emplace_back (
                        content.getPads().moveMode.changed.connect ([this] (bool on) { note ("move:" + juce::String (on ? 1 : 0)); }));
                }
            }

            void note (const juce::String& what)
            {
                // Noted on the message thread; the timer thread may start after the first note.
                auto keptOff = testsupport::threadwatch::runQueueMs (testsupport::threadwatch::currentThreadId());

                for (auto id : testsupport::threadwatch::threadsNamed ("JUCE Timer"))
                    keptOff += testsupport::threadwatch::runQueueMs (id);

                events.add (what + "@" + juce::String (juce::Time::getMillisecondCounterHiRes(), 1) + "~" + juce::String (keptOff, 1));
            }

            juce::Component::SafePointer<juce::Component> watched;
            std::vector<sigslot::scoped_connection> connections;
            juce::StringArray events;
        };

        BuilderTrail builderTrail;

        /** The scene builder window of the video console's page while it shows, or null. */
        VLZephanSceneBuilderWindow* sceneBuilderOf (const Request& r)
        {
            auto* page = shownVideoPage (r);
            return page != nullptr ? dynamic_cast<VLZephanSceneBuilderWindow*> (&page->getSceneBuilderWindow()) : nullptr;
        }

        /** Adds a "builder <what> ..." form answered with the scene builder window (null while
            none shows). */
        void addBuilderForm (CommandTable& table, const juce::String& form, const juce::String& help,
                             std::function<void (const Request&, VLZephanSceneBuilderWindow*)> answer)
        {
            table.add (form, help, [answer] (const Request& r) { answer (r, sceneBuilderOf (r)); });
        }

        void answerBuilder (const Request&, VLZephanSceneBuilderWindow* window)
        {
            if (window == nullptr)
            {
                emit ("builder -");
                return;
            }

            auto& content = window->getContent();
            const auto shown = window->isOnDesktop() && window->isVisible();
            const auto bounds = content.getScreenBounds();
            const auto uid = window->deviceUID.get();
            juce::StringArray out { "builder", juce::String (shown ? 1 : 0), juce::String (bounds.getX()), juce::String (bounds.getY()),
                                    juce::String (bounds.getWidth()), juce::String (bounds.getHeight()),
                                    uid == noDeviceUID ? juce::String ("-") : keyText (uid), juce::String ((int) content.mode.get()),
                                    juce::String (content.inspectMode.get() ? 1 : 0), juce::String (content.getDialogues().isVisible() ? 1 : 0),
                                    juce::String (content.getVideoPanel().openGLSupported.get() ? 1 : 0),
                                    juce::String (content.getDimLayer().isVisible() ? 1 : 0),
                                    juce::String (content.getProgressOverlay().isVisible() ? 1 : 0),
                                    juce::String (uid != noDeviceUID ? window->getConsole().on (uid).info().selectedItem.get() : -1),
                                    juce::String (content.getPads().mediaMode.get() ? 1 : 0),
                                    juce::String (content.getPads().moveMode.get() ? 1 : 0),
                                    juce::String (content.getPads().overlayMode.get() ? 1 : 0) };

            // The size the content lays itself out at (whatever it is scaled to on the screen),
            // the whole window on the screen, and the user area of the display it is on.
            const auto frame = window->getScreenBounds();
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (frame);
            const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>();

            for (auto v : { content.getWidth(), content.getHeight(), frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(), area.getX(),
                            area.getY(), area.getWidth(), area.getHeight() })
                out.add (juce::String (v));

            emit (out.joinIntoString (" "));
        }

        /** A media library file dragged onto scene pad n and let go there, as JUCE's drag and
            drop offers it: the pad may refuse it. */
        void answerBuilderDrop (const Request& r, VLZephanSceneBuilderWindow* window)
        {
            auto* pad = scenePadOf (window, r.words[2]);
            const juce::DragAndDropTarget::SourceDetails details { juce::String (ScenePadButton::mediaDragPrefix) + r.words[3],
                                                                   window != nullptr ? &window->getContent().getMediaLibrary() : nullptr,
                                                                   pad != nullptr ? pad->getLocalBounds().getCentre() : juce::Point<int>() };
            const auto taken = pad != nullptr && pad->isShowing() && pad->isInterestedInDragSource (details);

            if (taken)
            {
                pad->itemDragEnter (details);
                pad->itemDropped (details);
            }

            emit ("builder drop " + juce::String (taken ? 1 : 0));
        }

        /** Media slot n playing at that progress (the console reports neither; the model keeps
            both for the pads), and where its pad is on the screen. */
        void answerBuilderPlay (const Request& r, VLZephanSceneBuilderWindow* window)
        {
            auto* pad = scenePadOf (window, r.words[2]);

            if (pad == nullptr || window->deviceUID.get() == noDeviceUID)
            {
                emit ("builder play -");
                return;
            }

            auto& slot = window->getConsole().info().mediaFiles[(size_t) r.words[2].getIntValue()];
            slot.auxValue.set (r.words[3].getFloatValue());
            slot.auxFlag.set (true);
            const auto b = pad->getScreenBounds();
            emit ("builder play " + juce::String (b.getX()) + " " + juce::String (b.getY()) + " " + juce::String (b.getWidth()) + " "
                  + juce::String (b.getHeight()));
        }

        /** The console's name in the window's title bar: its length and where it is drawn. */
        void answerBuilderTitle (const Request&, VLZephanSceneBuilderWindow* window)
        {
            auto* panel = window != nullptr ? dynamic_cast<VLZephanLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton()) : nullptr;

            if (panel == nullptr)
            {
                emit ("builder title -");
                return;
            }

            auto& label = panel->getNameLabel();
            const auto b = label.getScreenBounds();
            emit ("builder title " + juce::String (label.getText().length()) + " " + juce::String (b.getX()) + " " + juce::String (b.getY()) + " "
                  + juce::String (b.getWidth()) + " " + juce::String (b.getHeight()));
        }

        /** The window's question: shown, and its message; confirm presses its first button. */
        void answerBuilderDialogue (const Request& r, VLZephanSceneBuilderWindow* window)
        {
            auto* dialogues = window != nullptr ? &window->getContent().getDialogues() : nullptr;
            const auto shown = dialogues != nullptr && dialogues->isShowing();

            if (r.words[1] == "confirm")
            {
                if (shown)
                    dialogues->getFirstButton().triggerClick();

                emit ("builder confirm " + juce::String (shown ? 1 : 0));
                return;
            }

            emit ("builder dialogue " + juce::String (shown ? 1 : 0) + "|" + (shown ? dialogues->getMessage().getText().replace ("\n", "\\n") : juce::String()));
        }

        /** A click on scene pad n (0 to 6) or input pad n (0 to 5). */
        void answerBuilderPad (const Request& r, VLZephanSceneBuilderWindow* window)
        {
            const auto n = r.words[2].getIntValue();
            juce::Component* pad = nullptr;

            if (r.words[1] == "scene")
                pad = scenePadOf (window, r.words[2]);
            else if (window != nullptr && r.words[2].containsOnly ("0123456789") && n < PadsPanel::inputPadCount)
                pad = &window->getContent().getPads().getInputPad (n);

            if (pad != nullptr && pad->isShowing())
            {
                builderTrail.watch (window);
                builderTrail.note ("press");
                testsupport::click (*pad, pad->getLocalBounds().getCentre());
            }
            else
            {
                pad = nullptr;
            }

            emit ("builder " + r.words[1] + " " + juce::String (pad != nullptr ? 1 : 0));
        }
    }

    void addSceneBuilderCommands (CommandTable& table)
    {
        addBuilderForm (table, "builder",
                        "prints \"builder <shown> <content x y w h on screen> <bound id:kind or -> <mode> <inspect> <dialogue> <OpenGL> <dimmed> "
                        "<busy overlay> <console's selectedItem> <media pads> <move mode> <overlay pads> <content w h> <window x y w h> <display "
                        "user area x y w h>\" of the scene builder window, or \"builder -\" while no video console's page shows",
                        answerBuilder);

        addBuilderForm (table, "builder trail",
                        "prints \"builder trail <mode:<n>@<ms>~<off>|move:<0|1>@<ms>~<off>|press@<ms>~<off>> ...\" of the window's mode, its "
                        "pads' move flag and the pad clicks since the last trail, <off> the time the machine's load kept the message and "
                        "timer threads off the processors (followed from the first ask)",
                        [] (const Request&, VLZephanSceneBuilderWindow* window) { emit ("builder trail " + builderTrail.take (window)); });

        addBuilderForm (table, "builder reassign", "clicks the editor's REASSIGN, which puts the pads in move mode; prints \"builder reassign 0|1\"",
                        [] (const Request&, VLZephanSceneBuilderWindow* window) {
                            auto* button = window != nullptr ? &window->getContent().getControlPanel().reassignButton : nullptr;
                            const auto pressed = button != nullptr && button->isShowing();

                            if (pressed)
                                testsupport::click (*button, button->getLocalBounds().getCentre());

                            emit ("builder reassign " + juce::String (pressed ? 1 : 0));
                        });

        addBuilderForm (table, "builder drop <n> <file>",
                        "drops a media library file on scene pad n as drag and drop offers it; prints \"builder drop 1\", or 0 when the pad "
                        "refuses it",
                        answerBuilderDrop);

        addBuilderForm (table, "builder play <n> <progress>",
                        "media slot n plays at that progress (0 to 1); prints \"builder play <pad x y w h on screen>\", or \"builder play -\"",
                        answerBuilderPlay);

        table.add ("builder links <address>",
                   "prints \"builder links <n>\" of the connections on that console's model records that whoever follows it holds, page "
                   "or not",
                   [] (const Request& r) {
                       const auto key = world->keyOf (r.words[2]);
                       emit ("builder links "
                             + (r.session != nullptr && key.has_value()
                                    ? juce::String ((juce::int64) connectionsOn (r.session->getVideoConsoles().findQuenlorInfo (*key)))
                                    : juce::String ("-")));
                   });

        addBuilderForm (table, "builder title", "prints \"builder title <length of the console name shown> <x y w h on screen>\" of the window's title bar",
                        answerBuilderTitle);

        addBuilderForm (table, "builder cancel", "presses the setup dialogue's CANCEL SETUP; prints \"builder cancel 0|1\"",
                        [] (const Request&, VLZephanSceneBuilderWindow* window) {
                            auto* dialogues = window != nullptr ? &window->getContent().getDialogues() : nullptr;
                            const auto pressed = dialogues != nullptr && dialogues->isShowing() && dialogues->getFirstButton().isShowing();

                            if (pressed)
                                dialogues->getFirstButton().triggerClick();

                            emit ("builder cancel " + juce::String (pressed ? 1 : 0));
                        });

        addBuilderForm (table, "builder delete <file>", "presses the delete button of that file's media library row; prints \"builder delete 0|1\"",
                        [] (const Request& r, VLZephanSceneBuilderWindow* window) {
                            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;
                            const auto found = library != nullptr && library->getRows().count (r.words[2]) != 0;

                            if (found)
                                library->getRows().at (r.words[2])->deleteRequested();

                            emit ("builder delete " + juce::String (found ? 1 : 0));
                        });

        addBuilderForm (table, "builder rows", "prints \"builder rows <file>,<file>...\" of the media library's shown rows",
                        [] (const Request&, VLZephanSceneBuilderWindow* window) {
                            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;
                            juce::StringArray names;

                            if (library != nullptr)
                                for (auto* row : library->getVisibleRows())
                                    names.add (row->item.get().name + row->item.get().extension);

                            emit ("builder rows " + names.joinIntoString (","));
                        });

        addBuilderForm (table, "builder dialogue", "prints \"builder dialogue <shown 0|1>|<message>\" of the window's question", answerBuilderDialogue);
        addBuilderForm (table, "builder confirm", "presses the window's question's first button; prints \"builder confirm 0|1\"", answerBuilderDialogue);

        addBuilderForm (table, "builder upload <file>", "drops the file on the media library from the desktop; prints \"builder upload 0|1\"",
                        [] (const Request& r, VLZephanSceneBuilderWindow* window) {
                            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;

                            if (library != nullptr)
                                library->filesDropped ({ r.words[2] }, 0, 0);

                            emit ("builder upload " + juce::String (library != nullptr ? 1 : 0));
                        });

        addBuilderForm (table, "builder close", "presses the window's own close button; prints \"builder close 0|1\"",
                        [] (const Request&, VLZephanSceneBuilderWindow* window) {
                            if (window != nullptr)
                                window->closeButtonPressed();

                            emit ("builder close " + juce::String (window != nullptr ? 1 : 0));
                        });

        addBuilderForm (table, "builder scene <n>", "clicks scene pad n (0 to 6); prints \"builder scene 0|1\"", answerBuilderPad);
        addBuilderForm (table, "builder input <n>", "clicks input pad n (0 to 5); prints \"builder input 0|1\"", answerBuilderPad);

        table.otherwise ("builder", [] (const Request&) {
            emit ("builder 0");
            return true;
        });
    }
}
