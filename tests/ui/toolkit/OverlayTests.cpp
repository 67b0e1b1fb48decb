#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

#include <map>

namespace ids = ConsoleIds;

namespace
{
    /** The main component's side of the reset overlay: a console tree with the reset
        request, the session on a simulated bus where two consoles come and go, the
        selection, and the overlay as a hidden child. */
    struct ResetOverlayFixture : public ::testing::Test
    {
        ResetOverlayFixture()
        {
            console.sendFullState();
            console.dispatchPendingMessages();
            bench.start();
        }

        DeviceUID keyOf (const juce::String& serial) const
        {
            return makeDeviceUID (0x30, hashDeviceIdentity (getHidVendorIds().maker, 0x30, serial));
        }

        /** Plugs the console in (or unplugs it); the registry sees it at once. */
        void plug (const juce::String& serial)
        {
            plugged[serial] = bench.plug (0x30, serial);
            bench.scan();
        }

        void unplug (const juce::String& serial)
        {
            bench.unplug (plugged[serial]);
            bench.scan();
        }

        void setRequest (bool requested)
        {
            systemNode().setProperty (ids::updateResetDeviceRequested, requested, nullptr);
        }

        juce::ValueTree systemNode()
        {
            return findChildWithIndex (console.deviceTree, ids::SYSTEM, 0);
        }

        std::unique_ptr<ResetDeviceLockout> makeOverlay()
        {
            auto overlay = std::make_unique<ResetDeviceLockout> (bench.session.get(), &selected, request);
            owner.addChildComponent (*overlay);
            owner.setSize (1000, 700);
            overlay->setBounds (owner.getLocalBounds());
            return overlay;
        }

        static bool isResetting (ResetDeviceLockout& o)
        {
            auto& p = o.getPanel();
            return p.getHeading().getText() == "Resetting Device" && p.getProgressBar().isVisible()
                && ! p.getDoneButton().isVisible();
        }

        static bool isComplete (ResetDeviceLockout& o)
        {
            auto& p = o.getPanel();
            return p.getHeading().getText() == "Reset Complete" && ! p.getProgressBar().isVisible()
                && p.getDoneButton().isVisible();
        }

        peers::SimulatedConsoleTree console;
        SyncProperty<bool> request { &console, { ids::SYSTEM }, ids::updateResetDeviceRequested, false };
        testsupport::SessionOnSimulatedBus bench;
        std::map<juce::String, std::shared_ptr<peers::SimulatedHidDevice>> plugged;
        const DeviceUID console1 = keyOf ("VT2-1");
        const DeviceUID console2 = keyOf ("VT2-2");
        Property<DeviceUID> selected { console1 };
        juce::Component owner;
    };
}

TEST_F (ResetOverlayFixture, RequestAlreadyTrueShowsTheOverlayAtOnce)
{
    setRequest (true);
    auto overlay = makeOverlay();

    EXPECT_TRUE (overlay->isVisible());
    EXPECT_TRUE (isResetting (*overlay));
    EXPECT_EQ (overlay->getPanel().getResetDevice(), console1);
    EXPECT_EQ (overlay->getPanel().getBounds(), juce::Rectangle<int> (266, 247, 468, 206));
}

TEST_F (ResetOverlayFixture, FullResetCycleOnlyTheReturnOfTheSameDeviceCompletes)
{
    plug ("VT2-1");
    plug ("VT2-2");
    auto overlay = makeOverlay();
    EXPECT_FALSE (overlay->isVisible());

    setRequest (true);
    ASSERT_TRUE (overlay->isVisible());
    EXPECT_TRUE (isResetting (*overlay));
    EXPECT_EQ (overlay->getPanel().getDescription(),
               "Resetting Device Please do not disconnect or turn off your device\nwhile your device is being reset.");

    // The console drops its request while it restarts: the overlay stays.
    setRequest (false);
    EXPECT_TRUE (overlay->isVisible());

    // It goes away, another device comes and goes: still resetting.
    unplug ("VT2-1");
    EXPECT_TRUE (isResetting (*overlay));
    unplug ("VT2-2");
    plug ("VT2-2");
    EXPECT_TRUE (isResetting (*overlay));

    // The same console returns.
    plug ("VT2-1");
    EXPECT_TRUE (isComplete (*overlay));
    EXPECT_EQ (overlay->getPanel().getBody().getText(), "Device Reset completed successfully.");
    EXPECT_EQ (overlay->getPanel().getDescription(), "Reset Complete Device Reset completed successfully.");

    overlay->getPanel().getDoneButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! overlay->isVisible(); }));
    EXPECT_EQ (overlay->getPanel().getResetDevice(), noDeviceUID);

    // After Done the session is no longer watched.
    unplug ("VT2-1");
    plug ("VT2-1");
    EXPECT_TRUE (isComplete (*overlay));

    // A new request starts again from the beginning, for the device selected now.
    selected.set (console2);
    setRequest (true);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_TRUE (isResetting (*overlay));
    EXPECT_EQ (overlay->getPanel().getResetDevice(), console2);
}

