// The hosting page on a console tree: the switch that only writes the console's value, the two
// presentations that follow it, the code and its QR code, the layout, and the QR code itself
// read back from its SVG.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPHostingPage.h"
#include "console/calling/SIPWebJoin.h"

#include <qrcodegen/qrcodegen.hpp>

#include <set>

namespace ids = ConsoleIds;

namespace
{
    const juce::String joinPage ("https://join.example.com/");

    /** The dark modules (column, row) that the SVG's path draws, and the side of its view box. */
    struct SvgModules
    {
        std::set<std::pair<int, int>> dark;
        int viewBoxSide = -1;
    };

    SvgModules readSvgModules (const juce::String& svg)
    {
        SvgModules result;
        const auto xml = juce::parseXML (svg);

        if (xml == nullptr)
            return result;

        const auto viewBox = juce::StringArray::fromTokens (xml->getStringAttribute ("viewBox"), " ", "");
        if (viewBox.size() == 4 && viewBox[2] == viewBox[3])
            result.viewBoxSide = viewBox[2].getIntValue();

        if (const auto* path = xml->getChildByName ("path"))
        {
            for (const auto& entry : juce::StringArray::fromTokens (path->getStringAttribute ("d"), " ", ""))
            {
                const auto xy = entry.fromFirstOccurrenceOf ("M", false, false).upToFirstOccurrenceOf ("h", false, false);
                if (entry.endsWith ("h1v1h-1z"))
                    result.dark.insert ({ xy.upToFirstOccurrenceOf (",", false, false).getIntValue() - 1,
                                          xy.fromFirstOccurrenceOf (",", false, false).getIntValue() - 1 });
            }
        }

        return result;
    }

    SvgModules libraryModules (const juce::String& text)
    {
        const auto qr = qrcodegen::QrCode::encodeText (text.toRawUTF8(), qrcodegen::QrCode::Ecc::MEDIUM);
        SvgModules result;
        result.viewBoxSide = qr.getSize() + 2;

        for (int y = 0; y < qr.getSize(); ++y)
            for (int x = 0; x < qr.getSize(); ++x)
                if (qr.getModule (x, y))
                    result.dark.insert ({ x, y });

        return result;
    }

    struct HostingPageTest : public CallingTreeTest
    {
        HostingPageTest()
        {
            page = std::make_unique<SIPHostingPage> (calling, SIPUtils::WebJoinSettings { joinAddress, joinHostText });
            page->setBounds (0, 0, 740, 333);
        }

        ~HostingPageTest() override { page.reset(); }

        void consoleHosts (bool on) { consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingEnabled, on); }

        void consoleCode (const juce::String& code) { consoleSets (ids::SIPCALLING, 0, ids::sipZorvCode, code); }

        bool onViewShown() const
        {
            return page->getTitleLabel().isVisible() && page->getCodeLabel().isVisible() && page->getWebHostLabel().isVisible()
                && page->getOtherConsoleLabel().isVisible() && ! page->getOffNoticeLabel().isVisible()
                && ! page->getExplanationLabel().isVisible();
        }

        bool offViewShown() const
        {
            return ! page->getTitleLabel().isVisible() && ! page->getCodeLabel().isVisible() && ! page->getWebHostLabel().isVisible()
                && ! page->getOtherConsoleLabel().isVisible() && page->getOffNoticeLabel().isVisible()
                && page->getExplanationLabel().isVisible();
        }

