// The MEDIA section on slot C of a simulated video console held in a session slot, hosted by
// the GL host as the scene builder will host it: what it shows and how tall it is for each
// kind of file, the press and play controls, the trim points and when the console gets them,
// the drop area, and pictures of each view.

#include "engine/session/VideoConsoleHandle.h"
#include "support/LabelTyping.h"
#include "support/MouseEvents.h"
#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/media/ClipEditingWidgets.h"
#include "videoconsole/ui/media/MediaPanel.h"
#include "videoconsole/ui/media/MediaPanelSections.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"

#include <gtest/gtest.h>

enum class ToggleGroup : int;

namespace mediapaneltests
{
    using audiopages::msg;
    using Lines = std::vector<juce::String>;

    // The control column's values of the MEDIA section and of none.
    constexpr auto mediaGroup = (ToggleGroup) 4;
    constexpr auto noGroup = (ToggleGroup) 8;

    constexpr int slotC = 2;
    const juce::String slotAddress = "/show/MediaFiles/3/";

    /** The section on slot C of the console, in the GL host. */
    struct MediaPanelOnConsole
    {
        MediaPanelOnConsole()
        {
            if (! c.ok)
                return;

            host.addAndMakeVisible (panel);
            host.selectedDevice.bindTo (panel.selectedDevice);
            heightConnection = panel.preferredHeight.changed.connect ([this] (int h) { panel.setBounds (20, 20, 260, h); });
            panel.setBounds (20, 20, 260, 134);
        }

        ~MediaPanelOnConsole()
        {
            panel.active = false;
            host.chooseMediaSlot (c.mirror(), -1);
        }

        /** The console reports slot C's file and play mode; the host edits slot C and opens the
            section. What the console is sent afterwards is the panel's. */
        bool openSlotC (const juce::String& path, const juce::String& playMode = "none")
        {
            if (! c.reportAndRoute (0, { msg (slotAddress + "file_path", { path }), msg (slotAddress + "next_scene_type", { playMode }) }))
                return false;

            host.selectedDevice = c.key();
            host.chooseMediaSlot (c.mirror(), slotC);
            toggleGroup = mediaGroup;
            panel.active = true;
            return c.sentSinceLastLook().empty();
        }

        /** The console reports the four trim points of slot C. */
        bool reportPoints (const char* start, const char* fadeInEnd, const char* fadeOutStart, const char* end)
        {
            return c.reportAndRoute (0, { msg (slotAddress + "media_in_start", { juce::String (start) }),
                                          msg (slotAddress + "media_in_end", { juce::String (fadeInEnd) }),
                                          msg (slotAddress + "media_out_start", { juce::String (fadeOutStart) }),
                                          msg (slotAddress + "media_out_end", { juce::String (end) }) });
        }

        MediaPanel::AudioPanel& audio() { return panel.getAudioPanel(); }
        MediaPanel::VideoPanel& video() { return panel.getVideoPanel(); }
        QuenlorTypes::MediaFileInfo& slot() { return host.mediaSlotEdit.slot; }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        Property<ToggleGroup> toggleGroup { noGroup };
        MediaPanel::MediaDroppedSignal mediaDropped;
        MediaPanel panel { VideoConsoleHandle (c.session(), host.selectedDevice), host.mediaSlotEdit, toggleGroup, mediaDropped };
        sigslot::scoped_connection heightConnection;
    };

    void typeInto (EnvelopeSpinner& spinner, const juce::String& text) { testsupport::typeIntoLabel (spinner.getValueLabel(), text); }

    Lines pointsSent (Lines sent)
    {
        Lines points;

        for (auto& line : sent)
            if (line.contains ("/media_"))
                points.push_back (line.fromFirstOccurrenceOf (slotAddress, false, false));

        return points;
    }

    juce::File picture (juce::Component& c, const juce::String& name)
    {
        return testsupport::renderOverBackground (c, name, juce::Colours::black);
    }

