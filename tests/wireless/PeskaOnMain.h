#pragma once

// The main component on a simulated bus with a PESKA receiver (70) and, on request, a lone
// PESKA transmitter (68) and a Dravik receiver (106), each admitted by the session and
// chosen as the settings device by the test. Transmitters come into and leave the
// receiver's radio contact through link.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "app/MainComponent.h"
#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "wireless/WPeskaSettings.h"
#include "wireless/WirelessTxPairing.h"

#include <gtest/gtest.h>

/** The units besides the PESKA receiver. */
struct PeskaUnits
{
    bool loneTransmitter = false;
    bool dravikReceiver = false;
};

struct PeskaOnMain : peers::ShellOnSimulatedBus
{
    explicit PeskaOnMain (PeskaUnits units = {})
    {
        using namespace std::chrono_literals;
        auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);

        for (std::uint16_t product : { 68, 70, 105, 106 })
            rows.push_back ({ product, { 0, 3, 0 }, {}, {}, false });

        resetFirmwareVersionTable (rows);
        rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 70, "PRX1" });

        if (units.loneTransmitter)
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 68, "PTX1" });

        if (units.dravikReceiver)
            dravik = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 106, "DRX1" });

        start();
        loadTranslations ("en");
        main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                sidebarColour);
        main->setSize (1200, 800);
        rxKey = makeDeviceUID (70, idOf (rx->getDevice()));
        EXPECT_TRUE (waitForHeld (rxKey));

        if (tx != nullptr)
        {
            txKey = makeDeviceUID (68, idOf (tx->getDevice()));
            EXPECT_TRUE (waitForHeld (txKey));
        }

        if (dravik != nullptr)
        {
            dravikKey = makeDeviceUID (106, idOf (dravik->getDevice()));
            EXPECT_TRUE (waitForHeld (dravikKey));
        }
    }

    ~PeskaOnMain()
    {
        main.reset();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        rx.reset();
        tx.reset();
        dravik.reset();
    }

    bool waitForHeld (DeviceUID key, bool held = true)
    {
        using namespace std::chrono_literals;
        return testsupport::runMessageLoopUntil ([&] { return (session().findHeldSessionInfo (key) != nullptr) == held; }, 5s);
    }

    /** Transmitter slot n (0 or 1) of the receiver in radio contact with a product, or out of
        contact (product 0); until the session holds (or released) the slot. */
    bool link (int n, std::uint16_t product)
    {
        rx->setTransmitter (n, product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0, { 1, 2, 3 })
                                            : WirelessProtocol::TransmitterStatus {});
        return waitForHeld (transmitterKey (n), product != 0);
    }

    /** The receiver reports slot n's pairing state (paired is the unit's own verdict, never
        written to it); until the record shows it. */
    bool reportPairing (int n, WirelessDeviceTypes::PairingState pairing)
    {
        using namespace std::chrono_literals;
        rx->setRegister ((std::uint8_t) (24 + n), { (std::uint8_t) pairing });
        return testsupport::runMessageLoopUntil ([&] { return state (rxKey).pairingState[(size_t) n].get() == pairing; }, 5s);
    }

    DeviceUID transmitterKey (int n) const
    {
        return { rxKey.id, n == 0 ? DeviceKind::firstTransmitterThroughReceiver : DeviceKind::secondTransmitterThroughReceiver };
    }

    /** Selects the device and waits until the container has given its key to the page. */
    void select (DeviceUID key)
    {
        engine->selectedDevice.set (key);
        engine->audioSetupDevice.set (key);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page().deviceUid.get() == key || pairing (0).receiverUid.get() == key; }));
    }

    WPeskaSettings& open (DeviceUID key)
    {
        select (key);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page().deviceUid.get() == key && page().isVisible(); }));
        return page();
    }

    WPeskaSettings& page() { return dynamic_cast<WPeskaSettings&> (*container().getPage (&SettingsModelPages::wPeska)); }

    WirelessTxPairing& pairing (int n)
    {
        return dynamic_cast<WirelessTxPairing&> (*container().getPage (n == 0 ? &SettingsModelPages::txPairing1 : &SettingsModelPages::txPairing2));
    }

    WirelessState& state (DeviceUID key) { return session().getWirelessState (key); }
    SettingsPage& container() { return main->getRightPanel().getSettingsPage(); }
    bool settle() { return testsupport::settleDevices (session()); }

    Property<bool> dimmed { false };
    sigslot::signal_st<> restart;
    std::unique_ptr<peers::SimulatedWireless> rx, tx, dravik;
    std::unique_ptr<MainComponent> main;
    DeviceUID rxKey, txKey, dravikKey;
};
