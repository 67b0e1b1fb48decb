#include "../setup/SourceBlockFixtures.h"

#include "console/processing/page/SourceProcessing.h"
#include "console/streamer/LeaveAdvancedPKOverlay.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/SourceSetupPK.h"
#include "model/ConsoleArrays.h"
#include "processors/AphexProcessing.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/CommonButtons.h"

namespace
{
    /** The streamer's configuration pop-up over a 1280 x 800 host, on a console tree with
        the engine's values as plain observables; nothing is configured at first. */
    struct PlektraConfigPopupTest : public SourceBlockTest
    {
        PlektraConfigPopupTest()
        {
            fxPresets = VlSyncTypes::makeFxPresets (&console);
            popup = std::make_unique<PlektraConfigPopup> (PlektraConfigInputs { &console, configuredChannel, currentInput, hostedDevice,
                                                                                currentInputMode, hostedProduct74, radio, hostedProductCode,
                                                                                hostedProduct26or28, *fxPresets, eqModes },
                                                          pagesAccessible, hostedKnownProduct);
            host.setSize (1280, 800);
            host.addChildComponent (*popup);
            popup->setBounds (host.getLocalBounds());
            resets = comp().resetSignal.connect ([this] { ++resetCount; });
            testsupport::drainMessageLoop();
        }

        ~PlektraConfigPopupTest() override
        {
            resets.disconnect();
            popup.reset();
        }

        PlektraConfigComp& comp() { return popup->getContent(); }

        void press (juce::Button& b)
        {
            b.triggerClick();
            testsupport::drainMessageLoop();
        }

        std::unique_ptr<VlSyncTypes::FxPresets> fxPresets;
        GuiState eqModes;
        Property<int> configuredChannel { -1 };
        Property<bool> pagesAccessible { true };
        juce::Component host;
        std::unique_ptr<PlektraConfigPopup> popup;
        sigslot::scoped_connection resets;
        int resetCount = 0;
    };
}

TEST_F (PlektraConfigPopupTest, ShowsForTheStreamersConfigurableChannelsOnly)
{
    for (int channel : { 0, 1, 2, 6, 3, 4, 5, -1, 2 })
    {
        SCOPED_TRACE (channel);
        configuredChannel.set (channel);
        const bool shown = channel == 0 || channel == 1 || channel == 2 || channel == 6;
        EXPECT_EQ (popup->isVisible(), shown);
        EXPECT_EQ (pagesAccessible.get(), ! shown);
    }
}

TEST_F (PlektraConfigPopupTest, NamesTheConfiguredChannelAcrossTheTopExceptUnderTheConfirmation)
{
    const std::pair<int, const char*> cases[] { { 0, "Combo Input" }, { 1, "Headset" }, { 2, "Wireless Microphone" }, { 6, "USB 2" } };

    for (const auto& [channel, name] : cases)
    {
        SCOPED_TRACE (name);
        configuredChannel.set (channel);
        EXPECT_EQ (comp().getTitle().getText(), name);
        EXPECT_TRUE (comp().getTitle().isVisible());
        // In the band above the two columns, clear of the close button.
        EXPECT_LE (comp().getTitle().getBottom(), comp().getSetupColumn().getY());
        EXPECT_GE (comp().getTitle().getX(), comp().getCloseButton().getRight());
    }

    comp().leaveAdvancedRequested.set (true);
    EXPECT_FALSE (comp().getTitle().isVisible());
    comp().leaveAdvancedRequested.set (false);
    EXPECT_TRUE (comp().getTitle().isVisible());
}

TEST_F (PlektraConfigPopupTest, AnUnknownHostedDeviceClosesItAndEscapeTakesTheCloseButtonsPath)
{
    hostedKnownProduct.set (true);
    configuredChannel.set (1);
    ASSERT_TRUE (popup->isVisible());

    hostedKnownProduct.set (false);
    EXPECT_EQ (configuredChannel.get(), -1);
    EXPECT_FALSE (popup->isVisible());
    EXPECT_TRUE (pagesAccessible.get());

    int emitted = 0;
    sigslot::scoped_connection counting = configuredChannel.changed.connect ([&] (int) { ++emitted; });
    hostedKnownProduct.set (true);
    hostedKnownProduct.set (false);
    EXPECT_EQ (emitted, 0);

    configuredChannel.set (2);
    EXPECT_TRUE (popup->escapeKeyPressed());
    EXPECT_EQ (configuredChannel.get(), -1);
    EXPECT_FALSE (popup->isVisible());
    configuredChannel.set (2);
    EXPECT_TRUE (popup->isVisible());

    press (comp().getCloseButton());
    EXPECT_EQ (configuredChannel.get(), -1);
}

