#pragma once

#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

class FirmwareDataOTA;

/** The common base of the USB firmware updaters: the observable state that the update
    window and the session watch, and the three operations that drive an update.
    Everything here is used on the message thread. */
class FirmwareUpdater
{
public:
    enum class State : int
    {
        Idle = 0,
        Starting = 1,
        Updating = 2,
        Restarting = 3,
        Failed = 4,
        Succeeded = 5
    };

    enum class FlashMode : int
    {
        /** The manifest's image when it is not older than the built-in one, else the built-in one. */
        Normal = 0,
        /** Download nothing and flash the product's alternate built-in image. */
        Alternate = 1
    };

    explicit FirmwareUpdater (FirmwareDataOTA* data) : firmwareData (data) {}
    virtual ~FirmwareUpdater() = default;

    Property<int> deviceId { -1 };
    Property<FlashMode> flashMode { FlashMode::Normal };
    /** True holds the updater's inactivity watchdog; false restarts its period. */
    Property<bool> paused { false };

    sigslot::signal_st<State> stateChanged;
    /** Only Failed or Succeeded. */
    sigslot::signal_st<State> finished;
    sigslot::signal_st<State> downloadStateChanged;

    /** 0.0 to 1.0; -1 means no figure. */
    Property<double> progress { 0.0 };
    Property<juce::String> target;
    /** Why the last update failed, in words for its user; empty after a success. Set before
        finished is emitted. */
    Property<juce::String> failureReason;

    sigslot::signal_st<> firmwareReady;

    FirmwareDataOTA* const firmwareData;

    /** Begins flashing the device named by deviceId. */
    virtual void startUpdate() = 0;
    /** Obtains and loads the image for that device; emits firmwareReady when it has one. */
    virtual void prepareFirmware (int deviceId) = 0;
    /** The next update flashes every part, even parts already current. */
    virtual void forceFullUpdate() = 0;

    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdater)
};
