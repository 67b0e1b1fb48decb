#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/OpenMenus.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/media/MediaFilterPanel.h"
#include "videoconsole/ui/media/MediaStorageIndicator.h"

#include <gtest/gtest.h>

namespace medialibraryparts
{
    struct OneConsole
    {
        OneConsole()
        {
            s.start();
            QuenlorDevices::Reply reply;
            reply.senderAddress = "127.0.0.2";
            reply.text = peers::VideoConsoleDiscoveryPeer::replyXml ("Media console", "MD-1", "1.2.3");
            reply.connectionType = QuenlorDevices::ethernet;
            s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
        }

        QuenlorInfo& model() { return s.session->getVideoConsoles().findQuenlorInfo (key); }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID key { QuenlorDevices::parseIPv4 ("127.0.0.2"), DeviceKind::videoConsole };
        Property<DeviceUID> selected { noDeviceUID };
    };

    constexpr std::uint64_t gib = 1ull << 30;
}

using medialibraryparts::gib;
using medialibraryparts::OneConsole;
using MediaFilter = MediaLibraryPanel::FilterPanel;

TEST (MediaStorageIndicator, FillTitleAndTextFollowTheSelectedConsolesStorage)
{
    const struct
    {
        const char* what;
        int boardModel;
        const char* name;
        std::uint64_t total, used;
        const char* title;
        const char* text;
        int fillWidth;
        juce::uint32 colour;
    } rows[] = {
        { "nearly full", 0, "", 32 * gib, 29 * gib + gib / 2, "MICRO SD", "29.5 GB of 32.0 GB used", 189, 0xffff0055 },
        { "below nine tenths", 3, "", 32 * gib, 28 * gib, "MEDIA STORAGE", "28.0 GB of 32.0 GB used", 180, 0xff1fd6ef },
        { "named, no total", 3, "Card A", 0, 0, "Card A", "0 bytes of 0 bytes used", 0, 0xff1fd6ef },
        { "more used than total fills the bar only", 0, "", 1000, 2000, "MICRO SD", "1 KB of 1000 bytes used", 206, 0xffff0055 },
        { "far more used than total fills it too", 0, "", 1000, std::uint64_t (1) << 40, "MICRO SD", "1.0 TB of 1000 bytes used", 206,
          0xffff0055 },
    };

    OneConsole c;
    MediaLibraryPanel::uSDComponent strip (VideoConsoleHandle (*c.s.session, c.selected));
    strip.setSize (212, 38);

    for (const auto& row : rows)
    {
        c.selected = noDeviceUID;
        c.s.session->findSessionInfo (c.key).video.boardModel = (QuenlorBoardConfig::Model) row.boardModel;
        c.selected = c.key;

        auto& storage = c.model().mediaStorage;
        storage.name = row.name;
        storage.totalBytes = row.total;
        storage.usedBytes = row.used;
        storage.present = true;

        EXPECT_TRUE (strip.isPresent()) << row.what;
        EXPECT_EQ (strip.getTitle(), row.title) << row.what;
        EXPECT_EQ (strip.getUsageText(), row.text) << row.what;
        EXPECT_EQ (strip.getFillBounds().getWidth(), row.fillWidth) << row.what;
        EXPECT_EQ (strip.getFillColour(), juce::Colour (row.colour)) << row.what;
    }
}

TEST (MediaStorageIndicator, ARemovedCardAsksForOneAndNoConsoleKeepsTheLastDrawing)
{
    OneConsole c;
    MediaLibraryPanel::uSDComponent strip (VideoConsoleHandle (*c.s.session, c.selected));
    strip.setSize (212, 38);
    c.selected = c.key;

    auto& storage = c.model().mediaStorage;
    storage.totalBytes = 1000;
    storage.usedBytes = 500;
    storage.present = true;
    ASSERT_TRUE (strip.isPresent());

    storage.present = false;
    EXPECT_FALSE (strip.isPresent());

    storage.present = true;
    c.selected = noDeviceUID;
    storage.usedBytes = 900;
    EXPECT_TRUE (strip.isPresent());
    EXPECT_EQ (strip.getUsageText(), "500 bytes of 1000 bytes used");
}

TEST (MediaFilterPanel, KindsToggleFromTheMenuAndChipsRemoveThem)
{
    MediaFilter filter;
    filter.setSize (212, 54);

    filter.menuResult (MediaFilter::graphics);
    filter.menuResult (MediaFilter::videos);
    EXPECT_EQ (filter.selectedExtensions.get(), (std::vector<juce::String> { ".png", ".jpg", ".jpeg", ".mp4" }));
    EXPECT_EQ (filter.getIndicator (MediaFilter::videos).getBounds(), juce::Rectangle<int> (0, 37, 58, 17));
    EXPECT_EQ (filter.getIndicator (MediaFilter::graphics).getBounds(), juce::Rectangle<int> (59, 37, 63, 17));
    EXPECT_FALSE (filter.getIndicator (MediaFilter::sounds).isVisible());

    filter.menuResult (0);
    EXPECT_EQ (filter.selectedExtensions.get().size(), 4u) << "a dismissed menu changes nothing";

    filter.menuResult (MediaFilter::graphics);
    EXPECT_EQ (filter.selectedExtensions.get(), (std::vector<juce::String> { ".mp4" }));
    EXPECT_FALSE (filter.getIndicator (MediaFilter::graphics).isVisible());

    filter.menuResult (MediaFilter::sounds);
    filter.getIndicator (MediaFilter::sounds).getRemoveButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (filter.selectedExtensions.get(), (std::vector<juce::String> { ".mp4" }));

    filter.getSearchField().setText ("INT", juce::sendNotification);
    testsupport::drainMessageLoop();
    EXPECT_EQ (filter.searchText.get(), "INT");

    filter.setSize (180, 54);
    EXPECT_EQ (filter.getFilterButton().getWidth(), 0);
}

