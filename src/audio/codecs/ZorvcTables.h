#pragma once

#include <cstdint>

/** The constant tables of the ZORVC decoder and the table functions of its predictor
    update. */
namespace zorv::zorvc
{
    constexpr int phaseSineSize = 900;   // sin (2πh/720) for h = 0..899, so cos (θ) = sin (θ + 180)
    constexpr int log2EntryCount = 513;
    constexpr int invSqrtEntryCount = 385;
    constexpr int divEntryCount = 513;
    constexpr int gainTableSize = 128;
    constexpr int fftTableSize = 33;   // a quarter wave: cos and -sin of iπ/64, i = 0..32
    constexpr int taperLength = 15;

    extern const int32_t phaseSine[phaseSineSize];
    extern const int32_t log2Entries[log2EntryCount];
    extern const int32_t invSqrtEntries[invSqrtEntryCount];
    extern const int32_t divEntries[divEntryCount];
    extern const int32_t gainTable[gainTableSize];
    extern const int32_t fftCos[fftTableSize];
    extern const int32_t fftNegSin[fftTableSize];
    extern const int32_t taper[taperLength];
    extern const int32_t dequantize4[8];
    extern const int32_t dequantize3[4];

    /** log2 (a / 2^31) in Q(31 - s); MIN + 1 for a below 1. */
    int32_t log2Table (int32_t a, int s) noexcept;

    /** 1 / sqrt (a) scaled by 2^-s; MAX for a <= 0 or when the scale runs out. */
    int32_t invSqrtTable (int32_t a, int s) noexcept;

    /** a / b in Q31 (saturating when |a| >= |b|). */
    int32_t divTable (int32_t a, int32_t b) noexcept;
}
