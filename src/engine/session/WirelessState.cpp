#include "engine/session/WirelessState.h"

#include <ctime>

void WirelessState::resetStorageFields()
{
    massStorageState.set (massStorageIdle);
    statusText.set ({});
    storageSwitchPending = false;
    transmitterFlag.set (false);
}

void WirelessState::applyRecordingModeRule()
{
    const auto mode = recordingMode.get();

    if ((mode == WirelessDeviceTypes::recordingAlways || mode == WirelessDeviceTypes::recordingManual) && recordingFormat.get() != 1)
        recordingFormat.set (1);
}

juce::uint32 localClockSeconds (juce::Time now)
{
    const auto utc = (std::time_t) (now.toMilliseconds() / 1000);

    // The offset is utc minus the same calendar fields read back as a local time, so it holds
    // the daylight saving the system applies at that moment.
    std::tm fields {};
    gmtime_r (&utc, &fields);
    fields.tm_isdst = -1;
    const auto asLocal = std::mktime (&fields);
    const auto offset = asLocal == (std::time_t) -1 ? 0 : (juce::int64) utc - (juce::int64) asLocal;

    return (juce::uint32) ((juce::int64) utc + offset);
}
