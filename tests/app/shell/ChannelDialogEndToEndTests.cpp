// The channel configuration dialog in the application's main window on simulated consoles: it
// opens for a strip's channel, steps through the channels, enables its views by the channel's
// source, writes colours and the console's selection, and follows the console.

#include "ChannelDialogWindow.h"

#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Pixels.h"
#include "support/Snapshot.h"

#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/ChanConfigPopup.h"
#include "console/SourceSetup.h"
#include "console/VlT2Settings.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/setup/SourceBlockBase.h"
#include "console/setup/AudioSetupPanel.h"
#include "console/setup/ChannelColourControls.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using channeldialog::DialogWindow;
}

TEST (ChannelDialogEndToEnd, AStripsGearOpensTheDialogForItsChannelAndTheArrowsStepOnceEach)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 0, 7, -1, 11, 9, -1, 16, 8, -1 }));

    auto* audioSetup = f.root().getAudioSetupPanel();
    ASSERT_NE (audioSetup, nullptr);
    audioSetup->getStrip (1)->configureButton->triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (1));
    EXPECT_EQ (&f.panel(), &f.dialog().getMainPanel());
    EXPECT_EQ (f.dialog().getBounds(), f.main().getLocalBounds());
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    EXPECT_EQ (f.panel().getSourceSetup().getDigitalBlock (7), f.panel().getSourceSetup().getVisibleBlock());
    f.snapshot ("e2e-channel-dialog-usb1.png");

    // Next skips the channels without a source, wrapping round; each step writes once.
    f.console->clearReceived();
    auto& next = f.panel().getNextArrow();

    for (int expected : { 3, 4, 6, 7, 0, 1 })
    {
        next.triggerClick();
        ASSERT_TRUE (f.waitForShownChannel (expected)) << expected;
    }

    auto writes = f.received (ids::systemChannelSelected);
    ASSERT_EQ (writes.size(), 6u);
    EXPECT_EQ ((int) writes.back().value, 1);

    f.console->clearReceived();
    f.panel().getPreviousArrow().triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (0));
    f.panel().getPreviousArrow().triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (7));
    EXPECT_EQ (f.received (ids::systemChannelSelected).size(), 2u);
}

TEST (ChannelDialogEndToEnd, ViewsAreEnabledByTheChannelsSourceAndProcessing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 0, 11, 7, 16, 12, 10, 1, 15, 9 }));
    ASSERT_TRUE (f.openFor (0));

    struct Row
    {
        int channel;
        bool bypass, advanced;
        bool effects, aphex;
    };

    auto& aphex = f.panel().getAphexView();
    auto& effects = f.panel().getEffectsView();

    for (auto row : { Row { 0, false, true, true, true }, Row { 0, true, true, false, false }, Row { 0, false, false, true, false },
                      Row { 1, false, true, false, false }, Row { 2, false, true, false, true }, Row { 3, false, true, true, true },
                      Row { 4, false, false, false, false }, Row { 5, true, true, false, false }, Row { 7, false, true, false, true },
                      Row { 8, false, true, false, true } })
    {
        f.consoleSets (ids::CHANNEL, row.channel, ids::channelBypassProcessing, row.bypass);
        f.consoleSets (ids::CHANNEL, row.channel, ids::channelAdvancedProcessing, row.advanced);
        f.main().channelConfigRequested (row.channel);
        ASSERT_TRUE (f.waitForShownChannel (row.channel));
        testsupport::runMessageLoopUntil ([&] {
            return f.panel().getShownChannel()->processingOn.get() == ! row.bypass
                && f.panel().getShownChannel()->advancedProcessing.get() == row.advanced;
        });
        f.panel().updateVisibility();
        const auto trace = "channel " + juce::String (row.channel) + (row.bypass ? " bypassed" : "") + (row.advanced ? " advanced" : "");
        EXPECT_EQ (effects.isEnabled(), row.effects) << trace;
        EXPECT_EQ (aphex.isEnabled(), row.aphex) << trace;
        EXPECT_FLOAT_EQ (effects.getAlpha(), row.effects ? 1.0f : 0.4f) << trace;
    }

    // USB 2 carried by the channel with a known device on the port: the APHEX view only.
    f.main().getPropertyEngine().sourceIsNine.set (true);
    f.main().getPropertyEngine().hostedKnownProduct.set (true);
    f.panel().updateVisibility();
    EXPECT_FALSE (effects.isEnabled());
    EXPECT_TRUE (aphex.isEnabled());

    // One view at a time: a processor clears the effect and the reverse; Back returns.
    f.panel().fxType.set (channelFxEcho);
    EXPECT_TRUE (effects.isVisible());
    f.panel().processorType.set (processorCompressor);
    EXPECT_EQ (f.panel().fxType.get(), channelFxNone);
    EXPECT_TRUE (aphex.isVisible());
    EXPECT_FALSE (effects.isVisible());
    EXPECT_FALSE (f.panel().getSourceSetup().isVisible());
    f.panel().fxType.set (channelFxReverb);
    EXPECT_EQ (f.panel().processorType.get(), processorNone);
    f.panel().getBackButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().fxType.get() == channelFxNone; }));
    EXPECT_TRUE (f.panel().getSourceSetup().isVisible());
    EXPECT_TRUE (f.panel().getCloseButton().isVisible());
}

