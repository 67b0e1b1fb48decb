#pragma once

#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/ChanConfigPopup.h"
#include "console/VlT2Settings.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"

#include <memory>
#include <vector>

namespace channeldialog
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    /** The main window with one synchronised console of the product selected: channel c
        carries the source of `sources[c]` (-1 past the list), nothing records, the console's
        selected channel is none. */
    struct DialogWindow : peers::MainWindowOnSimulatedBus
    {
        bool startWith (juce::uint16 productId, std::vector<int> sources)
        {
            peers::SimulatedConsole::Options o;
            o.productId = productId;
            o.serialNumber = "DIALOG-" + juce::String (productId);
            console = std::make_unique<peers::SimulatedConsole> (bus, o);

            for (int c = 0; c < 9; ++c)
                consoleSets (ids::CHANNEL, c, ids::channelInputSource, c < (int) sources.size() ? sources[(size_t) c] : -1);

            for (auto* node : { &ids::RECORDER, &ids::PADRECORDER })
                console->setProperty ({ *node }, -1, node == &ids::RECORDER ? ids::recordState : ids::padRecordState, 0);

            console->setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlImport, -1);
            console->setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlLockoutCorvane, false);
            console->setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, -1);
            console->setProperty ({ ids::SYSTEM }, -1, ids::boardType, 0);

            for (int c = 0; c < 9; ++c)
            {
                consoleSets (ids::CHANNEL, c, ids::channelBypassProcessing, false);
                consoleSets (ids::CHANNEL, c, ids::channelAdvancedProcessing, true);
            }

            start();
            showWindow();
            key = { console->getDeviceId(), productId == 0x30 ? DeviceKind::mainConsole : DeviceKind::compactConsole };

            if (! testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).connected.get(); }, 10s))
                return false;

            engine->selectedDevice.set (key);
            engine->uiMode.set ((VLT2UIMode) 1);
            return testsupport::runMessageLoopUntil ([&] { return session().getConsoleState (key).synchronised.get(); }, 15s);
        }

        void consoleSets (const juce::Identifier& node, int position, const juce::Identifier& property, const juce::var& value)
        {
            console->setProperty ({ node }, position, property, value);
        }

        int consoleInt (const juce::Identifier& node, int position, const juce::Identifier& property)
        {
            return (int) console->getProperty ({ node }, position, property);
        }

        MainComponent& main() { return window->getMainComponent(); }

        VlT2Settings& root()
        {
            return dynamic_cast<VlT2Settings&> (*main().getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
        }
        ChanConfigPopup& dialog() { return main().getPopUps().get<ChanConfigPopup>(); }
        ChanConfigCompBase& panel() { return *dialog().getContent(); }

        /** What the console received of one property since the last clear. */
        std::vector<peers::PropertyChange> received (const juce::Identifier& property)
        {
            return peers::propertyChanges (console->getReceivedChanges(), property);
        }

        /** Opens the dialog as a strip's gear does, and waits until it shows that channel. */
        bool openFor (int channel)
        {
            main().channelConfigRequested (channel);
            return waitForShownChannel (channel);
        }

        bool waitForShownChannel (int channel)
        {
            return testsupport::runMessageLoopUntil (
                [&] {
                    auto* shown = dialog().getContent() != nullptr ? panel().getShownChannel() : nullptr;
                    return dialog().isVisible() && shown != nullptr && dialog().getCurrentChannel().systemChannelSelected.getValue() == channel
                        && consoleInt (ids::SYSTEM, -1, ids::systemChannelSelected) == channel;
                },
                5s);
        }

        void snapshot (const juce::String& name)
        {
            testsupport::runMessageLoopFor (200ms);
            testsupport::renderToPng (main(), name);
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
    };
}
