#include "audio/codecs/ZorvcTransforms.h"

#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/Q31Vector.h"
#include "audio/codecs/ZorvcTables.h"

namespace zorv::zorvc
{
    namespace
    {
        constexpr int bitReverse6 (int j) noexcept
        {
            int r = 0;

            for (int b = 0; b < 6; ++b)
                r |= ((j >> b) & 1) << (5 - b);

            return r;
        }

        /** cos and -sin of iπ/64 for i = 0..63. The tables hold a quarter wave; beyond it the
        angle is a quarter turn plus the rest: cos (π/2 + α) = -sin α, -sin (π/2 + α) = -cos α.
        The tables' own last rows agree with this (cos[32] = -sin[0], -sin[32] = -cos[0]). */
        struct Twiddle
        {
            int32_t cos;
            int32_t negSin;
        };

        inline Twiddle twiddle (int i) noexcept
        {
            if (i <= 32)
                return { fftCos[i], fftNegSin[i] };

            return { fftNegSin[i - 32], q31::negate (fftCos[i - 32]) };
        }

        int32_t sat (int64_t v) noexcept { return q31::clamp (v); }
    }

    void fft64 (const int32_t* x, Complex* z) noexcept
    {
        for (int j = 0; j < transformBins; ++j)
        {
            const int r = bitReverse6 (j);
            z[j] = { x[2 * r] >> 1, x[2 * r + 1] >> 1 };
        }

        for (int j = 1; j < transformBins; j += 2)
        {
            const auto a = z[j - 1];
            const auto b = z[j];
            z[j - 1] = { q31::halfSum (b.re, a.re), q31::halfSum (b.im, a.im) };
            z[j] = { q31::halfSat ((int64_t) a.re - b.re), q31::halfSat ((int64_t) a.im - b.im) };
        }

        for (int f = 2; f < transformBins; f *= 2)
        {
            const int step = transformBins / f;

            for (int g = 0; g < transformBins; g += 2 * f)
            {
                {
                    const auto a = z[g];
                    const auto b = z[g + f];
                    z[g] = { q31::halfSum (a.re, b.re), q31::halfSum (a.im, b.im) };
                    z[g + f] = { q31::halfSat ((int64_t) a.re - b.re), q31::halfSat ((int64_t) a.im - b.im) };
                }

                for (int k = 1; k < f; ++k)
                {
                    const auto t = twiddle (k * step);
                    const auto first = z[g + k];
                    const auto second = z[g + k + f];
                    const auto gr = sat ((int64_t) q31::multT (second.re, t.cos) - q31::multT (second.im, t.negSin));
                    const auto ui = sat ((int64_t) q31::multT (second.re, t.negSin) + q31::multT (second.im, t.cos));
                    z[g + k] = { q31::halfSum (gr, first.re), q31::halfSum (ui, first.im) };
                    z[g + k + f] = { q31::halfSat ((int64_t) first.re - gr), q31::halfSat ((int64_t) first.im - ui) };
                }
            }
        }

        // Split the 64-point complex transform of the even and odd samples into the real
        // transform's bins.
        z[0] = { sat ((int64_t) z[0].re + z[0].im), sat ((int64_t) z[0].re - z[0].im) };
        z[32].im = q31::negate (z[32].im);

        for (int m = 1; m < 32; ++m)
        {
            const int i = transformBins - m;
            const auto zm = z[m];
            const auto zi = z[i];
            const auto u = sat ((int64_t) zi.re + zm.re);
            const auto v = sat ((int64_t) zi.re - zm.re);
            const auto c = sat ((int64_t) zm.im - zi.im);
            const auto e = sat ((int64_t) zi.im + zm.im);
            const auto h = sat ((int64_t) q31::multT (fftCos[m], e) - q31::multT (fftNegSin[m], v));
            const auto j = sat ((int64_t) q31::multT (fftNegSin[m], e) + q31::multT (fftCos[m], v));
            z[m] = { q31::halfSum (u, h), q31::halfSum (c, j) };
            z[i] = { q31::halfSat ((int64_t) u - h), q31::halfSat ((int64_t) j - c) };
        }
    }

