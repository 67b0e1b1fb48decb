#pragma once

#include "app/firmware/FirmwareUpdateComponent.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "engine/jobs/WirelessJobs.h"

#include <functional>
#include <utility>

/** The update window's holds on the engine's wireless jobs: the backup of a transmitter's
    recordings before an update that erases them, and the factory reset after an update that
    needs one. */
inline FirmwareUpdateJob makeBackUpJob (WLumo2BackUp& job)
{
    FirmwareUpdateJob j;
    j.deviceId = &job.deviceId;
    j.start = [&job] { job.start(); };
    j.connectStarted = [&job] (std::function<void()> slot) { return job.started.connect (std::move (slot)); };
    j.connectFinished = [&job] (std::function<void (int)> slot) { return job.finished.connect (std::move (slot)); };
    j.failedState = WLumo2BackUp::Failed;
    return j;
}

inline FirmwareUpdateJob makeFactoryResetJob (WLumo2FactoryResetter& job)
{
    FirmwareUpdateJob j;
    j.deviceId = &job.deviceId;
    j.start = [&job] { job.start(); };
    j.connectStarted = [&job] (std::function<void()> slot) { return job.started.connect ([slot = std::move (slot)] (int) { slot(); }); };
    j.connectFinished = [&job] (std::function<void (int)> slot) { return job.finished.connect (std::move (slot)); };
    j.progress = &job.progress;
    j.failedState = WLumo2FactoryResetter::Failed;
    return j;
}