TEST (ChannelDialogEndToEnd, TheCompactConsoleSkipsChannelsFourAndFiveAndNoSourceLeavesItResponsive)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x4F, { 0, 1, 2, 3, 7, 8, 9, -1, 12 }));
    ASSERT_TRUE (f.openFor (3));
    EXPECT_EQ (&f.panel(), &f.dialog().getCompactPanel());

    f.panel().getNextArrow().triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (6));
    f.panel().getPreviousArrow().triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (3));

    // Headset input 2 shows its own block.
    ASSERT_TRUE (f.openFor (2));
    auto& setup = dynamic_cast<SourceSetupBrisa&> (f.panel().getSourceSetup());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return setup.getHeadsetBlock().isVisible(); }));
    f.snapshot ("e2e-channel-dialog-compact-headset.png");

    // The console clears every source: the arrows find nothing and change nothing. The shown
    // channel is cleared last, so that once the dialog shows its source gone the others' have
    // come too (the console's changes arrive in the order it makes them).
    for (int c = 0; c < 9; ++c)
        if (c != 2)
            f.consoleSets (ids::CHANNEL, c, ids::channelInputSource, -1);

    f.consoleSets (ids::CHANNEL, 2, ids::channelInputSource, -1);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().getShownSourceType() == -1; }));
    EXPECT_EQ (f.panel().getSourceIcon(), nullptr);
    f.console->clearReceived();
    f.panel().getNextArrow().triggerClick();
    f.panel().getPreviousArrow().triggerClick();
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (f.received (ids::systemChannelSelected).empty());
    EXPECT_EQ (f.dialog().getCurrentChannel().systemChannelSelected.getValue(), 2);
}