TEST_F (ResetOverlayFixture, PanelLayoutKeepsTheBottomBandForBarAndButton)
{
    auto overlay = makeOverlay();
    auto& panel = overlay->getPanel();

    // Nominal 468 x 206: band 81 high at the bottom, body 72 above it, heading 30 above that.
    EXPECT_EQ (panel.getProgressBar().getBounds(), juce::Rectangle<int> (62, 153, 344, 24));
    EXPECT_EQ (panel.getDoneButton().getBounds(), juce::Rectangle<int> (134, 147, 200, 37));
    EXPECT_EQ (panel.getBody().getBounds(), juce::Rectangle<int> (0, 53, 468, 72));
    EXPECT_EQ (panel.getHeading().getBounds(), juce::Rectangle<int> (0, 23, 468, 30));

    // Squeezed: what is left goes to the body, then the heading.
    panel.setSize (468, 100);
    EXPECT_EQ (panel.getBody().getBounds(), juce::Rectangle<int> (0, 0, 468, 19));
    EXPECT_EQ (panel.getHeading().getBounds().getHeight(), 0);
    EXPECT_EQ (panel.getDoneButton().getDescription(), "Done!");
}

//==============================================================================
TEST (LockoutOverlay, TypesShareTheShowIconAndNameTheirOperation)
{
    struct Case
    {
        int type;
        const char* caption;
        bool hasIcon;
    };

    for (const auto& c : { Case { 0, "RECORDING IN PROGRESS", true }, Case { 1, "SHOW IMPORT IN PROGRESS", true },
                           Case { 2, "SHOW EXPORT IN PROGRESS", true }, Case { 3, "SHOW CREATION IN PROGRESS", true },
                           Case { 4, "", false }, Case { -1, "", false } })
    {
        LockoutOverlays overlay (c.type);
        EXPECT_EQ (overlay.getPanel().getCaption().getText(), c.caption) << c.type;
        EXPECT_EQ (overlay.getDescription(), c.caption) << c.type;
        EXPECT_EQ (overlay.getPanel().getIcon() != nullptr, c.hasIcon) << c.type;
    }

    // Import, export and creation show one picture; recording another.
    auto svgOf = [] (int type) {
        LockoutOverlays overlay (type);
        juce::Image image (juce::Image::ARGB, 80, 80, true);
        juce::Graphics g (image);
        overlay.getPanel().getIcon()->drawWithin (g, { 0.0f, 0.0f, 80.0f, 80.0f }, juce::RectanglePlacement::centred, 1.0f);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    };

    EXPECT_EQ (svgOf (2), svgOf (1));
    EXPECT_EQ (svgOf (2), svgOf (3));
    EXPECT_NE (svgOf (0), svgOf (2));
}

TEST (LockoutOverlay, LayoutPutsIconBelow221AndCaptionUnderneath)
{
    LockoutOverlays overlay (2);
    juce::Component owner;
    owner.addChildComponent (overlay);
    overlay.setBounds (0, 0, 600, 560);

    auto& panel = overlay.getPanel();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 600, 560));
    EXPECT_EQ (panel.getIconArea(), juce::Rectangle<int> (260, 221, 80, 80));
    EXPECT_EQ (panel.getCaption().getBounds(), juce::Rectangle<int> (156, 330, 288, 150));

    // Shorter than 221: the icon sits on the bottom edge with no height, and so does the caption.
    overlay.setBounds (0, 0, 601, 200);
    EXPECT_EQ (panel.getIconArea(), juce::Rectangle<int> (260, 200, 81, 0));
    EXPECT_EQ (panel.getCaption().getBounds(), juce::Rectangle<int> (156, 200, 289, 0));

    // Visibility follows the owner's requests.
    overlay.visibilityRequest (true);
    EXPECT_TRUE (overlay.isVisible());
    overlay.visibilityRequest (false);
    EXPECT_FALSE (overlay.isVisible());
}

//==============================================================================
namespace
{
    ProgressLookAndFeel noticeLook (bool withTitle, bool withMessage, bool withButton)
    {
        ProgressLookAndFeel look;
        look.title = withTitle ? "Assigning Pad" : "";
        look.titleFont = getFontWithPointHeight (18.0f, true);
        look.titleColour = juce::Colours::white;
        look.message = withMessage ? "Deleting recordings..." : "";
        look.messageFont = getFontWithPointHeight (14.0f, false);
        look.messageColour = juce::Colours::lightgrey;
        look.barBackground = juce::Colours::white;
        look.barForeground = juce::Colour (0xff65c979u);
        look.background = getColour (33);
        look.showButton = withButton;
        look.buttonText = "CANCEL";
        look.buttonColour = getColour (43);
        look.buttonTextColour = juce::Colours::white;
        return look;
    }

    juce::Colour pixel (juce::Component& c, int x, int y)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }
}