TEST_F (PlektraConfigPopupTest, LeavingAdvancedAsksFirstExceptOnTheUsb2Channel)
{
    auto& toggle = comp().getProcessing().getAdvancedToggle();
    hostedProductCode.set (74);   // a device on USB 2 with an advanced mode of its own
    configuredChannel.set (6);
    comp().advancedEnabled.set (true);
    press (toggle);
    EXPECT_FALSE (comp().advancedEnabled.get());
    EXPECT_FALSE (comp().leaveAdvancedRequested.get());
    EXPECT_EQ (resetCount, 0);

    configuredChannel.set (0);
    comp().advancedEnabled.set (true);
    EXPECT_TRUE (currentInput.processing.advancedProcessing.get());
    press (toggle);
    ASSERT_TRUE (comp().leaveAdvancedRequested.get());
    EXPECT_TRUE (comp().getOverlay().isVisible());

    for (auto* child : comp().getChildren())
        EXPECT_EQ (child->isVisible(), child == &comp().getOverlay());

    press (comp().getOverlay().getCancelButton());
    EXPECT_TRUE (comp().advancedEnabled.get());
    EXPECT_FALSE (comp().getOverlay().isVisible());
    EXPECT_TRUE (comp().getCloseButton().isVisible());
    EXPECT_EQ (resetCount, 0);

    press (toggle);
    int resetsBeforeOff = -1;
    sigslot::scoped_connection order = comp().advancedEnabled.changed.connect ([&] (bool) { resetsBeforeOff = resetCount; });
    press (comp().getOverlay().getClearButton());
    EXPECT_EQ (resetCount, 1);
    EXPECT_EQ (resetsBeforeOff, 1);
    EXPECT_FALSE (comp().advancedEnabled.get());
    EXPECT_FALSE (currentInput.processing.advancedProcessing.get());
}

TEST_F (PlektraConfigPopupTest, TheProcessorViewAndTheOverviewNeverShowBothButtons)
{
    configuredChannel.set (0);

    for (auto processor : { (ChannelProcessorType) 1, processorNone, (ChannelProcessorType) 2 })
    {
        comp().selectedProcessor.set (processor);
        const bool overview = processor == processorNone;
        EXPECT_NE (comp().getCloseButton().isVisible(), comp().getBackButton().isVisible());
        EXPECT_EQ (comp().getCloseButton().isVisible(), overview);
        EXPECT_EQ (comp().getProcessorView().isVisible(), ! overview);
        EXPECT_EQ (comp().getSourceSetup().isVisible(), overview);
    }

    press (comp().getBackButton());
    EXPECT_EQ (comp().selectedProcessor.get(), processorNone);
}

TEST_F (PlektraConfigPopupTest, LaysOutTheContentAndTheOverlay)
{
    configuredChannel.set (0);
    EXPECT_EQ (comp().getBounds(), juce::Rectangle<int> (250, 189, 780, 421));
    EXPECT_EQ (comp().getProcessorView().getBounds(), juce::Rectangle<int> (7, 80, 766, 341));
    EXPECT_EQ (comp().getOverlay().getBounds(), juce::Rectangle<int> (40, 80, 703, 317));
    EXPECT_EQ (comp().getSetupColumn(), juce::Rectangle<int> (40, 80, 344, 317));
    EXPECT_EQ (comp().getProcessingColumn(), juce::Rectangle<int> (399, 80, 344, 317));
    EXPECT_EQ (comp().getOverlay().getCancelButton().getBounds(), juce::Rectangle<int> (136, 228, 209, 69));
    EXPECT_EQ (comp().getOverlay().getClearButton().getBounds(), juce::Rectangle<int> (358, 228, 209, 69));
    EXPECT_EQ (comp().getOverlay().getTextArea(), juce::Rectangle<int> (0, 150, 703, 78));
    EXPECT_EQ (comp().getCloseButton().getBounds(), juce::Rectangle<int> (21, 11, 34, 34));
}

TEST_F (PlektraConfigPopupTest, RendersEachView)
{
    struct View
    {
        int channel, mode;
        ChannelProcessorType processor;
        bool overlay;
        const char* file;
    };

    const View views[] {
        { 0, 0, processorNone, false, "plektra-config-mic.png" },
        { 0, 1, processorNone, false, "plektra-config-inst.png" },
        { 1, 0, processorNone, false, "plektra-config-headset.png" },
        { 2, 0, processorNone, false, "plektra-config-wifi.png" },
        { 6, 0, processorNone, false, "plektra-config-usb2.png" },
        { 0, 0, (ChannelProcessorType) 1, false, "plektra-config-processor.png" },
        { 0, 0, processorNone, true, "plektra-config-overlay.png" },
    };

    hostedProductCode.set (28);
    hostedProduct26or28.set (true);
    currentInput.inputMicrophoneType.set (11);

    for (const auto& v : views)
    {
        currentInputMode.set ((InputModeType) v.mode);
        consoleSets (ConsoleIds::SYSTEM, 0, ConsoleIds::systemChannelSelected, v.channel == 6 ? 0 : v.channel);
        configuredChannel.set (v.channel);
        comp().selectedProcessor.set (v.processor);
        comp().leaveAdvancedRequested.set (v.overlay);
        testsupport::drainMessageLoop();

        juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff2d2d2d));
        host.paintEntireComponent (g, true);
        testsupport::writePng (image, v.file);
        comp().leaveAdvancedRequested.set (false);
    }
}