TEST (ChannelDialogEndToEnd, AColourChoiceWritesOnceAndRecoloursAndTheConsolesChangesAreFollowed)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 2, 9, 11, 17, 13 }));
    f.consoleSets (ids::INPUTSOURCE, 2, ids::inputColour, juce::Colour (0xff00c0e0).toString());
    f.consoleSets (ids::INPUTSOURCE, 2, ids::inputType, 0);
    ASSERT_TRUE (f.openFor (0));
    ASSERT_NE (f.panel().getSourceIcon(), nullptr);
    ASSERT_NE (f.panel().getBadge(), nullptr);
    f.snapshot ("e2e-channel-dialog-microphone.png");

    // A wireless transmitter on the input: the microphone block shows its wireless state.
    f.consoleSets (ids::INPUTSOURCE, 2, ids::inputMicrophoneType, 11);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.main().getPropertyEngine().currentChannelProperties.inputMicrophoneType.get() == 11; }));
    f.snapshot ("e2e-channel-dialog-wireless.png");

    // The colour button opens the slider; picking channel colour 5 writes it once.
    f.panel().getColourButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().getColourSlider().isVisible(); }));
    f.snapshot ("e2e-channel-dialog-colour-slider.png");
    f.console->clearReceived();
    f.panel().getColourSlider().getSlider().setValue (6.0, juce::sendNotificationSync);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return juce::Colour::fromString (f.console->getProperty ({ ids::INPUTSOURCE }, 2, ids::inputColour).toString()) == getChannelColour (5); }));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (f.received (ids::inputColour).size(), 1u);
    EXPECT_EQ (f.panel().getColourButton().getSwatchColour(), getChannelColour (5));

    // The icon is drawn in the new colour.
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (image);
        f.panel().getSourceIcon()->drawWithin (g, { 0.0f, 0.0f, 60.0f, 60.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    bool inNewColour = false;

    for (int y = 0; y < 60 && ! inNewColour; ++y)
        for (int x = 0; x < 60 && ! inNewColour; ++x)
            inNewColour = image.getPixelAt (x, y) == getChannelColour (5);

    EXPECT_TRUE (inNewColour);

    // The console gives the channel another source: new pictures, the other block.
    f.consoleSets (ids::CHANNEL, 0, ids::channelInputSource, 9);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().getSourceSetup().getVisibleBlock() == &f.panel().getSourceSetup().getUsb2Block(); }));
    EXPECT_EQ (f.panel().getBadge(), nullptr);
    f.snapshot ("e2e-channel-dialog-usb2.png");

    for (auto [channel, name] : { std::pair { 2, "pads" }, std::pair { 3, "calling" } })
    {
        f.main().channelConfigRequested (channel);
        ASSERT_TRUE (f.waitForShownChannel (channel));
        f.snapshot (juce::String ("e2e-channel-dialog-") + name + ".png");
    }

    // Closing clears the console's selection, except on a host board.
    f.console->clearReceived();
    f.panel().getCloseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleInt (ids::SYSTEM, -1, ids::systemChannelSelected) == -1; }));
    EXPECT_FALSE (f.dialog().isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    f.consoleSets (ids::SYSTEM, -1, ids::boardType, 2);
    ASSERT_TRUE (f.openFor (4));
    f.panel().getCloseButton().triggerClick();
    testsupport::runMessageLoopFor (300ms);
    EXPECT_FALSE (f.dialog().isVisible());
    EXPECT_EQ (f.consoleInt (ids::SYSTEM, -1, ids::systemChannelSelected), 4);
}

TEST (ChannelDialogEndToEnd, TheDialogShowsAndColoursTheSelectedConsolesOwnSourceAndChannelRecords)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 2, 9, 11 }));
    ASSERT_TRUE (f.openFor (1));

    // Channel 1 carries USB 2: the dialog's records are the slot's own.
    auto& mixer = f.session().getConsoleMixer (f.key);
    EXPECT_EQ (f.dialog().getShownMixer().get(), &mixer);
    EXPECT_EQ (f.panel().getShownSource(), &mixer.channels[9]);
    EXPECT_EQ (f.panel().getShownChannel(), &mixer.processing[1]);

    // The console colours USB 2: the record holds the colour, and the dialog shows it.
    const auto sent = getChannelColour (7);
    f.consoleSets (ids::INPUTSOURCE, 9, ids::inputColour, sent.toString());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return mixer.channels[9].inputColour.get() == sent; }));
    ASSERT_TRUE (f.openFor (0));
    ASSERT_TRUE (f.openFor (1));
    EXPECT_EQ (f.panel().getColourButton().getSwatchColour(), sent);
    EXPECT_EQ (f.panel().getPageDots().getDotColour(), sent);

    // The slider writes that record, which holds the choice at once, and the console takes it once.
    f.panel().getColourButton().triggerClick();
    auto& slider = f.panel().getColourSlider();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slider.isVisible(); }));
    EXPECT_EQ (slider.getSourceRecord(), &mixer.channels[9]);
    EXPECT_EQ (slider.getPalette().getColourAt ((float) slider.getSlider().getValue()), sent);
    f.console->clearReceived();
    slider.getSlider().setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (mixer.channels[9].inputColour.get(), getChannelColour (2));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return juce::Colour::fromString (f.console->getProperty ({ ids::INPUTSOURCE }, 9, ids::inputColour).toString()) == getChannelColour (2); }));
    f.snapshot ("e2e-channel-dialog-record-colour.png");
    EXPECT_EQ (f.received (ids::inputColour).size(), 1u);
    EXPECT_EQ (mixer.channels[9].inputColour.get(), getChannelColour (2)) << "the console's echo leaves the record as it was";
}

