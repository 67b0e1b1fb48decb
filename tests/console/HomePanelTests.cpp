// The home pages of the three console families on a mirrored console tree: which buttons the
// console allows, the picture of the current show, the page mode a button sets, and the layout.

#include "console/VLT2HomePanel.h"
#include "console/setup/AudioSetupFixtures.h"
#include "console/streamer/PlektraQuickSetup.h"
#include "engine/CorvaneEngine.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/ShowControlState.h"
#include "model/SystemAndOutputProperties.h"
#include "support/Pixels.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"

namespace
{
    namespace ids = ConsoleIds;

    struct HomePanelTest : AudioSetupTreeTest
    {
        ~HomePanelTest() override { home.reset(); }

        void setStorageFlag (bool flag1)
        {
            auto volume = console.deviceNode (ids::SYSTEM).getChildWithName (ids::STORAGEVOLUME);
            volume.setProperty (ids::storageVolumeState, flag1 ? "1000|500|1|0|0" : "1000|500|0|0|0", nullptr);
            testsupport::drainMessageLoop();
        }

        void buildMain (int width = 1000, int height = 600)
        {
            home = std::make_unique<VLT2HomePanelVLT2Brisa> (uiMode, shows, showControl, system, volumes[0], pagesAccessible);
            home->setSize (width, height);
        }

        void buildStreamer (int width = 1000, int height = 700)
        {
            home = std::make_unique<VLT2HomePanelPlektra> (uiMode, shows, showControl, system, volumes[0], pagesAccessible, console,
                                                           presentationInfoRequested, nullptr);
            home->setSize (width, height);
        }

        VLT2HomePanelVLT2Brisa& main() { return dynamic_cast<VLT2HomePanelVLT2Brisa&> (*home); }

        Property<VLT2UIMode> uiMode { VLT2UIMode::defaultPage };
        CurrentShowState shows { &console };
        ShowControlState showControl { &console };
        SystemSettingsProperties system { &console };
        VlSyncTypes::StorageVolumes volumes { &console };
        sigslot::signal_st<bool> presentationInfoRequested;
        std::unique_ptr<VLT2HomePanel> home;
    };
}

TEST_F (HomePanelTest, ButtonsFollowThePhysicalButtonLockAndTransferNeedsStorage)
{
    struct Row
    {
        bool buttonsDisabled;
        int transferMode;
        bool flag1;
        bool othersEnabled, transferEnabled;
    };

    // Built once the console has reported, the page shows its state at once.
    for (auto row : { Row { false, 0, false, true, false }, Row { false, 1, false, true, true }, Row { false, 0, true, true, true },
                      Row { false, 2, false, true, false }, Row { true, 1, true, false, false } })
    {
        consoleSets (ids::SYSTEM, 0, ids::disableAllPhysicalButtons, row.buttonsDisabled);
        consoleSets (ids::SYSTEM, 0, ids::transferModeType, row.transferMode);
        setStorageFlag (row.flag1);
        buildMain();

        const auto trace = juce::String (row.buttonsDisabled ? "disabled " : "allowed ") + juce::String (row.transferMode)
                         + (row.flag1 ? " flag" : " no flag");
        EXPECT_EQ (main().getTransferButton().isEnabled(), row.transferEnabled) << trace;

        for (auto* button : { &home->getAudioSetupButton(), &home->getPadsButton(), &home->getConfigButton() })
        {
            EXPECT_EQ (button->isEnabled(), row.othersEnabled) << trace;
            EXPECT_NEAR (button->getAlpha(), row.othersEnabled ? 1.0f : 0.5f, 0.01f) << trace;
        }
    }

    // Then the page follows the console's changes.
    consoleSets (ids::SYSTEM, 0, ids::disableAllPhysicalButtons, false);
    EXPECT_TRUE (home->getAudioSetupButton().isEnabled());
    EXPECT_TRUE (main().getTransferButton().isEnabled());
    setStorageFlag (false);
    EXPECT_TRUE (main().getTransferButton().isEnabled());
    consoleSets (ids::SYSTEM, 0, ids::transferModeType, 0);
    EXPECT_FALSE (main().getTransferButton().isEnabled());
    EXPECT_NEAR (main().getTransferButton().getAlpha(), 0.5f, 0.01f);
}

TEST_F (HomePanelTest, ButtonsSetTheirPageModeOnce)
{
    setStorageFlag (true);
    buildMain();
    int changes = 0;
    sigslot::scoped_connection c = uiMode.changed.connect ([&] (VLT2UIMode) { ++changes; });

    struct Row
    {
        VLT2HomePanel::HomeButton* button;
        int mode;
        juce::String text;
    };

    for (auto row : { Row { &home->getPadsButton(), 3, "Customize NIMBO Pads" }, Row { &home->getAudioSetupButton(), 1, "Audio Setup" },
                      Row { &main().getTransferButton(), 2, "Transfer Recordings" },
                      Row { &home->getConfigButton(), 4, "Device Configuration" } })
    {
        EXPECT_EQ (row.button->getLabel().getText(), row.text);
        EXPECT_EQ (row.button->getDescription(), row.text);
        EXPECT_NE (row.button->getIcon(), nullptr) << row.text;
        changes = 0;
        row.button->triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) uiMode.get(), row.mode) << row.text;
        row.button->triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (changes, 1) << row.text;
    }

    VLT2HomePanel::HomeButton unknown (uiMode, 7);
    EXPECT_TRUE (unknown.getLabel().getText().isEmpty());
    EXPECT_EQ (unknown.getIcon(), nullptr);
}