    void inverseRealTransform (const Complex* w, int32_t* x) noexcept
    {
        Complex work[transformBins];

        work[0] = { sat ((int64_t) w[0].re + w[0].im), sat ((int64_t) w[0].re - w[0].im) };
        work[bitReverse6 (32)] = { sat (2 * (int64_t) w[32].re), q31::negate (sat (2 * (int64_t) w[32].im)) };

        for (int j = 1; j < 32; ++j)
        {
            const int i = transformBins - j;
            const auto g = sat ((int64_t) w[j].re + w[i].re);
            const auto c = sat ((int64_t) w[j].re - w[i].re);
            const auto o = sat ((int64_t) w[j].im - w[i].im);
            const auto v = sat ((int64_t) w[j].im + w[i].im);
            const auto s = q31::negate (fftNegSin[j]);
            const auto a = sat ((int64_t) q31::multT (fftCos[j], v) + q31::multT (s, c));
            const auto b = sat ((int64_t) q31::multT (fftCos[j], c) - q31::multT (s, v));
            work[bitReverse6 (j)] = { sat ((int64_t) g - a), sat ((int64_t) o + b) };
            work[bitReverse6 (i)] = { sat ((int64_t) g + a), sat ((int64_t) b - o) };
        }

        for (int k = 0; k < transformBins; k += 2)
        {
            const auto first = work[k];
            const auto second = work[k + 1];
            work[k] = { sat ((int64_t) first.re + second.re), sat ((int64_t) first.im + second.im) };
            work[k + 1] = { sat ((int64_t) first.re - second.re), sat ((int64_t) first.im - second.im) };
        }

        for (int f = 2; f < transformBins; f *= 2)
        {
            const int step = transformBins / f;

            for (int g = 0; g < transformBins; g += 2 * f)
            {
                for (int k = 0; k < f; ++k)
                {
                    const auto first = work[g + k];
                    auto second = work[g + k + f];

                    if (k > 0)
                    {
                        const auto t = twiddle (k * step);
                        const auto s = q31::negate (t.negSin);
                        second = { sat ((int64_t) q31::multT (second.re, t.cos) - q31::multT (second.im, s)),
                                   sat ((int64_t) q31::multT (second.re, s) + q31::multT (second.im, t.cos)) };
                    }

                    work[g + k] = { sat ((int64_t) first.re + second.re), sat ((int64_t) first.im + second.im) };
                    work[g + k + f] = { sat ((int64_t) first.re - second.re), sat ((int64_t) first.im - second.im) };
                }
            }
        }

        for (int n = 0; n < transformBins; ++n)
        {
            x[2 * n] = work[n].re;
            x[2 * n + 1] = work[n].im;
        }
    }

    bool hasTransformLanes() noexcept
    {
#if VELMARO_Q31_VECTOR
        return q31x8::isAvailable();
#else
        return false;
#endif
    }

#if VELMARO_Q31_VECTOR
    // Every step as fft64 takes it, each value a vector of eight lanes.
    VELMARO_AVX2 void fft64Lanes (const int32_t* x, int32_t* reOut, int32_t* imOut) noexcept
    {
        using namespace q31x8;
        V re[transformBins], im[transformBins];

        for (int j = 0; j < transformBins; ++j)
        {
            const int r = bitReverse6 (j);
            re[j] = _mm256_srai_epi32 (load (x + 8 * (2 * r)), 1);
            im[j] = _mm256_srai_epi32 (load (x + 8 * (2 * r + 1)), 1);
        }

        for (int j = 1; j < transformBins; j += 2)
        {
            const auto aRe = re[j - 1], aIm = im[j - 1], bRe = re[j], bIm = im[j];
            re[j - 1] = halfSum (bRe, aRe);
            im[j - 1] = halfSum (bIm, aIm);
            re[j] = halfDifference (aRe, bRe);
            im[j] = halfDifference (aIm, bIm);
        }

        for (int f = 2; f < transformBins; f *= 2)
        {
            const int step = transformBins / f;

            for (int g = 0; g < transformBins; g += 2 * f)
            {
                {
                    const auto aRe = re[g], aIm = im[g], bRe = re[g + f], bIm = im[g + f];
                    re[g] = halfSum (aRe, bRe);
                    im[g] = halfSum (aIm, bIm);
                    re[g + f] = halfDifference (aRe, bRe);
                    im[g + f] = halfDifference (aIm, bIm);
                }

                for (int k = 1; k < f; ++k)
                {
                    const auto t = twiddle (k * step);
                    const auto cosine = splat (t.cos), negSine = splat (t.negSin);
                    const auto firstRe = re[g + k], firstIm = im[g + k];
                    const auto secondRe = re[g + k + f], secondIm = im[g + k + f];
                    const auto gr = satSub (multT (secondRe, cosine), multT (secondIm, negSine));
                    const auto ui = satAdd (multT (secondRe, negSine), multT (secondIm, cosine));
                    re[g + k] = halfSum (gr, firstRe);
                    im[g + k] = halfSum (ui, firstIm);
                    re[g + k + f] = halfDifference (firstRe, gr);
                    im[g + k + f] = halfDifference (firstIm, ui);
                }
            }
        }

        {
            const auto zRe = re[0], zIm = im[0];
            re[0] = satAdd (zRe, zIm);
            im[0] = satSub (zRe, zIm);
            im[32] = negate (im[32]);
        }

        for (int m = 1; m < 32; ++m)
        {
            const int i = transformBins - m;
            const auto u = satAdd (re[i], re[m]);
            const auto v = satSub (re[i], re[m]);
            const auto c = satSub (im[m], im[i]);
            const auto e = satAdd (im[i], im[m]);
            const auto cosine = splat (fftCos[m]), negSine = splat (fftNegSin[m]);
            const auto h = satSub (multT (cosine, e), multT (negSine, v));
            const auto j = satAdd (multT (negSine, e), multT (cosine, v));
            re[m] = halfSum (u, h);
            im[m] = halfSum (c, j);
            re[i] = halfDifference (u, h);
            im[i] = halfDifference (j, c);
        }

        for (int j = 0; j < transformBins; ++j)
        {
            store (reOut + 8 * j, re[j]);
            store (imOut + 8 * j, im[j]);
        }
    }
#else
    void fft64Lanes (const int32_t*, int32_t*, int32_t*) noexcept
    {}
#endif
}
