// The pad editor page on the engine of a simulated HID bus: pad types and their defaults, the
// tab row of each console, the transfer-mode overlay, how the page follows the assigner, and
// that a pad keeps its sound through a refused file and a cancelled replacement.

#include "PadsPageFixture.h"

#include "audio/streams/FilePlayer.h"
#include "console/pads/PadButton.h"
#include "console/pads/PadsSoundPage.h"
#include "devices/Plektra.h"
#include "engine/CorvaneEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/PadAssigner.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleArrays.h"
#include "model/EffectsParameters.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;
    using padtests::PadsPage;

    struct PadsPageTest : public ::testing::Test
    {
        PadsPage f;
    };
}

TEST_F (PadsPageTest, ASlotClickMakesASpacedSoundPadAndATypeChangeNamesItWithoutTheSpace)
{
    ASSERT_TRUE (f.startWith (0x30));
    f.enterTransferMode();
    auto& page = *f.page;

    page.onBankPadClicked (4);
    auto pad = f.pads().get (4);
    ASSERT_NE (pad, nullptr);
    EXPECT_EQ (f.effectsIndex.get(), 4);
    EXPECT_EQ (pad->padName.getValue(), "Sound 5");
    EXPECT_EQ (pad->padType.getValue(), Pad::padTypeSound);
    EXPECT_EQ (std::vector ({ pad->padEnvStart.getValue(), pad->padEnvFadeIn.getValue(), pad->padEnvFadeOut.getValue(),
                              pad->padEnvStop.getValue() }),
               std::vector ({ 0.0, 0.0, 1.0, 1.0 }));
    EXPECT_TRUE (page.getTypePage (Pad::padTypeSound)->isVisible());
    EXPECT_TRUE (page.getTab (1).isSelectedType());

    struct Case
    {
        int kind;
        const char* name;
    };

    for (const auto& c : { Case { 2, "Effect5" }, Case { 3, "Mixer5" }, Case { 4, "Trigger5" }, Case { 5, nullptr }, Case { 1, "Sound5" } })
    {
        SCOPED_TRACE (c.kind);
        page.setPadType (c.kind);
        pad = f.pads().get (4);
        ASSERT_NE (pad, nullptr);
        EXPECT_EQ ((int) pad->padType.getValue(), c.kind);

        if (c.name != nullptr)
        {
            EXPECT_EQ (pad->padName.getValue(), c.name);
        }
        else
        {
            // A quick dial is named after its phone-book entry when the book holds it.
            VlSyncTypes::SIPPhoneBookEntries book (&f.session().getSyncClient());
            const auto entry = pad->padSIPPhoneBookEntry.getValue();
            EXPECT_EQ (pad->padName.getValue(), book.contains (entry) ? book.get (entry)->entryName.getValue() : juce::String ("Ringlo5"));
        }
        EXPECT_EQ (f.effectsIndex.get(), 4);
        EXPECT_TRUE (page.getTypePage (c.kind)->isVisible());

        for (int t = 1; t <= 5; ++t)
            EXPECT_EQ (page.getTab (t).isSelectedType(), t == c.kind);

        if (c.kind == Pad::padTypeEffect)
        {
            EXPECT_EQ (pad->padEffectInput.getValue(), 0);
            EXPECT_EQ (pad->padEffectTriggerMode.getValue(), Pad::triggerModeLatching);
            EXPECT_TRUE (pad->padActive.getValue()) << "selecting an effect pad switches it on";
        }
    }

    // A sound pad without a file changes type from its tab at once; with a file it asks first.
    page.getTab (3).triggerClick();
    testsupport::runMessageLoopUntil ([&] { return f.pads().get (4)->padType.getValue() == Pad::padTypeMixer; }, 2s);
    EXPECT_EQ (f.pads().get (4)->padType.getValue(), Pad::padTypeMixer) << "no file: no question";
    page.getTab (1).triggerClick();
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (page.changeTypeDialog->isVisible());
    EXPECT_EQ (f.pads().get (4)->padType.getValue(), Pad::padTypeMixer);
}

TEST_F (PadsPageTest, WithNoPadOfTheBankSelectedTheAreaSaysToPickOne)
{
    ASSERT_TRUE (f.startWith (0x30));
    f.enterTransferMode();
    auto& page = *f.page;
    f.effectsIndex.set (-1);
    EXPECT_TRUE (page.showsPickAPadHint());
    testsupport::renderToPng (page, "pads-pick-a-pad-hint.png");

    page.onBankPadClicked (4);
    ASSERT_TRUE (page.getTypePage (Pad::padTypeSound)->isVisible());
    EXPECT_FALSE (page.showsPickAPadHint());
    page.clearSelectedPad();
    EXPECT_TRUE (page.showsPickAPadHint());
}

