#pragma once

#include "core/Property_Base.h"

class HidDevices;

/** The base of every device model: which HID device it is and the registry it talks
    through.

    A model given its id at construction keeps it for life. A model that attaches itself to
    its device (the consoles, the USB microphones) starts at -1, connects deviceId's
    `changed` to its attach operation and is then given its id by a notifying set. */
class CommsTargeteable
{
public:
    virtual ~CommsTargeteable() = default;

    /** The registry's id of the model's HID device; -1 while it has none. */
    Property<int> deviceId { -1 };

    /** The registry used for every request of this model (not owned; it outlives every
        model); null for a model that is not a HID device. */
    HidDevices* hidDevices = nullptr;

protected:
    /** A model without a device yet (id -1). */
    explicit CommsTargeteable (HidDevices* devices = nullptr) noexcept : hidDevices (devices) {}

    /** A model that knows its device: the id is stored without any notification. */
    CommsTargeteable (HidDevices* devices, int id) noexcept : deviceId (id), hidDevices (devices) {}

public:
    CommsTargeteable (const CommsTargeteable&) = delete;
    CommsTargeteable& operator= (const CommsTargeteable&) = delete;
};
