#include "updates/firmware/wireless/WirelessModelUpdaters.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

WirelessModelUpdater::WirelessModelUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                            Line l, Timing waits)
    : WirelessFirmwareUpdater (d, t, data, maker, waits), line (std::move (l))
{
}

WirelessModelUpdater::~WirelessModelUpdater()
{
    // The worker reads the archive: it stops before the archive goes.
    stopWorker();
}

std::unique_ptr<juce::ZipFile> WirelessModelUpdater::openArchive (int id, const juce::String& builtInName)
{
    std::unique_ptr<juce::InputStream> stream;

    if (firmwareData != nullptr && firmwareData->isOtaEnabled())
        stream = firmwareData->takeFirmwareStream (hidDevices->getDeviceInfo (id));

    if (stream == nullptr)
        stream = getBuiltInArchive (builtInName);

    return stream != nullptr ? std::make_unique<juce::ZipFile> (stream.release(), true) : nullptr;
}

void WirelessModelUpdater::prepareFirmware (int id)
{
    WirelessFirmwareUpdater::prepareFirmware (id);

    if (isRunning())
        return;

    // Without an archive the pass fails before the unit is put into update mode.
    archive = openArchive (id, line.builtInArchive);
    firmwareReady();
}

bool WirelessModelUpdater::supportsDevice (int id)
{
    const auto info = hidDevices->getDeviceInfo (id);
    return info.has_value() && std::find (line.productIds.begin(), line.productIds.end(), (int) info->productId) != line.productIds.end();
}

//==============================================================================
VantorelIIFirmwareUpdater::VantorelIIFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data,
                                                      juce::uint16 maker, Timing waits)
    : WirelessModelUpdater (d, t, data, maker, { { 110, 112 }, "VRII_1.00_be135343_45.zip", { "vrii_rx", "_ota" }, { "vrii_tx", "_ota" } },
                            waits)
{
}

QuilletFirmwareUpdater::QuilletFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                                bool torvenVariant, Timing waits)
    : WirelessModelUpdater (d, t, data, maker,
                            { { 99, 61 },
                              torvenVariant ? "Torven_1.07_b67a640.zip" : "Quillet_1.07_7e0e1bc.zip",
                              {},
                              torvenVariant ? juce::StringArray { "torven_tx", "_ota" } : juce::StringArray { "quillet_tx", "_ota" } },
                            waits)
{
}

WLumo3FirmwareUpdater::WLumo3FirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                              Timing waits)
    : WirelessModelUpdater (d, t, data, maker, { { 95, 97 }, "WLumo3_1.33_85f5a26.zip", { "wlumo3_rx", "_ota" }, { "wlumo3_tx", "_ota" } },
                            waits)
{
}

WPeskaFirmwareUpdater::WPeskaFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                              Timing waits)
    : WirelessModelUpdater (d, t, data, maker, { { 68, 70 }, "WPeska_1.47_ee7582e.zip", { "wpeska_rx", "_ota" }, { "wpeska_tx", "_ota" } },
                            waits)
{
}

WSarnFirmwareUpdater::WSarnFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                            Timing waits)
    : WirelessModelUpdater (d, t, data, maker, { { 86, 88 }, "WSarn_1.33_f0cc905.zip", { "wsarn_rx", "_ota" }, { "wsarn_tx", "_ota" } },
                            waits)
{
}

//==============================================================================
WLumo2FirmwareUpdater::WLumo2FirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 maker,
                                              Timing waits)
    : WirelessModelUpdater (d, t, data, maker, { { 30, 31, 45, 46, 41, 42 }, currentArchiveName, {}, {} }, waits)
{
}

WLumo2FirmwareUpdater::~WLumo2FirmwareUpdater()
{
    stopWorker();
}

