#include "engine/groups/ConsoleWideGroups.h"

#include "model/ConsoleIds.h"

#include <cmath>

namespace ids = ConsoleIds;

namespace
{
    const SyncTreePath& guiPath()
    {
        static const SyncTreePath p { ids::GUI };
        return p;
    }

    const SyncTreePath& systemPath()
    {
        static const SyncTreePath p { ids::SYSTEM };
        return p;
    }

    const SyncTreePath& networkPath()
    {
        static const SyncTreePath p { ids::NETWORK };
        return p;
    }

    const SyncTreePath& radioPath()
    {
        static const SyncTreePath p { ids::RADIO };
        return p;
    }
}

BrightnessProperties::BrightnessProperties (SyncTree* t)
    : autoBrightness (t, guiPath(), ids::autoBrightness, false),
      screenBrightness (t, guiPath(), ids::screenBrightness, 0),
      inactiveButtonsBrightness (t, guiPath(), ids::inactiveButtonsBrightness, 0),
      activeButtonsBrightness (t, guiPath(), ids::activeButtonsBrightness, 0),
      screenDimAfterSeconds (t, guiPath(), ids::screenDimAfterSeconds, 0),
      screenTouched (t, guiPath(), ids::screenTouched, false)
{
}

PadRecorderProperties::PadRecorderProperties (SyncTree* t)
    : padRecordState (t, { ids::PADRECORDER }, ids::padRecordState, 0),
      padRecordIdx (t, { ids::PADRECORDER }, ids::padRecordIdx, 0),
      padRecordStateRequest (t, { ids::PADRECORDER }, ids::padRecordStateRequest, 0),
      padRecordSeconds (t, { ids::PADRECORDER }, ids::padRecordSeconds, 0.0f),
      padRecordClear (t, { ids::PADRECORDER }, ids::padRecordClear, 0),
      padRecordMemoryFull (t, { ids::PADRECORDER }, ids::padRecordMemoryFull, false)
{
}

SystemUpdateProperties::SystemUpdateProperties (SyncTree* t)
    : appUpdateAvailable (t, systemPath(), ids::appUpdateAvailable, false),
      osUpdateAvailable (t, systemPath(), ids::osUpdateAvailable, false),
      updateDownloaded (t, systemPath(), ids::updateDownloaded, false),
      updateDownloadProgress (t, systemPath(), ids::updateDownloadProgress, 0),
      updateInstalledProgress (t, systemPath(), ids::updateInstalledProgress, 0),
      downloadInitiateRequested (t, systemPath(), ids::downloadInitiateRequested, false),
      downloadCancelRequested (t, systemPath(), ids::downloadCancelRequested, false),
      updateCheckRequested (t, systemPath(), ids::updateCheckRequested, false),
      updateChecking (t, systemPath(), ids::updateChecking, false),
      updateNoInternet (t, systemPath(), ids::updateNoInternet, false),
      updateInitiateRequested (t, systemPath(), ids::updateInitiateRequested, false),
      updateComplete (t, systemPath(), ids::updateComplete, false),
      updateRebootRequested (t, systemPath(), ids::updateRebootRequested, false),
      updateResetDeviceRequested (t, systemPath(), ids::updateResetDeviceRequested, false),
      updateResetAppRequested (t, systemPath(), ids::updateResetAppRequested, false),
      updateResetAfterFWURequested (t, systemPath(), ids::updateResetAfterFWURequested, false),
      updateVersion (t, systemPath(), ids::updateVersion, {}),
      updateViaUSB (t, systemPath(), ids::updateViaUSB, false),
      powerOffRequest (t, systemPath(), ids::powerOffRequest, false),
      systemBetaMode (t, systemPath(), ids::systemBetaMode, false),
      disableAllHeadphoneOutputs (t, systemPath(), ids::disableAllHeadphoneOutputs, false),
      disableAllLineoutOutputs (t, systemPath(), ids::disableAllLineoutOutputs, false),
      disableAllPhysicalButtons (t, systemPath(), ids::disableAllPhysicalButtons, false)
{
}

