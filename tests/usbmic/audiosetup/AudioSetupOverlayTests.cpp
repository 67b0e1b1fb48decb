// The USB microphones' audio setup through the main component: opening it from the Talvo USB
// page, the basic and advanced views, the float-mode notice and closing it.

#include "usbmic/audiosetup/AudioSetupOnMain.h"

#include "ui/toolkit/widgets/TitleBarButtons.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "support/NeedsDisplay.h"

#include <set>

namespace audioSetupOverlayTests
{
    using namespace audiosetuptests;

    namespace
    {
        /** The alert window's button with that text, or null. */
        juce::Button* buttonOf (juce::AlertWindow& w, const juce::String& text)
        {
            for (auto* child : w.getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                    return b;

            return nullptr;
        }
    }

    TEST (AudioSetupOverlay, AudioSetupOpensOverTheWholeWindowOnceAndShowsTheMicrophone)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;

        auto& page = f.select (key);
        EXPECT_EQ (page.getMicrophoneName(), "Talvo USB");
        EXPECT_FALSE (f.overlay().isVisible());
        testsupport::renderToPng (page, "audiosetup-talvo-page.png");

        testsupport::PropertyEmissions<bool> emitted (f.overlay().shown);
        usbmictests::press (page.getAudioSetupButton());
        EXPECT_TRUE (f.overlay().isVisible());
        EXPECT_EQ (f.overlay().getBounds(), f.main->getLocalBounds());
        EXPECT_EQ (f.panel().getBounds(), juce::Rectangle<int> ((1200 - 780) / 2, (800 - 422) / 2, 780, 422));
        EXPECT_EQ (f.panel().getMicrophoneName(), "Talvo USB");
        EXPECT_EQ (f.basic().device.get(), key);
        EXPECT_TRUE (f.panel().isTicking());

        // A second press finds it open: nothing fires.
        usbmictests::press (page.getAudioSetupButton());
        EXPECT_EQ (emitted.count(), 1);
        EXPECT_TRUE (f.overlay().isVisible());

        testsupport::renderToPng (*f.main, "audiosetup-overlay-basic.png");
    }