TEST_F (HomePanelTest, PictureIsTheCurrentShowsIconFromTheStart)
{
    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowIcon, 3);
    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowName, "Morning Show");
    buildMain();
    EXPECT_NE (home->getPicture(), nullptr);

    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowIcon, 99);
    EXPECT_EQ (home->getPicture(), nullptr);
    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowIcon, 0);
    EXPECT_NE (home->getPicture(), nullptr);
}

TEST_F (HomePanelTest, LaysOutThreeColumnsOfButtonsUnderTheHeader)
{
    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowIcon, 5);
    consoleSets (ids::CURRENTSHOW, 0, ids::currentShowName, "Weekly Podcast");
    setStorageFlag (true);
    buildMain (1000, 600);

    EXPECT_EQ (home->getColumnWidth(), 322);
    EXPECT_EQ (home->getButtonMarginX(), 32);
    EXPECT_EQ (home->getPictureArea(), juce::Rectangle<int> (36, 25, 81, 81));
    EXPECT_EQ (home->getShowSelector().getBounds(), juce::Rectangle<int> (127, 49, 240, 33));
    EXPECT_EQ (home->getButtonArea(), juce::Rectangle<int> (17, 131, 966, 469));
    EXPECT_EQ (home->getAudioSetupButton().getBounds(), juce::Rectangle<int> (49, 141, 258, 184));
    EXPECT_EQ (main().getTransferButton().getBounds(), juce::Rectangle<int> (49, 345, 258, 184));
    EXPECT_EQ (home->getConfigButton().getBounds(), juce::Rectangle<int> (371, 141, 258, 184));
    EXPECT_EQ (home->getPadsButton().getBounds(), juce::Rectangle<int> (693, 141, 258, 184));
    EXPECT_EQ (home->getPadsButton().getLabelArea(), juce::Rectangle<int> (0, 150, 258, 34));
    testsupport::renderToPng (*home, "home-page-main-console.png");

    // Columns narrower than a button: every button stays 258 wide, centred on its column.
    home->setSize (700, 300);
    EXPECT_EQ (home->getColumnWidth(), 222);
    EXPECT_EQ (home->getAudioSetupButton().getBounds(), juce::Rectangle<int> (-1, 141, 258, 149));
    EXPECT_EQ (main().getTransferButton().getBounds().getHeight(), 0);

    consoleSets (ids::SYSTEM, 0, ids::disableAllPhysicalButtons, true);
    home->setSize (1000, 600);
    testsupport::renderToPng (*home, "home-page-main-console-locked.png");
}

TEST_F (HomePanelTest, StreamerPageHasNoTransferButtonAndItsQuickSetupUnderTheButtons)
{
    buildStreamer (1000, 700);

    EXPECT_EQ (home->getAudioSetupButton().getBounds(), juce::Rectangle<int> (49, 141, 258, 184));
    EXPECT_EQ (home->getConfigButton().getBounds(), juce::Rectangle<int> (371, 141, 258, 184));
    EXPECT_EQ (home->getPadsButton().getBounds(), juce::Rectangle<int> (693, 141, 258, 184));

    auto& quickSetup = dynamic_cast<VLT2HomePanelPlektra&> (*home).getQuickSetup();
    // The button band is 700 - 131 - 20 - 278 = 271 high, the quick setup just under it.
    EXPECT_EQ (quickSetup.getBounds(), juce::Rectangle<int> (50, 402, 902, 278));
    testsupport::renderToPng (*home, "home-page-streamer.png");
}

TEST_F (HomePanelTest, EveryPageCoversItsWholeAreaAsItsOpaqueFlagPromises)
{
    // The root draws no background under an opaque page: a pixel the page left open would show
    // whatever was drawn there before.
    for (auto streamer : { false, true })
    {
        if (streamer)
            buildStreamer();
        else
            buildMain();

        ASSERT_TRUE (home->isOpaque());
        const auto image = home->createComponentSnapshot (home->getLocalBounds(), true);
        const auto open = testsupport::firstTranslucentPixel (image, image.getBounds());
        EXPECT_FALSE (open.has_value()) << (streamer ? "streamer " : "main ") << (open ? open->toString() : juce::String());
    }
}

TEST (StorageVolumeStatus, CopiesTheFiveEntriesOfTheState)
{
    peers::SimulatedConsoleTree console { AudioSetupTreeTest::makeTree() };
    console.receiveFullState();
    VlSyncTypes::StorageVolumes volumes (&console);
    auto node = console.deviceNode (ids::SYSTEM).getChildWithName (ids::STORAGEVOLUME);

    const auto empty = volumes[0].copyDeviceStatus();
    EXPECT_EQ (empty.total, 0);
    EXPECT_FALSE (empty.flag1 || empty.flag2 || empty.flag3);

    node.setProperty (ids::storageVolumeState, "64000000000|1500|0|1|1", nullptr);
    testsupport::drainMessageLoop();
    const auto status = volumes[0].copyDeviceStatus();
    EXPECT_EQ (status.total, 64000000000);
    EXPECT_EQ (status.free, 1500);
    EXPECT_FALSE (status.flag1);
    EXPECT_TRUE (status.flag2);
    EXPECT_TRUE (status.flag3);
}
