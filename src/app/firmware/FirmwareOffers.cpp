#include "app/firmware/FirmwareOffers.h"

#include "engine/FirmwareVersionTable.h"
#include "updates/manifests/FirmwareDataOTA.h"

namespace FirmwareOffers
{
    FirmwareVersion latestFor (std::uint16_t productId, FirmwareDataOTA* firmwareData)
    {
        if (firmwareData != nullptr)
            if (const auto published = firmwareData->getVersionForDevice (productId); ! published.isZero())
                return published;

        for (const auto& row : getFirmwareVersionTable())
            if (row.productId == productId)
                return row.requiredVersion;

        return {};
    }

    bool isOffered (FirmwareVersion current, FirmwareVersion latest, bool mustUpdate) noexcept
    {
        if (latest.isZero())
            return false;

        return mustUpdate ? ! (latest < current) : current < latest;
    }
}
