#pragma once

#include "core/FirmwareVersion.h"

#include <cstdint>

class FirmwareDataOTA;

/** Whether an update is offered for a USB device, shared by the update window and the
    sidebar's update tiles so that the two never disagree.

    An update is offered only when there is firmware to install: an update that cannot get
    an image can only fail. */
namespace FirmwareOffers
{
    /** The firmware an update of the product installs: what the manifests publish or the
        application carries, else the version the firmware table requires of it; 0.0.0 when
        neither knows one. The firmware data may be null. */
    FirmwareVersion latestFor (std::uint16_t productId, FirmwareDataOTA* firmwareData);

    /** A device at `current` that must be updated before it can be used takes `latest` when
        it is known and not older than its own; any other device only a newer one. */
    bool isOffered (FirmwareVersion current, FirmwareVersion latest, bool mustUpdate) noexcept;
}
