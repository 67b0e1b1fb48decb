// The pad editor's bank panel and its tiles on a console of the simulated HID bus: bank
// stepping, the selected pad's name and colour, what the tiles show, which dropped files they
// take, and a colour change that only a real change of type may cause.

#include "PadsPageFixture.h"

#include "console/pads/PadBankPanel.h"
#include "console/streamer/PresentationSelector.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SyncChanges.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    struct BankPanel : padtests::PadsPage
    {
        bool start (juce::uint16 productId = 0x30, FirmwareVersion firmware = { 1, 6, 0 })
        {
            if (! startWith (productId, firmware))
                return false;

            enterTransferMode();
            panel().flushRebuild();
            return true;
        }

        PadBankPanel& panel() { return *page->getBankPanel(); }

        /** Only these pads exist. */
        void keepOnly (std::initializer_list<int> indices)
        {
            for (int i = 0; i < 128; ++i)
                if (pads().contains (i))
                    pads().remove (i);

            for (auto i : indices)
            {
                auto pad = pads().getOrAdd (i);
                pad->padIdx.setValueNow (i);
            }
        }

        /** The console's "PAD" node of that index holds the value. */
        bool consolePadHas (int padIndex, const juce::Identifier& property, const juce::var& value)
        {
            for (const auto& node : console->copyTree().getChildWithName (ConsoleIds::SOUNDPADS))
                if (node[ConsoleIds::padIdx] == juce::var (padIndex))
                    return node[property] == value;

            return false;
        }

        PadButton& tile (int position)
        {
            panel().flushRebuild();
            return *panel().getPadButtons()[(size_t) position];
        }
    };

    struct BankPanelTest : public ::testing::Test
    {
        BankPanel f;
    };
}

TEST (PadBankPanelBanks, NextAndPreviousVisitOneEmptyBankAfterTheLastUsedAndWrap)
{
    BankPanel f;
    ASSERT_TRUE (f.start());
    auto& panel = f.panel();

    struct Case
    {
        std::initializer_list<int> pads;
        int banks, perBank, current;
        bool up;
        int expected;
    };

    // Pads of bank k lie at k × perBank onwards.
    for (const auto& c : { Case { { 0 }, 8, 8, 0, true, 1 }, Case { { 0 }, 8, 8, 1, true, 0 }, Case { { 0 }, 8, 8, 0, false, 1 },
                           Case { { 24 }, 8, 8, 0, true, 1 }, Case { { 24 }, 8, 8, 3, true, 4 }, Case { { 24 }, 8, 8, 4, true, 0 },
                           Case { { 24 }, 8, 8, 0, false, 4 }, Case { { 24 }, 8, 8, 4, false, 3 }, Case { { 60 }, 8, 8, 7, true, 0 },
                           Case { { 60 }, 8, 8, 0, false, 7 }, Case { { 0 }, 8, 8, -1, true, 0 }, Case { { 0 }, 8, 8, 8, false, 0 },
                           // The older streamer: one bank, both buttons stay on it.
                           Case { { 0, 3 }, 1, 4, 0, true, 0 }, Case { { 0, 3 }, 1, 4, 0, false, 0 },
                           // The newer streamer: 15 banks of 4, a pad at 60 (bank 15) never opens bank 15.
                           Case { { 56 }, 15, 4, 14, true, 0 }, Case { { 56 }, 15, 4, 0, false, 14 },
                           Case { { 56, 60 }, 15, 4, 14, true, 0 }, Case { { 60 }, 15, 4, 0, false, 1 } })
    {
        f.keepOnly (c.pads);
        SCOPED_TRACE (juce::String (c.banks) + "x" + juce::String (c.perBank) + " from " + juce::String (c.current) + (c.up ? " up" : " down"));
        EXPECT_EQ (panel.nextBank (c.current, c.up, c.banks, c.perBank), c.expected);
    }
}

TEST_F (BankPanelTest, TheBankButtonsWriteTheBankAndTheLabelAndGridFollowTheConsole)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 0, 1, 24 });
    auto& panel = f.panel();

    panel.getNextBankButton().triggerClick();
    // The bank is written to the console's tree; what reaches the console itself is the
    // synchronisation's business (and slow over the simulated bus on a busy machine).
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->selectedBank->getValue() == 1; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getBankLabel().getText() == "2"; }, 30s));
    panel.flushRebuild();
    ASSERT_EQ (panel.getPadButtons().size(), 8u);
    EXPECT_EQ (panel.getPadButtons().front()->getPadIndex(), 8);

    f.console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 7);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getBankLabel().getText() == "8"; }, 30s));
    panel.flushRebuild();
    EXPECT_EQ (panel.getPadButtons().back()->getPadIndex(), 63);
}