TEST_F (PadsPageTest, AnEffectPadsResetReachesTheConsoleAfterItsTemporarySetIsGone)
{
    ASSERT_TRUE (f.startWith (0x30));
    f.enterTransferMode();
    auto& page = *f.page;

    page.onBankPadClicked (2);
    page.setPadType (Pad::padTypeEffect);

    {
        VlSyncTypes::PadEffects effects (&f.session().getSyncClient());
        auto set = effects.get (2);
        ASSERT_NE (set, nullptr);
        set->echo.delay.setValueNow (0.9f);
        set->reverb.mix.setValueNow (0.1f);
        set->pitchShift.pitchShiftSemitones.setValueNow (-3.0f);
    }

    page.setPadType (Pad::padTypeSound);

    // Straight after the call, with nothing else run: the temporary set wrote as it went.
    VlSyncTypes::PadEffects after (&f.session().getSyncClient());
    auto set = after.get (2);
    ASSERT_NE (set, nullptr);
    EXPECT_FLOAT_EQ (set->echo.delay.getValue(), 0.165f);
    EXPECT_FLOAT_EQ (set->reverb.mix.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (set->pitchShift.pitchShiftSemitones.getValue(), 7.0f);

    // The console's set of pad 2, wherever it lies among its siblings.
    auto consoleEchoDelay = [&] {
        for (const auto& node : f.console->copyTree().getChildWithName (ids::PADEFFECTS))
            if (node[ids::effectsIdx] == juce::var (2))
                return (double) node[ids::echoDelay];

        return -1.0;
    };
    // The reset and the new pad are dozens of property changes over the simulated bus, which
    // take seconds on a busy machine.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return std::abs (consoleEchoDelay() - 0.165) < 1e-6; }, 30s))
        << "the console's echo delay: " << consoleEchoDelay();
}

TEST (PadsPageTabs, TheTabRowDependsOnTheConsoleAndItsFirmware)
{
    struct Case
    {
        juce::uint16 productId;
        FirmwareVersion firmware;
        int tabs;
        bool quickdials;
    };

    for (const auto& c : { Case { 0x30, { 1, 5, 9 }, 4, false }, Case { 0x30, { 1, 6, 0 }, 5, true }, Case { 0x4F, { 1, 5, 9 }, 5, false },
                           Case { 0x38, { 1, 6, 0 }, 4, false }, Case { 0x38, { 1, 1, 4 }, 4, false } })
    {
        SCOPED_TRACE (juce::String (c.productId) + " " + c.firmware.toString());
        PadsPage f;
        ASSERT_TRUE (f.startWith (c.productId, c.firmware));
        f.page->resized();
        EXPECT_EQ (f.page->getNumVisibleTabs(), c.tabs);
        EXPECT_EQ (f.page->areQuickdialsSupported(), c.quickdials);

        // The tabs fill the row left of the bank panel.
        const auto& last = f.page->getTab (c.tabs);
        EXPECT_EQ (last.getRight(), 1000 - CustomizePadsPage::bankPanelWidth);
        EXPECT_EQ (f.page->getTab (1).getX(), 0);
        EXPECT_EQ (f.page->getTab (1).getHeight(), CustomizePadsPage::tabRowHeight);
    }
}

TEST_F (PadsPageTest, OutsideTransferModeTheOverlayCoversThePageAndContinueAsksOnce)
{
    ASSERT_TRUE (f.startWith (0x30));
    auto& page = *f.page;
    auto& overlay = page.getTransferOverlay();
    EXPECT_TRUE (overlay.isVisible()) << "the console starts outside Transfer Mode";
    EXPECT_TRUE (overlay.getMessage().contains ("Velmaro Tarsen II"));

    f.enterTransferMode();
    EXPECT_FALSE (overlay.isVisible());
    page.onBankPadClicked (1);
    f.effectsPopupType.set (2);

    // The console leaves Transfer Mode: covered, deselected, the effect editor closed.
    f.state().transferMode.set (transferModeNone);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (page.getBankPanel()->isEnabled());
    EXPECT_EQ (f.effectsIndex.get(), -1);
    EXPECT_EQ (f.effectsPopupType.get(), 6);

    int writes = 0;
    sigslot::scoped_connection counting = f.state().transferMode.changed.connect ([&] (TransferModeType) { ++writes; });
    overlay.getContinueButton().triggerClick();
    testsupport::runMessageLoopUntil ([&] { return writes > 0; }, 2s);
    EXPECT_EQ (writes, 1);
    EXPECT_EQ (f.state().transferMode.get(), transferModePadFolderFound);
    EXPECT_FALSE (overlay.isVisible());

    overlay.getContinueButton().triggerClick();
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (writes, 1) << "already in Transfer Mode: nothing written";
}

TEST_F (PadsPageTest, AFailedAssignmentClearsThePendingPadOnlyOnceItHasFailed)
{
    ASSERT_TRUE (f.startWith (0x30));
    f.enterTransferMode();
    auto& page = *f.page;
    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("kick.wav");
    testsupport::writeWav (wav, 44100.0, 1, 4410, [] (int, juce::int64 i) { return (float) (i % 100) / 200.0f; });

    // No pad storage on this computer: the assigner refuses at once.
    f.state().mountedVolumePath.set ({});
    page.pendingAssignmentPad.set (6);
    page.padFileDropped (std::make_pair (6, wav.getFullPathName()));

    EXPECT_EQ (f.pads().get (6), nullptr) << "the refused pad is cleared and removed";
    EXPECT_EQ (f.effectsIndex.get(), -1);
    EXPECT_EQ (page.pendingAssignmentPad.get(), -1);

    // Its later end changes nothing more.
    page.onBankPadClicked (1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->padAssigner->getState() == PadAssigner::idle; }));
    testsupport::runMessageLoopFor (100ms);
    EXPECT_NE (f.pads().get (1), nullptr);
    EXPECT_EQ (f.effectsIndex.get(), -1) << "the report selects the pending pad, none";
}

