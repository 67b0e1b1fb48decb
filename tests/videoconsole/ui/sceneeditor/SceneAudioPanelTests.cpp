// The scene audio section on the mirror of a simulated console: one row per source the
// console has, at the source's own row, and the mask of the scene, input or media slot the
// scene builder edits, read and written bit by bit.

#include "engine/session/VideoConsoleHandle.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/sceneeditor/ControlSectionRig.h"
#include "videoconsole/ui/sceneeditor/SceneAudioPanel.h"

#include <gtest/gtest.h>

#include <bit>
#include <tuple>

namespace sceneaudiotests
{
    struct AudioSection
    {
        AudioSection()
        {
            if (! c.ok)
                return;

            auto& m = c.mirror();

            // Sources 0, 4 and 7 exist, shown in the rows 2, 0 and 1.
            for (const auto& [n, row, name] : { std::tuple<int, int, const char*> { 0, 2, "MIC 1" }, { 4, 0, "HDMI AUDIO" }, { 7, 1, "USB" } })
            {
                m.audioSources[(size_t) n].enabled = true;
                m.audioSources[(size_t) n].position = row;
                m.audioSources[(size_t) n].name = name;
            }

            m.selectedItem = 0;
            device = c.key();
            c.sentSinceLastLook (0, 1000);
        }

        ~AudioSection() { panel.active = false; }

        /** What the rows show, as the mask they stand for. */
        std::uint64_t shownMask() const
        {
            std::uint64_t mask = 0;

            for (int n = 0; n < SceneAudioPanel::sourceCount; ++n)
                if (! panel.getToggle (n).state.get())
                    mask |= std::uint64_t (1) << n;

            return mask;
        }

        audiopages::ConsolesInSlots c;
        Property<DeviceUID> device;
        SceneAudioPanel panel { VideoConsoleHandle (c.session(), device) };
        controlsections::Column column { panel, 260, 400 };
    };
}

TEST (SceneAudioPanel, RowsFollowTheConsolesSources)
{
    using namespace sceneaudiotests;
    AudioSection f;
    ASSERT_TRUE (f.c.ok);
    EXPECT_EQ (f.panel.preferredHeight.get(), 0) << "nothing is followed before the section opens";

    f.panel.active = true;
    EXPECT_TRUE (f.panel.isVisible());
    EXPECT_EQ (f.panel.preferredHeight.get(), 9 + 3 * 26);

    for (int n = 0; n < SceneAudioPanel::sourceCount; ++n)
        EXPECT_EQ (f.panel.getToggle (n).isVisible(), n == 0 || n == 4 || n == 7) << n;

    // Each row at its source's position, whatever its number.
    EXPECT_EQ (f.panel.getToggle (0).getBounds(), juce::Rectangle<int> (3, 61, 254, 18));
    EXPECT_EQ (f.panel.getToggle (4).getY(), 9);
    EXPECT_EQ (f.panel.getToggle (7).getY(), 35);
    EXPECT_EQ (f.panel.getToggle (4).text.get(), "HDMI AUDIO");
    testsupport::renderOverBackground (f.panel, "scene-audio-column.png", juce::Colours::black);

    // The console's changes: a rename, a move, a source disabled, all disabled.
    auto& m = f.c.mirror();
    m.audioSources[7].name = "USB HOST";
    m.audioSources[7].position = 3;
    EXPECT_EQ (f.panel.getToggle (7).text.get(), "USB HOST");
    EXPECT_EQ (f.panel.getToggle (7).getY(), 9 + 3 * 26);

    for (const int n : { 0, 4, 7 })
        m.audioSources[(size_t) n].enabled = false;

    EXPECT_EQ (f.panel.preferredHeight.get(), 9);

    // Closed, the section no longer follows the console.
    f.panel.active = false;
    EXPECT_FALSE (f.panel.isVisible());
    m.audioSources[2].enabled = true;
    EXPECT_EQ (f.panel.preferredHeight.get(), 9);
    EXPECT_FALSE (f.panel.getToggle (2).isVisible());
}

TEST (SceneAudioPanel, RowsShowAndWriteTheSelectedItemsMask)
{
    using namespace sceneaudiotests;
    AudioSection f;
    ASSERT_TRUE (f.c.ok);
    auto& m = f.c.mirror();
    auto& masks = m.audioSettings;
    f.panel.active = true;

    // Mask 0: every row on.
    for (const int n : { 0, 4, 7 })
        EXPECT_TRUE (f.panel.getToggle (n).state.get());

    // Source 2 off and on again in scene 0 writes 4, then 0, each sent once.
    f.panel.getToggle (2).state = false;
    EXPECT_EQ (masks.scenesAudioMasks[0].get(), 4u);
    const auto off = f.c.sentSinceLastLook();
    ASSERT_EQ (off.size(), 1u);
    EXPECT_TRUE (off[0].contains ("scene_audio_mask")) << off[0];
    f.panel.getToggle (2).state = true;
    EXPECT_EQ (masks.scenesAudioMasks[0].get(), 0u);
    EXPECT_EQ (f.c.sentSinceLastLook().size(), 1u);

    // A mask from the console shows as rows and writes nothing back.
    masks.scenesAudioMasks[0] = std::uint64_t (1) << 4;
    f.c.sentSinceLastLook();
    EXPECT_FALSE (f.panel.getToggle (4).state.get());
    EXPECT_TRUE (f.panel.getToggle (0).state.get());
    EXPECT_TRUE (f.c.sentSinceLastLook().empty());

    // The selected item picks the mask: a scene, a video input, a media slot.
    struct Case
    {
        int selectedItem;
        Property<std::uint64_t>* mask;
        std::uint64_t value;
    };

    const Case cases[] = {
        { 6, &masks.scenesAudioMasks[6], 0x81 },
        { -64, &masks.inputsAudioMasks[1], 0x10 },
        { -60, &masks.inputsAudioMasks[5], 0x3 },
        { -1065, &masks.mediaAudioMasks[0], 0x80 },
        { -1059, &masks.mediaAudioMasks[6], 0x1ffffffffull },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.selectedItem);
        *k.mask = k.value;
        m.selectedItem = k.selectedItem;
        EXPECT_EQ (&getSelectedAudioMask (m), k.mask);
        EXPECT_EQ (f.shownMask(), k.value);

        // A row turned on clears its bit in this item's mask only.
        f.c.sentSinceLastLook();
        const auto lowest = std::countr_zero (k.value);
        f.panel.getToggle (lowest).state = true;
        EXPECT_EQ (k.mask->get(), k.value & ~(std::uint64_t (1) << lowest));
        EXPECT_EQ (masks.scenesAudioMasks[0].get(), std::uint64_t (1) << 4);
        EXPECT_EQ (f.c.sentSinceLastLook().size(), 1u);
    }

    // Nothing of those kinds (none, an overlay, out of range): one mask of the panel's own that
    // the rows edit, and nothing is sent.
    m.selectedItem = -1;
    auto* const standAlone = &getSelectedAudioMask (m);

    for (const int item : { -1, -2065, 7, -59, -1058 })
    {
        SCOPED_TRACE (item);
        m.selectedItem = item;
        auto& own = getSelectedAudioMask (m);
        EXPECT_EQ (&own, standAlone);
        f.panel.getToggle (4).state = ! f.panel.getToggle (4).state.get();
        EXPECT_EQ (f.shownMask(), own.get());
        EXPECT_TRUE (f.c.sentSinceLastLook (0, 100).empty());
    }
}