TEST_F (BankPanelTest, AConsoleBankBeyondTheCountShowsTheLastBankAndIsNotWrittenBack)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 0, 60 });
    auto& panel = f.panel();
    // The fixture's own writes (the first bank, Transfer Mode, the pads) may still be on their
    // way over a busy bus: they land before the console's log starts afresh. The first bank is
    // the only bank among them: entering Transfer Mode and changing the pads write none.
    ASSERT_TRUE (peers::ConsoleSession::waitUntilApplied (f.session().getSyncClient(), *f.console));
    const auto banks = peers::propertyChanges (f.console->getReceivedChanges(), ids::selectedBank);
    ASSERT_EQ (banks.size(), 1u);
    EXPECT_EQ (banks[0].value, juce::var (0));
    f.console->clearReceived();

    // Bank 88 of the main console's eight: shown as the eighth, with its pads editable.
    f.console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 88);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->selectedBank->getValue() == 88; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getBankLabel().getText() == "8"; }, 30s));
    EXPECT_EQ (panel.getShownBank(), 7);
    panel.flushRebuild();
    ASSERT_EQ (panel.getPadButtons().size(), 8u);
    EXPECT_EQ (panel.getPadButtons().front()->getPadIndex(), 56);
    EXPECT_EQ (panel.getPadButtons().back()->getPadIndex(), 63);
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (peers::propertyChanges (f.console->getReceivedChanges(), ids::selectedBank).empty());

    // A step goes from the bank shown.
    panel.getPreviousBankButton().triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->selectedBank->getValue() == 6; }, 30s));
}

TEST_F (BankPanelTest, TheNameLabelAndColourSliderShowTheSelectedPadWhereverItIs)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 2, 9 });
    auto& panel = f.panel();
    auto nine = f.pads().get (9);
    nine->padName.setValueNow ("Big_Kick");
    nine->padColourIndex.setValueNow (11);
    nine->padType.setValueNow (Pad::padTypeSound);
    testsupport::drainMessageLoop();

    // Pad 9 is in bank 1 while bank 0 is shown.
    f.effectsIndex.set (9);
    EXPECT_EQ (panel.getNameLabel().getText(), "Big_Kick") << "the label keeps the underscore";
    EXPECT_DOUBLE_EQ (panel.getColourSlider().getValue(), 11.5);
    EXPECT_TRUE (panel.getRenameButton().isVisible());
    EXPECT_TRUE (panel.getClearButton().isEnabled());
    EXPECT_EQ (panel.getNameLabel().getDescription(), "Pad name Big_Kick");

    // An untyped pad may be renamed by double-click only.
    auto two = f.pads().get (2);
    two->padType.setValueNow (Pad::padTypeNone);
    two->padColourIndex.setValueNow (0);
    two->padName.setValueNow ({});
    f.effectsIndex.set (2);
    EXPECT_FALSE (panel.getRenameButton().isVisible());
    EXPECT_TRUE (panel.getNameLabel().isEditableOnDoubleClick());
    EXPECT_FALSE (panel.getNameLabel().isEditableOnSingleClick());
    EXPECT_DOUBLE_EQ (panel.getColourSlider().getValue(), 0.5);
    EXPECT_GE (panel.getNameLabel().getWidth(), 117) << "never narrower, even for an empty name";

    // Deselected: the name stays, "Clear" and the slider are off and the slider dimmed.
    two->padName.setValueNow ("Snare");
    testsupport::drainMessageLoop();
    f.effectsIndex.set (-1);
    EXPECT_EQ (panel.getNameLabel().getText(), "Snare");
    EXPECT_FALSE (panel.getClearButton().isEnabled());
    EXPECT_FALSE (panel.getColourSlider().isEnabled());
    EXPECT_NEAR (panel.getColourSlider().getAlpha(), 0.5f, 0.01f);
}

