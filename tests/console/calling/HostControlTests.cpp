// The host control of a calling channel's processing page on a console tree: its three modes
// and how it moves between them, the switch, the code with its QR code, and pictures.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPHostControl.h"
#include "console/calling/SIPWebJoin.h"

namespace ids = ConsoleIds;

namespace
{
    struct HostControlTest : public CallingTreeTest
    {
        HostControlTest()
        {
            control = std::make_unique<SIPHostControl> (&console, SIPUtils::WebJoinSettings { joinAddress, joinHostText });
            control->setBounds (0, 0, 344, 200);
        }

        ~HostControlTest() override { control.reset(); }

        void setAddresses (const juce::String& wired, const juce::String& wifi, const juce::String& cell)
        {
            consoleSets (ids::NETWORK, 0, ids::ipAddress, wired);
            consoleSets (ids::NETWORK, 0, ids::wifiIpAddress, wifi);
            consoleSets (ids::NETWORK, 0, ids::cellIpAddress, cell);
        }

        void consoleHosts (bool on) { consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingEnabled, on); }

        bool joiningShown()
        {
            return control->isQrShown() && control->getCodeLabel().isVisible() && control->getJoinedViaLabel().isVisible()
                && control->getScanLabel().isVisible() && ! control->getEnableButton().isVisible()
                && ! control->getInternetLabel().isVisible();
        }

        Property<juce::String> joinAddress { "https://join.example.com/" };
        Property<juce::String> joinHostText { "join.example.com" };
        std::unique_ptr<SIPHostControl> control;
    };

    /** The QR drawables of two texts, drawn alike, compared pixel by pixel. */
    bool sameQr (const juce::Drawable* shown, const juce::String& text)
    {
        const auto expected = SIPUtils::makeQrDrawable (text);
        if (shown == nullptr || expected == nullptr)
            return false;

        auto draw = [] (const juce::Drawable& d) {
            juce::Image image (juce::Image::RGB, 120, 120, true);
            juce::Graphics g (image);
            d.drawWithin (g, { 0.0f, 0.0f, 120.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
            return image;
        };

        const auto a = draw (*shown);
        const auto b = draw (*expected);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST_F (HostControlTest, AnyOneAddressCountsAsConnected)
{
    using Mode = SIPHostControl::Mode;

    struct Case
    {
        juce::String wired, wifi, cell;
        Mode expected;
    };

    const std::vector<Case> cases {
        { "192.168.1.20", "", "", Mode::hostingOff },
        { "", "10.0.0.5", "", Mode::hostingOff },
        { "", "", "100.64.0.9", Mode::hostingOff },
        { "", "", "", Mode::noNetwork },
    };

    for (const auto& c : cases)
    {
        setAddresses (c.wired, c.wifi, c.cell);
        EXPECT_EQ (control->getMode(), c.expected) << c.wired << "|" << c.wifi << "|" << c.cell;
        EXPECT_EQ (control->getInternetLabel().isVisible(), c.expected == Mode::noNetwork);
        EXPECT_EQ (control->getNoNetworkDrawable() != nullptr, c.expected == Mode::noNetwork);
        EXPECT_EQ (control->getEnableButton().isVisible(), c.expected == Mode::hostingOff);
    }
}

TEST_F (HostControlTest, LosingEveryAddressShowsNoNetworkAndRegainingOneRestoresTheView)
{
    consoleSets (ids::SIPCALLING, 0, ids::sipZorvCode, "AB12CD");
    consoleHosts (true);
    ASSERT_EQ (control->getMode(), SIPHostControl::Mode::hostingOn);
    EXPECT_TRUE (joiningShown());
    EXPECT_EQ (control->getCodeLabel().getText(), "AB12CD");

    setAddresses ("", "", "");
    EXPECT_EQ (control->getMode(), SIPHostControl::Mode::noNetwork);
    EXPECT_FALSE (control->isQrShown());
    EXPECT_FALSE (control->getCodeLabel().isVisible());
    EXPECT_TRUE (control->getInternetLabel().isVisible());
    EXPECT_EQ (control->getInternetLabel().getText(), "You must be connected to the internet to use Ringlo.");
    EXPECT_NE (control->getNoNetworkDrawable(), nullptr);
    EXPECT_EQ (control->getNoNetworkArea(), juce::Rectangle<int> ((344 - 81) / 2, (200 - 52) / 2 - 26, 81, 52));

    setAddresses ("", "", "100.64.0.9");
    EXPECT_EQ (control->getMode(), SIPHostControl::Mode::hostingOn);
    EXPECT_TRUE (joiningShown());
    EXPECT_EQ (control->getNoNetworkDrawable(), nullptr);
}

TEST_F (HostControlTest, EnableHostingWritesTheSwitchUnlessTheConsoleForbidsIt)
{
    auto& button = control->getEnableButton();
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (control->getOffLabel().getText(), "Hosting is turned off.");
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> ((344 - 250) / 2, 66 + (200 - 66 - 66 - 50) / 2, 250, 50));

    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, false);
    EXPECT_TRUE (button.isVisible());
    EXPECT_FLOAT_EQ (button.getAlpha(), 0.4f);
    console.sent.clear();
    button.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipCallHostingEnabled), 0);

    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, true);
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
    button.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipCallHostingEnabled), 1);
    EXPECT_TRUE ((bool) console.deviceNode (ids::SIPCALLING)[ids::sipCallHostingEnabled]);
    EXPECT_EQ (control->getMode(), SIPHostControl::Mode::hostingOn);
    EXPECT_TRUE (joiningShown());
}

TEST_F (HostControlTest, TheCodeAndItsQrCodeFollowTheConsole)
{
    consoleHosts (true);
    consoleSets (ids::SIPCALLING, 0, ids::sipZorvCode, "AB12CD");
    EXPECT_EQ (control->getCodeLabel().getText(), "AB12CD");
    EXPECT_TRUE (sameQr (control->getQrDrawable(), "https://join.example.com/AB12CD"));

    consoleSets (ids::SIPCALLING, 0, ids::sipZorvCode, "");
    EXPECT_EQ (control->getCodeLabel().getText(), "");
    EXPECT_TRUE (sameQr (control->getQrDrawable(), "https://join.example.com/"));

    // Layout of the joining view on a panel of 344 x 200.
    EXPECT_EQ (control->getJoinedViaLabel().getBounds(), juce::Rectangle<int> (0, 0, 344, 60));
    EXPECT_EQ (control->getQrArea(), juce::Rectangle<int> (40, 60, 90, 90));
    EXPECT_EQ (control->getCodeLabel().getBounds(), juce::Rectangle<int> (135, 60, 194, 45));
    EXPECT_EQ (control->getWebLabel().getBounds(), juce::Rectangle<int> (135, 105, 194, 18));
    EXPECT_EQ (control->getOtherDeviceLabel().getBounds(), juce::Rectangle<int> (135, 123, 194, 19));
    EXPECT_EQ (control->getScanLabel().getBounds(), juce::Rectangle<int> (0, 150, 344, 50));
}

TEST_F (HostControlTest, Pictures)
{
    consoleSets (ids::SIPCALLING, 0, ids::sipZorvCode, "AB12CD");
    EXPECT_TRUE (renderOnPanel (*control, "host-control-hosting-off.png").existsAsFile());
    consoleHosts (true);
    EXPECT_TRUE (renderOnPanel (*control, "host-control-hosting-on.png").existsAsFile());
    setAddresses ("", "", "");
    EXPECT_TRUE (renderOnPanel (*control, "host-control-no-network.png").existsAsFile());
}
