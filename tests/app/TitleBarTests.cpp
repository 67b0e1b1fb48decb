#include "app/shell/TitleBar.h"

#include "engine/CorvaneEngine.h"
#include "engine/groups/CurrentShowState.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"

#include <gtest/gtest.h>

namespace
{
    /** A window drawn by the title-bar look-and-feel, as the main window is: own title bar of
        71 pixels, no frame, content 1200 x 649 of colour 29. */
    struct TitleBarWindow : public juce::DocumentWindow
    {
        TitleBarWindow()
            : juce::DocumentWindow ("Velmaro App", getColour (2), minimiseButton | maximiseButton | closeButton, false)
        {
        }

        juce::BorderSize<int> getBorderThickness() override { return {}; }
        void closeButtonPressed() override { ++closeClicks; }

        // As the main window: the panel stays usable while the window is not active (a
        // window off the desktop never is).
        void activeWindowStatusChanged() override
        {
            DocumentWindow::activeWindowStatusChanged();

            if (auto* panel = getMaximiseButton())
                panel->setEnabled (true);
        }
        void maximiseButtonPressed() override { ++panelClicks; }

        int closeClicks = 0, panelClicks = 0;
    };

    struct Content : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (getColour (29)); }
    };

    struct TitleBar : public ::testing::Test
    {
        TitleBar()
        {
            console.sendFullState();
            console.dispatchPendingMessages();

            backConnection = backRequested.connect ([this] { ++backRequests; });
            window.setLookAndFeel (&lookAndFeel);
            window.setUsingNativeTitleBar (false);
            window.setTitleBarHeight (CorvaneLookAndFeelWithTitlebar::titleBarHeight);
            content.setSize (1200, 649);
            window.setContentNonOwned (&content, true);
        }

        ~TitleBar() override
        {
            window.clearContentComponent();
            window.setLookAndFeel (nullptr);
        }

        CorvaneLookAndFeelWithTitlebar::CustomPanel& panel()
        {
            auto* p = dynamic_cast<CorvaneLookAndFeelWithTitlebar::CustomPanel*> (window.getMaximiseButton());
            EXPECT_NE (p, nullptr);
            return *p;
        }

        void showIconOnConsole (int icon)
        {
            findChildWithIndex (console.deviceTree, ConsoleIds::CURRENTSHOW, 0).setProperty (ConsoleIds::currentShowIcon, icon, nullptr);
        }

        peers::SimulatedConsoleTree console;
        CurrentShowState currentShow { &console };
        Property<juce::Colour> sidebarColour { juce::Colour() };
        sigslot::signal_st<> backRequested;
        Property<bool> appSettingsVisible { false };
        Property<VLT2UIMode> uiMode { VLT2UIMode::defaultPage };
        Property<DeviceUID> selectedDevice, settingsDevice;
        Property<bool> pagesAccessible { true };
        Property<juce::String> busyText;

        CorvaneLookAndFeelWithTitlebar lookAndFeel { sidebarColour, backRequested, appSettingsVisible, uiMode, currentShow,
                                                     selectedDevice, settingsDevice, pagesAccessible, busyText };
        Content content;
        TitleBarWindow window;

        int backRequests = 0;
        sigslot::scoped_connection backConnection;
    };

    constexpr DeviceUID mainConsole { 7, 1 }, compactConsole { 8, 2 }, streamerConsole { 9, 3 };

    bool isNear (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2;
    }
}

TEST_F (TitleBar, WindowIsTheContentBelowASeventyOnePixelBar)
{
    EXPECT_EQ (window.getWidth(), 1200);
    EXPECT_EQ (window.getHeight(), 720);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 71, 1200, 649));

    EXPECT_EQ (window.getCloseButton()->getBounds(), juce::Rectangle<int> (20, 22, 26, 26));
    EXPECT_EQ (window.getMinimiseButton()->getBounds(), juce::Rectangle<int> (57, 22, 26, 26));
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (312, 0, 888, 71));

    EXPECT_EQ (window.getCloseButton()->getName(), "Quit Velmaro App");
    EXPECT_EQ (window.getMinimiseButton()->getName(), "Minimize Velmaro App");
    EXPECT_EQ (panel().getName(), "");
}