TEST (ProgressOverlayLayout, NominalPanelPlacesTitleMessageBarAndButton)
{
    ProgressOverlay overlay;
    overlay.setSize (800, 600);
    overlay.panelBounds.set ({ 200, 237, 400, 126 });
    auto& panel = overlay.getPanel();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (200, 237, 400, 126));

    overlay.look.set (noticeLook (true, true, true));
    EXPECT_TRUE (panel.getTitleLabel().isVisible());
    EXPECT_EQ (panel.getTitleLabel().getY(), 16);
    EXPECT_EQ (panel.getMessageLabel().getBounds(), juce::Rectangle<int> (0, 44, 400, 20));
    EXPECT_EQ (panel.getProgressBar().getBounds(), juce::Rectangle<int> (7, 69, 386, 28));
    EXPECT_EQ (panel.getButton().getBounds(), juce::Rectangle<int> (130, 88, 139, 26));
    EXPECT_TRUE (panel.getButton().isVisible());

    // Without a message the bar moves up and is inset more.
    overlay.look.set (noticeLook (true, false, false));
    EXPECT_FALSE (panel.getMessageLabel().isVisible());
    EXPECT_EQ (panel.getProgressBar().getBounds(), juce::Rectangle<int> (10, 44, 380, 28));
    EXPECT_FALSE (panel.getButton().isVisible());

    // Without a title the message keeps its place.
    overlay.look.set (noticeLook (false, true, false));
    EXPECT_FALSE (panel.getTitleLabel().isVisible());
    EXPECT_EQ (panel.getMessageLabel().getBounds(), juce::Rectangle<int> (0, 44, 400, 20));
}

TEST (ProgressOverlayLayout, CornerRadiusZeroFillsTheWholePanel)
{
    ProgressOverlay overlay;
    overlay.setSize (400, 126);
    overlay.panelBounds.set ({ 0, 0, 400, 126 });
    auto look = noticeLook (false, false, false);
    look.background = juce::Colour (0xff3366ccu);
    overlay.look.set (look);

    auto& panel = overlay.getPanel();
    EXPECT_EQ (pixel (panel, 0, 0), juce::Colour (0xff3366ccu));

    look.cornerRadius = 12.0f;
    overlay.look.set (look);
    EXPECT_EQ (pixel (panel, 0, 0).getAlpha(), 0);
    EXPECT_EQ (pixel (panel, 12, 12), juce::Colour (0xff3366ccu));
    EXPECT_EQ (pixel (panel, 200, 0), juce::Colour (0xff3366ccu));
}

TEST (ProgressOverlayDriving, BarAndProgressFollowTheirValues)
{
    ProgressOverlay overlay;
    auto& panel = overlay.getPanel();
    EXPECT_FALSE (panel.getProgressBar().isVisible());
    EXPECT_EQ (panel.getDisplayedProgress(), 0.0);

    // The progress set while the bar is hidden is picked up when it shows.
    overlay.progress.set (0.5);
    overlay.showBar.set (true);
    EXPECT_TRUE (panel.getProgressBar().isVisible());
    EXPECT_EQ (panel.getDisplayedProgress(), 0.5);

    overlay.progress.set (-1.0);
    EXPECT_EQ (panel.getDisplayedProgress(), -1.0);

    overlay.showBar.set (false);
    EXPECT_FALSE (panel.getProgressBar().isVisible());

    // The overlay dims its owner at 0xCC black.
    overlay.setSize (50, 50);
    EXPECT_EQ (overlay.createComponentSnapshot ({ 0, 0, 10, 10 }, false).getPixelAt (5, 5),
               juce::Colour (0xcc000000u));
}

TEST (ProgressOverlayDriving, ButtonRunsOnButtonAndReleaseElsewhereRunsOnClick)
{
    ProgressOverlay overlay;
    overlay.setSize (800, 600);
    overlay.panelBounds.set ({ 200, 237, 400, 126 });

    int buttons = 0, clicks = 0;
    auto look = noticeLook (true, true, true);
    look.onButton = [&] { ++buttons; };
    look.onClick = [&] { ++clicks; };
    overlay.look.set (look);

    auto& panel = overlay.getPanel();
    panel.getButton().triggerClick();
    testsupport::runMessageLoopUntil ([&] { return buttons == 1; });
    EXPECT_EQ (buttons, 1);
    EXPECT_EQ (clicks, 0);

    juce::ModifierKeys mods;
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    juce::MouseEvent up (source, { 20.0f, 20.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel,
                         juce::Time::getCurrentTime(), { 20.0f, 20.0f }, juce::Time::getCurrentTime(), 1, false);
    panel.mouseUp (up);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (buttons, 1);

    // Callbacks may be empty: nothing runs, nothing breaks. A look with callbacks counts as
    // new even when its texts are the same, so the owner can swap what the button does.
    overlay.look.set (noticeLook (true, true, true));
    panel.getButton().triggerClick();
    testsupport::drainMessageLoop();
    panel.mouseUp (up);
    EXPECT_EQ (buttons, 1);
    EXPECT_EQ (clicks, 1);

    look.onButton = [&] { buttons += 10; };
    overlay.look.set (look);
    panel.getButton().triggerClick();
    testsupport::runMessageLoopUntil ([&] { return buttons == 11; });
    EXPECT_EQ (buttons, 11);
}