TEST (ChannelDialogEndToEnd, TheBackdropDimsTheWindowAroundThePanelAndInItsRoundedCorners)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 0, 7, -1, 11, 9, -1, 16, 8, -1 }));
    ASSERT_TRUE (f.openFor (1));
    testsupport::runMessageLoopFor (200ms);

    const auto area = f.main().getLocalBounds();
    const auto shown = f.main().createComponentSnapshot (area);
    f.dialog().setVisible (false);
    const auto beneath = f.main().createComponentSnapshot (area);
    f.dialog().setVisible (true);

    // The backdrop is left out under the panel but for its corners and outermost pixels: the
    // panel has to paint all the rest opaque.
    const auto panel = f.panel().createComponentSnapshot (f.panel().getLocalBounds(), true);
    const auto local = panel.getBounds();

    for (auto covered : ChanConfigPopup::getOpaquePanelArea (local))
    {
        const auto open = testsupport::firstTranslucentPixel (panel, covered);
        EXPECT_FALSE (open.has_value()) << (open ? open->toString() : juce::String());
    }

    // The window shows the panel there, and the window dimmed (black at 0x99) in each corner's
    // outermost pixel and just outside the panel.
    const auto dimmed = [] (juce::Colour c) { return c.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x99)); };
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    const auto bounds = f.panel().getBounds() + f.dialog().getPosition();

    for (auto p : { bounds.getTopLeft(), bounds.getTopRight() - juce::Point<int> (1, 0), bounds.getBottomLeft() - juce::Point<int> (0, 1),
                    bounds.getBottomRight() - juce::Point<int> (1, 1), bounds.getTopLeft() - juce::Point<int> (1, 1),
                    bounds.getBottomRight() })
    {
        EXPECT_TRUE (near (shown.getPixelAt (p.x, p.y), dimmed (beneath.getPixelAt (p.x, p.y))))
            << p.toString() << " " << shown.getPixelAt (p.x, p.y).toString() << " " << beneath.getPixelAt (p.x, p.y).toString();
    }

    for (auto p : { juce::Point<int> (1, local.getCentreY()), juce::Point<int> (local.getCentreX(), 1), local.getCentre() })
        EXPECT_EQ (shown.getPixelAt (bounds.getX() + p.x, bounds.getY() + p.y), panel.getPixelAt (p.x, p.y)) << p.toString();
}