TEST_F (TitleBar, NarrowBarsShrinkTheLaterItemsFirstAndNeverGoNegative)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> close, minimise, panel;
    };

    const Case cases[] = {
        { 1200, { 20, 22, 26, 26 }, { 57, 22, 26, 26 }, { 312, 0, 888, 71 } },
        { 313, { 20, 22, 26, 26 }, { 57, 22, 26, 26 }, { 312, 0, 1, 71 } },
        { 60, { 20, 22, 26, 26 }, { 57, 22, 3, 26 }, { 312, 0, 0, 71 } },
        { 30, { 20, 22, 10, 26 }, { 30, 22, 0, 26 }, { 312, 0, 0, 71 } },
        { 0, { 0, 22, 0, 26 }, { 0, 22, 0, 26 }, { 312, 0, 0, 71 } },
    };

    juce::TextButton close, minimise, maximise;

    for (const auto& c : cases)
    {
        lookAndFeel.positionDocumentWindowButtons (window, 0, 0, c.width, 71, &minimise, &maximise, &close, false);
        EXPECT_EQ (close.getBounds(), c.close) << c.width;
        EXPECT_EQ (minimise.getBounds(), c.minimise) << c.width;
        EXPECT_EQ (maximise.getBounds(), c.panel) << c.width;
    }
}

TEST_F (TitleBar, PanelPlacesBackSettingsSelectorAndIcon)
{
    auto& p = panel();
    EXPECT_EQ (p.getBackButton().getBounds(), juce::Rectangle<int> (25, 10, 50, 50));
    EXPECT_EQ (p.getSettingsButton().getBounds(), juce::Rectangle<int> (844, 25, 21, 21));
    EXPECT_EQ (p.getShowSelector().getBounds(), juce::Rectangle<int> (709, 25, 120, 21));
    EXPECT_EQ (p.getIconArea(), juce::Rectangle<int> (648, 10, 51, 51));

    // Narrower than Back's zone plus the right-hand margin and Settings: nothing negative.
    for (int width : { 143, 100, 40, 0 })
    {
        p.setSize (width, 71);

        for (auto* child : { (juce::Component*) &p.getBackButton(), (juce::Component*) &p.getSettingsButton(),
                             (juce::Component*) &p.getShowSelector() })
        {
            EXPECT_GE (child->getWidth(), 0) << width;
            EXPECT_GE (child->getHeight(), 0) << width;
        }

        EXPECT_GE (p.getIconArea().getWidth(), 0) << width;
        EXPECT_GE (p.getIconArea().getHeight(), 0) << width;
    }
}

TEST_F (TitleBar, BackAndSelectorWaitForTheFirstSelection)
{
    auto& p = panel();
    EXPECT_FALSE (p.getBackButton().isVisible());
    EXPECT_FALSE (p.getShowSelector().isVisible());
    EXPECT_TRUE (p.getSettingsButton().isVisible());

    selectedDevice.set (mainConsole);
    EXPECT_TRUE (p.getBackButton().isVisible());

    selectedDevice.set (noDeviceUID);
    EXPECT_FALSE (p.getBackButton().isVisible()) << "no device and no settings device: no Back";

    settingsDevice.set (compactConsole);
    EXPECT_TRUE (p.getBackButton().isVisible());
}

TEST_F (TitleBar, ShowSelectorOnlyForTheTwoMixingConsolesInModesOneToFour)
{
    struct Case
    {
        DeviceUID device;
        int mode;
        bool shown;
    };

    const Case cases[] = {
        { mainConsole, 1, true },
        { mainConsole, 4, true },
        { compactConsole, 2, true },
        { mainConsole, 0, false },
        { compactConsole, 5, false },
        { streamerConsole, 2, false },
        { streamerConsole, 1, false },
        { noDeviceUID, 3, false },
    };

    auto& p = panel();

    for (const auto& c : cases)
    {
        uiMode.set (static_cast<VLT2UIMode> (c.mode));
        selectedDevice.set (c.device);
        EXPECT_EQ (p.getShowSelector().isVisible(), c.shown) << c.device.kind << " mode " << c.mode;
        EXPECT_EQ (p.isShowIconVisible(), c.shown) << c.device.kind << " mode " << c.mode;
    }
}

