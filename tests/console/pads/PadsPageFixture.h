#pragma once

// The pad editor page of one console on the engine of a simulated HID bus, shared by the pad
// editor's suites.

#include "console/pads/CustomizePadsPage.h"

#include "audio/streams/FilePlayer.h"
#include "devices/Plektra.h"
#include "engine/CorvaneEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/PadAssigner.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"

namespace padtests
{
    using namespace std::chrono_literals;

    inline juce::int32 kindOf (juce::uint16 productId)
    {
        if (productId == 0x38 || productId == 0x55)
            return DeviceKind::streamerConsole;

        return productId == 0x4F || productId == 0x50 ? DeviceKind::compactConsole : DeviceKind::mainConsole;
    }

    /** The engine on a simulated bus with one synchronised console of the product, and the pad
        editor variant the console page root would build for it. */
    struct PadsPage : peers::ShellOnSimulatedBus
    {
        ~PadsPage() { page.reset(); }

        bool startWith (juce::uint16 productId, FirmwareVersion firmware = { 1, 6, 0 })
        {
            auto o = peers::SimulatedConsole::Options::withSmallTree (productId, "PADS-" + juce::String (productId));
            o.firmwareVersion = firmware;
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            resetFirmwareVersionTable (makeStartupFirmwareVersionRows ({ 1, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 }));
            start();
            key = { console->getDeviceId(), kindOf (productId) };

            if (! testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).connected.get(); }, 10s))
                return false;

            session().findSessionInfo (key).console.attached.set (true);
            engine->selectedDevice.set (key);

            if (! testsupport::runMessageLoopUntil ([&] { return state().synchronised.get(); }, 15s))
                return false;

            // The first bank is on the console's screen.
            engine->selectedBank->setValueNow (0);
            build (productId, firmware);
            return true;
        }

        void build (juce::uint16 productId, FirmwareVersion firmware)
        {
            page.reset();
            // The streamer's pages follow the record's mirror of the presentation mode.
            auto* presenterMode = dynamic_cast<Plektra*> (session().findSessionInfo (key).device.get()) != nullptr
                                    ? &session().getMiscSystem (key).presenterMode
                                    : nullptr;
            auto& e = *engine;

            auto make = [&] (auto tag, auto&... variantFirst) -> std::unique_ptr<CustomizePadsPage> {
                using Page = typename decltype (tag)::type;
                return std::make_unique<Page> (variantFirst..., *e.soundPads, effectsIndex, *e.formats, ConsoleHandle { session() }, e.selectedDevice, *e.hidDevices,
                                               *e.padAssigner, effectsPopupType, session().getSyncClient(), e.pagesAccessible, presenterMode,
                                               overlayShown, *e.selectedBank, *e.player, stopPreview);
            };

            if (kindOf (productId) == DeviceKind::streamerConsole)
                page = FirmwareVersion { 1, 1, 4 } < firmware ? make (std::type_identity<CustomizePadsPagePlektra> {}, presentationInfoRequest)
                                                              : make (std::type_identity<CustomizePadsPagePlektra_Legacy> {}, presentationInfoRequest);
            else if (kindOf (productId) == DeviceKind::compactConsole)
                page = make (std::type_identity<CustomizePadsPageBrisa> {});
            else
                page = make (std::type_identity<CustomizePadsPageVLT2> {});

            page->setSize (1000, 649);
        }

        ConsoleState& state() { return session().getConsoleState (key); }
        VlSyncTypes::SoundPads& pads() { return *engine->soundPads; }

        void enterTransferMode()
        {
            state().transferMode.set (transferModePadFolderFound);
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
        Property<int> effectsIndex { -1 }, effectsPopupType { 6 };
        sigslot::signal_st<bool> overlayShown, presentationInfoRequest;
        sigslot::signal_st<> stopPreview;
        std::unique_ptr<CustomizePadsPage> page;
    };
}