TEST_F (BankPanelTest, TheSliderWritesTheColourIndexOfItsSegmentToTheSelectedPadOnly)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 1, 2 });
    auto& panel = f.panel();
    auto& slider = panel.getColourSlider();
    f.effectsIndex.set (1);
    const auto otherColour = f.pads().get (2)->padColourIndex.getValue();

    for (const auto& [value, index] : { std::pair { 12.0, 11 }, std::pair { 0.0, 0 }, std::pair { 4.94, 4 }, std::pair { 11.9, 11 } })
    {
        SCOPED_TRACE (value);
        slider.setValue (value, juce::sendNotificationSync);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.pads().get (1)->padColourIndex.getValue(), index);
    }

    EXPECT_EQ (f.pads().get (2)->padColourIndex.getValue(), otherColour) << "the other pad is untouched";

    // With nothing selected the slider writes nothing.
    f.effectsIndex.set (-1);
    slider.setValue (3.5, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.pads().get (1)->padColourIndex.getValue(), 11);
}

TEST_F (BankPanelTest, ClearAsksTheEditorsDialogAndAClickSelectsThroughTheEditor)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 3 });
    auto& panel = f.panel();
    f.effectsIndex.set (3);
    panel.getClearButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.page->clearDialog->isVisible());
    f.page->clearDialog->visibilityRequest (false);

    // The click rebuilds the grid, but not while the tile's own click is still running.
    auto* clicked = &f.tile (5);
    bool aliveAfterTheEditor = false;
    sigslot::scoped_connection after = panel.padClicked.connect ([&] (int) {
        const auto& tiles = panel.getPadButtons();
        aliveAfterTheEditor = std::any_of (tiles.begin(), tiles.end(), [&] (auto& t) { return t.get() == clicked; });
    });
    clicked->triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (aliveAfterTheEditor);
    EXPECT_EQ (f.effectsIndex.get(), 5);
    ASSERT_NE (f.pads().get (5), nullptr) << "an empty slot becomes a sound pad";
    EXPECT_NE (f.tile (5).getPad(), nullptr) << "the new grid shows it";
}

TEST_F (BankPanelTest, TilesShowTheNameWithSpacesAndAnEmptySlotAPlusAtHalfOpacity)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 0 });
    auto pad = f.pads().get (0);
    pad->padType.setValueNow (Pad::padTypeSound);
    pad->padName.setValueNow ("Air_Horn_2");
    testsupport::drainMessageLoop();

    auto& named = f.tile (0);
    EXPECT_EQ (named.getText(), "Air Horn 2");
    EXPECT_EQ (named.getDescription(), "Sound Pad Air Horn 2");
    EXPECT_FLOAT_EQ (named.getAlpha(), 1.0f);

    auto& empty = f.tile (4);
    EXPECT_EQ (empty.getPad(), nullptr);
    EXPECT_TRUE (empty.hasIcon()) << "the plus";
    EXPECT_TRUE (empty.getText().isEmpty());
    EXPECT_NEAR (empty.getAlpha(), 0.5f, 0.01f);

    // A console rename reaches the tile without a rebuild. The app's own name must reach the
    // console first, or it would arrive after the rename and undo it.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePadHas (0, ids::padName, "Air_Horn_2"); }, 30s));
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, 0, ids::padName, "Kick_In");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return named.getText() == "Kick In"; }, 30s));
}

TEST (PadButtonDrawing, ThePieShowsWhatIsLeftOfTheSound)
{
    struct Case
    {
        double progress, start, stop, remaining;
    };

    for (const auto& c : { Case { 0.2, 0.2, 0.8, 1.0 }, Case { 0.8, 0.2, 0.8, 0.0 }, Case { 0.5, 0.2, 0.8, 0.5 }, Case { 0.5, 0.5, 0.5, 0.0 },
                           Case { 0.9, 0.2, 0.8, 0.0 } })
        EXPECT_NEAR (PadButton::remainingShare (c.progress, c.start, c.stop), c.remaining, 1e-9) << c.progress << " " << c.start << " " << c.stop;

    const char* captions[] = { "Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)" };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (PadButton::presentationCaption (i), captions[i % 4]) << i;
}

TEST_F (BankPanelTest, OnlyARealTypeChangeGivesThePadItsDefaultColour)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 13, 24 });

    for (const auto& [index, colour] : { std::pair { 13, 1 }, std::pair { 24, 0 } })
    {
        SCOPED_TRACE (index);
        f.engine->selectedBank->setValueNow (index / 8);
        testsupport::drainMessageLoop();
        auto& tile = f.tile (index % 8);
        ASSERT_EQ (tile.getPadIndex(), index);
        auto pad = f.pads().get (index);
        pad->padColourIndex.setValueNow (7);
        testsupport::drainMessageLoop();
        pad->padType.setValueNow (Pad::padTypeMixer);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pad->padColourIndex.getValue() == colour; }));
    }

    // The whole state again from the console: every property is announced, no type changed.
    auto pad = f.pads().get (24);
    pad->padColourIndex.setValueNow (5);
    pad->padActive.setValueNow (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePadHas (24, ids::padColourIndex, 5); }, 30s));
    f.console->sendFullState();
    testsupport::runMessageLoopFor (2s);
    f.panel().flushRebuild();
    EXPECT_EQ (f.pads().get (24)->padColourIndex.getValue(), 5);
    EXPECT_FALSE (f.pads().get (24)->padActive.getValue());
}

