#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;

/** The pairing panel of one transmitter behind a receiver (slot 0 or 1), in the settings header.
    A stand-in until the page is built: it shows its name and follows no device. */
class WirelessTxPairing : public PlaceholderPage
{
public:
    explicit WirelessTxPairing (Session&, int)
        : PlaceholderPage ("WirelessTxPairing", 90)
    {
    }

    /** The receiver shown; the null key follows none. */
    Property<DeviceUID> receiverUid;
};