TEST_F (TitleBar, BackAsksTheEngineAndSettingsTogglesTheSettingsPage)
{
    selectedDevice.set (mainConsole);
    auto& p = panel();

    p.getBackButton().triggerClick();
    p.getSettingsButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return backRequests == 1 && appSettingsVisible.get(); }));

    p.getSettingsButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! appSettingsVisible.get(); }));
    EXPECT_EQ (window.panelClicks, 0) << "the panel itself is no button to press";
}

TEST_F (TitleBar, BusyTextGreysBackAndSettingsAndTheyIgnoreClicks)
{
    selectedDevice.set (mainConsole);
    auto& p = panel();

    busyText.set ("Updating firmware...");
    EXPECT_FALSE (p.getBackButton().isEnabled());
    EXPECT_FALSE (p.getSettingsButton().isEnabled());
    EXPECT_NEAR (p.getBackButton().getAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (p.getSettingsButton().getAlpha(), 0.5f, 0.01f);
    testsupport::renderToPng (window, "titlebar-busy.png");

    p.getBackButton().triggerClick();
    p.getSettingsButton().triggerClick();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ (backRequests, 0);
    EXPECT_FALSE (appSettingsVisible.get());

    busyText.set ({});
    EXPECT_TRUE (p.getBackButton().isEnabled());
    EXPECT_FLOAT_EQ (p.getSettingsButton().getAlpha(), 1.0f);
    p.getBackButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return backRequests == 1; }));
}

TEST_F (TitleBar, PlainSidebarColourLeavesOnlySettings)
{
    selectedDevice.set (mainConsole);
    uiMode.set (static_cast<VLT2UIMode> (1));
    auto& p = panel();
    ASSERT_TRUE (p.getContainer().isVisible());

    sidebarColour.set (juce::Colour (CorvaneLookAndFeelWithTitlebar::plainSidebarColour));
    EXPECT_FALSE (p.getContainer().isVisible());
    EXPECT_TRUE (p.getSettingsButton().isVisible());
    EXPECT_EQ (p.getSettingsButton().getParentComponent(), &p) << "Settings stays when the container goes";

    // Settings still works.
    p.getSettingsButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return appSettingsVisible.get(); }));

    // The bar shows the sidebar colour where the panel paints nothing.
    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (600, 5).getARGB(), CorvaneLookAndFeelWithTitlebar::plainSidebarColour);
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), CorvaneLookAndFeelWithTitlebar::plainSidebarColour);
    testsupport::renderToPng (window, "titlebar-plain-sidebar.png");

    sidebarColour.set (juce::Colour (0xff1a1a1a));
    EXPECT_TRUE (p.getContainer().isVisible());
}

TEST_F (TitleBar, DrawsTheSidebarColourThePanelGradientAndTheShowIcon)
{
    sidebarColour.set (juce::Colour (0xff2b2b2b));
    selectedDevice.set (mainConsole);
    uiMode.set (static_cast<VLT2UIMode> (1));
    showIconOnConsole (3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel().isShowIconVisible(); }));
    testsupport::drainMessageLoop();

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xff2b2b2bu) << "title bar in the sidebar colour";
    EXPECT_TRUE (isNear (image.getPixelAt (320, 0), juce::Colour (0xff292929))) << "panel gradient, top";
    EXPECT_TRUE (isNear (image.getPixelAt (320, 70), juce::Colour (0xff121212))) << "panel gradient, bottom";
    EXPECT_EQ (image.getPixelAt (600, 300).getARGB(), getColour (29).getARGB()) << "content";

    // A window that is not active has its close button greyed to 70 % (JUCE disables it).
    ASSERT_FALSE (window.getCloseButton()->isEnabled());
    EXPECT_TRUE (isNear (image.getPixelAt (20 + 13, 22 + 2),
                         juce::Colour (0xff2b2b2b).overlaidWith (getColour (125).withMultipliedAlpha (0.7f))))
        << "close button background";

    testsupport::renderToPng (window, "titlebar-console-selected.png");
}
