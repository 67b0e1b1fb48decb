// The media layer of the scene builder's picture on slot C of a simulated video console, with
// the slot edit of the GL host: which view shows for which file, where the envelope lies on the
// canvas, what switching off lets go of, and a picture of a sound clip's view.

#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/sceneeditor/MediaDisplay.h"

#include <gtest/gtest.h>

namespace mediadisplaytests
{
    using audiopages::msg;

    constexpr int slotC = 2;
    const juce::String slotAddress = "/show/MediaFiles/3/";

    struct MediaDisplayOnConsole
    {
        MediaDisplayOnConsole()
        {
            display.setBounds (0, 0, 1920, 1080);
            host.selectedDevice = c.key();
        }

        ~MediaDisplayOnConsole()
        {
            display.active = false;
            host.chooseMediaSlot (c.mirror(), -1);
        }

        bool reportFile (const juce::String& path) { return c.reportAndRoute (0, { msg (slotAddress + "file_path", { path }) }); }

        MediaDisplay::AudioDisplay& audio() { return display.getAudioDisplay(); }
        MediaDisplay::VideoDisplay& video() { return display.getVideoDisplay(); }

        bool audioShown() { return audio().active.get() && audio().isVisible() && audio().envelope.active.get(); }

        bool nothingShown()
        {
            return ! audio().active.get() && ! audio().isVisible() && ! audio().envelope.active.get() && ! video().active.get()
                && ! video().isVisible() && ! video().envelope.active.get();
        }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        MediaDisplay display { host.mediaSlotEdit };
    };

    TEST (MediaDisplay, ShowsTheSoundClipsViewOnlyWhileActiveOnASlotWithAWaveFile)
    {
        MediaDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportFile ("clip.WAV"));
        f.host.chooseMediaSlot (f.c.mirror(), slotC);
        EXPECT_TRUE (f.nothingShown()) << "inactive";

        f.display.active = true;
        EXPECT_TRUE (f.audioShown());
        EXPECT_FALSE (f.video().active.get());
        EXPECT_EQ (f.audio().getBounds(), juce::Rectangle<int> (0, 0, 1920, 1080));
        EXPECT_EQ (f.audio().envelope.getBounds(), juce::Rectangle<int> (31, 999, 1858, 44));

        // The console renaming the file re-decides the view; a video clip shows neither.
        ASSERT_TRUE (f.reportFile ("clip.mp4"));
        EXPECT_TRUE (f.nothingShown());
        ASSERT_TRUE (f.reportFile ("/media/other.wav"));
        EXPECT_TRUE (f.audioShown());

        f.host.chooseMediaSlot (f.c.mirror(), -1);
        EXPECT_TRUE (f.nothingShown()) << "no slot";
        f.host.chooseMediaSlot (f.c.mirror(), slotC);
        EXPECT_TRUE (f.audioShown());

        // Switched off it lets go of the file: a later rename changes nothing until it is back on.
        f.display.active = false;
        EXPECT_TRUE (f.nothingShown());
        ASSERT_TRUE (f.reportFile ("later.wav"));
        EXPECT_TRUE (f.nothingShown());
        f.display.active = true;
        EXPECT_TRUE (f.audioShown());
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (MediaDisplay, PlacesTheEnvelopeOverTheStripForAnySize)
    {
        struct Row
        {
            int w, h;
            juce::Rectangle<int> bounds;
        };

        for (const auto& row : { Row { 1920, 1080, { 31, 999, 1858, 44 } }, Row { 960, 540, { 31, 459, 898, 44 } },
                                 Row { 60, 60, { 31, -17, 16, 40 } }, Row { 0, 0, { -8, -17, 16, 34 } } })
        {
            SCOPED_TRACE (juce::String (row.w) + " x " + juce::String (row.h));
            EXPECT_EQ (MediaDisplay::envelopeBounds (row.w, row.h), row.bounds);
        }
    }

    TEST (MediaDisplay, PictureOfASoundClip)
    {
        if (! testsupport::GLHostWindow::hasDisplay())
            GTEST_SKIP() << "no display";

        MediaDisplayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.reportFile ("clip.wav"));
        f.host.chooseMediaSlot (f.c.mirror(), slotC);
        f.display.active = true;
        ASSERT_TRUE (f.audioShown());

        const auto file = testsupport::renderOverBackground (f.display, "MediaDisplay-audio.png", juce::Colour (0xff203040));
        ASSERT_TRUE (file.existsAsFile());

        // The icon sits in the middle in its colour.
        auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid());
        bool iconColour = false;

        for (int y = 488; y < 592 && ! iconColour; ++y)
            for (int x = 903; x < 1017 && ! iconColour; ++x)
                iconColour = image.getPixelAt (x, y).getARGB() == 0xffb946ffu;

        EXPECT_TRUE (iconColour);
    }
}
