#pragma once

// The audio setup overlay through the main component, with a simulated Talvo USB (74) and a
// simulated KV1 5th Gen (84) admitted by the session, each with a fake capture mixer.

#include "usbmic/MicrophonePagesOnMain.h"

#include "processors/DepthSparklePunchPanel.h"
#include "processors/InputProcessingPanel.h"
#include "engine/session/DeviceKinds.h"
#include "usbmic/TalvoUsbSettings.h"
#include "usbmic/audiosetup/AudioSetupComponent.h"
#include "usbmic/audiosetup/AudioSetupOverlay.h"
#include "usbmic/audiosetup/InputAphexExciterPanel.h"

#include <gtest/gtest.h>

namespace audiosetuptests
{
    using namespace std::chrono_literals;
    using usbmictests::Microphone;
    using Page = InputProcessingPanel::PanelID;

    struct AudioSetupOnMain : usbmictests::MicrophonePagesOnMain
    {
        static constexpr std::uint16_t talvoId = 74, kv1Id = 84;

        AudioSetupOnMain()
        {
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);

            for (std::uint16_t id : { talvoId, kv1Id })
                rows.push_back ({ id, { 1, 0, 0 }, {}, {}, false });

            resetFirmwareVersionTable (rows);

            auto& t = plug (talvoId, "TALVO1");
            t.mixer->range = { -10.0f, 30.0f, 1.0f };
            t.mixer->levels = { 12.0f };
            plug (kv1Id, "KV1G5");
            startMain();
        }

        Microphone& talvo() { return mics[talvoId]; }
        Microphone& kv1() { return mics[kv1Id]; }

        AudioSetupOverlay& overlay() { return main->getPopUps().get<AudioSetupOverlay>(); }
        AudioSetupComponent& panel() { return overlay().getContent(); }
        DepthSparklePunchPanel& basic() { return panel().getBasicPanel(); }
        InputProcessingPanel& page (Page id) { return panel().getProcessorPage (id); }
        InputAphexExciterPanel& exciter() { return dynamic_cast<InputAphexExciterPanel&> (page (Page::exciterPage)); }

        TalvoUsbSettings& settingsPage (DeviceUID key)
        {
            return dynamic_cast<TalvoUsbSettings&> (
                *container().getPage (key.kind == DeviceKind::talvoUsb ? &SettingsModelPages::talvoUsb : &SettingsModelPages::kv1FifthGen));
        }

        /** The microphone chosen in the sidebar, its page shown. */
        TalvoUsbSettings& select (DeviceUID key)
        {
            engine->selectedDevice.set (key);
            engine->audioSetupDevice.set (key);
            auto& p = settingsPage (key);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return p.isVisible(); }));
            return p;
        }

        /** Selects the microphone and presses "Audio Setup". */
        AudioSetupComponent& openAudioSetup (DeviceUID key)
        {
            usbmictests::press (select (key).getAudioSetupButton());
            EXPECT_TRUE (overlay().isVisible());
            return panel();
        }

        /** The depth values the microphone was sent (voice command 12, index 0). */
        static std::vector<int> depthSends (const Microphone& m)
        {
            std::vector<int> values;

            for (const auto& p : m.device->getLog())
                if (p.payload.size() >= 4 && p.payload[0] == 12 && p.payload[1] == 0 && p.payload[2] == 0)
                    values.push_back (p.payload[3]);

            return values;
        }

        /** Lets the panel's 50 ms timer tick a few times. */
        static void letTicksRun() { testsupport::runMessageLoopFor (180ms); }
    };

    /** A press held past the hold time, then released. */
    inline void holdAndRelease (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre();
        const auto start = juce::Time::getCurrentTime();
        target.mouseDown (testsupport::mouseEventAt (target, target, centre, start, start));
        testsupport::runMessageLoopFor (650ms);
        const auto end = juce::Time::getCurrentTime();
        target.mouseUp (testsupport::mouseEventAt (target, target, centre, start, end));
    }
}
