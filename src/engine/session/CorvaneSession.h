#pragma once

#include "engine/session/Session.h"

#include <memory>
#include <vector>

class WLumo2DiskFormatter;

/** The session the application builds: the plain session, plus the storage of the wireless
    transmitters that show their recordings to the computer as a USB drive.

    A transmitter that arrives is asked to mount its storage at once, except a SARN
    transmitter outside its charge case, which waits in pendingMountDevices until the user
    agrees (mountPendingDevices). While the engine's disk formatter formats a transmitter it
    is out of service; afterwards it is put back and asked to mount its storage again.
    Mounting is asked for through the slot's mass-storage state (1), which the session then
    carries out; 1 and 2 (failed) count as asked already. Message thread only. */
class CorvaneSession : public Session
{
public:
    /** How long after construction the devices already plugged in are looked at. */
    static constexpr int startUpPassDelayMs = 500;

    /** The formatter outlives the session. */
    CorvaneSession (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended,
                    WLumo2DiskFormatter& diskFormatter);
    CorvaneSession (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended,
                    const CaptureEndpointAccess& endpointAccess, VideoConsoleOptions videoConsoleOptions,
                    WLumo2DiskFormatter& diskFormatter);
    ~CorvaneSession() override;

    /** The connected SARN transmitters (kinds 11 and 12) outside their charge case whose
        storage has not been asked for, in the connected list's order. */
    Property<std::vector<UID>> pendingMountDevices;

    /** Asks every waiting transmitter whose storage has not been asked for to mount it. The
        list itself follows the next change of the device list. */
    void mountPendingDevices();

private:
    void onFormatStarted();
    void onFormatFinished();
    void onDeviceListChanged (UID key);
    void refreshPendingMounts();
    /** Asks the slot's transmitter to mount its storage unless that was asked already. */
    void requestMount (UID key);
    /** The connected key with this device id, if any. */
    BaseSessionInfo* findConnected (int deviceId);
    /** A SARN transmitter's charge-case flag is read from it after its arrival: each change
        counts as a change of the device list for its key. */
    void followChargeCases();

    WLumo2DiskFormatter& diskFormatter;
    int formattingDeviceId = -1;

    sigslot::scoped_connection formatStartedConnection;
    sigslot::scoped_connection formatFinishedConnection;
    sigslot::scoped_connection deviceListConnection;

    struct ChargeCaseWatch
    {
        UID key = noDeviceUID;
        sigslot::scoped_connection connection;
    };

    std::vector<ChargeCaseWatch> chargeCaseWatches;

    /** The look at the devices already plugged in, a timer the session owns: it stops with the
        session, and a session gone before it fires leaves nothing behind. */
    struct StartUpPass;
    std::unique_ptr<StartUpPass> startUpPass;
};