TEST (ChannelDialogEndToEnd, TheCallingDisplaysLevelIsTheGainOfTheCallChannelTheSelectedChannelCarries)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 16, 17, 7 }));
    f.consoleSets (ids::INPUTSOURCE, 16, ids::inputDigitalGain, -7);
    f.consoleSets (ids::INPUTSOURCE, 17, ids::inputDigitalGain, -12);
    ASSERT_TRUE (f.openFor (0));

    auto& display = f.panel().getSourceSetup().getCallingDisplay();
    ASSERT_EQ (f.panel().getSourceSetup().getVisibleBlock(), &display);
    auto& level = display.getLevelControl();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return level.gain.get() == -7; }));

    // A step of the level goes to that call channel's input on the console, once.
    f.console->clearReceived();
    level.increaseRequested();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleInt (ids::INPUTSOURCE, 16, ids::inputDigitalGain) == -6; }));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (f.received (ids::inputDigitalGain).size(), 1u);

    // On the next channel it is the second call channel's gain, and follows the console.
    f.panel().getNextArrow().triggerClick();
    ASSERT_TRUE (f.waitForShownChannel (1));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return level.gain.get() == -12; }));
    f.consoleSets (ids::INPUTSOURCE, 17, ids::inputDigitalGain, -3);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return level.gain.get() == -3; }));
    EXPECT_EQ (f.main().callingInput.inputDigitalGain.get(), -3);
    EXPECT_EQ (f.consoleInt (ids::INPUTSOURCE, 16, ids::inputDigitalGain), -6);
}

TEST (ChannelDialogEndToEnd, ScreenReadersHearTheGainALevelPressSetNotTheGainsTheConsoleReports)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    testsupport::AnnouncementLog log;
    auto gainAnnouncements = [&] {
        juce::StringArray gains;

        for (auto& text : log.texts)
            if (text.endsWith ("dB"))
                gains.add (text);

        return gains;
    };

    // Start-up and the console's synchronisation set every gain setup of the pages.
    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 0, 7 }));
    ASSERT_TRUE (f.openFor (0));
    auto* block = dynamic_cast<SourceBlockBase*> (f.panel().getSourceSetup().getVisibleBlock());
    ASSERT_NE (block, nullptr);
    auto& level = *block->gainSetup;

    // So does the console's own change of the gain shown, whichever of its gains the input's
    // mode shows (each within every range that mode can give it).
    const auto before = level.gain.get();
    f.consoleSets (ids::INPUTSOURCE, 0, ids::inputMicrophoneGain, 30);
    f.consoleSets (ids::INPUTSOURCE, 0, ids::inputInstrumentGain, 30);
    f.consoleSets (ids::INPUTSOURCE, 0, ids::inputDigitalGain, -6);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return level.gain.get() != before; }));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (gainAnnouncements().isEmpty()) << gainAnnouncements().joinIntoString (", ");

    // A press of the Level plus is heard once, with the gain it set.
    const auto shown = level.gain.get();
    testsupport::triggerClickAndDrain (level.getIncreaseButton());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return level.gain.get() == shown + 1; }));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (gainAnnouncements(), juce::StringArray (juce::String (shown + 1) + "dB"));
}

TEST (ChannelDialogEndToEnd, ThePresetQuestionRunsTheRequestersActionsAndAVanishedDeviceHidesTheDialog)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DialogWindow f;
    ASSERT_TRUE (f.startWith (0x30, { 0, 1 }));
    ASSERT_TRUE (f.openFor (1));

    int overwritten = 0, cancelled = 0;
    f.panel().overwriteRequest (OverwriteActions { [&] { ++overwritten; }, [&] { ++cancelled; } });
    f.panel().getOverwriteDialog().visibilityRequest (true);
    EXPECT_TRUE (f.panel().getOverwriteDialog().isVisible());
    EXPECT_EQ (f.panel().getOverwriteDialog().component->getTitle(), "Preset name already exists.\nOverwrite?");
    f.snapshot ("e2e-channel-dialog-overwrite.png");
    f.panel().getOverwriteDialog().component->getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return overwritten == 1; }));
    EXPECT_EQ (cancelled, 0);
    EXPECT_FALSE (f.panel().getOverwriteDialog().isVisible());

    // A selected device that is no HID device: the dialog goes.
    f.engine->selectedDevice.set ({ 4242, DeviceKind::mainConsole });
    EXPECT_FALSE (f.dialog().isVisible());
}