        /** The page's QR code, drawn alone into an image, compared with that of a text. */
        bool qrShows (const juce::String& text) const
        {
            const auto expected = SIPUtils::makeQrDrawable (text);
            if (page->getQrDrawable() == nullptr || expected == nullptr)
                return false;

            auto draw = [] (const juce::Drawable& d) {
                juce::Image image (juce::Image::RGB, 120, 120, true);
                juce::Graphics g (image);
                d.drawWithin (g, { 0.0f, 0.0f, 120.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
                return image;
            };

            const auto a = draw (*page->getQrDrawable());
            const auto b = draw (*expected);

            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 120; ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;

            return true;
        }

        Property<juce::String> joinAddress { joinPage };
        Property<juce::String> joinHostText { "join.example.com" };
        VlSyncTypes::SIPCalling calling { &console };
        std::unique_ptr<SIPHostingPage> page;
    };
}

TEST_F (HostingPageTest, TheButtonOnlyWritesTheSwitchAndThePageFollowsTheConsole)
{
    consoleCode ("AB12CD");
    ASSERT_FALSE (calling.sipCallHostingEnabled.getValue());
    EXPECT_EQ (page->getHostingButton().getAttributedText().getText(), "Turn On Hosting");
    EXPECT_TRUE (offViewShown());
    EXPECT_EQ (page->getOffNoticeLabel().getText(), "Hosting is currently turned off.");
    EXPECT_EQ (page->getExplanationLabel().getText(), "Hosting allows incoming calls to this Velmaro");

    console.sent.clear();
    page->getHostingButton().triggerClick();
    testsupport::drainMessageLoop();

    EXPECT_EQ (sentChangesOf (ids::sipCallHostingEnabled), 1);
    EXPECT_TRUE ((bool) console.deviceNode (ids::SIPCALLING)[ids::sipCallHostingEnabled]);
    EXPECT_EQ (page->getHostingButton().getAttributedText().getText(), "Turn Off Hosting");
    EXPECT_TRUE (onViewShown());
    EXPECT_EQ (page->getTitleLabel().getText(), "This Velmaro can be joined at any time");
    EXPECT_EQ (page->getCodeLabel().getText(), "AB12CD");
    EXPECT_EQ (page->getWebHostLabel().getText(), "on join.example.com");
    EXPECT_EQ (page->getOtherConsoleLabel().getText(), "or another Velmaro");
    EXPECT_TRUE (qrShows (joinPage + "AB12CD"));

    // The console refusing the switch: the page follows its value back.
    consoleHosts (false);
    EXPECT_EQ (page->getHostingButton().getAttributedText().getText(), "Turn On Hosting");
    EXPECT_TRUE (offViewShown());
}

TEST_F (HostingPageTest, TheToggleSettingDisablesTheButtonInBothPresentations)
{
    for (const bool hosting : { false, true })
    {
        consoleHosts (hosting);
        consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, false);
        EXPECT_FALSE (page->getHostingButton().isEnabled()) << hosting;
        EXPECT_EQ (onViewShown(), hosting);

        console.sent.clear();
        page->getHostingButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (sentChangesOf (ids::sipCallHostingEnabled), 0) << hosting;

        consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, true);
        EXPECT_TRUE (page->getHostingButton().isEnabled()) << hosting;
    }
}

TEST_F (HostingPageTest, ACodeChangedWhileOffIsCurrentWhenHostingTurnsOn)
{
    consoleCode ("AB12CD");
    consoleCode ("ZZ99QQ");
    EXPECT_EQ (page->getCodeLabel().getText(), "ZZ99QQ");
    EXPECT_TRUE (qrShows (joinPage + "ZZ99QQ"));

    consoleHosts (true);
    EXPECT_EQ (page->getCodeLabel().getText(), "ZZ99QQ");
    EXPECT_TRUE (qrShows (joinPage + "ZZ99QQ"));

    // No code: an empty label and the QR code of the join page alone.
    consoleCode ({});
    EXPECT_EQ (page->getCodeLabel().getText(), "");
    EXPECT_TRUE (qrShows (joinPage));
}

