// The input gain of the audio setup: whole-decibel display, stepping within the endpoint's
// range, hold-to-repeat, on a simulated Talvo USB whose fake capture mixer runs from -10 to
// 30 dB in 1 dB steps.

#include "usbmic/audiosetup/AudioSetupOnMain.h"

#include "engine/session/MicrophoneHandle.h"
#include "support/PropertyEmissions.h"

namespace inputGainPanelTests
{
    using namespace audiosetuptests;

    TEST (InputGainPanel, StepsWithinTheRangeAndTheButtonsFollowItsEnds)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;
        auto& volume = f.record (key).microphone.endpointVolume[0];
        auto& gain = f.openAudioSetup (key).getGainPanel();
        EXPECT_EQ (gain.getGainText(), "12");

        volume.level.set (-10.0f);
        EXPECT_FALSE (gain.minusButton.isEnabled());
        usbmictests::press (gain.plusButton);
        EXPECT_EQ (volume.level.get(), -9.0f);
        EXPECT_TRUE (gain.minusButton.isEnabled());

        // A step past the end stores the end exactly.
        volume.level.set (29.5f);
        usbmictests::press (gain.plusButton);
        EXPECT_EQ (volume.level.get(), 30.0f);
        EXPECT_FALSE (gain.plusButton.isEnabled());

        struct Shown
        {
            float level;
            const char* text;
        };

        for (auto s : { Shown { 12.5f, "13" }, Shown { 12.4f, "12" }, Shown { -2.5f, "-3" }, Shown { -0.4f, "0" } })
        {
            volume.level.set (s.level);
            EXPECT_EQ (gain.getGainText(), s.text) << s.level;
        }

        // A step of 0 changes nothing.
        volume.step.set (0.0f);
        testsupport::PropertyEmissions<float> emitted (volume.level);
        usbmictests::press (gain.plusButton);
        usbmictests::press (gain.minusButton);
        EXPECT_EQ (emitted.count(), 0);
    }

    TEST (InputGainPanel, HoldingPlusRepeatsUpToTheMaximum)
    {
        AudioSetupOnMain f;
        const auto key = f.talvo().key;
        auto& volume = f.record (key).microphone.endpointVolume[0];
        auto& gain = f.openAudioSetup (key).getGainPanel();
        volume.level.set (24.0f);

        auto& plus = gain.plusButton;
        const auto centre = plus.getLocalBounds().getCentre();
        const auto start = juce::Time::getCurrentTime();
        plus.mouseDown (testsupport::mouseEventAt (plus, plus, centre, start, start));
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return volume.level.get() == 30.0f; }, 30s));
        EXPECT_FALSE (plus.isEnabled());
        plus.mouseUp (testsupport::mouseEventAt (plus, plus, centre, start, juce::Time::getCurrentTime()));
        EXPECT_EQ (volume.level.get(), 30.0f);
    }

    TEST (InputGainPanel, AnotherMicrophoneIsFollowedAndTheOldOneLetGoOnlyWhileOpen)
    {
        AudioSetupOnMain f;
        auto& talvoVolume = f.record (f.talvo().key).microphone.endpointVolume[0];
        auto& kv1Volume = f.record (f.kv1().key).microphone.endpointVolume[0];
        Property<bool> shown { false };
        Property<DeviceUID> key { f.talvo().key };
        CurrentMicrophone microphone (MicrophoneHandle { f.session() }, key);
        AudioSetupComponent::InputGainPanel gain (microphone, shown, key);

        talvoVolume.level.set (5.0f);
        EXPECT_EQ (gain.getGainText(), "") << "closed: nothing followed";

        shown.set (true);
        EXPECT_EQ (gain.getGainText(), "5");

        key.set (f.kv1().key);
        kv1Volume.level.set (7.0f);
        EXPECT_EQ (gain.getGainText(), "7");
        talvoVolume.level.set (20.0f);
        EXPECT_EQ (gain.getGainText(), "7") << "the old microphone no longer reaches the panel";

        // Another kind leaves the panel as it was.
        key.set (noDeviceUID);
        kv1Volume.level.set (8.0f);
        EXPECT_EQ (gain.getGainText(), "7");

        shown.set (false);
        key.set (f.kv1().key);
        kv1Volume.level.set (9.0f);
        EXPECT_EQ (gain.getGainText(), "7");
    }
}
