#pragma once

#include "updates/firmware/wireless/WirelessFirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** A wireless product line's updater: the product ids it takes, its archive (the verified
    download for the device, or else the line's built-in archive), and its main image names.
    Everything else is the base's. */
class WirelessModelUpdater : public WirelessFirmwareUpdater
{
public:
    struct Line
    {
        std::vector<int> productIds;
        /** The built-in archive's file name. */
        juce::String builtInArchive;
        juce::StringArray mainRx, mainTx;
    };

    WirelessModelUpdater (FirmwareDevices* devices, juce::TimeSliceThread* thread, FirmwareDataOTA* firmwareData,
                          juce::uint16 makerVendorId, Line line, Timing waits = {});
    ~WirelessModelUpdater() override;

    void prepareFirmware (int deviceId) override;
    bool supportsDevice (int deviceId) override;
    juce::ZipFile* getArchive() override { return archive.get(); }
    juce::StringArray getMainRxImageNames() override { return line.mainRx; }
    juce::StringArray getMainTxImageNames() override { return line.mainTx; }

protected:
    /** The download for the device when there is one, else the named built-in archive; null
        when neither is there. */
    std::unique_ptr<juce::ZipFile> openArchive (int deviceId, const juce::String& builtInName);

    const Line line;
    std::unique_ptr<juce::ZipFile> archive;
};

class VantorelIIFirmwareUpdater : public WirelessModelUpdater
{
public:
    VantorelIIFirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, Timing waits = {});
};

/** Its products are both transmitters, so only the transmitter image lists are used. */
class QuilletFirmwareUpdater : public WirelessModelUpdater
{
public:
    QuilletFirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, bool torvenVariant,
                            Timing waits = {});
};

class WLumo3FirmwareUpdater : public WirelessModelUpdater
{
public:
    WLumo3FirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, Timing waits = {});
};

class WPeskaFirmwareUpdater : public WirelessModelUpdater
{
public:
    WPeskaFirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, Timing waits = {});
};

class WSarnFirmwareUpdater : public WirelessModelUpdater
{
public:
    WSarnFirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, Timing waits = {});
};

/** The LUMO II line: the LUMO 2.5 units (41, 42) run one pass from their own archive without
    the flash loader; the others run the flash loader, and below 2.0.0 first a pass from the
    intermediate archive. */
class WLumo2FirmwareUpdater : public WirelessModelUpdater
{
public:
    static constexpr const char* currentArchiveName = "WLumo2_2.50_ee7582e.zip";
    static constexpr const char* lumo25ArchiveName = "WLumo25_2.50_ee7582e.zip";
    static constexpr const char* interimArchiveName = "WLumo2_1.93.zip";

    WLumo2FirmwareUpdater (FirmwareDevices*, juce::TimeSliceThread*, FirmwareDataOTA*, juce::uint16 makerVendorId, Timing waits = {});
    ~WLumo2FirmwareUpdater() override;

    void prepareFirmware (int deviceId) override;
    void startUpdate() override;
    bool supportsDevice (int deviceId) override;
    juce::ZipFile* getArchive() override;

    void beforeUpdateMode() override;
    void selectPass (int role) override;
    void passFinished (bool anotherPass) override;
    bool needsStartCommand() override { return ! isLumo25 && belowTwo; }
    bool getOpenFlag() override { return isLumo25; }
    bool needsNordicPrepare() override { return isLumo25; }
    bool waitsAfterSwitch() override { return isLumo25; }
    bool needsFlashLoader() override { return ! isLumo25; }
    bool needsAnotherPass() override { return interimPass && ! secondPass; }

    juce::StringArray getNordicRxImageNames() override;
    juce::StringArray getNordicTxImageNames() override;
    juce::StringArray getMainRxImageNames() override;
    juce::StringArray getMainTxImageNames() override;
    juce::StringArray getFlashRxImageNames() override;
    juce::StringArray getFlashTxImageNames() override;

private:
    void readDevice();

    std::unique_ptr<juce::ZipFile> archive25, interimArchive;
    std::atomic<bool> interimPass { false }, secondPass { false }, isLumo25 { false }, belowTwo { false }, atLeast193 { false };
};
