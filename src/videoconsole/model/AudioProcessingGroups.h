#pragma once

#include "core/Property_Base.h"

#include <vector>

#include <cstdint>

// The processing chain of a video console audio source, one record per processor. The
// processor panels build the same records as their own parameter sets. Values are stored as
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
};

struct EqPropertyGroup
{
    Property<bool> on { false };
    Property<bool> lowOn { false };
    Property<float> lowShelf { 100.0f };
    Property<float> lowGain { 0.0f };
    Property<float> lowQ { 0.3f };
    Property<bool> midOn { false };
    Property<float> midBell { 400.0f };
    Property<float> midGain { 0.0f };
    Property<float> midQ { 0.5f };
    Property<bool> highOn { false };
    Property<float> highBell { 10000.0f };
    Property<float> highGain { 0.0f };
    Property<float> highQ { 0.3f };
};

/** The high-pass filter; `slope` in dB/Oct. The two spare flags are kept and copied only. */
struct HighPassPropertyGroup
{
    Property<bool> on { false };
    Property<bool> spareFlag1 { false };
    Property<bool> spareFlag2 { false };
    Property<float> frequency { 70.0f };
    Property<float> slope { 12.0f };
};

struct NoiseGatePropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -45.0f };
    Property<float> attack { 30.0f };
    Property<float> hold { 50.0f };
    Property<float> release { 200.0f };
    Property<float> range { 9.0f };   // a reset of the channel's processing sets 91
    Property<float> hysteresis { 0.2f };
};

struct CompressorPropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -20.0f };
    Property<float> ratio { 2.0f };
    Property<float> attack { 1.0f };
    Property<float> release { 20.0f };
    Property<float> gain { 2.0f };
};

struct DeesserPropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -20.0f };
    Property<float> ratio { 3.0f };
    Property<float> attack { 0.7f };
    Property<float> release { 210.0f };
    Property<float> gain { 0.0f };
    Property<float> frequency { 5000.0f };
};

/** The aural exciter (`aETune`, `aEMix`) and the big bottom (`bBDrive`, `bBTune`). */
struct ExciterPropertyGroup
{
    Property<bool> on { false };
    Property<float> aETune { 3500.0f };
    Property<float> aEMix { 55.0f };
    Property<float> bBDrive { 55.0f };
    Property<float> bBTune { 90.0f };
};

struct PanningPropertyGroup
{
    Property<bool> on { false };
    Property<float> pan { 50.0f };
    Property<float> panL { 0.0f };
    Property<float> panR { 100.0f };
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
        panning turned on, their values back to the constructor's (the gate's range to 91).
        The dsp block, the high-pass spare flags and the gate's hold and hysteresis stay. Each
        value is set only where it differs. */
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