TEST_F (BankPanelTest, ADroppedFileIsTakenOnlyWhenTheConsoleCanStoreItAndItIsOneAudioFile)
{
    ASSERT_TRUE (f.start());
    f.keepOnly ({ 1 });
    testsupport::ScopedTempFolder files;
    const auto pads = files.folder.getChildFile ("pads");
    pads.createDirectory();
    f.state().mountedVolumePath.set (pads.getFullPathName());

    const auto wav = files.file ("my.take.wav");
    testsupport::writeWav (wav, 48000.0, 1, 480, [] (int, juce::int64) { return 0.1f; });
    const auto other = files.file ("second.wav");
    testsupport::writeWav (other, 48000.0, 1, 480, [] (int, juce::int64) { return 0.1f; });
    const auto empty = files.file ("empty.wav");
    empty.create();
    const auto text = files.file ("notes.txt");
    text.replaceWithText ("not audio");

    std::vector<std::pair<int, juce::String>> dropped;
    sigslot::scoped_connection c = f.page->padFileDropped.connect ([&] (std::pair<int, juce::String> d) { dropped.push_back (d); });

    struct Case
    {
        const char* what;
        juce::StringArray files;
        std::function<void()> setUp, tearDown;
    };

    const auto wavPath = wav.getFullPathName();
    auto& state = f.state();

    for (const auto& row : std::vector<Case> {
             { "two files", { wavPath, other.getFullPathName() }, {}, {} },
             { "a folder", { files.folder.getFullPathName() }, {}, {} },
             { "an empty file", { empty.getFullPathName() }, {}, {} },
             { "an unknown extension", { text.getFullPathName() }, {}, {} },
             { "a relative path", { "my.take.wav" }, {}, {} },
             { "outside Transfer Mode", { wavPath }, [&] { state.transferMode.set (transferModeStorageFolderFound); }, [&] { state.transferMode.set (transferModePadFolderFound); } },
             { "no pads folder", { wavPath }, [&] { state.mountedVolumePath.set ({}); }, [&] { state.mountedVolumePath.set (files.folder.getChildFile ("pads").getFullPathName()); } },
             { "a chooser open", { wavPath }, [&] { f.page->fileDropsEnabled.set (false); }, [&] { f.page->fileDropsEnabled.set (true); } } })
    {
        SCOPED_TRACE (row.what);

        if (row.setUp)
            row.setUp();

        f.page->pendingAssignmentPad.set (-1);
        auto& tile = f.tile (1);
        EXPECT_FALSE (tile.isInterestedInFileDrag (row.files));
        tile.filesDropped (row.files, 5, 5);
        EXPECT_TRUE (dropped.empty());
        EXPECT_EQ (f.page->pendingAssignmentPad.get(), -1);
        EXPECT_FALSE (tile.isDragging());

        if (row.tearDown)
            row.tearDown();
    }

    // The one file taken: shown by its name up to the last dot while over the tile; dropped
    // on a playing pad, the pad is stopped before the editor hears of it.
    auto& tile = f.tile (1);
    ASSERT_TRUE (tile.isInterestedInFileDrag ({ wavPath }));
    tile.fileDragEnter ({ wavPath }, 5, 5);
    EXPECT_TRUE (tile.isDragging());
    EXPECT_EQ (tile.getDraggedFileName(), "my.take");
    auto one = f.pads().get (1);
    one->padActive.setValueNow (true);
    bool activeWhenHeard = true;
    sigslot::scoped_connection first = f.page->padFileDropped.connect ([&] (std::pair<int, juce::String>) { activeWhenHeard = one->padActive.getValue(); });
    tile.filesDropped ({ wavPath }, 5, 5);
    ASSERT_EQ (dropped.size(), 1u);
    EXPECT_EQ (dropped[0], std::make_pair (1, wavPath));
    EXPECT_FALSE (activeWhenHeard);
    EXPECT_FALSE (tile.isDragging());
}