TEST (PadsPageImages, EachVariantWithItsOverlayAndTabs)
{
    struct Case
    {
        juce::uint16 productId;
        FirmwareVersion firmware;
        const char* name;
    };

    for (const auto& c : { Case { 0x30, { 1, 6, 0 }, "vlt2" }, Case { 0x4F, { 1, 6, 0 }, "brisa" }, Case { 0x38, { 1, 6, 0 }, "plektra" },
                           Case { 0x38, { 1, 1, 4 }, "plektra-legacy" } })
    {
        SCOPED_TRACE (c.name);
        PadsPage f;
        ASSERT_TRUE (f.startWith (c.productId, c.firmware));
        f.page->resized();
        testsupport::renderToPng (*f.page, juce::String ("pads-page-") + c.name + "-overlay.png");

        f.enterTransferMode();
        f.page->onBankPadClicked (0);
        f.page->setPadType (Pad::padTypeEffect);
        testsupport::drainMessageLoop();
        testsupport::renderToPng (*f.page, juce::String ("pads-page-") + c.name + "-effect-pad.png");
    }
}

namespace
{
    /** The editor in Transfer Mode on the simulated console, its pad storage a temporary
        folder, and pads that have a sound there. */
    struct PadsWithSounds : public ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (f.startWith (0x30));
            f.enterTransferMode();
            f.state().mountedVolumePath.set (storage.folder.getFullPathName());
        }

        juce::File padFolder (int index) const { return storage.folder.getChildFile (juce::String (index + 1)); }
        juce::String padPath (int index) const { return "/Application/emmc-data/pads/" + juce::String (index + 1) + "/sound.wav"; }

        std::shared_ptr<Pad> soundPadWithSound (int index)
        {
            f.page->onBankPadClicked (index);
            auto pad = f.pads().get (index);
            pad->padType.setValueNow (Pad::padTypeSound);
            pad->padFilePath.setValueNow (padPath (index));
            padFolder (index).createDirectory();
            padFolder (index).getChildFile ("sound.wav").replaceWithText ("the sound of pad " + juce::String (index + 1));
            testsupport::drainMessageLoop();
            return pad;
        }

        /** The pad still has its sound: its record, its path and its file. */
        void expectSoundKept (int index)
        {
            const auto pad = f.pads().get (index);
            ASSERT_NE (pad, nullptr);
            EXPECT_EQ (pad->padFilePath.getValue(), padPath (index));
            EXPECT_EQ (padFolder (index).getChildFile ("sound.wav").loadFileAsString(), "the sound of pad " + juce::String (index + 1));
        }

        PadButton& tile (int index)
        {
            f.page->getBankPanel()->flushRebuild();
            return *f.page->getBankPanel()->getPadButtons()[(size_t) index];
        }

        bool assignerIdle() const
        {
            return testsupport::runMessageLoopUntil ([&] { return f.engine->padAssigner->getState() == PadAssigner::idle; }, 20s);
        }

        PadsPage f;
        testsupport::ScopedTempFolder storage, sources;
    };
}

