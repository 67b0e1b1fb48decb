#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/UsbMicBench.h"

#include <cmath>
#include <functional>

namespace aphexFxTests
{
    using namespace AphexFxCoding;

    using usbmictest::UsbMicFixture;

    namespace
    {
        std::int32_t wordAt (const std::vector<std::uint8_t>& bytes, size_t offset)
        {
            std::uint32_t u = 0;

            for (size_t i = 0; i < 4; ++i)
                u |= (std::uint32_t) bytes[offset + i] << (8 * i);

            return (std::int32_t) u;
        }

        /** (address, operation, index) of each processor request. */
        std::vector<std::array<int, 3>> shapes (const std::vector<peers::SimulatedUsbMicrophone::Packet>& packets)
        {
            std::vector<std::array<int, 3>> s;

            for (auto& p : packets)
                s.push_back ({ p.payload[0], p.payload[1], p.payload[2] });

            return s;
        }

        class AphexFxOnBus : public UsbMicFixture
        {
        protected:
            std::unique_ptr<AphexFx> attach (peers::SimulatedUsbMicrophone& mic, int channel = 0)
            {
                auto fx = std::make_unique<AphexFx> (registry(), channel);
                fx->deviceId.set (idOf (mic));
                fx->active.set (true);
                return fx;
            }
        };
    }

    TEST_F (AphexFxOnBus, ActivationReadsTheFourModulesOneParameterAtATime)
    {
        auto mic = plug (53);
        mic->setRegisterWord (1, 1, toQ31 (decibelsToGain (-40.0f)));
        mic->setRegister (2, 1, { 0, 0, 0, 0, 128 });
        auto fx = attach (*mic);

        ASSERT_TRUE (fx->isAttached());

        std::vector<std::array<int, 3>> expected;
        for (auto [module, count] : { std::pair { 0, 6 }, { 1, 7 }, { 2, 4 }, { 3, 3 } })
            for (int i = 0; i < count; ++i)
                expected.push_back ({ module, 3, i });

        EXPECT_EQ (shapes (mic->getProcessorRequests()), expected);
        EXPECT_EQ (mic->getProcessorRequests()[0].reportId, 4);
        EXPECT_EQ (fx->compressor.get().mode, 2);
        EXPECT_NEAR (fx->noiseGate.get().threshold, -40.0f, 0.01f);
        EXPECT_NEAR (fx->noiseGate.get().hold, 0.1f, 0.001f);
        EXPECT_NEAR (fx->auralExciter.get().mix, 128 / 255.0f * 100.0f, 0.01f);
    }

    TEST_F (AphexFxOnBus, AChangeSendsOnlyTheParametersThatDiffer)
    {
        auto mic = plug (53);
        auto fx = attach (*mic);
        mic->clearLog();

        auto gate = fx->noiseGate.get();
        gate.threshold = -30.0f;
        fx->noiseGate.set (gate);

        const auto requests = mic->getProcessorRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (shapes (requests)[0], (std::array<int, 3> { 1, 2, 1 }));
        EXPECT_EQ (wordAt (requests[0].payload, 3), toQ31 (decibelsToGain (-30.0f)));
        EXPECT_EQ (wordAt (mic->getRegister (1, 1), 0), toQ31 (decibelsToGain (-30.0f)));

        // The same record again (a binding's forced echo): nothing travels.
        mic->clearLog();
        fx->noiseGate.forceSet (gate);
        EXPECT_TRUE (mic->getProcessorRequests().empty());
    }

    TEST_F (AphexFxOnBus, CompressorSecondLayoutRoundTripsThroughTheTables)
    {
        auto mic = plug (76);
        auto fx = attach (*mic);

        auto c = fx->compressor.get();
        c.enabled = 1;
        c.threshold = -30.0f;
        c.ratio = 3.0f;
        c.attack = 1.0f;
        c.release = 50.0f;
        c.makeUpGain = 4.5f;
        fx->compressor.set (c);

        CompressorParams read;
        ASSERT_TRUE (fx->readCompressor (read));
        EXPECT_EQ (read.enabled, 1);
        EXPECT_NEAR (read.threshold, -30.0f, 0.25f);
        EXPECT_NEAR (read.ratio, 3.0f, 0.02f);
        EXPECT_NEAR (read.attack, 1.0f, 0.02f);
        EXPECT_NEAR (read.release, 50.0f, 1.0f);
        EXPECT_NEAR (read.makeUpGain, 4.5f, 0.04f);
    }