TEST (PadBankPanelStreamer, InPresentationModeTheTilesAreTheFourActionsAndTakeNothing)
{
    BankPanel f;
    ASSERT_TRUE (f.start (0x38, { 1, 1, 4 }));
    auto* model = dynamic_cast<Plektra*> (f.session().findSessionInfo (f.key).device.get());
    ASSERT_NE (model, nullptr);
    auto* legacy = dynamic_cast<PadBankPanelStreamer*> (&f.panel());
    ASSERT_NE (legacy, nullptr);
    ASSERT_NE (legacy->getPresentationSelector(), nullptr);
    EXPECT_TRUE (legacy->getPresentationSelector()->isVisible()) << "the older firmware shows the switch";

    model->presenterModeSync.setValueNow (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        f.panel().flushRebuild();
        return f.panel().isPresentationMode();
    }));

    int clicks = 0;
    sigslot::scoped_connection c = f.panel().padClicked.connect ([&] (int) { ++clicks; });
    testsupport::ScopedTempFolder files;
    const auto wav = files.file ("a.wav");
    testsupport::writeWav (wav, 48000.0, 1, 480, [] (int, juce::int64) { return 0.1f; });
    f.state().mountedVolumePath.set (files.folder.getFullPathName());

    const char* captions[] = { "Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)" };

    for (int i = 0; i < 4; ++i)
    {
        auto& tile = f.tile (i);
        EXPECT_EQ (tile.getText(), captions[i]);
        EXPECT_FALSE (tile.isInterestedInFileDrag ({ wav.getFullPathName() }));
        tile.triggerClick();
    }

    testsupport::drainMessageLoop();
    EXPECT_EQ (clicks, 0);
    f.effectsIndex.set (-1);
    testsupport::renderToPng (*f.page, "pad-bank-panel-plektra-legacy-presentation.png");
}

TEST (PadBankPanelStreamer, ThePresentationInformationButtonAsksForThePopUpAndLeavesThePageAccessible)
{
    BankPanel f;
    ASSERT_TRUE (f.start (0x38, { 1, 1, 4 }));
    auto* legacy = dynamic_cast<PadBankPanelStreamer*> (&f.panel());
    ASSERT_NE (legacy, nullptr);
    ASSERT_NE (legacy->getPresentationSelector(), nullptr);

    std::vector<bool> infoRequests, overlays;
    sigslot::scoped_connection info = f.presentationInfoRequest.connect ([&] (bool b) { infoRequests.push_back (b); });
    sigslot::scoped_connection overlay = f.overlayShown.connect ([&] (bool b) { overlays.push_back (b); });

    legacy->getPresentationSelector()->infoButton.triggerClick();
    testsupport::drainMessageLoop();

    EXPECT_EQ (infoRequests, std::vector<bool> { true });
    EXPECT_TRUE (overlays.empty());
    EXPECT_TRUE (f.page->isAccessible());
}

TEST (PadBankPanelImages, EachPanelWithTilesInTheirStates)
{
    struct Case
    {
        juce::uint16 productId;
        FirmwareVersion firmware;
        const char* name;
    };

    for (const auto& c : { Case { 0x30, { 1, 6, 0 }, "vlt2" }, Case { 0x4F, { 1, 6, 0 }, "brisa" }, Case { 0x38, { 1, 6, 0 }, "plektra" } })
    {
        SCOPED_TRACE (c.name);
        BankPanel f;
        ASSERT_TRUE (f.start (c.productId, c.firmware));
        f.keepOnly ({ 0, 1, 2 });

        // A sound pad playing half-way, an effect pad on, a mixer pad with a long name selected.
        auto sound = f.pads().get (0);
        sound->padType.setValueNow (Pad::padTypeSound);
        sound->padName.setValueNow ("Big_Applause");
        sound->padEnvStart.setValueNow (0.0);
        sound->padEnvStop.setValueNow (1.0);
        auto effect = f.pads().get (1);
        effect->padType.setValueNow (Pad::padTypeEffect);
        effect->padName.setValueNow ("Robot");
        auto mixer = f.pads().get (2);
        mixer->padType.setValueNow (Pad::padTypeMixer);
        mixer->padName.setValueNow ("Censor the guest");
        testsupport::drainMessageLoop();
        sound->padColourIndex.setValueNow (3);
        sound->padActive.setValueNow (true);
        sound->padProgress.setValueNow (0.3);
        effect->padColourIndex.setValueNow (8);
        testsupport::drainMessageLoop();
        f.effectsIndex.set (2);
        f.panel().flushRebuild();
        f.page->resized();
        testsupport::renderToPng (*f.page, juce::String ("pad-bank-panel-") + c.name + ".png");
    }
}
