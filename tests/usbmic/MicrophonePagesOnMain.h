#pragma once

// The microphone pages through the main component's settings container, with simulated
// microphones admitted by the session, each with a fake capture mixer behind its endpoint.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include "app/MainComponent.h"
#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/session/Session.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "usbmic/ClLumo2Settings.h"
#include "usbmic/KvUsbPlusSettings.h"
#include "usbmic/YdMicroSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace usbmictests
{
    using namespace std::chrono_literals;

    struct Microphone
    {
        std::unique_ptr<peers::SimulatedUsbMicrophone> device;
        std::shared_ptr<peers::FakeCaptureControl> mixer;
        DeviceUID key;
    };

    struct MicrophonePagesOnMain : peers::ShellOnSimulatedBus
    {
        static constexpr std::uint16_t ydMicroId = 35, clLumo2Id = 28, kvUsbPlusId = 53;

        MicrophonePagesOnMain()
        {
            // A box left open by an earlier test in this process would block every click.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            testsupport::drainMessageLoop();

            // This configuration admits the three microphones.
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);

            for (std::uint16_t id : { ydMicroId, clLumo2Id, kvUsbPlusId })
                rows.push_back ({ id, { 1, 0, 0 }, {}, {}, false });

            resetFirmwareVersionTable (rows);
        }

        ~MicrophonePagesOnMain()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            mics.clear();
        }

        /** Where a second microphone of the same product is kept in `mics`. */
        static constexpr int secondOf (std::uint16_t productId) noexcept { return productId + 0x10000; }

        /** Before startMain: the microphone with its sound card, kept under its product id (a
            second one of that product under secondOf); the mixer's range and levels can be
            changed until then. */
        Microphone& plug (std::uint16_t productId, const juce::String& serial, bool second = false)
        {
            auto& m = mics[second ? secondOf (productId) : productId];
            m.device = std::make_unique<peers::SimulatedUsbMicrophone> (*bus, productId, std::array<int, 3> { 1, 2, 3 }, serial);
            m.mixer = soundCards.addUsbCard (nextCard++, getHidVendorIds().maker, productId, serial);
            m.key = makeDeviceUID (productId, idOf (m.device->device));
            return m;
        }

        void startMain()
        {
            start();
            loadTranslations ("en");
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
            main->setSize (1200, 800);

            for (auto& [id, m] : mics)
            {
                const auto key = m.key;
                EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).uid == key; }, 30s));
                // The endpoints have opened and been read once; one without a volume of its own
                // is never shown available, so its opening is what there is to wait for.
                const auto mixer = m.mixer;
                EXPECT_TRUE (testsupport::runMessageLoopUntil (
                    [&] { return mixer->hardwareVolume ? record (key).microphone.endpointVolume[0].available.get() : mixer->opens > 0; }, 30s));
            }
        }

        BaseSessionInfo& record (DeviceUID key) { return session().findDeviceSessionInfo (key); }

        SettingsPage& container() { return main->getRightPanel().getSettingsPage(); }

        template <typename Page>
        Page& page()
        {
            SettingsModelPage SettingsModelPages::*held = &SettingsModelPages::kvUsbPlus;

            if constexpr (std::is_same_v<Page, YdMicroSettings>)
                held = &SettingsModelPages::ydMicro;
            else if constexpr (std::is_same_v<Page, ClLumo2Settings>)
                held = &SettingsModelPages::clLumo2;

            return dynamic_cast<Page&> (*container().getPage (held));
        }

        /** The device chosen in the sidebar and opened in settings. */
        template <typename Page>
        Page& open (DeviceUID key)
        {
            engine->selectedDevice.set (key);
            engine->audioSetupDevice.set (key);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page<Page>().deviceUid.get() == key && page<Page>().isVisible(); }));
            return page<Page>();
        }

        /** The (number, value) settings the microphone received, for one number. */
        static std::vector<int> setsOf (const Microphone& m, std::uint8_t number)
        {
            std::vector<int> values;

            for (auto [n, v] : m.device->getSets())
                if (n == number)
                    values.push_back (v);

            return values;
        }

        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        std::map<int, Microphone> mics;
        std::unique_ptr<MainComponent> main;
        int nextCard = 1;
    };

    /** A click delivered at once, as the mouse would (a disabled button ignores it). */
    inline void press (juce::Button& b)
    {
        testsupport::click (b, b.getLocalBounds().getCentre());
    }

    /** The call-out box a control's panel sits in, or null. */
    inline juce::CallOutBox* openBoxOf (juce::Component& panel)
    {
        return panel.findParentComponentOfClass<juce::CallOutBox>();
    }

    /** Lets the page's 25 ms timer run a few times. A timer of the same period started now
        is counted rather than the clock watched: on a loaded machine 120 ms can pass with
        no timer served at all, and the timer thread serves both in the order they fall due. */
    inline void letTimerRun()
    {
        struct Ticks : juce::Timer
        {
            void timerCallback() override { ++count; }
            int count = 0;
        } ticks;

        ticks.startTimer (25);
        testsupport::runMessageLoopUntil ([&] { return ticks.count >= 5; }, 10s);
        ticks.stopTimer();
    }
}
