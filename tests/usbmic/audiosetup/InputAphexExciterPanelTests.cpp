// The exciter page of the audio setup: the power switch, the two toggles and the knobs on a
// simulated Talvo USB through the main component.

#include "usbmic/audiosetup/AudioSetupOnMain.h"

#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

namespace inputAphexExciterPanelTests
{
    using namespace audiosetuptests;

    namespace
    {
        struct ExciterOnMain : AudioSetupOnMain
        {
            /** Opens the page with both processors as given; third values 200 and 110. */
            InputAphexExciterPanel& openWith (bool exciterOn, bool bigBottomOn)
            {
                // Advanced first: in basic mode the microphone's model maps the knobs onto the blocks.
                record (talvo().key).microphone.depthSparklePunch.advancedProcessing.set (true);
                fx().auralExciter.set ({ (std::uint8_t) (exciterOn ? 1 : 0), 70.0f, 3500.0f, 200.0f });
                fx().bigBottom.set ({ (std::uint8_t) (bigBottomOn ? 1 : 0), 65.0f, 90.0f, 110.0f });
                openAudioSetup (talvo().key);
                basic().selectedPanel.set (Page::exciterPage);
                EXPECT_TRUE (exciter().isVisible());
                return exciter();
            }

            AphexFxProperties& fx() { return record (talvo().key).microphone.aphexFx[0]; }

            void expectThirdValuesKept()
            {
                EXPECT_EQ (fx().auralExciter.get().aux, 200.0f);
                EXPECT_EQ (fx().bigBottom.get().aux, 110.0f);
            }
        };
    }

    TEST (InputAphexExciterPanel, PowerSwitchesBothAndEachToggleOnlyItsOwnUntilTheLastTurnsPowerOff)
    {
        ExciterOnMain f;
        auto& page = f.openWith (false, false);
        auto& power = page.getPowerSwitch();
        EXPECT_FALSE (power.powerState.get());
        EXPECT_FALSE (page.getRotary (InputAphexExciterPanel::exciterTune).isEnabled());

        usbmictests::press (power.getButton());
        EXPECT_EQ (f.fx().auralExciter.get().enabled, 1);
        EXPECT_EQ (f.fx().bigBottom.get().enabled, 1);
        EXPECT_TRUE (page.exciterToggle.getToggleState());
        EXPECT_TRUE (page.bigBottomToggle.getToggleState());

        for (const auto& knob : page.getRotaries())
            EXPECT_TRUE (knob->isEnabled());

        testsupport::renderToPng (f.panel(), "audiosetup-page-exciter.png");

        usbmictests::press (page.exciterToggle);
        EXPECT_EQ (f.fx().auralExciter.get().enabled, 0);
        EXPECT_EQ (f.fx().bigBottom.get().enabled, 1) << "a toggle is not applied to the other processor";
        EXPECT_FALSE (page.getRotary (InputAphexExciterPanel::exciterHarmonics).isEnabled());
        EXPECT_TRUE (page.getRotary (InputAphexExciterPanel::bigBottomDrive).isEnabled());
        EXPECT_TRUE (power.powerState.get());

        usbmictests::press (page.bigBottomToggle);
        EXPECT_EQ (f.fx().bigBottom.get().enabled, 0);
        EXPECT_FALSE (power.powerState.get()) << "the last one off turns the power off";
        f.expectThirdValuesKept();
    }

    TEST (InputAphexExciterPanel, BindingWithOneProcessorOnLeavesTheOtherOff)
    {
        ExciterOnMain f;
        f.record (f.talvo().key).microphone.depthSparklePunch.advancedProcessing.set (true);
        f.fx().bigBottom.set ({ 0, 65.0f, 90.0f, 110.0f });
        testsupport::PropertyEmissions<BigBottomParams> bigBottomWrites (f.fx().bigBottom);
        auto& page = f.openWith (true, false);

        EXPECT_TRUE (page.getPowerSwitch().powerState.get());
        EXPECT_EQ (f.fx().bigBottom.get().enabled, 0);
        EXPECT_EQ (bigBottomWrites.count(), 0);

        // A device change to the other processor is followed, not spread.
        f.fx().auralExciter.set ({ 0, 70.0f, 3500.0f, 200.0f });
        EXPECT_FALSE (page.getPowerSwitch().powerState.get());
        f.fx().bigBottom.set ({ 1, 65.0f, 90.0f, 110.0f });
        EXPECT_TRUE (page.getPowerSwitch().powerState.get());
        EXPECT_EQ (f.fx().auralExciter.get().enabled, 0);
    }

    TEST (InputAphexExciterPanel, KnobsWriteOnceAtTheNextTickAndDeviceValuesAreNotEchoed)
    {
        ExciterOnMain f;
        auto& page = f.openWith (true, true);

        EXPECT_EQ (page.getRotary (InputAphexExciterPanel::exciterTune).value.get(), 3500.0f);
        EXPECT_EQ (page.getRotary (InputAphexExciterPanel::exciterHarmonics).value.get(), 70.0f);
        EXPECT_EQ (page.getRotary (InputAphexExciterPanel::bigBottomTune).value.get(), 90.0f);
        EXPECT_EQ (page.getRotary (InputAphexExciterPanel::bigBottomDrive).value.get(), 65.0f);

        testsupport::PropertyEmissions<AuralExciterParams> exciterWrites (f.fx().auralExciter);
        testsupport::PropertyEmissions<BigBottomParams> bigBottomWrites (f.fx().bigBottom);
        page.getRotary (InputAphexExciterPanel::exciterHarmonics).value.set (42.0f);
        page.getRotary (InputAphexExciterPanel::bigBottomTune).value.set (120.0f);
        EXPECT_EQ (exciterWrites.count(), 0);

        AudioSetupOnMain::letTicksRun();
        EXPECT_EQ (exciterWrites.count(), 1);
        EXPECT_EQ (bigBottomWrites.count(), 1);
        EXPECT_EQ (f.fx().auralExciter.get().mix, 42.0f);
        EXPECT_EQ (f.fx().bigBottom.get().tune, 120.0f);
        f.expectThirdValuesKept();

        f.fx().auralExciter.set ({ 1, 55.0f, 4000.0f, 200.0f });
        EXPECT_EQ (page.getRotary (InputAphexExciterPanel::exciterTune).value.get(), 4000.0f);
        AudioSetupOnMain::letTicksRun();
        EXPECT_EQ (exciterWrites.count(), 2) << "only the device's own change";
        f.expectThirdValuesKept();
    }
}
