// The switch-to and key background buttons on the mirror of a simulated video console held in
// a session slot: the names they show and follow, and what a media drag does to a keyed
// input's background on the console.

#include "engine/session/VideoConsoleHandle.h"
#include "support/NeedsDisplay.h"
#include "support/SceneBuilderStandIn.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/pickers/KeyBgButton.h"
#include "videoconsole/ui/pickers/SwitchToButton.h"

#include <gtest/gtest.h>

namespace sourcebuttontests
{
    using audiopages::msg;
    using Lines = std::vector<juce::String>;

    /** Names for inputs 1, 3 and 6 (2, 4, 5 unnamed), scenes 1 and 2, media slots holding a
        clip, a sound, nothing and a picture. */
    struct NamedConsole
    {
        NamedConsole()
        {
            if (! c.ok)
                return;

            auto& m = c.mirror();
            m.videoInputs[0].name = "Stage";
            m.videoInputs[2].name = "Pulpit";
            m.videoInputs[5].name = "Wide";
            m.scenes[0].name = "Opening";
            m.scenes[1].name = "Talk";
            m.mediaFiles[0].filePath = "/media/clip.mp4";
            m.mediaFiles[0].name = "clip.mp4";
            m.mediaFiles[2].filePath = "/media/song.WAV";
            m.mediaFiles[2].name = "song.WAV";
            m.mediaFiles[3].filePath = "";
            m.mediaFiles[3].name = "nothing yet";
            m.mediaFiles[4].filePath = "/media/logo.png";
            m.mediaFiles[4].name = "logo.png";
            c.sentSinceLastLook (0, 1000);
        }

        audiopages::ConsolesInSlots c;
    };

    /** Clicks the button on the screen, then closes the picker it opened; false when no
        picker opened. The click comes through the message loop, and a menu opened by a
        process without the keyboard focus (the display is shared with other tests) is closed
        by the menu itself a moment later: so the opening is noted as it happens, not looked
        for afterwards. */
    bool clickOpensPicker (juce::Button& button, VideoSourceSelector& selector)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return true;   // without a display there is no screen to open a menu on

