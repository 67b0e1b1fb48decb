// The mixer pad page on the engine of a simulated HID bus: tiles and trigger buttons and what
// they write, the strip's drag and glide, the ducking depth, the streamer's three modes, and a
// page built while a mixer pad is selected.

#include "PadsPageFixture.h"
#include "engine/session/ConsoleHandle.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "console/pads/BackChannelPage.h"
#include "console/pads/MixerFadePage.h"
#include "console/pads/PadsMixerPage.h"
#include "model/ConsoleIds.h"
#include "peers/SyncChanges.h"

#include <gtest/gtest.h>

namespace mixerpagetests
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** The editor of a console with pad 3 (index 2) made a mixer pad and selected. */
    struct MixerPad : padtests::PadsPage
    {
        bool start (juce::uint16 productId)
        {
            if (! startWith (productId))
                return false;

            enterTransferMode();
            page->onBankPadClicked (2);
            page->setPadType (Pad::padTypeMixer);
            testsupport::runMessageLoopFor (300ms);
            return pad() != nullptr && mixer().isVisible();
        }

        PadsMixerPage& mixer() { return dynamic_cast<PadsMixerPage&> (*page->getTypePage (Pad::padTypeMixer)); }
        std::shared_ptr<Pad> pad() { return pads().get (2); }

        /** The console changes a property of the pad and the page hears it. */
        template <typename T>
        void padReports (SyncProperty<T>& property, T value)
        {
            property.setValueNow (value);
            testsupport::runMessageLoopFor (100ms);
        }

        /** What the console received since the last call, as "property=value", of these names. */
        std::vector<juce::String> received (std::initializer_list<const juce::Identifier*> names)
        {
            const auto collect = [&] {
                std::vector<juce::String> out;

                for (auto& c : peers::propertyChanges (console->getReceivedChanges()))
                    for (auto* n : names)
                        if (c.property == n->toString())
                            out.push_back (c.property + "=" + c.value.toString());

                return out;
            };

            // The writes cross the simulated HID link, slowly on a loaded machine: wait until
            // nothing more arrives for half a second.
            const auto deadline = juce::Time::getMillisecondCounter() + 8000;
            auto count = console->getReceivedChanges().size();

            do
            {
                testsupport::runMessageLoopFor (500ms);
                const auto now = console->getReceivedChanges().size();

                if (now == count)
                    break;

                count = now;
            } while (juce::Time::getMillisecondCounter() < deadline);

            auto out = collect();
            console->clearReceived();
            return out;
        }

        MixModeItem& tile (int mode) { return *mixer().getSelector()->findItem (mode); }
    };

    std::initializer_list<const juce::Identifier*> padWrites { &ids::padActive, &ids::padMixerMode, &ids::padMixerTriggerMode };

    TEST (PadsMixerPage, TilesAndTriggersWriteOnlyChangesButAlwaysSwitchAnActivePadOff)
    {
        MixerPad f;
        ASSERT_TRUE (f.start (0x30));
        auto& page = f.mixer();
        f.padReports (f.pad()->padMixerMode, Pad::mixerModeCensor);
        f.padReports (f.pad()->padMixerTriggerMode, Pad::triggerModeMomentary);
        f.received ({});

        // The current tile and the current trigger: only the pad goes off.
        for (juce::Component* current : { (juce::Component*) &f.tile (0), (juce::Component*) &page.getMomentaryButton() })
        {
            f.padReports (f.pad()->padActive, true);
            f.received ({});
            press (*current);
            EXPECT_EQ (f.received (padWrites), (std::vector<juce::String> { "padActive=0" }));
        }

        // Another tile and the other trigger write once; the page follows the pad's report.
        press (f.tile (3));
        press (page.getLatchingButton());
        EXPECT_EQ (f.received (padWrites), (std::vector<juce::String> { "padMixerMode=3", "padMixerTriggerMode=1" }));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.tile (3).isSelected() && page.getBackChannelPage()->isVisible(); }, 30s));
        EXPECT_FALSE (f.tile (0).isSelected());
        EXPECT_FALSE (page.getCensorPage().isVisible());
        EXPECT_TRUE (page.getLatchingButton().isSelected());

        // Each mode: its tile, sub-page, text and ducking widgets; a mode outside 0 to 4 none.
        const struct
        {
            int mode;
            bool censor, fade, backChannel, depth;
            const char* textStart;
        } cases[] {
            { 0, true, false, false, false, "" },
            { 1, false, false, false, false, "While pressed, Hushwire" },
            { 2, false, true, false, false, "" },
            { 3, false, false, true, false, "" },
            { 4, false, false, false, true, "Ducking will temporarily" },
            { 7, false, false, false, false, "" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.mode);
            f.padReports (f.pad()->padMixerMode, (Pad::MixerMode) c.mode);

            for (auto& item : page.getSelector()->getItems())
                EXPECT_EQ (item->isSelected(), item->getMode() == c.mode) << item->getMode();

            EXPECT_EQ (page.getCensorPage().isVisible(), c.censor);
            EXPECT_EQ (page.getFadePage()->isVisible(), c.fade);
            EXPECT_EQ (page.getBackChannelPage()->isVisible(), c.backChannel);
            EXPECT_EQ (page.getDepthLabel().isVisible(), c.depth);
            EXPECT_EQ (page.getDepthTitle().isVisible(), c.depth);
            EXPECT_TRUE (page.getShownText().startsWith (c.textStart));
            EXPECT_EQ (page.getShownText().isEmpty(), juce::String (c.textStart).isEmpty());
            EXPECT_EQ (page.getDescription(), page.getShownText());

            if (c.mode <= 4)
                testsupport::renderOverBackground (page, "mixer-page-main-mode-" + juce::String (c.mode) + ".png", juce::Colour (0xff252525));
        }

        // Narrower than 36 pixels: both trigger buttons have no width.
        page.setSize (30, 565);
        EXPECT_EQ (page.getMomentaryButton().getWidth(), 0);
        EXPECT_EQ (page.getLatchingButton().getWidth(), 0);
    }

    TEST (PadsMixerPage, APressThatScrollsTheStripIsADragAndTheStripGlidesToTheChosenTile)
    {
        MixerPad f;
        ASSERT_TRUE (f.start (0x30));
        auto& page = f.mixer();
        f.padReports (f.pad()->padMixerMode, Pad::mixerModeCensor);
        auto& strip = dynamic_cast<MixModeSelectorVLT2&> (*page.getSelector());
        testsupport::runMessageLoopUntil ([&] { return ! strip.isGliding(); }, 2s);
        auto& viewport = strip.getViewport();
        f.received ({});

        // The strip moves under the pressed tile: 7 pixels is a drag, 6 a click.
        for (int moved : { 7, 6 })
        {
            SCOPED_TRACE (moved);
            auto& tile = f.tile (2);
            const auto now = juce::Time::getCurrentTime();
            const auto x = viewport.getViewPositionX();
            tile.mouseDown (testsupport::mouseEventAt (tile, tile, { 20, 20 }, now, now));
            viewport.setViewPosition (x + moved, 0);
            tile.mouseUp (testsupport::mouseEventAt (tile, tile, { 20, 20 }, now, now));
            viewport.setViewPosition (x, 0);
            EXPECT_EQ (tile.wasDragged(), moved > MixModeItem::dragThreshold);
            EXPECT_EQ (f.received ({ &ids::padMixerMode }), moved == 7 ? std::vector<juce::String>() : std::vector<juce::String> { "padMixerMode=2" });
        }

        // The glide on a clock of our own: the ease's midpoint at 300 ms, the tile at 600.
        double now = 0.0;
        strip.clock = [&] { return now; };
        viewport.setViewPosition (0, 0);
        strip.scrollToMode (2);
        const auto target = f.tile (2).getX() - (3 * f.tile (2).getWidth()) / 2;
        EXPECT_EQ (strip.getGlideTarget(), target);
        EXPECT_EQ (viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);

        now = 150.0;
        strip.glideStep();
        EXPECT_EQ (viewport.getViewPositionX(), (int) ((float) target * 2.0f * 0.25f * 0.25f));
        now = 300.0;
        strip.glideStep();
        EXPECT_EQ (viewport.getViewPositionX(), target / 2);
        testsupport::renderOverBackground (page, "mixer-page-strip-mid-glide.png", juce::Colour (0xff252525));
        now = 450.0;
        strip.glideStep();
        EXPECT_EQ (viewport.getViewPositionX(), (int) ((float) target * ((4.0f - 1.5f) * 0.75f - 1.0f)));
        now = 600.0;
        strip.glideStep();
        EXPECT_EQ (viewport.getViewPositionX(), target);
        EXPECT_FALSE (strip.isGliding());
        EXPECT_EQ (viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::nonHover);
    }

    TEST (PadsMixerPage, TheDepthIsTheConsolesKeptWithinMinusTwelveAndZero)
    {
        MixerPad f;
        ASSERT_TRUE (f.start (0x30));
        auto& page = f.mixer();
        f.padReports (f.pad()->padMixerMode, Pad::mixerModeDucking);
        auto& depth = page.getDepthLabel();
        f.received ({});

        const struct
        {
            const char* typed;
            std::vector<juce::String> written;
            const char* shown;
        } cases[] {
            { "-6", { "duckerDepth=-6.0" }, "-6.0" },
            { "20", { "duckerDepth=0.0" }, "0.0" },
            { "", {}, "0.0" },
            { "1.2.3", {}, "0.0" },
            { "-30", { "duckerDepth=-12.0" }, "-12.0" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            depth.setText (c.typed, juce::sendNotificationSync);
            EXPECT_EQ (f.received ({ &ids::duckerDepth }), c.written);
            EXPECT_EQ (depth.getText(), c.shown);
        }

        // A drag stays within the range.
        const juce::Point<int> start { depth.getWidth() / 2, depth.getHeight() / 2 };
        depth.mouseDown (testsupport::dragEventAt (depth, start, start));
        depth.mouseDrag (testsupport::dragEventAt (depth, start, start.translated (0, 300)));
        EXPECT_TRUE (f.received ({ &ids::duckerDepth }).empty()) << "already at the minimum";
        depth.mouseDown (testsupport::dragEventAt (depth, start, start));
        depth.mouseDrag (testsupport::dragEventAt (depth, start, start.translated (0, -1000)));
        EXPECT_EQ (f.received ({ &ids::duckerDepth }), (std::vector<juce::String> { "duckerDepth=0.0" }));

        // The console's depth is shown and not written back.
        f.console->setProperty ({ ids::DUCKER }, -1, ids::duckerDepth, -4.5);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return depth.getText() == "-4.5"; }, 30s));
        EXPECT_TRUE (f.received ({ &ids::duckerDepth }).empty());
    }

    TEST (PadsMixerPage, TheStreamerOffersCensorFadeAndDuckingOnly)
    {
        MixerPad f;
        ASSERT_TRUE (f.start (0x38));
        auto& page = f.mixer();
        EXPECT_EQ (page.getBackChannelPage(), nullptr);
        ASSERT_EQ (page.getSelector()->getItems().size(), 3u);
        EXPECT_EQ (f.tile (0).getBounds(), juce::Rectangle<int> (page.getSelector()->getWidth() / 2 - 170 - 81, page.getSelector()->getHeight() / 2 - 48, 162, 96));
        EXPECT_EQ (dynamic_cast<MixerFadePagePlektra*> (page.getFadePage()) != nullptr, true);

        for (int mode : { 1, 3 })
        {
            SCOPED_TRACE (mode);
            f.padReports (f.pad()->padMixerMode, (Pad::MixerMode) mode);

            for (auto& item : page.getSelector()->getItems())
                EXPECT_FALSE (item->isSelected());

            EXPECT_FALSE (page.getCensorPage().isVisible());
            EXPECT_FALSE (page.getFadePage()->isVisible());
            EXPECT_FALSE (page.getDepthLabel().isVisible());
            EXPECT_TRUE (page.getShownText().isEmpty());
        }

        for (int mode : { 0, 2, 4 })
        {
            f.padReports (f.pad()->padMixerMode, (Pad::MixerMode) mode);
            EXPECT_TRUE (f.tile (mode).isSelected());
            testsupport::renderOverBackground (page, "mixer-page-streamer-mode-" + juce::String (mode) + ".png", juce::Colour (0xff252525));
        }

        EXPECT_TRUE (page.getShownText().endsWith ("in the microphone."));
    }

    TEST (PadsMixerPage, APageBuiltOnASelectedMixerPadShowsItsModeAtOnce)
    {
        MixerPad f;
        ASSERT_TRUE (f.start (0x4F));
        f.padReports (f.pad()->padMixerMode, Pad::mixerModeBackChannel);
        auto& e = *f.engine;

        PadsMixerPageBrisa page (f.pads(), f.effectsIndex, *e.formats, ConsoleHandle { f.session() }, e.selectedDevice, *e.padAssigner,
                                 f.page->pendingAssignmentPad, *e.player, f.stopPreview, f.session().getSyncClient());
        page.setSize (716, 565);
        ASSERT_NE (page.getBackChannelPage(), nullptr);
        EXPECT_TRUE (page.getBackChannelPage()->isVisible());
        EXPECT_TRUE (page.getSelector()->findItem (3)->isSelected());
        EXPECT_EQ (page.getBackChannelPage()->getNumChannelButtons(), 2);
        testsupport::renderOverBackground (page, "mixer-page-compact-mode-3.png", juce::Colour (0xff252525));

        for (int mode : { 0, 1, 2, 4 })
        {
            f.padReports (f.pad()->padMixerMode, (Pad::MixerMode) mode);
            testsupport::renderOverBackground (page, "mixer-page-compact-mode-" + juce::String (mode) + ".png", juce::Colour (0xff252525));
        }
    }
}   // namespace mixerpagetests
