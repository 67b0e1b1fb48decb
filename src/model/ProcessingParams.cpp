#include "model/ProcessingParams.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace
{
    // Exact comparison where a NaN equals nothing: plain == on floats does exactly that.
    bool sameFloats (std::initializer_list<std::pair<float, float>> pairs) noexcept
    {
        return std::all_of (pairs.begin(), pairs.end(), [] (const auto& p) { return p.first == p.second; });
    }

    //==============================================================================
    /** One product family's own sound: the products it serves and each block's values. */
    struct ProductSound
    {
        std::vector<int> products;
        std::optional<std::array<float, 6>> compressorModeOne;
        std::optional<std::array<float, 5>> compressorModeTwo;   // threshold, ratio, attack, release, make-up gain
        std::array<float, 6> noiseGate;                          // threshold, attack (ms), hold (s), release (s), range, hysteresis
        std::array<float, 3> exciter;                            // mix, tune, aux
        std::array<float, 3> bigBottom;                          // drive, tune, aux
    };

    /** The products' own sounds, one row per family; the last row, with no products, serves
        every product without a row. */
    const std::vector<ProductSound>& productSounds()
    {
        using M1 = std::array<float, 6>;
        using M2 = std::array<float, 5>;

        // clang-format off
        static const std::vector<ProductSound> rows {
            // products, the compressor's first and second layouts;
            // then the noise gate, the exciter, the big bottom
            { { 26, 27 },          M1 { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt,
                                   { -45.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f },    { 59.0f, 3705.0f, 200.0f }, { 59.0f, 158.0f, 110.0f } },
            { { 28, 29 },          M1 { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f },
                                   { -42.0f, 6.0f, 0.1f, 0.4f, -9.0f, 0.2f },     { 59.0f, 3705.0f, 200.0f }, { 59.0f, 158.0f, 110.0f } },
            { { 35 },              M1 { -18.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt,
                                   { -42.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f },    { 59.0f, 3360.0f, 200.0f }, { 59.0f, 158.0f, 110.0f } },
            { { 51, 52, 53, 54 },  std::nullopt,                                  M2 { -25.0f, 2.0f, 0.7f, 21.0f, 3.0f },
                                   { -40.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f },   { 85.0f, 3500.0f, 200.0f }, { 80.0f, 90.0f, 110.0f } },
            { { 58, 59, 62, 63 },  std::nullopt,                                  M2 { -24.0f, 3.0f, 0.7f, 21.0f, 3.0f },
                                   { -40.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f },   { 85.0f, 3500.0f, 200.0f }, { 80.0f, 90.0f, 110.0f } },
            { { 60, 61, 76, 77, 84 }, std::nullopt,                               M2 { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f },
                                   { -38.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f },   { 66.6f, 3500.0f, 200.0f }, { 63.0f, 90.0f, 110.0f } },
            { { 74, 75 },          M1 { -25.0f, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f },
                                   { -38.0f, 0.3f, 0.05f, 0.2f, -9.0f, 0.2f },    { 70.0f, 3500.0f, 200.0f }, { 65.0f, 90.0f, 110.0f } },
            { {},                  M1 { -18.0f, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f },   M2 { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f },
                                   { -42.0f, 0.8f, 0.08f, 0.21f, -9.0f, 0.5f },   { 49.0f, 3516.0f, 200.0f }, { 62.0f, 131.0f, 220.0f } },
        };
        // clang-format on

        return rows;
    }

    const ProductSound& productSoundFor (std::uint16_t id)
    {
        const auto& rows = productSounds();
        const auto row = std::find_if (rows.begin(), rows.end() - 1, [id] (const ProductSound& r) {
            return std::find (r.products.begin(), r.products.end(), (int) id) != r.products.end();
        });

        return *row;
    }
}

//==============================================================================
bool CompressorParams::operator!= (const CompressorParams& other) const noexcept
{
    switch (mode)
    {
        case 0:
            break;

        case 1:
            for (size_t i = 0; i < modeOneValues.size(); ++i)
                if (! (modeOneValues[i] == other.modeOneValues[i]))
                    return true;

            if (modeOneOption != other.modeOneOption)
                return true;

            break;

        case 2:
            if (! sameFloats ({ { threshold, other.threshold }, { ratio, other.ratio }, { attack, other.attack }, { release, other.release }, { makeUpGain, other.makeUpGain } }))
                return true;

            break;

        default:
            return true;
    }

    return other.mode != mode || other.enabled != enabled;
}

bool NoiseGateParams::operator== (const NoiseGateParams& other) const noexcept
{
    return enabled == other.enabled
        && sameFloats ({ { threshold, other.threshold }, { attack, other.attack }, { hold, other.hold }, { release, other.release }, { range, other.range }, { hysteresis, other.hysteresis } });
}

bool AuralExciterParams::operator== (const AuralExciterParams& other) const noexcept
{
    return enabled == other.enabled
        && sameFloats ({ { mix, other.mix }, { tune, other.tune }, { aux, other.aux } });
}

bool BigBottomParams::operator== (const BigBottomParams& other) const noexcept
{
    return enabled == other.enabled
        && sameFloats ({ { drive, other.drive }, { tune, other.tune }, { aux, other.aux } });
}

//==============================================================================
void applyDefaultCompressorParams (Property<CompressorParams>& property, std::uint16_t productId)
{
    auto p = property.get();
    const auto& defaults = productSoundFor (productId);

    if (p.mode == 1 && defaults.compressorModeOne.has_value())
    {
        p.modeOneValues = *defaults.compressorModeOne;
        p.modeOneOption = 0;
    }
    else if (p.mode == 2 && defaults.compressorModeTwo.has_value())
    {
        const auto& d = *defaults.compressorModeTwo;
        p.threshold = d[0];
        p.ratio = d[1];
        p.attack = d[2];
        p.release = d[3];
        p.makeUpGain = d[4];
    }

    property.set (p);
}

void applyDefaultNoiseGateParams (Property<NoiseGateParams>& property, std::uint16_t productId)
{
    auto p = property.get();
    const auto& d = productSoundFor (productId).noiseGate;
    p.threshold = d[0];
    p.attack = d[1];
    p.hold = d[2];
    p.release = d[3];
    p.range = d[4];
    p.hysteresis = d[5];
    property.set (p);
}

void applyDefaultAuralExciterParams (Property<AuralExciterParams>& property, std::uint16_t productId)
{
    auto p = property.get();
    const auto& d = productSoundFor (productId).exciter;
    p.mix = d[0];
    p.tune = d[1];
    p.aux = d[2];
    property.set (p);
}

void applyDefaultBigBottomParams (Property<BigBottomParams>& property, std::uint16_t productId)
{
    auto p = property.get();
    const auto& d = productSoundFor (productId).bigBottom;
    p.drive = d[0];
    p.tune = d[1];
    p.aux = d[2];
    property.set (p);
}