SIPHostProperties::SIPHostProperties (SyncTree* t)
    : ipAddress (t, networkPath(), ids::ipAddress, {}),
      subnetMask (t, networkPath(), ids::subnetMask, {}),
      gateway (t, networkPath(), ids::gateway, {}),
      primaryDns (t, networkPath(), ids::primaryDns, {}),
      secondaryDns (t, networkPath(), ids::secondaryDns, {}),
      wifiIpAddress (t, networkPath(), ids::wifiIpAddress, {}),
      wifiSubnetMask (t, networkPath(), ids::wifiSubnetMask, {}),
      wifiGateway (t, networkPath(), ids::wifiGateway, {}),
      wifiDHCP (t, networkPath(), ids::wifiDHCP, false),
      cellUSBFound (t, networkPath(), ids::cellUSBFound, false),
      cellIpAddress (t, networkPath(), ids::cellIpAddress, {}),
      cellSubnetMask (t, networkPath(), ids::cellSubnetMask, {}),
      cellGateway (t, networkPath(), ids::cellGateway, {}),
      btConnectedAddress (t, networkPath(), ids::btConnectedAddress, {})
{
}

DateTimeProperties::DateTimeProperties (SyncTree* t)
    : systemDateTime24h (t, systemPath(), ids::systemDateTime24h, false),
      systemDateTimezone (t, systemPath(), ids::systemDateTimezone, 0),
      systemDateTimeOnHome (t, systemPath(), ids::systemDateTimeOnHome, false),
      systemDateTimeDaylightSavings (t, systemPath(), ids::systemDateTimeDaylightSavings, false)
{
}

namespace
{
    // The defaults are positions, worked out in single precision from the logarithms as
    // written, as the console's own defaults are.
    const float thresholdDefault = 2.0f / 3.0f;
    const float attackDefault = std::log10 (10.0f) / std::log10 (100.0f);
    const float releaseDefault = std::log10 (4.0f) / std::log10 (40.0f);
    const float gainDefault = 2.0f / 9.0f;
}

MasterChannelProperties::MasterChannelProperties (SyncTree* t)
    : masterZazorudazOn (t, { ids::MASTERCHANNEL }, ids::masterZazorudazOn, false),
      masterZazorudazThreshold (t, -1, { ids::MASTERCHANNEL }, ids::masterZazorudazThreshold, thresholdDefault),
      masterZazorudazAttack (t, -1, { ids::MASTERCHANNEL }, ids::masterZazorudazAttack, attackDefault),
      masterZazorudazRelease (t, -1, { ids::MASTERCHANNEL }, ids::masterZazorudazRelease, releaseDefault),
      masterZazorudazGain (t, -1, { ids::MASTERCHANNEL }, ids::masterZazorudazGain, gainDefault),
      masterDelayOn (t, { ids::MASTERCHANNEL }, ids::masterDelayOn, false),
      masterDelaySeconds (t, -1, { ids::MASTERCHANNEL }, ids::masterDelaySeconds, 0.0f)
{
    masterZazorudazThreshold.setRange (-60.0f, 0.0f, 0.01f);
    masterZazorudazAttack.setRange (0.1f, 10.0f, 0.01f);
    masterZazorudazRelease.setRange (5.0f, 200.0f, 0.01f);
    masterZazorudazGain.setRange (0.0f, 9.0f, 0.01f);
    masterDelaySeconds.setRange (0.0f, 2.0f, 0.0005f);
}

RecorderProperties::RecorderProperties (SyncTree* t)
    : recordState (t, { ids::RECORDER }, ids::recordState, 0),
      recordTimeMs (t, { ids::RECORDER }, ids::recordTimeMs, 0),
      requestRecordState (t, { ids::RECORDER }, ids::requestRecordState, 0),
      requestDropMarker (t, { ids::RECORDER }, ids::requestDropMarker, 0),
      recordBytesPerSecond (t, { ids::RECORDER }, ids::recordBytesPerSecond, 0)
{
}

RadioProperties::RadioProperties (SyncTree* t)
    : transmitters (t),
      radioPair (t, radioPath(), ids::radioPair, 0),
      radioUnpair (t, radioPath(), ids::radioUnpair, {}),
      radioPaired (t, radioPath(), ids::radioPaired, 0),
      rxRadioId (t, { ids::RADIO, ids::RADIORX }, ids::rxRadioId, {})
{
}

FloatPropertyArray::FloatPropertyArray (SyncTree* t)
{
    for (int i = 0; i < count; ++i)
        levels[(size_t) i].emplace (t, i, SyncTreePath { ids::PLEKTRASTREAMMIX }, ids::streammixmixLevel, 0.0f);
}