TEST_F (PadsWithSounds, ARefusedFileLeavesThePadItsSound)
{
    const auto text = sources.file ("not audio.wav");
    text.replaceWithText ("just some words");
    const auto huge = sources.file ("huge.wav");
    huge.create();
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), storage.folder.getBytesFreeOnVolume() + (1LL << 40)), 0);

    auto& soundPage = dynamic_cast<PadsSoundPage&> (*f.page->getTypePage (Pad::padTypeSound));

    // Dropped on the pad's tile or on its sound page, confirmed, and refused after the check.
    const std::vector<std::pair<const char*, std::function<void (int, const juce::File&)>>> roads {
        { "tile", [&] (int i, const juce::File& file) { tile (i).filesDropped ({ file.getFullPathName() }, 5, 5); } },
        { "sound page", [&] (int, const juce::File& file) { soundPage.filesDropped ({ file.getFullPathName() }, 5, 5); } },
    };

    int index = 0;

    for (const auto& [road, drop] : roads)
    {
        for (const auto& [file, error] : { std::pair { text, PadAssigner::unsupportedFormat }, std::pair { huge, PadAssigner::notEnoughSpace } })
        {
            SCOPED_TRACE (juce::String (road) + ", " + file.getFileName());
            soundPadWithSound (index);
            ASSERT_TRUE (tile (index).isInterestedInFileDrag ({ file.getFullPathName() }));
            drop (index, file);
            ASSERT_TRUE (f.page->replaceDialog->isVisible());
            f.page->replaceDialog->component->getFirstButton().triggerClick();
            ASSERT_TRUE (assignerIdle());
            testsupport::runMessageLoopFor (100ms);

            EXPECT_EQ (f.engine->padAssigner->errorType.get(), error);
            expectSoundKept (index);
            EXPECT_EQ (f.effectsIndex.get(), index) << "the pad stays the one being edited";
            EXPECT_EQ (f.page->pendingAssignmentPad.get(), -1);
            ++index;
        }
    }
}

TEST_F (PadsWithSounds, ACancelledReplacementLeavesNothingPendingForAnotherPadsFailure)
{
    const auto wav = sources.file ("new take.wav");
    testsupport::writeWav (wav, 44100.0, 1, 4410, [] (int, juce::int64 i) { return (float) (i % 100) / 200.0f; });
    const auto text = sources.file ("not audio.wav");
    text.replaceWithText ("just some words");
    testsupport::ScopedTempFolder exports;
    auto& soundPage = dynamic_cast<PadsSoundPage&> (*f.page->getTypePage (Pad::padTypeSound));

    // A replacement asked for on the pad's tile or its sound page, and cancelled.
    const std::vector<std::pair<const char*, std::function<void (int)>>> asks {
        { "tile", [&] (int i) { tile (i).filesDropped ({ wav.getFullPathName() }, 5, 5); } },
        { "sound page", [&] (int) { soundPage.filesDropped ({ wav.getFullPathName() }, 5, 5); } },
    };

    // Then another pad's job fails: an export of a sound that is missing, or a refused file.
    const std::vector<std::pair<const char*, std::function<void()>>> failures {
        { "export",
          [&] {
              auto other = f.pads().getOrAdd (7);
              other->padType.setValueNow (Pad::padTypeSound);
              other->padFilePath.setValueNow (padPath (7));
              f.engine->padAssigner->exportPadFile (f.key, 7, exports.folder.getFullPathName());
          } },
        { "assignment", [&] { f.page->padFileDropped (std::make_pair (6, text.getFullPathName())); } },
    };

    int index = 0;

    for (const auto& [ask, askFor] : asks)
    {
        for (const auto& [failure, fail] : failures)
        {
            SCOPED_TRACE (juce::String (ask) + ", then another pad's failed " + failure);
            soundPadWithSound (index);
            askFor (index);
            ASSERT_TRUE (f.page->replaceDialog->isVisible());
            f.page->replaceDialog->component->getSecondButton().triggerClick();
            testsupport::drainMessageLoop();
            EXPECT_EQ (f.page->pendingAssignmentPad.get(), -1);

            fail();
            ASSERT_TRUE (assignerIdle());
            testsupport::runMessageLoopFor (100ms);
            EXPECT_EQ (f.engine->padAssigner->errorType.get(), failure == juce::String ("export") ? PadAssigner::fileError : PadAssigner::unsupportedFormat);
            expectSoundKept (index);
            ++index;
        }
    }
}
