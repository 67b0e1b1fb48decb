#pragma once

#include <cstdint>

namespace zorv::zorvc
{
    struct Complex
    {
        int32_t re = 0;
        int32_t im = 0;
    };

    constexpr int transformSize = 128;
    constexpr int transformBins = 64;

    /** Forward transform of 128 real values into 64 complex bins, halving at every stage so
        that nothing saturates: bin 0 holds DC (re) and Nyquist (im); the result is the DFT
        divided by 128. */
    void fft64 (const int32_t* x, Complex* bins) noexcept;

    /** Inverse of a real spectrum given as fft64 lays it out, into 128 real values, without
        any halving (the DFT's inverse sum, times 2); every sum saturates. */
    void inverseRealTransform (const Complex* bins, int32_t* x) noexcept;

    /** Whether fft64Lanes can run on this processor. */
    bool hasTransformLanes() noexcept;

    /** fft64 of eight inputs at once, to the same bits: x holds 128 rows of eight lanes (row n,
        lane l: value n of input l), re and im receive 64 rows of eight lanes. Call only when
        hasTransformLanes(). */
    void fft64Lanes (const int32_t* x, int32_t* re, int32_t* im) noexcept;
}