    TEST_F (AphexFxOnBus, AGateWithImpossibleTimesIsRepairedWithTheProductDefaults)
    {
        auto mic = plug (53);
        mic->setRegisterWord (1, 3, toQ31 (secondsToRate (5.0f)));
        auto fx = attach (*mic);

        Property<NoiseGateParams> defaults;
        applyDefaultNoiseGateParams (defaults, 53);
        EXPECT_EQ (fx->noiseGate.get(), defaults.get());
        EXPECT_EQ (fx->noiseGate.get().enabled, 0);

        // The repair reached the device: all seven gate parameters were written.
        int gateWrites = 0;
        for (auto& s : shapes (mic->getProcessorRequests()))
            gateWrites += s[0] == 1 && s[1] == 2 ? 1 : 0;

        EXPECT_EQ (gateWrites, 7);
        EXPECT_NEAR (rateToSeconds (fromQ31 (wordAt (mic->getRegister (1, 3), 0))), 0.05f, 0.001f);
    }

    TEST_F (AphexFxOnBus, BlockDevicesReadAndWriteWholeModulesOnTheirSecondChain)
    {
        auto mic = plug (35);
        mic->setBlock (6, { 1, 200, 128, 7 });
        auto fx = attach (*mic, 1);

        const auto requests = mic->getProcessorRequests();
        ASSERT_EQ (requests.size(), 4u);
        EXPECT_EQ (requests[0].reportId, 6);
        EXPECT_EQ (shapes (requests), (std::vector<std::array<int, 3>> { { 4, 1, 0 }, { 5, 1, 0 }, { 6, 1, 0 }, { 7, 1, 0 } }));
        EXPECT_EQ (fx->compressor.get().mode, 1);
        EXPECT_EQ (fx->auralExciter.get().enabled, 1);
        EXPECT_NEAR (fx->auralExciter.get().mix, 200 / 255.0f * 100.0f, 0.01f);
        EXPECT_EQ (fx->auralExciter.get().aux, 7.0f);

        mic->clearLog();
        auto e = fx->auralExciter.get();
        e.mix = 50.0f;
        fx->auralExciter.set (e);

        const auto writes = mic->getProcessorRequests();
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (std::vector<std::uint8_t> (writes[0].payload.begin(), writes[0].payload.begin() + 4),
                   (std::vector<std::uint8_t> { 6, 0, 1, 127 }));
        EXPECT_EQ (writes[0].payload[5], 7);
    }

    TEST_F (AphexFxOnBus, AnUnchangedRecordSendsNothingInBlocksOrParameters)
    {
        struct Module
        {
            const char* name;
            std::function<void (AphexFx&)> echo;   // the same record again, as a binding forces it
        };

        const Module modules[] = {
            { "compressor", [] (AphexFx& fx) { fx.compressor.forceSet (fx.compressor.get()); } },
            { "noise gate", [] (AphexFx& fx) { fx.noiseGate.forceSet (fx.noiseGate.get()); } },
            { "exciter", [] (AphexFx& fx) { fx.auralExciter.forceSet (fx.auralExciter.get()); } },
            { "Big Bottom", [] (AphexFx& fx) { fx.bigBottom.forceSet (fx.bigBottom.get()); } },
        };

        for (std::uint16_t product : { 35, 53 })   // blocks, parameters
        {
            auto mic = plug (product, { 1, 2, 3 }, "MIC" + juce::String (product));
            registry().scanDevices();
            mic->setBlock (2, { 1, 200, 128, 7 });
            auto fx = attach (*mic);
            ASSERT_TRUE (fx->isAttached());

            for (const auto& m : modules)
            {
                SCOPED_TRACE (testing::Message() << "product " << product << ", " << m.name);
                mic->clearLog();
                m.echo (*fx);
                EXPECT_TRUE (mic->getProcessorRequests().empty());
            }

            // A real change still goes out, once.
            mic->clearLog();
            auto g = fx->noiseGate.get();
            g.enabled = g.enabled != 0 ? 0 : 1;
            fx->noiseGate.set (g);
            EXPECT_EQ (mic->getProcessorRequests().size(), 1u) << product;
            mic->clearLog();
            fx->noiseGate.forceSet (g);
            EXPECT_TRUE (mic->getProcessorRequests().empty()) << product;
        }
    }