void WLumo2FirmwareUpdater::readDevice()
{
    const auto info = hidDevices->getDeviceInfo (getWorkerDeviceId());

    if (! info.has_value())
        return;

    const int pid = info->productId;
    const auto version = info->firmwareVersion;
    const bool lumo2 = pid == 30 || pid == 31 || pid == 45 || pid == 46;

    isLumo25 = pid == 41 || pid == 42;
    belowTwo = lumo2 && version < FirmwareVersion { 2, 0, 0 };
    atLeast193 = lumo2 && version >= FirmwareVersion { 1, 9, 3 };
}

void WLumo2FirmwareUpdater::prepareFirmware (int id)
{
    WirelessFirmwareUpdater::prepareFirmware (id);

    if (isRunning())
        return;

    const auto info = hidDevices->getDeviceInfo (id);
    archive.reset();
    archive25.reset();
    interimArchive.reset();

    if (info.has_value() && (info->productId == 41 || info->productId == 42))
    {
        archive25 = openArchive (id, lumo25ArchiveName);
    }
    else
    {
        // The intermediate archive is never downloaded.
        if (info.has_value() && info->firmwareVersion < FirmwareVersion { 2, 0, 0 })
            if (auto stream = getBuiltInArchive (interimArchiveName))
                interimArchive = std::make_unique<juce::ZipFile> (stream.release(), true);

        archive = openArchive (id, currentArchiveName);
    }

    firmwareReady();
}

void WLumo2FirmwareUpdater::startUpdate()
{
    interimPass = false;
    secondPass = false;
    WirelessFirmwareUpdater::startUpdate();
    readDevice();
}

bool WLumo2FirmwareUpdater::supportsDevice (int id)
{
    if (! WirelessModelUpdater::supportsDevice (id))
        return false;

    // A unit below 2.0.0 first needs the intermediate archive, without which it is never
    // put into update mode.
    const auto info = hidDevices->getDeviceInfo (id);
    const bool lumo25 = info->productId == 41 || info->productId == 42;
    return lumo25 || info->firmwareVersion >= FirmwareVersion { 2, 0, 0 } || interimArchive != nullptr;
}

juce::ZipFile* WLumo2FirmwareUpdater::getArchive()
{
    if (isLumo25)
        return archive25.get();

    return interimPass ? interimArchive.get() : archive.get();
}

void WLumo2FirmwareUpdater::beforeUpdateMode()
{
    readDevice();
}

void WLumo2FirmwareUpdater::selectPass (int)
{
    interimPass = belowTwo && ! secondPass;
}

void WLumo2FirmwareUpdater::passFinished (bool anotherPass)
{
    secondPass = anotherPass;

    if (! anotherPass)
        interimPass = false;
}

juce::StringArray WLumo2FirmwareUpdater::getNordicRxImageNames()
{
    return isLumo25 || (! interimPass && atLeast193) ? juce::StringArray { "wlumo2.5_nordic_rx" } : juce::StringArray { "nRF52Fp" };
}

juce::StringArray WLumo2FirmwareUpdater::getNordicTxImageNames()
{
    return isLumo25 || (! interimPass && atLeast193) ? juce::StringArray { "wlumo2.5_nordic_tx" } : juce::StringArray { "nRF52Pp" };
}

juce::StringArray WLumo2FirmwareUpdater::getMainRxImageNames()
{
    return isLumo25 ? juce::StringArray { "wlumo25_rx", "_ota" } : juce::StringArray { "wlumo2_rx", "_ota" };
}

juce::StringArray WLumo2FirmwareUpdater::getMainTxImageNames()
{
    return isLumo25 ? juce::StringArray { "wlumo25_tx", "_ota" } : juce::StringArray { "wlumo2_tx", "_ota" };
}

juce::StringArray WLumo2FirmwareUpdater::getFlashRxImageNames()
{
    return ! atLeast193 || interimPass ? juce::StringArray { "VeskoFp", "-no-nrf" } : juce::StringArray { "TrinaRx" };
}

juce::StringArray WLumo2FirmwareUpdater::getFlashTxImageNames()
{
    return ! atLeast193 || interimPass ? juce::StringArray { "VeskoPp", "-no-nrf" } : juce::StringArray { "TrinaTx" };
}
