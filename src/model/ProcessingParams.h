#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"

#include <array>
#include <cstdint>
#include <tuple>

// The four processing blocks that the USB microphones with a signal processor and every
// console channel carry. Each block is one plain value record held in an observable, so a
// whole block changes at once and its listeners see one change.
//
// Floats compare exactly; a NaN is unequal to everything (so a record holding one always
// counts as changed).

/** The compressor. Two alternative layouts; `mode` says which one is in force and only that
    one takes part in comparisons. The layout not in force travels along untouched. */
struct CompressorParams
{
    /** 0 none, 1 the first layout, 2 the second layout. Set by the device model. */
    std::int32_t mode = 0;

    /** The first layout, in the device's order (threshold, ratio, attack, two unconverted
        values around the release); `modeOneOption` is its seventh value, a switch. */
    std::array<float, 6> modeOneValues {};
    std::uint8_t modeOneOption = 0;

    /** The second layout: threshold (dB, -60..0), ratio (1.5..4.5), attack (ms, 0.1..10),
        release (ms, 5..200), make-up gain (dB, 0..9). The consoles fill this one. */
    float threshold = 0.0f;
    float ratio = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    float makeUpGain = 0.0f;

    /** The compressor is on (both layouts). */
    std::uint8_t enabled = 0;

    /** The left operand's mode picks what is compared; a mode other than 0, 1 or 2 differs
        from every record, itself included. */
    bool operator!= (const CompressorParams& other) const noexcept;
    bool operator== (const CompressorParams& other) const noexcept { return ! operator!= (other); }
};

/** The noise gate: threshold dB, attack ms, hold s, release s, range dB (zero or negative),
    hysteresis 0..1 (1 dB to 8 dB). */
struct NoiseGateParams
{
    std::uint8_t enabled = 0;
    float threshold = 0.0f;
    float attack = 0.0f;
    float hold = 0.0f;
    float release = 0.0f;
    float range = 0.0f;
    float hysteresis = 0.0f;

    bool operator== (const NoiseGateParams& other) const noexcept;
    bool operator!= (const NoiseGateParams& other) const noexcept { return ! operator== (other); }
};

/** The exciter: mix (percent), tune (Hz, 600..5000), aux (a whole number 0..255 carried as
    one byte; no page shows it). */
struct AuralExciterParams
{
    std::uint8_t enabled = 0;
    float mix = 0.0f;
    float tune = 0.0f;
    float aux = 0.0f;

    bool operator== (const AuralExciterParams& other) const noexcept;
    bool operator!= (const AuralExciterParams& other) const noexcept { return ! operator== (other); }
};

/** The low-frequency enhancer: drive (percent), tune (Hz, 60..312), aux (as the exciter's). */
struct BigBottomParams
{
    std::uint8_t enabled = 0;
    float drive = 0.0f;
    float tune = 0.0f;
    float aux = 0.0f;

    bool operator== (const BigBottomParams& other) const noexcept;
    bool operator!= (const BigBottomParams& other) const noexcept { return ! operator== (other); }
};

//==============================================================================
/** The four blocks of one processing chain (a microphone, or one console channel). All four
    start as all-zero records: mode 0, everything off. */
struct AphexFxProperties
{
    AphexFxProperties() = default;
    ~AphexFxProperties() { connection.disconnect(); }

    Property<CompressorParams> compressor;
    Property<NoiseGateParams> noiseGate;
    Property<AuralExciterParams> auralExciter;
    Property<BigBottomParams> bigBottom;

    /** Asks the owner to reload every value from the device. */
    sigslot::signal_base<sigslot::detail::null_mutex> reloadRequested;

    /** Free for the owner; released first at destruction. */
    sigslot::scoped_connection connection;

    /** The four blocks, in the order above: what binding joins. */
    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.compressor, s.noiseGate, s.auralExciter, s.bigBottom); }

    template <typename Self>
    static auto eventsOf (Self& s) { return std::tie (s.reloadRequested); }

    template <typename Self>
    static auto otherMembersOf (Self& s) { return std::tie (s.connection); }

    AphexFxProperties (const AphexFxProperties&) = delete;
    AphexFxProperties& operator= (const AphexFxProperties&) = delete;
};

static_assert (RecordMembers::listsEveryMember<AphexFxProperties>());

//==============================================================================
// A product's own sound: each function takes a copy of the property's record, overwrites the
// fields the product's defaults give, and sets the property with it (so nothing is emitted
// when nothing changes). `enabled` is never touched; the compressor keeps its `mode` and
// only the layout in force is written (none with mode 0). Product ids are 16-bit USB ids;
// an id without a row of its own takes the general defaults.

void applyDefaultCompressorParams (Property<CompressorParams>& property, std::uint16_t productId);
void applyDefaultNoiseGateParams (Property<NoiseGateParams>& property, std::uint16_t productId);
void applyDefaultAuralExciterParams (Property<AuralExciterParams>& property, std::uint16_t productId);
void applyDefaultBigBottomParams (Property<BigBottomParams>& property, std::uint16_t productId);

//==============================================================================
// Switching one block on or off: a copy of the record with only `enabled` replaced, stored
// through set, so nothing is emitted when the block's own comparison sees no change. Serve
// every block type (all four carry `enabled`).

template <typename Params>
void setParamsEnabled (Property<Params>& property, bool on)
{
    auto params = property.get();
    params.enabled = on ? 1 : 0;
    property.set (params);
}

template <typename Params>
void toggleParamsEnabled (Property<Params>& property)
{
    setParamsEnabled (property, property.get().enabled == 0);
}