        juce::Component window;
        window.setBounds (40, 40, 300, 100);
        const auto previous = button.getBounds();
        button.setBounds (20, 20, 200, 29);
        window.addAndMakeVisible (button);
        window.addToDesktop (0);
        window.setVisible (true);
        auto shown = false;
        sigslot::scoped_connection opening = selector.menuVisible.changed.connect ([&shown] (bool visible) { shown = shown || visible; });
        button.triggerClick();
        const auto opened = testsupport::runMessageLoopUntil ([&] { return shown; }, std::chrono::seconds (30));
        juce::PopupMenu::dismissAllActiveMenus();
        const auto closed = testsupport::runMessageLoopUntil ([&] { return ! selector.menuVisible.get(); }, std::chrono::seconds (30));
        window.removeChildComponent (&button);
        window.removeFromDesktop();
        button.setBounds (previous);
        return opened && closed;
    }

    TEST (SwitchToButton, NamesItsTargetAndFollowsRenames)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        NamedConsole f;
        ASSERT_TRUE (f.c.ok);
        Property<DeviceUID> device { noDeviceUID };
        QuenlorTypes::MediaFileInfo slot;
        Property<int> slotIndex { 2 };
        SwitchToButton button (VideoConsoleHandle (f.c.session(), device), slot.nextSceneType, slotIndex);

        // Inert until a console is chosen.
        slot.nextSceneType = MediaPlayMode { 2, 0 };
        EXPECT_TRUE (button.getButtonText().isEmpty());
        device = f.c.key();

        struct Case
        {
            MediaPlayMode mode;
            const char* text;
            bool unset;
        };

        for (const auto& t : { Case { { 2, 0 }, "Stage", false }, Case { { 2, 1 }, "", false }, Case { { 2, 6 }, "", false },
                               Case { { 3, 1 }, "Talk", false }, Case { { 3, 7 }, "", false }, Case { { 4, 0 }, "clip.mp4", false },
                               Case { { 4, 2 }, "SELECT", true }, Case { { 4, 3 }, "SELECT", true }, Case { { 4, 4 }, "logo.png", false },
                               Case { { 4, 7 }, "", false }, Case { { 0, 0 }, "", false }, Case { { 1, 3 }, "", false },
                               Case { { 2, -1 }, "", false } })
        {
            slot.nextSceneType = t.mode;
            EXPECT_EQ (button.getButtonText(), juce::String (t.text)) << t.mode.type << "," << t.mode.index;
            EXPECT_EQ (button.isUnset(), t.unset) << t.mode.type << "," << t.mode.index;
            EXPECT_EQ (button.findColour (SwitchToButton::textColourId), juce::Colour (t.unset ? 0xff808080u : 0xffb7b7b7u))
                << t.mode.type << "," << t.mode.index;
        }

        // A rename on the console shows at once, and a slot given a clip is no longer unset.
        slot.nextSceneType = MediaPlayMode { 3, 1 };
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/show/scene/2/name", { juce::String ("Keynote") }) }));
        EXPECT_EQ (button.getButtonText(), "Keynote");
        slot.nextSceneType = MediaPlayMode { 4, 2 };
        f.c.mirror().mediaFiles[2].filePath = "/media/other.mp4";
        f.c.mirror().mediaFiles[2].name = "other.mp4";
        EXPECT_EQ (button.getButtonText(), "other.mp4");
        EXPECT_FALSE (button.isUnset());

        // A click opens the picker for the slot being edited.
        EXPECT_TRUE (clickOpensPicker (button, button.getSelector()));
        EXPECT_EQ (button.getSelector().mediaSlotIndex, 2);

        // Back to no console: the last console's names are neither shown nor followed (no
        // console's slot holds a clip).
        device = noDeviceUID;
        EXPECT_EQ (button.getButtonText(), "SELECT");
        EXPECT_TRUE (button.isUnset());
        f.c.mirror().mediaFiles[2].name = "renamed.mp4";
        EXPECT_EQ (button.getButtonText(), "SELECT");
    }

    TEST (KeyBgButton, ShowsTheBackgroundAndTakesAMediaDrop)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        NamedConsole f;
        ASSERT_TRUE (f.c.ok);
        testsupport::SceneBuilderStandIn host { 400, 200 };
        host.chooseInput (f.c.mirror(), 1);
        Property<DeviceUID> device;
        KeyBgButton button (VideoConsoleHandle (f.c.session(), device), host.keying.input);
        auto& background = host.keying.input.keyLayer;

        // With no console the button stays empty, whatever the background.
        background = MultiLayerSource (3, 0, "/media/intro.mp4");
        EXPECT_TRUE (button.getButtonText().isEmpty());
        device = f.c.key();
        f.c.sentSinceLastLook();

        struct Case
        {
            MultiLayerSource source;
            const char* text;
        };

        auto badKind = MultiLayerSource (1, 0, {});
        badKind.kind = 5;
        auto farInput = MultiLayerSource();
        farInput.kind = 1;
        farInput.name = "9";

        for (const auto& t : { Case { MultiLayerSource(), "TRANSPARENT" }, Case { MultiLayerSource (1, 0, {}), "Stage" },
                               Case { MultiLayerSource (1, 1, {}), "" }, Case { farInput, "" }, Case { MultiLayerSource (2, 0, {}), "clip.mp4" },
                               Case { MultiLayerSource (3, 0, "/media/sub/intro.mp4"), "intro.mp4" }, Case { badKind, "" } })
        {
            background = t.source;
            EXPECT_EQ (button.getButtonText(), juce::String (t.text)) << t.source.kind << " " << t.source.name;
        }

        // A rename of the input shown reaches the text.
        background = MultiLayerSource (1, 2, {});
        f.c.mirror().videoInputs[2].name = "Lectern";
        EXPECT_EQ (button.getButtonText(), "Lectern");
        f.c.sentSinceLastLook();

        // Media drags: a video or picture is taken, a sound or anything else refused.
        const auto details = [&button] (const juce::var& description) {
            return juce::DragAndDropTarget::SourceDetails (description, &button, { 5, 5 });
        };

        for (const auto& [description, taken] :
             std::vector<std::pair<juce::var, bool>> { { makeMediaDragText ("intro.mp4"), true }, { makeMediaDragText ("logo.PNG"), true }, { makeMediaDragText ("song.WAV"), false }, { makeMediaDragText ("song.wav"), false }, { juce::var ("vlzmedia#intro.mp4"), false }, { juce::var ("intro.mp4"), false }, { juce::var ("VLZMEDIA#"), false }, { juce::var ("VLZMEDIA#../intro.mp4"), false }, { juce::var (7), false } })
            EXPECT_EQ (button.isInterestedInDragSource (details (description)), taken) << description.toString();

        const auto drag = details (makeMediaDragText ("intro.mp4"));
        button.itemDragEnter (drag);
        EXPECT_EQ (button.getDragHoverName(), "intro.mp4");
        button.itemDragExit (drag);
        EXPECT_TRUE (button.getDragHoverName().isEmpty());
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());

        button.itemDragEnter (drag);
        button.itemDropped (drag);
        EXPECT_TRUE (button.getDragHoverName().isEmpty());
        EXPECT_EQ (background.get(), MultiLayerSource (3, 0, "intro.mp4"));
        EXPECT_EQ (button.getButtonText(), "intro.mp4");
        EXPECT_EQ (f.c.sentSinceLastLook(), Lines ({ "/videoIn/2/bkg_source s:mediaFile", "/videoIn/2/source_file s:intro.mp4" }));

        // The same file dropped again is written again; a drop of nothing usable writes nothing.
        button.itemDropped (drag);
        EXPECT_EQ (f.c.sentSinceLastLook(), Lines ({ "/videoIn/2/bkg_source s:mediaFile", "/videoIn/2/source_file s:intro.mp4" }));
        button.itemDropped (details (juce::var ("VLZMEDIA#")));
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());

        // A click opens the picker with the keyed input's own entry to disable.
        EXPECT_TRUE (clickOpensPicker (button, button.getSelector()));
        EXPECT_EQ (button.getSelector().videoInputIndex, 1);

        // Back to no console: it names nothing, whatever the background.
        device = noDeviceUID;
        EXPECT_TRUE (button.getButtonText().isEmpty());
        background = MultiLayerSource();
        EXPECT_TRUE (button.getButtonText().isEmpty());
        host.chooseInput (f.c.mirror(), -1);
    }
}
