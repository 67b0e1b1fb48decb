#include "engine/session/BaseSessionInfo.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageThreadWatch.h"
#include "support/MicrophoneSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // Longer than the message thread may wait, so that a page that waits for a late answer on
    // it is caught, and no longer: a transmitter's first read waits for it some thirty-six
    // times.
    constexpr int lateMs = 300;
    // Below one late answer; what remains above the goal of 50 ms is the scheduling of a
    // machine loaded by other tests (the benchmark measures the goal on its own).
    constexpr double longestAllowedWaitMs = 200.0;

    bool onMessageThread()
    {
        const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->isThisTheMessageThread();
    }

    /** A session with a Talvo USB microphone (depth 20, high-pass off, processing off) and a
        LUMO II transmitter taken up while they answered at once; each answers late from then
        on. A receiver that asks for an update can be plugged later. */
    struct LateDevices : testsupport::MicrophoneSession
    {
        LateDevices()
        {
            mic = plugMicrophone (74);
            mic->setVoiceControl (0, 20);
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "LATE-TX" });
            tx->setName ("Early TX");
            start();
            session->updateRequired.connect ([this] (BaseSessionInfo::UID k) { required.push_back (k); });

            mic->setAnswerDelay (lateMs);
            tx->setAnswerDelay (lateMs);
            watchRequests (*tx);
        }

        ~LateDevices()
        {
            session.reset();
            late.reset();
            tx.reset();
            mic.reset();
        }

        BaseSessionInfo& micRecord() { return recordOf (*mic); }
        BaseSessionInfo& recordOf (const peers::SimulatedWireless& peer) { return session->findSessionInfo (keyOf (peer)); }

        static BaseSessionInfo::UID keyOf (const peers::SimulatedWireless& peer)
        {
            const auto& spec = peer.getSpec();
            return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
        }

        /** Plugs another unit that answers late (and is asked at the next scan). */
        peers::SimulatedWireless& plugLate (std::uint16_t productId, const juce::String& serial, const juce::String& name)
        {
            late = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { productId, serial });
            late->setName (name);
            late->setAnswerDelay (lateMs);
            watchRequests (*late);
            return *late;
        }

        /** Requests that reached a device from the message thread, which then waited for it. */
        int requestsFromTheMessageThread() const
        {
            int n = wirelessRequestsFromTheMessageThread.load();

            for (auto& p : mic->getLog())
                n += p.fromMessageThread ? 1 : 0;

            return n;
        }

        void watchRequests (peers::SimulatedWireless& peer)
        {
            peer.setPacketListener ([this] (const peers::SimulatedWireless::Packet&) {
                if (onMessageThread())
                    ++wirelessRequestsFromTheMessageThread;
            });
        }

        using MicrophoneSession::recordOf;

        std::unique_ptr<peers::SimulatedUsbMicrophone> mic;
        std::unique_ptr<peers::SimulatedWireless> tx, late;
        std::vector<BaseSessionInfo::UID> required;
        std::atomic<int> wirelessRequestsFromTheMessageThread { 0 };
    };
}

TEST (SessionLateDevices, WhatAPageDoesWithADeviceThatAnswersLateNeverHoldsTheMessageThreadAndEndsWithWhatTheDeviceHolds)
{
    struct Case
    {
        const char* what;
        /** What a page does, on the message thread; the state is checked once every device
            exchange has been answered. */
        std::function<void (LateDevices&)> act;
        std::function<void (LateDevices&)> check;
    };

    const Case cases[] = {
        { "a voice control the microphone confirms",
          [] (LateDevices& d) { d.micRecord().microphone.depthSparklePunch.depth.set (33); },
          [] (LateDevices& d) {
              EXPECT_EQ (d.micRecord().microphone.depthSparklePunch.depth.get(), 33);
              EXPECT_EQ (d.mic->getVoiceControl (0), 33);
          } },
        { "a voice control the microphone refuses goes back",
          [] (LateDevices& d) {
              d.mic->refuse (12);
              d.micRecord().microphone.depthSparklePunch.depth.set (33);
          },
          [] (LateDevices& d) {
              EXPECT_EQ (d.micRecord().microphone.depthSparklePunch.depth.get(), 20);
              EXPECT_EQ (d.mic->getVoiceControl (0), 20);
          } },
        { "the processing switch the microphone refuses goes back",
          [] (LateDevices& d) {
              d.mic->refuse (13);
              d.micRecord().microphone.depthSparklePunch.processingOn.set (true);
          },
          [] (LateDevices& d) {
              EXPECT_FALSE (d.micRecord().microphone.depthSparklePunch.processingOn.get());
              EXPECT_EQ (d.mic->getSetting (13), 0);
          } },
        { "a setting the microphone confirms",
          [] (LateDevices& d) { d.micRecord().microphone.highPassFilter[0].set (HighPassFiltrable (1)); },
          [] (LateDevices& d) {
              EXPECT_EQ (d.micRecord().microphone.highPassFilter[0].get(), 1);
              EXPECT_EQ (d.mic->getSetting (1), 1);
          } },
        { "a setting the microphone refuses goes back",
          [] (LateDevices& d) {
              d.mic->refuse (1);
              d.micRecord().microphone.highPassFilter[0].set (HighPassFiltrable (1));
          },
          [] (LateDevices& d) {
              EXPECT_EQ (d.micRecord().microphone.highPassFilter[0].get(), 0);
              EXPECT_EQ (d.mic->getSetting (1), 0);
          } },
        { "a transmitter setting",
          [] (LateDevices& d) { d.recordOf (*d.tx).wireless.padSetting.set (1); },
          [] (LateDevices& d) {
              EXPECT_EQ (d.tx->getByte (14), 1);
              EXPECT_EQ (d.recordOf (*d.tx).wireless.padSetting.get(), 1);
          } },
        { "a transmitter's first read",
          [] (LateDevices& d) {
              d.plugLate (45, "LATE-TX2", "Late TX");
              d.scan();
          },
          [] (LateDevices& d) {
              EXPECT_EQ (d.recordOf (*d.late).name.get(), "Late TX");
              EXPECT_TRUE (d.recordOf (*d.late).connected.get());
          } },
        { "a receiver asked whether it needs an update",
          [] (LateDevices& d) {
              d.plugLate (46, "LATE-RX", "Late RX").setUpdateNeeded (true);
              d.scan();
          },
          [] (LateDevices& d) {
              EXPECT_EQ (d.required, std::vector<BaseSessionInfo::UID> { LateDevices::keyOf (*d.late) });
              EXPECT_FALSE (d.recordOf (*d.late).connected.get());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LateDevices d;
        d.mic->clearLog();
        testsupport::MessageThreadWatch watch;

        c.act (d);
        // A transmitter's first read is some thirty-six exchanges, each answered late: some
        // eleven seconds on its own, more on a loaded two-processor machine.
        ASSERT_TRUE (testsupport::settleDevices (*d.session, std::chrono::milliseconds (120000)));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

        c.check (d);
        EXPECT_EQ (d.requestsFromTheMessageThread(), 0);
        EXPECT_LT (watch.longestWaitMs(), longestAllowedWaitMs);
    }
}
