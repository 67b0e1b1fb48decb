#include "model/ProcessingParams.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace
{
    // Exact comparison where a NaN equals nothing: plain == on floats does exactly that.
    bool sameFloats (std::initializer_list<std::pair<float, float>> pairs) noexcept
    {
        return std::all_of (pairs.begin(), pairs.end(), [] (const auto& p) { return p.first == p.second; });
    }

    bool isOneOf (std::uint16_t id, std::initializer_list<int> ids) noexcept
    {
        return std::find (ids.begin(), ids.end(), (int) id) != ids.end();
    }

    //==============================================================================
    struct CompressorDefaults
    {
        std::optional<std::array<float, 6>> modeOne;
        std::optional<std::array<float, 5>> modeTwo;   // threshold, ratio, attack, release, make-up gain
    };

    CompressorDefaults compressorDefaultsFor (std::uint16_t id)
    {
        using M1 = std::array<float, 6>;
        using M2 = std::array<float, 5>;

        if (isOneOf (id, { 26, 27 })) return { M1 { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt };
        if (isOneOf (id, { 28, 29 })) return { M1 { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f } };
        if (isOneOf (id, { 35 })) return { M1 { -18.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt };
        if (isOneOf (id, { 51, 52, 53, 54 })) return { std::nullopt, M2 { -25.0f, 2.0f, 0.7f, 21.0f, 3.0f } };
        if (isOneOf (id, { 58, 59, 62, 63 })) return { std::nullopt, M2 { -24.0f, 3.0f, 0.7f, 21.0f, 3.0f } };
        if (isOneOf (id, { 60, 61, 76, 77, 84 })) return { std::nullopt, M2 { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f } };
        if (isOneOf (id, { 74, 75 })) return { M1 { -25.0f, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -25.0f, 2.0f, 0.7f, 21.0f, 2.0f } };

        return { M1 { -18.0f, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f }, M2 { -20.0f, 3.0f, 0.7f, 21.0f, 2.0f } };
    }

    // threshold, attack (ms), hold (s), release (s), range, hysteresis
    std::array<float, 6> noiseGateDefaultsFor (std::uint16_t id)
    {
        if (isOneOf (id, { 26, 27 })) return { -45.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f };
        if (isOneOf (id, { 28, 29 })) return { -42.0f, 6.0f, 0.1f, 0.4f, -9.0f, 0.2f };
        if (isOneOf (id, { 35 })) return { -42.0f, 6.0f, 0.1f, 0.4f, -25.0f, 0.2f };
        if (isOneOf (id, { 51, 52, 53, 54, 58, 59, 62, 63 })) return { -40.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f };
        if (isOneOf (id, { 60, 61, 76, 77, 84 })) return { -38.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f };
        if (isOneOf (id, { 74, 75 })) return { -38.0f, 0.3f, 0.05f, 0.2f, -9.0f, 0.2f };

        return { -42.0f, 0.8f, 0.08f, 0.21f, -9.0f, 0.5f };
    }

    // exciter mix, tune, aux
    std::array<float, 3> exciterDefaultsFor (std::uint16_t id)
    {
        if (isOneOf (id, { 26, 27, 28, 29 })) return { 59.0f, 3705.0f, 200.0f };
        if (isOneOf (id, { 35 })) return { 59.0f, 3360.0f, 200.0f };
        if (isOneOf (id, { 51, 52, 53, 54, 58, 59, 62, 63 })) return { 85.0f, 3500.0f, 200.0f };
        if (isOneOf (id, { 60, 61, 76, 77, 84 })) return { 66.6f, 3500.0f, 200.0f };
        if (isOneOf (id, { 74, 75 })) return { 70.0f, 3500.0f, 200.0f };

        return { 49.0f, 3516.0f, 200.0f };
    }

    // drive, tune, aux
    std::array<float, 3> bigBottomDefaultsFor (std::uint16_t id)
    {
        if (isOneOf (id, { 26, 27, 28, 29, 35 })) return { 59.0f, 158.0f, 110.0f };
        if (isOneOf (id, { 51, 52, 53, 54, 58, 59, 62, 63 })) return { 80.0f, 90.0f, 110.0f };
        if (isOneOf (id, { 60, 61, 76, 77, 84 })) return { 63.0f, 90.0f, 110.0f };
        if (isOneOf (id, { 74, 75 })) return { 65.0f, 90.0f, 110.0f };

        return { 62.0f, 131.0f, 220.0f };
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
    const auto defaults = compressorDefaultsFor (productId);

    if (p.mode == 1 && defaults.modeOne.has_value())
    {
        p.modeOneValues = *defaults.modeOne;
        p.modeOneOption = 0;
    }
    else if (p.mode == 2 && defaults.modeTwo.has_value())
    {
        const auto& d = *defaults.modeTwo;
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
    const auto d = noiseGateDefaultsFor (productId);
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
    const auto d = exciterDefaultsFor (productId);
    p.mix = d[0];
    p.tune = d[1];
    p.aux = d[2];
    property.set (p);
}

void applyDefaultBigBottomParams (Property<BigBottomParams>& property, std::uint16_t productId)
{
    auto p = property.get();
    const auto d = bigBottomDefaultsFor (productId);
    p.drive = d[0];
    p.tune = d[1];
    p.aux = d[2];
    property.set (p);
}
