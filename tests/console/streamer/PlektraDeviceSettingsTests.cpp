#include "console/settings/BrightnessConfig.h"
#include "console/streamer/PlektraDeviceSettings.h"
#include "console/streamer/PlektraInfoPop.h"

#include "console/streamer/StreamerConsoleTest.h"

#include <optional>

namespace plektraDeviceSettingsTests
{
    using namespace streamertest;

    namespace
    {
        struct DeviceSettingsTest : public StreamerConsoleTest
        {
            void SetUp() override
            {
                StreamerConsoleTest::SetUp();
                properties.emplace (&tree());
            }

            void TearDown() override { properties.reset(); }

            std::optional<BrightnessProperties> properties;
            BrightnessProperties& brightness() { return *properties; }
            sigslot::signal_st<bool> accessibility, resetRequest, infoRequest;
            Property<bool> pagesAccessible { true };
        };
    }

    TEST_F (DeviceSettingsTest, LaysOutTheTitleTheBrightnessAndTheTwoButtonsThatAskTheShell)
    {
        PlektraDeviceSettings page (brightness(), accessibility, resetRequest, infoRequest);
        page.setSize (800, 649);
        EXPECT_EQ (page.titleLabel.getBounds(), juce::Rectangle<int> (37, 0, 763, 104));
        EXPECT_EQ (page.getBandArea(), juce::Rectangle<int> (0, 104, 800, 382));
        EXPECT_EQ (page.getButtonBrightness().getBounds(), juce::Rectangle<int> (100, 258, 600, 73));
        EXPECT_EQ (page.resetButton.getBounds(), juce::Rectangle<int> (167, 510, 228, 47));
        EXPECT_EQ (page.infoButton.getBounds(), juce::Rectangle<int> (405, 510, 228, 47));
        EXPECT_EQ (page.infoButton.getDescription(), "Device Information");

        std::vector<std::pair<char, bool>> requests;
        sigslot::scoped_connection r = resetRequest.connect ([&] (bool b) { requests.emplace_back ('r', b); });
        sigslot::scoped_connection i = infoRequest.connect ([&] (bool b) { requests.emplace_back ('i', b); });
        click (page.resetButton);
        click (page.infoButton);
        EXPECT_EQ (requests, (std::vector<std::pair<char, bool>> { { 'r', true }, { 'i', true } }));

        accessibility (false);
        EXPECT_FALSE (page.isAccessible());
        accessibility (true);
        EXPECT_TRUE (page.isAccessible());
        renderOnPage (page, "plektra-device-settings.png");
    }

    TEST_F (DeviceSettingsTest, TheBrightnessControlStartsAtTheConsolesLevels)
    {
        console.setProperty ({ ids::GUI }, -1, ids::inactiveButtonsBrightness, 40);
        console.setProperty ({ ids::GUI }, -1, ids::activeButtonsBrightness, 230);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return brightness().activeButtonsBrightness.getValue() == 230; }));
        settle();

        PlektraDeviceSettings page (brightness(), accessibility, resetRequest, infoRequest);
        page.setSize (800, 649);
        auto& slider = page.getButtonBrightness().getSlider();
        EXPECT_EQ (slider.getMinValue(), 40.0);
        EXPECT_EQ (slider.getMaxValue(), 230.0);
        waitUntilSent();
        EXPECT_TRUE (console.getReceivedChanges().empty()) << describeReceived();
    }

    TEST_F (DeviceSettingsTest, TheInformationPanelShowsTheConsolesValuesFromTheStart)
    {
        // Empty values on the console: the placeholders give way to them at once.
        for (auto [node, property] : { std::pair { &ids::SYSTEM, &ids::systemFirmwareVersion }, std::pair { &ids::SYSTEM, &ids::systemSerialNumber },
                                       std::pair { &ids::BUILD, &ids::buildMixerVersion }, std::pair { &ids::BUILD, &ids::buildMixerModulesGitSha } })
            console.setProperty ({ *node }, -1, *property, juce::String());

        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return tree().root.getChildWithName (ids::BUILD)[ids::buildMixerModulesGitSha].toString().isEmpty(); }));

        {
            PlektraInfoComp empty (infoRequest, tree());
            EXPECT_EQ (empty.firmwareValue.getText(), "");
            EXPECT_EQ (empty.serialValue.getText(), "");
            EXPECT_EQ (empty.mixerValue.getText(), "#");
        }

        console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.2.7");
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemSerialNumber, "PLK-0049");
        PlektraInfoComp panel (infoRequest, tree());
        panel.setSize (PlektraInfoComp::panelWidth, PlektraInfoComp::panelHeight);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.serialValue.getText() == "PLK-0049"; }));
        EXPECT_EQ (panel.firmwareValue.getText(), "1.2.7");

        const std::tuple<const char*, const char*, const char*> builds[] {
            { "", "", "#" }, { "", "9f3c2a1", "#9f3c2a1" }, { "4.7.1", "", "4.7.1#" }, { "4.7.1", "9f3c2a1", "4.7.1#9f3c2a1" }
        };

        for (const auto& [version, hash, shown] : builds)
        {
            console.setProperty ({ ids::BUILD }, -1, ids::buildMixerVersion, version);
            console.setProperty ({ ids::BUILD }, -1, ids::buildMixerModulesGitSha, hash);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&, s = shown] { return panel.mixerValue.getText() == s; })) << shown;
        }

        EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (10, 12, 34, 34));
        EXPECT_EQ (panel.getInfoBox(), juce::Rectangle<int> (47, 66, 451, 173));
        EXPECT_EQ (panel.title.getBounds(), juce::Rectangle<int> (167, 0, 211, 66));
        EXPECT_EQ (panel.firmwareName.getBounds(), juce::Rectangle<int> (102, 107, 170, 30));
        EXPECT_EQ (panel.serialValue.getBounds(), juce::Rectangle<int> (272, 137, 171, 30));
        EXPECT_EQ (panel.mixerValue.getBounds(), juce::Rectangle<int> (272, 167, 171, 31));
        EXPECT_EQ (panel.mixerName.getText(), "Mixer Build:");
    }

    TEST_F (DeviceSettingsTest, ThePopUpHoldsThePagesFlagWhileShownAndTheCloseButtonAndEscapeHideIt)
    {
        PlektraInfoPop popup (tree(), pagesAccessible);
        popup.setSize (1000, 649);
        EXPECT_FALSE (popup.isVisible());
        EXPECT_EQ (popup.getContent().getBounds(), juce::Rectangle<int> ((1000 - 545) / 2, (649 - 266) / 2, 545, 266));

        for (int way = 0; way < 2; ++way)
        {
            popup.visibilityRequest (true);
            EXPECT_TRUE (popup.isVisible());
            EXPECT_FALSE (pagesAccessible.get());

            if (way == 0)
                popup.getContent().closeButton.triggerClick();
            else
                static_cast<juce::Component&> (popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

            testsupport::drainMessageLoop();
            EXPECT_FALSE (popup.isVisible()) << way;
            EXPECT_TRUE (pagesAccessible.get()) << way;
        }

        // The title bar's close does nothing: only the panel and the shell hide it.
        popup.visibilityRequest (true);
        popup.closeButtonPressed();
        EXPECT_TRUE (popup.isVisible());
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.2.7");
        console.setProperty ({ ids::BUILD }, -1, ids::buildMixerVersion, "4.7.1");
        console.setProperty ({ ids::BUILD }, -1, ids::buildMixerModulesGitSha, "9f3c2a1");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.getContent().mixerValue.getText() == "4.7.1#9f3c2a1"; }));
        renderOnPage (popup, "plektra-info-popup.png");
    }
}