    TEST (MediaPanel, ShowsAndMeasuresEachKindOfFile)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);

        struct Row
        {
            const char* path;
            const char* playMode;
            int height;
            bool dropArea, fileLabel, audio, video;
        };

        for (const auto& row : { Row { "/", "none", 134, true, false, false, false }, Row { "", "none", 134, true, false, false, false },
                                 Row { "clip.WAV", "none", 314, false, true, true, false },
                                 Row { "/media/clip.mp4", "loop", 160, false, true, false, true },
                                 Row { "clip.MP4", "videoIn@1", 189, false, true, false, true },
                                 Row { "clip.mp4", "scene@3", 189, false, true, false, true },
                                 Row { "clip.mp4", "media@0", 189, false, true, false, true },
                                 Row { "logo.png", "none", 46, false, true, false, false } })
        {
            SCOPED_TRACE (juce::String (row.path) + " " + row.playMode);
            ASSERT_TRUE (f.openSlotC (row.path, row.playMode));
            EXPECT_EQ (f.panel.preferredHeight.get(), row.height);
            EXPECT_EQ (f.panel.getDropTarget().isVisible(), row.dropArea);
            EXPECT_EQ (f.panel.getFileLabel().isVisible(), row.fileLabel);
            EXPECT_EQ (f.audio().isVisible(), row.audio);
            EXPECT_EQ (f.video().isVisible(), row.video);

            if (row.fileLabel)
            {
                EXPECT_EQ (f.panel.getFileLabel().getText(), row.path);
            }
        }

        // At exactly their heights the columns are squeezed: the sound clip's buttons to 61 px.
        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        EXPECT_EQ (f.audio().getBounds(), juce::Rectangle<int> (0, 46, 260, 259));
        EXPECT_EQ (f.audio().pressModeButton.getBounds(), juce::Rectangle<int> (0, 198, 68, 61));
        EXPECT_EQ (f.audio().replayButton.getBounds(), juce::Rectangle<int> (144, 198, 68, 61));
        EXPECT_EQ (f.audio().endSpinner.getBounds(), juce::Rectangle<int> (156, 33, 104, 29));

        ASSERT_TRUE (f.openSlotC ("clip.mp4"));
        EXPECT_EQ (f.video().getBounds(), juce::Rectangle<int> (0, 46, 260, 105));
        EXPECT_EQ (f.video().switchToToggle.getBounds(), juce::Rectangle<int> (144, 32, 68, 70));

        // A play-mode change on the console re-measures the open video clip.
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg (slotAddress + "next_scene_type", { juce::String ("scene@1") }) }));
        EXPECT_EQ (f.panel.preferredHeight.get(), 189);

        // Closed, with no console, or with no slot: nothing shows and the drop area's height stands.
        const auto nothingShown = [&f] {
            EXPECT_EQ (f.panel.preferredHeight.get(), 134);
            EXPECT_FALSE (f.panel.getDropTarget().isVisible());
            EXPECT_FALSE (f.panel.getFileLabel().isVisible());
            EXPECT_FALSE (f.video().active.get());
            EXPECT_FALSE (f.audio().active.get());
        };

        f.host.chooseMediaSlot (f.c.mirror(), -1);
        nothingShown();
        f.host.chooseMediaSlot (f.c.mirror(), slotC);
        EXPECT_EQ (f.panel.preferredHeight.get(), 189);
        f.host.selectedDevice = noDeviceUID;
        EXPECT_FALSE (f.video().active.get());
        f.host.selectedDevice = f.c.key();
        f.panel.active = false;
        EXPECT_FALSE (f.panel.isVisible());
        f.panel.active = true;
        f.host.selectedDevice = noDeviceUID;
        f.host.chooseMediaSlot (f.c.mirror(), -1);
        nothingShown();
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (MediaPanel, ShowsItsContentOnlyWhileTheMediaSectionIsTheOpenOne)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        EXPECT_TRUE (f.panel.getContent().isVisible());
        f.toggleGroup = noGroup;
        EXPECT_FALSE (f.panel.getContent().isVisible());
        f.toggleGroup = mediaGroup;
        EXPECT_TRUE (f.panel.getContent().isVisible());
    }

    TEST (MediaPanel, PressModeCyclesAndDisablesWhatItOverrides)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("clip.WAV", "loop"));
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg (slotAddress + "replay", { juce::String ("false") }) }));
        auto& a = f.audio();

        struct Row
        {
            const char* press;
            const char* sent;
            const char* loop;
            const char* replay;
            bool loopEnabled, replayEnabled;
        };

        EXPECT_EQ (a.pressModeButton.getButtonText(), "Toggle");
        EXPECT_EQ (a.loopButton.getButtonText(), "Loop On");
        EXPECT_EQ (a.replayButton.getButtonText(), "Continue");

        for (const auto& row : { Row { "Hold", "press_mode s:hold", "Loop On", "Continue", true, false },
                                 Row { "1 Shot", "press_mode s:oneshot", "Loop Off", "Replay", false, false },
                                 Row { "Toggle", "press_mode s:toggle", "Loop On", "Continue", true, true } })
        {
            SCOPED_TRACE (row.press);
            testsupport::triggerClickAndDrain (a.pressModeButton);
            EXPECT_EQ (a.pressModeButton.getButtonText(), row.press);
            EXPECT_EQ (f.c.sentSinceLastLook(), Lines { slotAddress + row.sent });
            EXPECT_EQ (a.loopButton.getButtonText(), row.loop) << "one shot plays once whatever the slot holds";
            EXPECT_EQ (a.replayButton.getButtonText(), row.replay);
            EXPECT_EQ (a.loopButton.isEnabled(), row.loopEnabled);
            EXPECT_NEAR (a.loopButton.getAlpha(), row.loopEnabled ? 1.0f : 0.5f, 0.01f) << "dimmed while disabled";
            EXPECT_EQ (a.replayButton.isEnabled(), row.replayEnabled);
            EXPECT_NEAR (a.replayButton.getAlpha(), row.replayEnabled ? 1.0f : 0.5f, 0.01f);
        }

        EXPECT_EQ (a.loopButton.getEdgeIndent(), 28);
        testsupport::triggerClickAndDrain (a.loopButton);
        testsupport::triggerClickAndDrain (a.replayButton);
        EXPECT_EQ (f.c.sentSinceLastLook(), (Lines { slotAddress + "next_scene_type s:none", slotAddress + "replay s:true" }));
        EXPECT_EQ (a.loopButton.getButtonText(), "Loop Off");
        EXPECT_EQ (a.loopButton.getEdgeIndent(), 15);
        EXPECT_EQ (a.replayButton.getButtonText(), "Replay");
    }

    TEST (MediaPanel, VideoPlayModeButtonsWriteOnlyAChange)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("clip.mp4", "scene@4"));
        auto& v = f.video();
        EXPECT_TRUE (v.switchToToggle.getToggleState());
        EXPECT_FALSE (v.onceButton.getToggleState());

        testsupport::triggerClickAndDrain (v.switchToToggle);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "SWITCH TO keeps the scene it switches to";
        EXPECT_EQ (f.slot().nextSceneType.get(), (MediaPlayMode { 3, 4 }));

        testsupport::triggerClickAndDrain (v.loopButton);
        testsupport::triggerClickAndDrain (v.loopButton);
        testsupport::triggerClickAndDrain (v.onceButton);
        testsupport::triggerClickAndDrain (v.switchToToggle);
        EXPECT_EQ (f.c.sentSinceLastLook(), (Lines { slotAddress + "next_scene_type s:loop", slotAddress + "next_scene_type s:none",
                                                     slotAddress + "next_scene_type s:videoIn@0" }));
        EXPECT_TRUE (v.switchToToggle.getToggleState());
        EXPECT_EQ (f.panel.preferredHeight.get(), 189);
    }

    TEST (MediaPanelSwitchTo, NamesTheTargetAndFollowsItsRenames)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/show/MediaFiles/2/file_path", { juce::String ("song.WAV") }),
                                              msg ("/show/MediaFiles/2/name", { juce::String ("song") }) }));
        ASSERT_TRUE (f.openSlotC ("clip.mp4", "media@1"));
        auto& target = f.video().switchToTarget;
        ASSERT_TRUE (target.isVisible());
        EXPECT_EQ (target.getButtonText(), "SELECT") << "a sound clip has no picture to switch to";
        EXPECT_EQ (target.findColour (SwitchToButton::textColourId), juce::Colour (0xff808080u));

        // At 189 px the video column is squeezed: the target's row is 20 px high.
        EXPECT_EQ (f.panel.preferredHeight.get(), 189);
        EXPECT_EQ (target.getBounds(), juce::Rectangle<int> (0, 114, 260, 20));

        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/show/scene/3/name", { juce::String ("Finale") }),
                                              msg (slotAddress + "next_scene_type", { juce::String ("scene@2") }) }));
        EXPECT_EQ (target.getButtonText(), "Finale");
        EXPECT_EQ (target.findColour (SwitchToButton::textColourId), juce::Colour (0xffb7b7b7u));
        EXPECT_TRUE (picture (f.panel, "media-panel-video-switch-to.png").existsAsFile());

        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/show/scene/3/name", { juce::String ("Encore") }) }));
        EXPECT_EQ (target.getButtonText(), "Encore") << "a rename on the console shows at once";

        testsupport::triggerClickAndDrain (f.video().switchToToggle);
        EXPECT_EQ (f.slot().nextSceneType.get(), (MediaPlayMode { 3, 2 })) << "SWITCH TO keeps the scene";
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());

        // Once or loop hides the target and gives the height back.
        testsupport::triggerClickAndDrain (f.video().onceButton);
        EXPECT_FALSE (target.isVisible());
        EXPECT_EQ (f.panel.preferredHeight.get(), 160);
        EXPECT_EQ (f.c.sentSinceLastLook(), Lines { slotAddress + "next_scene_type s:none" });
    }

    TEST (MediaPanelTrim, AStartPastTheEndMovesTheEndAndItsFadeFirst)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        ASSERT_TRUE (f.reportPoints ("0.1", "0.2", "0.5", "0.6"));
        auto& a = f.audio();
        EXPECT_EQ (a.startSpinner.getValueLabel().getText(), "10");
        EXPECT_EQ (a.fadeOutSpinner.getValueLabel().getText(), "50");

        typeInto (a.startSpinner, "80");
        EXPECT_EQ (pointsSent (f.c.sentSinceLastLook()), (Lines { "media_out_end s:0.8", "media_out_start s:0.7", "media_in_start s:0.8",
                                                                  "media_in_end s:0.8", "media_out_start s:0.8" }));

        for (auto* s : { &a.startSpinner, &a.endSpinner, &a.fadeInSpinner, &a.fadeOutSpinner })
            EXPECT_EQ (s->getValueLabel().getText(), "80");

        // The fades stay between the ends.
        typeInto (a.fadeInSpinner, "5");
        EXPECT_TRUE (pointsSent (f.c.sentSinceLastLook()).empty()) << "5 % is below the start: held at 80 %, unchanged";
        typeInto (a.endSpinner, "100");
        EXPECT_EQ (pointsSent (f.c.sentSinceLastLook()), (Lines { "media_out_end s:1", "media_out_start s:1" }))
            << "the fade-out keeps its length of 0";
    }

    TEST (MediaPanelTrim, PointsOutOfRangeFromTheConsoleShowHeldAndAreNeverSentBack)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        ASSERT_TRUE (f.reportPoints ("-0.5", "nan", "0.4", "1.5"));
        auto& a = f.audio();

        EXPECT_EQ (a.startSpinner.getValueLabel().getText(), "0");
        EXPECT_EQ (a.fadeInSpinner.getValueLabel().getText(), "0") << "\"nan\" reads as 0 on the link";
        EXPECT_EQ (a.fadeOutSpinner.getValueLabel().getText(), "40");
        EXPECT_EQ (a.endSpinner.getValueLabel().getText(), "100");
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_FLOAT_EQ (f.slot().mediaOutEnd.get(), 1.5f) << "the slot keeps what the console holds";

        // Editing one point sends that point only.
        typeInto (a.fadeInSpinner, "20");
        EXPECT_EQ (pointsSent (f.c.sentSinceLastLook()), (Lines { "media_in_end s:0.2" }));
    }

    /** An envelope of the display's kind on the host's slot, 232 px wide (200 px between the drag
        insets), with a press, drags to each x and the release on one handle. */
    template <typename Envelope>
    Lines pressDragRelease (MediaPanelOnConsole& f, QuenlorEnvelopeHandle& (*handleOf) (Envelope&), std::initializer_list<int> xs)
    {
        Envelope envelope (f.slot());
        envelope.setSize (232, 60);
        envelope.active = true;
        auto& handle = handleOf (envelope);
        const auto press = handle.getLocalBounds().getCentre();
        const auto now = juce::Time::getCurrentTime();
        handle.mouseDown (testsupport::mouseEventAt (handle, handle, press, now, now));

        for (auto x : xs)
        {
            const juce::Point<int> at (x - handle.getX(), 5);
            envelope.mouseDrag (testsupport::mouseEventAt (handle, handle, at, press, now, now));
        }

        const auto whilePressed = pointsSent (f.c.sentSinceLastLook());
        EXPECT_TRUE (whilePressed.empty()) << whilePressed.size() << " points sent while the handle was held";
        handle.mouseUp (testsupport::mouseEventAt (handle, handle, press, now, now));
        envelope.active = false;
        return pointsSent (f.c.sentSinceLastLook());
    }

    TEST (MediaPanelTrim, AHeldHandleSendsNothingAndItsReleaseSendsThePointsOnce)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);

        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        ASSERT_TRUE (f.reportPoints ("0.1", "0.2", "0.5", "0.6"));
        const auto sound = pressDragRelease<QuenlorAudioEnvelope> (
            f, [] (QuenlorAudioEnvelope& e) -> QuenlorEnvelopeHandle& { return e.fadeInHandle; }, { 56, 96, 136, 156 });
        EXPECT_EQ (sound, (Lines { "media_in_start s:0.1", "media_out_end s:0.6", "media_in_end s:0.6", "media_out_start s:0.6" }))
            << "all four points of a sound clip, each once; the fade-in stops at the end";

        // The handles keep start <= fade-in end <= fade-out start <= end all the while.
        const auto& s = f.slot();
        EXPECT_TRUE (s.mediaInStart.get() <= s.mediaInEnd.get() && s.mediaInEnd.get() <= s.mediaOutStart.get()
                     && s.mediaOutStart.get() <= s.mediaOutEnd.get());

        ASSERT_TRUE (f.openSlotC ("clip.mp4"));
        const auto video = pressDragRelease<QuenlorVideoEnvelope> (
            f, [] (QuenlorVideoEnvelope& e) -> QuenlorEnvelopeHandle& { return e.endHandle; }, { 150, 170, 196 });
        EXPECT_EQ (video, (Lines { "media_in_start s:0.1", "media_out_end s:0.9" })) << "a video clip's start and end";

        // A caption drag of a spinner holds the points the same way.
        ASSERT_TRUE (f.openSlotC ("clip.WAV"));
        auto& caption = f.audio().startSpinner.getCaptionLabel();
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        auto& spinner = f.audio().startSpinner;
        spinner.mouseDown (testsupport::pointerEventAt (caption, caption, { 5, 5 }, { 5, 5 }, now, now, left));
        spinner.mouseDrag (testsupport::pointerEventAt (caption, caption, { 15, 5 }, { 5, 5 }, now, now, left));
        spinner.mouseDrag (testsupport::pointerEventAt (caption, caption, { 25, 5 }, { 5, 5 }, now, now, left));
        EXPECT_TRUE (pointsSent (f.c.sentSinceLastLook()).empty());
        spinner.mouseUp (testsupport::pointerEventAt (caption, caption, { 25, 5 }, { 5, 5 }, now, now, left));
        EXPECT_EQ (pointsSent (f.c.sentSinceLastLook()).size(), 4u);
    }

    TEST (MediaPanelDrop, HandsAMediaFileToThePadsSignalOnceAndRefusesOtherDrags)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("/"));
        auto& target = f.panel.getDropTarget();
        std::vector<std::pair<int, juce::String>> dropped;
        sigslot::scoped_connection dropConnection = f.mediaDropped.connect ([&dropped] (std::pair<int, juce::String> d) { dropped.push_back (d); });

        juce::Component source;
        const auto details = [&source] (juce::var description) {
            return juce::DragAndDropTarget::SourceDetails (description, &source, { 10, 10 });
        };

        for (const auto& refused : { juce::var ("intro.mp4"), juce::var ("vlzmedia#intro.mp4"), juce::var ("VLZMEDIA#"),
                                     juce::var ("VLZMEDIA#../intro.mp4"), juce::var (42), juce::var() })
        {
            SCOPED_TRACE (refused.toString());
            EXPECT_FALSE (target.isInterestedInDragSource (details (refused)));
            target.itemDropped (details (refused));
        }

        EXPECT_TRUE (dropped.empty());

        const auto intro = details (makeMediaDragText ("intro.mp4"));
        ASSERT_TRUE (target.isInterestedInDragSource (intro));
        const auto hint = picture (f.panel, "media-panel-drop-area.png");
        target.itemDragEnter (intro);
        EXPECT_EQ (target.dragHoverName, "intro.mp4");
        const auto hovering = picture (f.panel, "media-panel-drop-hover.png");
        target.itemDragExit (intro);
        EXPECT_TRUE (target.dragHoverName.isEmpty());

        target.itemDragEnter (intro);
        target.itemDropped (intro);
        EXPECT_EQ (dropped, (std::vector<std::pair<int, juce::String>> { { slotC, "intro.mp4" } }));
        EXPECT_TRUE (target.dragHoverName.isEmpty());
        EXPECT_EQ (f.slot().filePath.get(), "/") << "the slot waits for the console to report the file";
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_TRUE (hint.existsAsFile() && hovering.existsAsFile());
    }

    TEST (MediaPanelPictures, SoundClip)
    {
        MediaPanelOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.openSlotC ("/media/Applause long take.WAV", "loop"));
        ASSERT_TRUE (f.reportPoints ("0.1", "0.25", "0.7", "0.9"));
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg (slotAddress + "press_mode", { juce::String ("hold") }) }));
        EXPECT_TRUE (picture (f.panel, "media-panel-sound-clip.png").existsAsFile());

        QuenlorAudioEnvelope envelope (f.slot());
        envelope.setSize (400, 60);
        envelope.active = true;
        EXPECT_TRUE (picture (envelope, "media-audio-envelope.png").existsAsFile());
        envelope.active = false;
    }
}