TEST (MediaFileRow, InfoLinesPlaceholdersAndTheDeleteButton)
{
    auto info = [] (std::initializer_list<std::pair<const char*, juce::var>> values) {
        auto* object = new juce::DynamicObject();

        for (const auto& [key, value] : values)
            object->setProperty (key, value);

        return juce::var (object);
    };

    const struct
    {
        QuenlorSFTPClient::Item item;
        juce::var mediaInfo;
        const char* infoText;
        const char* extensionText;
        bool audio, picture;
    } rows[] = {
        { { "song", ".wav", {} }, info ({ { "bitspersample", 16 }, { "samplerate", 44100.0 } }), "16-bit 44.1kHz", "wav", true, false },
        { { "song", ".wav", {} }, {}, "", "wav", true, false },
        { { "clip", ".mp4", {} }, info ({ { "width", 1280 }, { "height", 720 } }), "1280x720", "mp4", false, true },
        { { "clip", ".MP4", {} }, info ({ { "width", 1280 } }), "", "MP4", false, true },
        { { "huge", ".mp4", {} }, info ({ { "width", 1.0e300 }, { "height", -1.0e300 } }), "2147483647x-2147483648", "mp4", false, true },
        { { "deep", ".wav", {} }, info ({ { "bitspersample", 1.0e20 }, { "samplerate", 48000.0 } }), "2147483647-bit 48.0kHz", "wav", true, false },
        { { "Logo", ".PNG", {} }, {}, "", "PNG", false, true },
        { { "notes", ".txt", {} }, info ({ { "width", 1 }, { "height", 2 } }), "", "txt", false, false },
    };

    for (const auto& row : rows)
    {
        MediaLibraryPanel::FileComponent file;
        file.setSize (212, 58);
        file.mediaInfo = row.mediaInfo;
        file.item = row.item;

        const auto what = row.item.name + row.item.extension;
        EXPECT_EQ (file.getInfoText(), row.infoText) << what;
        EXPECT_EQ (file.getExtensionText(), row.extensionText) << what;
        EXPECT_EQ (file.hasAudioPlaceholder(), row.audio) << what;
        EXPECT_EQ (file.hasPicturePlaceholder(), row.picture) << what;
        EXPECT_EQ (file.getNameDisplay().name.get(), row.item.name) << what;
    }

    MediaLibraryPanel::FileComponent file;
    file.setSize (212, 58);
    EXPECT_EQ (file.getDeleteButton().getBounds(), juce::Rectangle<int> (192, 38, 15, 15));

    auto thumbnail = std::make_shared<juce::Image> (juce::Image::RGB, 8, 8, true);
    file.item = QuenlorSFTPClient::Item { "shot", ".png", thumbnail };
    EXPECT_TRUE (file.getThumbnailView().isVisible());
    EXPECT_FALSE (file.hasPicturePlaceholder());

    int deletions = 0;
    auto connection = file.deleteRequested.connect ([&] { ++deletions; });
    file.editable = true;
    EXPECT_FALSE (file.getDeleteButton().isVisible()) << "no pointer over the row";
    file.getDeleteButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (deletions, 1);

    const auto image = file.makeDragImage();
    EXPECT_EQ (image.getWidth(), 212);
    EXPECT_FALSE (file.getDeleteButton().isVisible());
}

TEST (MediaFilterPanel, OpenKindMenuShowsTheChosenKindsTickedBesideTheirChips)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (run it under Xvfb)";
    ASSERT_TRUE (testsupport::keepMenusOpen());

    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff141414)); }
    } window;
    window.setOpaque (true);
    window.setBounds (40, 40, 320, 200);
    MediaFilter filter;
    filter.setBounds (20, 20, 212, 54);
    window.addAndMakeVisible (filter);
    window.addToDesktop (0);
    window.setVisible (true);
    filter.menuResult (MediaFilter::graphics);
    filter.menuResult (MediaFilter::videos);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    const auto windows = juce::Desktop::getInstance().getNumComponents();

    filter.showFilterMenu();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }, std::chrono::milliseconds (30000)));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (testsupport::screenshotScreen ({ 40, 40, 320, 200 }, "media-filter-menu-open.png").existsAsFile());

    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (filter.selectedExtensions.get().size(), 4u) << "dismissing the menu changes nothing";
    window.removeFromDesktop();
}
