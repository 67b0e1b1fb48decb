#pragma once

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"

#include <algorithm>
#include <vector>

namespace bench
{
    /** Starts the shell, opens a receiver page of type Page on `rx` (product `product`) once
        both its transmitters are held, and times 100 device-list signals (one comes at every
        arrival and removal): the median in microseconds, or 0 when `hasBoth (page)` says the
        page did not end up showing both transmitters. */
    template <typename Page, typename HasBoth>
    double receiverPageRebindUs (peers::ShellOnSimulatedBus& f, peers::SimulatedWireless& rx, juce::int32 product, int height,
                                 HasBoth&& hasBoth)
    {
        f.start();

        const auto key = makeDeviceUID (product, peers::ShellOnSimulatedBus::idOf (rx.getDevice()));
        const auto held = [&] (juce::int32 kind) { return f.session().findHeldSessionInfo ({ key.id, kind }) != nullptr; };
        double value = 0.0;

        if (testsupport::runMessageLoopUntil ([&] {
                return held (DeviceKind::firstTransmitterThroughReceiver) && held (DeviceKind::secondTransmitterThroughReceiver);
            }))
        {
            sigslot::signal_st<> diagnostics;
            Property<DeviceUID> powerTarget;
            Property<bool> pagesAccessible { true };
            Page page (WirelessHandle { f.session() }, diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, pagesAccessible);
            page.setSize (889, height);
            page.setVisible (true);
            page.deviceUid.set (key);

            std::vector<double> samples;

            for (int i = 0; i < 100; ++i)
            {
                const auto before = juce::Time::getMillisecondCounterHiRes();
                f.session().deviceListChanged (key);
                samples.push_back ((juce::Time::getMillisecondCounterHiRes() - before) * 1000.0);
            }

            if (hasBoth (page))
            {
                std::sort (samples.begin(), samples.end());
                value = samples[samples.size() / 2];
            }

            page.deviceUid.set (noDeviceUID);
        }

        rx.setTransmitter (0, {});
        rx.setTransmitter (1, {});
        return value;
    }
}
