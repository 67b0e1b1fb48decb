#pragma once

#include "processors/CompressorControls.h"
#include "processors/DeEssControls.h"
#include "processors/EQControls.h"
#include "processors/ExciterControls.h"
#include "processors/HighPassControls.h"
#include "processors/NoiseGateControls.h"
#include "processors/PanningControls.h"
#include "peers/SimulatedConsoleTree.h"

#include <memory>

namespace processorpanels
{
    /** A stand-in for the processor page: the two processing records, the property engine's
        flags, the streamer's source type and a console tree, as the page hands them to the
        panels. The records start with every processor on and values inside the knobs'
        ranges, different in the two records. */
    struct Host
    {
        Host()
        {
            auto system = juce::ValueTree (ConsoleIds::SYSTEM);
            system.setProperty (ConsoleIds::systemChannelSelected, 0, nullptr);
            system.setProperty (ConsoleIds::boardType, 0, nullptr);
            tree.deviceTree.appendChild (system, nullptr);
            tree.receiveFullState();

            fill (channel, 0.0f);
            fill (hosted, 1.0f);
        }

        static void fill (ChannelState& r, float d)
        {
            CompressorParams c;
            c.mode = 2;
            c.threshold = -20.0f - d;
            c.ratio = 3.0f + d;
            c.attack = 0.7f + d;
            c.release = 21.0f + d;
            c.makeUpGain = 3.0f + d;
            c.enabled = 1;
            r.compressor.set (c);

            r.noiseGate.set ({ 1, -40.0f - d, 10.0f + d, 0.08f, 0.2f, -40.0f, 0.5f });
            r.auralExciter.set ({ 1, 50.0f + d, 1700.0f + d, 7.0f });
            r.bigBottom.set ({ 1, 50.0f + d, 123.0f + d, 9.0f });

            r.deesser.on.set (true);
            r.deesser.release.set (210.0f + d);
            r.eq.on.set (true);
            r.eq.lowOn.set (true);
            r.eq.midOn.set (true);
            r.eq.highOn.set (true);
            r.eq.lowShelf.set (100.0f + d);
            r.hpf.on.set (true);
            r.hpf.frequency.set (70.0f + d);
            r.hpf.slope.set (6.0f);
            r.panning.on.set (true);
            r.panning.pan.set (0.5f);
            r.panning.panL.set (0.0f);
            r.panning.panR.set (1.0f);
        }

        /** Makes the rule of either variant pick the hosted device's record. */
        void useHostedDevice (bool hostedNow)
        {
            hostedDeviceHasProcessing.set (hostedNow);
            hostedInputSelected.set (hostedNow);
            sourceType.set (hostedNow ? 6 : -1);
        }

        ChannelState channel, hosted;
        Property<bool> hostedDeviceHasProcessing { false }, hostedInputSelected { false }, hostedDeviceHasFixedHighPass { false },
            stereoPan { false };
        Property<int> sourceType { -1 };
        GuiState eqModes;
        peers::SimulatedConsoleTree tree;
    };

    enum class Variant
    {
        console,
        streamer
    };

    // clang-format off
    inline std::unique_ptr<CompressorControlsBase> makeCompressor (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<CompressorControlsVL> (h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<CompressorControlsPK> (h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<DeEssControlsBase> makeDeEsser (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<DeEssControlsVL> (h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<DeEssControlsPK> (h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<EQControlsBase> makeEqualiser (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<EQControlsVL> (h.eqModes, h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<EQControlsPK> (h.eqModes, h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<HighPassControlsBase> makeHighPass (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<HighPassControlsVL> (&h.tree, h.hostedInputSelected, h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedDeviceHasFixedHighPass);
        return std::make_unique<HighPassControlsPK> (h.sourceType, h.channel, h.hosted, h.hostedDeviceHasFixedHighPass);
    }

    inline std::unique_ptr<ExciterControlsBase> makeExciter (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<ExciterControlsVL> (h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<ExciterControlsPK> (h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<ExciterGraphNonAudioBase> makeExciterGraph (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<ExciterGraphNonAudioVL> (h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<ExciterGraphNonAudioPK> (h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<NoiseGateControlsBase> makeNoiseGate (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<NoiseGateControlsVL> (h.channel, h.hosted, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<NoiseGateControlsPK> (&h.tree, h.sourceType, h.channel, h.hosted);
    }

    inline std::unique_ptr<PanningControlsBase> makePanning (Host& h, Variant v)
    {
        if (v == Variant::console) return std::make_unique<PanningControlsVL> (h.stereoPan, h.channel, h.hostedDeviceHasProcessing, h.hostedInputSelected);
        return std::make_unique<PanningControlsPK> (h.sourceType, h.channel);
    }
    // clang-format on
}