    TEST (AudioSetupOverlay, BasicKnobsReachTheMicrophoneOnceAtTheNextTickAndDeviceChangesAreNotEchoed)
    {
        AudioSetupOnMain f;
        auto& m = f.talvo();
        f.openAudioSetup (m.key);
        auto& voice = f.record (m.key).microphone.depthSparklePunch;
        ASSERT_TRUE (f.basic().getDepthRotary().isVisible());

        const auto sentBefore = AudioSetupOnMain::depthSends (m).size();
        f.basic().getDepthRotary().setValue (37.9, juce::sendNotificationSync);
        EXPECT_NE (voice.depth.get(), 37) << "nothing is written before the tick";

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return voice.depth.get() == 37; }, 30s));
        AudioSetupOnMain::letTicksRun();
        const auto sent = AudioSetupOnMain::depthSends (m);
        ASSERT_EQ (sent.size(), sentBefore + 1);
        EXPECT_EQ (sent.back(), 37);

        // From the microphone's side: the knob moves, nothing is written back.
        testsupport::PropertyEmissions<juce::uint8> emitted (voice.depth);
        voice.depth.set (55);
        EXPECT_EQ (f.basic().getDepthRotary().getValue(), 55.0);
        const auto afterChange = emitted.count();
        AudioSetupOnMain::letTicksRun();
        EXPECT_EQ (emitted.count(), afterChange);
        EXPECT_EQ (voice.depth.get(), 55);
    }

    TEST (AudioSetupOverlay, AdvancedModeShowsTheTogglesWhoseLongPressSwitchesAndShortPressOpensThePage)
    {
        AudioSetupOnMain f;
        auto& m = f.talvo();
        f.openAudioSetup (m.key);
        auto& r = f.record (m.key);
        r.microphone.depthSparklePunch.processingOn.set (true);
        auto& basic = f.basic();

        usbmictests::press (basic.getAdvancedButton());
        EXPECT_TRUE (r.microphone.depthSparklePunch.advancedProcessing.get());
        EXPECT_FALSE (basic.getDepthRotary().isVisible());

        for (size_t i = 0; i < 5; ++i)
            EXPECT_TRUE (basic.getProcessorToggle (i).isVisible()) << i;

        testsupport::renderToPng (f.panel(), "audiosetup-overlay-advanced.png");

        r.microphone.highPassFilter[0].set (HighPassFiltrable (2));
        holdAndRelease (basic.getProcessorToggle (2));
        EXPECT_EQ ((int) r.microphone.highPassFilter[0].get(), 0);
        EXPECT_EQ (basic.selectedPanel.get(), Page::basicView) << "a long press opens no page";

        usbmictests::press (basic.getProcessorToggle (2));
        EXPECT_EQ ((int) r.microphone.highPassFilter[0].get(), 0) << "a short press switches nothing";
        EXPECT_EQ (basic.selectedPanel.get(), Page::highPassPage);
        EXPECT_TRUE (f.page (Page::highPassPage).isVisible());
        EXPECT_FALSE (basic.isVisible());
        EXPECT_TRUE (f.panel().getBackButton().isVisible());
        EXPECT_FALSE (f.panel().getCloseButton().isVisible());
        EXPECT_EQ (f.panel().getBackButton().getBounds(), f.panel().getCloseButton().getBounds());
        EXPECT_EQ (f.panel().getBackButton().getBounds(), juce::Rectangle<int> (21, 11, 34, 34));

        usbmictests::press (f.panel().getBackButton());
        EXPECT_EQ (basic.selectedPanel.get(), Page::basicView);
        EXPECT_TRUE (f.panel().getCloseButton().isVisible());
        EXPECT_FALSE (f.page (Page::highPassPage).isVisible());
    }

    TEST (AudioSetupOverlay, LeavingAdvancedModeAsksAndOnlyContinueTurnsItOff)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        AudioSetupOnMain f;
        auto& m = f.talvo();
        f.openAudioSetup (m.key);
        auto& advanced = f.record (m.key).microphone.depthSparklePunch.advancedProcessing;
        advanced.set (true);

        struct Answer
        {
            const char* name;
            std::function<void (juce::AlertWindow&)> answer;
            bool stillAdvanced;
        };

        auto key = [] (int code) {
            return [code] (juce::AlertWindow& w) { static_cast<juce::Component&> (w).keyPressed (juce::KeyPress (code)); };
        };

        const Answer answers[] = {
            { "Cancel", [] (juce::AlertWindow& w) { usbmictests::press (*buttonOf (w, "Cancel")); }, true },
            { "Escape", key (juce::KeyPress::escapeKey), true },
            { "Continue", [] (juce::AlertWindow& w) { usbmictests::press (*buttonOf (w, "Continue")); }, false },
            { "Return", key (juce::KeyPress::returnKey), false },
        };

        for (const auto& a : answers)
        {
            SCOPED_TRACE (a.name);
            advanced.set (true);
            usbmictests::press (f.basic().getAdvancedButton());
            EXPECT_TRUE (f.basic().confirmationOpen.get());
            auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getName(), "Disabling Advanced");
            ASSERT_NE (buttonOf (*box, "Cancel"), nullptr);
            ASSERT_NE (buttonOf (*box, "Continue"), nullptr);

            a.answer (*box);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.basic().confirmationOpen.get(); }));
            EXPECT_EQ (advanced.get(), a.stillAdvanced);
        }

        EXPECT_TRUE (f.basic().getDepthRotary().isVisible());
    }

    TEST (AudioSetupOverlay, TheQuestionAboutOneMicrophoneClosesUnansweredWhenTheSelectionMoves)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        AudioSetupOnMain f;
        auto& talvoAdvanced = f.record (f.talvo().key).microphone.depthSparklePunch.advancedProcessing;
        auto& kv1Advanced = f.record (f.kv1().key).microphone.depthSparklePunch.advancedProcessing;
        f.openAudioSetup (f.talvo().key);
        talvoAdvanced.set (true);
        kv1Advanced.set (true);
        usbmictests::press (f.basic().getAdvancedButton());
        ASSERT_TRUE (f.basic().confirmationOpen.get());
        ASSERT_NE (dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)), nullptr);

        // The question was the Talvo's: it goes with it, and neither microphone leaves
        // advanced mode.
        f.select (f.kv1().key);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.basic().confirmationOpen.get(); }));
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        EXPECT_TRUE (talvoAdvanced.get());
        EXPECT_TRUE (kv1Advanced.get());
    }

    TEST (AudioSetupOverlay, FloatModeCoversTheProcessingAndReturnsAnOpenPageToTheBasicView)
    {
        AudioSetupOnMain f;
        auto& m = f.kv1();
        auto& floatMode = f.session().getFloatModeById (m.key);
        floatMode.set (true);

        auto& panel = f.openAudioSetup (m.key);
        EXPECT_EQ (panel.getMicrophoneName(), "KV1 5th Gen");
        EXPECT_TRUE (panel.getFloatModePanel().isVisible());
        EXPECT_EQ (panel.getFloatModePanel().getBounds(), f.basic().getBounds());
        testsupport::renderToPng (panel, "audiosetup-float-notice.png");

        floatMode.set (false);
        EXPECT_FALSE (panel.getFloatModePanel().isVisible());

        f.record (m.key).microphone.depthSparklePunch.advancedProcessing.set (true);
        f.basic().selectedPanel.set (Page::compressorPage);
        EXPECT_TRUE (f.page (Page::compressorPage).isVisible());

        floatMode.set (true);
        EXPECT_EQ (f.basic().selectedPanel.get(), Page::basicView);
        EXPECT_FALSE (f.page (Page::compressorPage).isVisible());
        EXPECT_TRUE (panel.getFloatModePanel().isVisible());
    }

    TEST (AudioSetupOverlay, FloatNoticeFitsThreeLinesAtMost)
    {
        const auto font = getFontWithPointHeight (15.0f, false);
        const auto area = AudioSetupComponent::FloatModePanel::getMessageArea (345, 316);
        EXPECT_EQ (area, juce::Rectangle<float> (15.0f, 61.0f, 315.0f, 188.0f));

        // Laid out unsquashed at the panel's width: every glyph on at most three lines.
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, AudioSetupComponent::FloatModePanel::getMessage(), 0.0f, 0.0f, area.getWidth(), juce::Justification::centred);
        std::set<float> baselines;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            baselines.insert (glyphs.getGlyph (i).getBaselineY());

        EXPECT_GE (baselines.size(), 1u);
        EXPECT_LE (baselines.size(), 3u);
    }

    TEST (AudioSetupOverlay, ClosingOrAnotherDeviceUnbindsAndLaterClicksWriteNothing)
    {
        AudioSetupOnMain f;
        auto& m = f.talvo();
        auto& r = f.record (m.key);

        struct Closing
        {
            const char* name;
            std::function<void (AudioSetupOnMain&)> close;
        };

        const Closing closings[] = {
            { "close button", [] (AudioSetupOnMain& s) { usbmictests::press (s.panel().getCloseButton()); } },
            { "another device", [] (AudioSetupOnMain& s) { s.select (s.kv1().key); } },
        };

        for (const auto& c : closings)
        {
            SCOPED_TRACE (c.name);
            f.openAudioSetup (m.key);
            r.microphone.depthSparklePunch.advancedProcessing.set (false);
            c.close (f);

            EXPECT_FALSE (f.overlay().shown.get());
            EXPECT_FALSE (f.overlay().isVisible());
            EXPECT_FALSE (f.panel().isTicking());
            EXPECT_EQ (f.basic().device.get(), noDeviceUID);

            // Whatever is pressed now reaches no record: neither the microphone's nor a free
            // slot's nor the shared default.
            auto& freeSlot = f.session().findDeviceSessionInfo (noDeviceUID);
            auto& fallback = f.session().findDeviceSessionInfo ({ 4242, DeviceKind::talvoUsb });
            const auto gainBefore = r.microphone.endpointVolume[0].level.get();
            const auto processingBefore = r.microphone.depthSparklePunch.processingOn.get();

            f.basic().getDepthRotary().setValue (80.0, juce::sendNotificationSync);
            f.panel().timerCallback();
            usbmictests::press (f.basic().getAdvancedButton());
            usbmictests::press (f.basic().getProcessingToggle());
            f.basic().getProcessorToggle (0).longPress();
            f.page (Page::compressorPage).getPowerSwitch().powerState.set (true);
            f.page (Page::exciterPage).getPowerSwitch().powerState.set (true);
            f.page (Page::highPassPage).getPowerSwitch().powerState.set (true);
            f.page (Page::compressorPage).pushControlValues();
            usbmictests::press (f.panel().getGainPanel().plusButton);

            for (auto* record : { &r, &freeSlot, &fallback })
            {
                EXPECT_NE (record->microphone.depthSparklePunch.depth.get(), 80);
                EXPECT_FALSE (record->microphone.depthSparklePunch.advancedProcessing.get());
                EXPECT_EQ (record->microphone.aphexFx[0].compressor.get().enabled, 0);
                EXPECT_EQ (record->microphone.aphexFx[0].auralExciter.get().enabled, 0);
                EXPECT_EQ ((int) record->microphone.highPassFilter[0].get(), 0);
            }

            EXPECT_EQ (r.microphone.depthSparklePunch.processingOn.get(), processingBefore);
            EXPECT_EQ (r.microphone.endpointVolume[0].level.get(), gainBefore);

            f.page (Page::compressorPage).getPowerSwitch().powerState.set (false);
            f.page (Page::exciterPage).getPowerSwitch().powerState.set (false);
            f.page (Page::highPassPage).getPowerSwitch().powerState.set (false);
        }
    }
}
