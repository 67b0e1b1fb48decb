#pragma once

#include "core/Property_Base.h"
#include "model/ProcessingGroups.h"

#include <cstdint>
#include <tuple>
#include <vector>

// The processing chain of a video console audio source: the basic processing block, then
// one group per processor (the groups every processing chain holds). Values are stored as
// given; the model applies no ranges. Records copy and assign member by member as values.

/** The basic processing block. */
struct AudioProcessingPropertyBlock
{
    int version = 1;
    Property<std::uint8_t> depth { 0 };
    Property<std::uint8_t> sparkle { 0 };
    Property<std::uint8_t> punch { 0 };
    Property<bool> advanced { false };
    Property<bool> enabled { false };

    /** The observable members; the version is no property. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.depth, s.sparkle, s.punch, s.advanced, s.enabled);
    }
};

/** The whole processing section of an audio source. */
struct ChannelProcessingProperties
{
    AudioProcessingPropertyBlock dsp;
    EqPropertyGroup eq;
    HighPassPropertyGroup hpf;
    NoiseGatePropertyGroup noiseGate;
    CompressorPropertyGroup compressor;
    DeesserPropertyGroup deesser;
    ExciterPropertyGroup exciter;
    PanningPropertyGroup panning;

    /** The user's "reset processing": every processor but the high-pass filter and the
        panning turned on, their values back to a new group's (the gate's range to 91). The
        dsp block, the high-pass spare flags and the gate's hold and hysteresis stay. Each
        value is set only where it differs, group by group in member order. */
    void resetToDefaults();
};

//==============================================================================
// Two-way binders of whole processing groups, member by member (bindProperties for each
// pair, the group of `from` first). Where a binder takes a connection list it passes it to
// every binding; the unbinders find the bindings again by search.
using BindingConnections = std::vector<sigslot::scoped_connection>;

void bindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to, BindingConnections* list);
void unbindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to);
void bindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to, BindingConnections* list);
void unbindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to);

/** on, frequency and slope; the spare flags are the caller's, and so is unbinding. */
void bindHighPassProperties (HighPassPropertyGroup& from, HighPassPropertyGroup& to, BindingConnections* list);
void bindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to);
void unbindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to);
void bindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to);
void unbindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to);
void bindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to, BindingConnections* list);
void unbindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to);
void bindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to);
void unbindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to);

/** The four members; unbinding is the caller's. */
void bindPanningProperties (PanningPropertyGroup& from, PanningPropertyGroup& to, BindingConnections* list);