TEST_F (HostingPageTest, LayoutOfBothPresentations)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> qr, code, webHost, other, button;
    };

    const std::vector<Case> cases {
        { 1000, 400, { 200, 90, 300, 110 }, { 500, 90, 300, 55 }, { 500, 145, 300, 30 }, { 500, 175, 300, 25 }, { 200, 300, 600, 60 } },
        // Too low for the full row: the code takes half of what is left.
        { 1000, 170, { 200, 90, 300, 80 }, { 500, 90, 300, 40 }, { 500, 130, 300, 30 }, { 500, 160, 300, 10 }, { 200, 70, 600, 60 } },
        // Narrower than the margins: nothing beside them.
        { 300, 400, { 200, 90, 0, 110 }, { 200, 90, 0, 55 }, { 200, 145, 0, 30 }, { 200, 175, 0, 25 }, { 200, 300, 0, 60 } },
    };

    consoleHosts (true);

    for (const auto& c : cases)
    {
        page->setBounds (0, 0, c.width, c.height);
        const auto at = juce::String (c.width) + " x " + juce::String (c.height);
        EXPECT_EQ (page->getTitleLabel().getBounds(), juce::Rectangle<int> (0, 20, c.width, 30)) << at;
        EXPECT_EQ (page->getQrArea(), c.qr) << at;
        EXPECT_EQ (page->getCodeLabel().getBounds(), c.code) << at;
        EXPECT_EQ (page->getWebHostLabel().getBounds(), c.webHost) << at;
        EXPECT_EQ (page->getOtherConsoleLabel().getBounds(), c.other) << at;
        EXPECT_EQ (page->getHostingButton().getBounds(), c.button) << at;
    }

    consoleHosts (false);
    page->setBounds (0, 0, 1000, 400);
    EXPECT_EQ (page->getOffNoticeLabel().getBounds(), juce::Rectangle<int> (0, 70, 1000, 30));
    EXPECT_EQ (page->getExplanationLabel().getBounds(), juce::Rectangle<int> (0, 100, 1000, 30));
}

TEST_F (HostingPageTest, Pictures)
{
    consoleCode ("AB12CD");
    EXPECT_TRUE (renderOnPanel (*page, "hosting-page-off.png").existsAsFile());
    consoleHosts (true);
    EXPECT_TRUE (renderOnPanel (*page, "hosting-page-on.png").existsAsFile());
    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, false);
    EXPECT_TRUE (renderOnPanel (*page, "hosting-page-toggle-disabled.png").existsAsFile());
}

TEST (WebJoinQrCode, TheModulesAreTheLibrarysMediumEncodingOfTheEscapedLink)
{
    struct Case
    {
        juce::String code, link;
    };

    const std::vector<Case> cases {
        { "AB12CD", joinPage + "AB12CD" },
        { "", joinPage },
        // Characters that would change where the link leads are escaped.
        { "AB/12?#", joinPage + "AB%2F12%3F%23" },
        { "a@b", joinPage + "a%40b" },
    };

    for (const auto& c : cases)
    {
        const auto link = SIPUtils::webJoinLink (joinPage, c.code);
        EXPECT_EQ (link, c.link);

        const auto svg = SIPUtils::makeQrSvg (link);
        EXPECT_TRUE (svg.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE svg PUBLIC")) << c.code;
        EXPECT_TRUE (svg.endsWith ("</svg>\n")) << c.code;

        const auto drawn = readSvgModules (svg);
        const auto expected = libraryModules (link);
        EXPECT_EQ (drawn.viewBoxSide, expected.viewBoxSide) << c.code;
        EXPECT_EQ (drawn.dark, expected.dark) << c.code;
        EXPECT_NE (SIPUtils::makeQrDrawable (link), nullptr) << c.code;
    }
}

TEST (WebJoinQrCode, ATextTooLongForAnyQrCodeGivesNoDrawable)
{
    const auto address = "https://join.example.com/" + juce::String::repeatedString ("a", 5000);
    EXPECT_EQ (SIPUtils::makeQrSvg (address), "");
    EXPECT_EQ (SIPUtils::makeQrDrawable (address), nullptr);
}