    TEST_F (AphexFxOnBus, AGateAttackBelowOneMillisecondSurvivesAWrite)
    {
        // The devices' smoothing coefficient of a time, as their firmware computes it.
        const auto coefficientOf = [] (double ms) {
            const double c = std::cos (5.0 / (ms / 1000.0 * 48000.0));
            return (float) (std::sqrt (c * c - 4.0 * c + 3.0) + c - 1.0);
        };

        const auto attackOf = [] (std::int32_t word, bool q31) { return coefficientToTime (q31 ? fromQ31 (word) : fromQ16 (word)); };

        {
            SCOPED_TRACE ("a block device, whose attack travels with every change of the gate");
            auto mic = plug (35);
            std::vector<std::uint8_t> block { 1 };

            for (float v : { decibelsToGain (-40.0f), coefficientOf (0.5), secondsToRate (0.1f), secondsToRate (0.2f),
                             decibelsToGain (-60.0f), hysteresisToGain (0.5f) })
            {
                const auto w = (std::uint32_t) toQ16 (v);

                for (int b = 0; b < 4; ++b)
                    block.push_back ((std::uint8_t) (w >> (8 * b)));
            }

            mic->setBlock (1, block);
            auto fx = attach (*mic);
            EXPECT_NEAR (fx->noiseGate.get().attack, 0.5f, 0.01f);

            auto g = fx->noiseGate.get();
            g.threshold = -30.0f;
            fx->noiseGate.set (g);

            const auto written = mic->getBlock (1);
            EXPECT_NEAR (attackOf (wordAt (written, 5), false), 0.5f, 0.01f);
        }

        {
            SCOPED_TRACE ("a parameter device, told a 0.5 ms attack");
            auto mic = plug (53, { 1, 2, 3 }, "MIC2");
            registry().scanDevices();
            auto fx = attach (*mic);
            auto g = fx->noiseGate.get();
            g.attack = 0.5f;
            fx->noiseGate.set (g);

            EXPECT_NEAR (attackOf (wordAt (mic->getRegister (1, 2), 0), true), 0.5f, 0.01f);
            EXPECT_EQ (wordAt (mic->getRegister (1, 2), 0), toQ31 (coefficientOf (0.5)));
        }
    }

    TEST_F (AphexFxOnBus, FirmwareDecidesWhetherAndHowTheLinkAttaches)
    {
        struct Case
        {
            std::array<int, 3> firmware;
            bool attached;
            int firstOperation;
        };

        const Case cases[] = { { { 1, 1, 8 }, false, -1 }, { { 1, 1, 9 }, true, 1 }, { { 2, 1, 3 }, true, 3 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.firmware[0] << "." << c.firmware[1] << "." << c.firmware[2]);
            auto mic = plug (21, c.firmware, "MINI" + juce::String (c.firmware[2]));
            registry().scanDevices();
            auto fx = attach (*mic);

            EXPECT_EQ (fx->isAttached(), c.attached);
            const auto requests = mic->getProcessorRequests();

            if (c.firstOperation < 0)
                EXPECT_TRUE (requests.empty());
            else if (! requests.empty())
                EXPECT_EQ (requests[0].payload[1], c.firstOperation);
            else
                ADD_FAILURE() << "nothing was read";
        }
    }

    TEST_F (AphexFxOnBus, InactiveOrRefusedLinksLeaveThePropertiesAlone)
    {
        auto mic = plug (53);
        AphexFx fx (registry(), 0);
        fx.deviceId.set (idOf (*mic));
        EXPECT_TRUE (mic->getLog().empty());

        mic->refuse (255);
        fx.active.set (true);
        EXPECT_EQ (mic->getProcessorRequests().size(), 1u);
        EXPECT_EQ (fx.compressor.get().mode, 0);

        // Switching off stops writing.
        fx.active.set (false);
        mic->refuse (255, false);
        mic->clearLog();
        auto g = fx.noiseGate.get();
        g.enabled = 1;
        fx.noiseGate.set (g);
        EXPECT_TRUE (mic->getLog().empty());
    }
}
