#include "updates/GenericFirmwareUpdater.h"

#include "updates/firmware/usb/DefaultFirmwareUpdater.h"
#include "updates/firmware/usb/OtaFirmwareUpdater.h"
#include "updates/firmware/wireless/WirelessModelUpdaters.h"
#include "updates/manifests/UpdateManifests.h"

#include <algorithm>
#include <utility>

namespace
{
    // The maker's USB microphones and small USB devices, in their application mode and their loader.
    constexpr int loaderUpdatedProducts[] = { 8, 9, 10, 11, 21, 22, 26, 27, 28, 29, 34, 51, 52, 53, 54, 58,
                                              59, 60, 61, 62, 63, 74, 75, 76, 77, 84, 90, 91, 101, 103, 122, 123 };

    bool isLoaderUpdatedProduct (int productId)
    {
        return std::find (std::begin (loaderUpdatedProducts), std::end (loaderUpdatedProducts), productId)
            != std::end (loaderUpdatedProducts);
    }
}

GenericFirmwareUpdater::GenericFirmwareUpdater (FirmwareDevices* d, FirmwareDataOTA* data,
                                                FirmwareVolumes* v, Options o)
    : FirmwareUpdater (data),
      devices (d),
      volumes (v),
      options (std::move (o)),
      updaterThread (std::make_unique<juce::TimeSliceThread> ("Firmware Updater"))
{
    self = this;
    deviceId.changed.connect ([this] (int id) { createUpdaterFor (id); });
    paused.changed.connect ([this] (bool p) { forwardPaused (p); });
    updaterThread->startThread();
}

GenericFirmwareUpdater::~GenericFirmwareUpdater()
{
    // The model updater ends its own waits as it goes; only then is the thread free to stop.
    modelUpdater.reset();
    updaterThread->removeAllClients();
    downloadProgressConnection.disconnect();
    connections.clear();
    updaterThread->stopThread (10000);
}

void GenericFirmwareUpdater::startUpdate()
{
    if (modelUpdater == nullptr)
    {
        failureReason.set (juce::translate ("device not supported"));
        finished (State::Failed);
        return;
    }

    if (std::exchange (resetPending, false))
        resetStarted();

    modelUpdater->flashMode.set (flashMode.get());
    modelUpdater->startUpdate();
}

void GenericFirmwareUpdater::factoryReset()
{
    resetArmed = true;
}

void GenericFirmwareUpdater::prepareFirmware (int id)
{
    if (modelUpdater != nullptr)
        modelUpdater->prepareFirmware (id);
}

void GenericFirmwareUpdater::forceFullUpdate()
{
    if (modelUpdater != nullptr)
        modelUpdater->forceFullUpdate();
}

void GenericFirmwareUpdater::forwardPaused (bool isPaused)
{
    if (modelUpdater != nullptr)
        modelUpdater->paused.set (isPaused);
}

std::unique_ptr<FirmwareUpdater> GenericFirmwareUpdater::buildUpdaterFor (const FirmwareDeviceInfo& info)
{
    if (info.vendorId == options.makerVendorId && isConsoleProduct (info.productId))
        return std::make_unique<Velmaro2FirmwareUpdater> (devices, updaterThread.get(), firmwareData,
                                                          volumes, options.consoleTiming);

    // A test's own updater comes first.
    if (options.modelUpdaterFactory)
        if (auto made = options.modelUpdaterFactory (info, devices, updaterThread.get(), firmwareData))
            return made;

    if (info.vendorId == options.makerVendorId && isLoaderUpdatedProduct (info.productId))
        return std::make_unique<DefaultFirmwareUpdater> (devices, updaterThread.get(), firmwareData, options.makerVendorId,
                                                         options.usbTiming);

    if (info.vendorId == options.makerVendorId && info.productId == OtaFirmwareUpdater::productId)
        return std::make_unique<OtaFirmwareUpdater> (devices, updaterThread.get(), firmwareData, options.makerVendorId,
                                                     options.usbTiming);

    return buildWirelessUpdaterFor (info);
}

std::unique_ptr<FirmwareUpdater> GenericFirmwareUpdater::buildWirelessUpdaterFor (const FirmwareDeviceInfo& info)
{
    auto* const thread = updaterThread.get();
    const auto maker = options.makerVendorId;
    const auto& timing = options.wirelessTiming;

    if (info.vendorId == options.secondVendorId && options.secondVendorId != maker && info.productId == 61)
        return std::make_unique<QuilletFirmwareUpdater> (devices, thread, firmwareData, maker, true, timing);

    if (info.vendorId != maker)
        return nullptr;

    switch (info.productId)
    {
        case 30:
        case 31:
        case 41:
        case 42:
        case 45:
        case 46: return std::make_unique<WLumo2FirmwareUpdater> (devices, thread, firmwareData, maker, timing);
        case 68:
        case 70: return std::make_unique<WPeskaFirmwareUpdater> (devices, thread, firmwareData, maker, timing);
        case 86:
        case 88: return std::make_unique<WSarnFirmwareUpdater> (devices, thread, firmwareData, maker, timing);
        case 95:
        case 97: return std::make_unique<WLumo3FirmwareUpdater> (devices, thread, firmwareData, maker, timing);
        case 99: return std::make_unique<QuilletFirmwareUpdater> (devices, thread, firmwareData, maker, false, timing);
        case 105:
        case 106:
        case 125:
        case 129: return std::make_unique<WDravikFirmwareUpdater> (devices, thread, firmwareData, timing);
        case 110:
        case 112: return std::make_unique<VantorelIIFirmwareUpdater> (devices, thread, firmwareData, maker, timing);
        default: return nullptr;
    }
}

void GenericFirmwareUpdater::createUpdaterFor (int id)
{
    downloadProgressConnection.disconnect();
    connections.clear();

    // An armed reset belongs to the next device named, never to the end of a run.
    const bool resetting = id != -1 && std::exchange (resetArmed, false);
    resetPending = false;

    if (modelUpdater != nullptr)
    {
        modelUpdater->firmwareReady.disconnect_all();
        modelUpdater.reset();
    }

    const auto info = devices->getDeviceInfo (id);

    if (info.has_value())
        modelUpdater = buildUpdaterFor (*info);

    if (modelUpdater == nullptr)
    {
        if (resetting)
            failReset (id);

        return;
    }

    auto& model = *modelUpdater;

    model.firmwareReady.connect ([this] { startUpdate(); });

    if (firmwareData != nullptr)
    {
        connections.emplace_back (firmwareData->downloadStarted.connect ([this] {
            downloadProgressConnection = firmwareData->downloadProgress.changed.connect ([this] (double p) { progress.set (p); });

            if (modelUpdater != nullptr)
                modelUpdater->downloadStateChanged (State::Starting);
        }));
    }

    connections.emplace_back (model.downloadStateChanged.connect ([this] (State s) { downloadStateChanged (s); }));

    if (firmwareData != nullptr)
    {
        connections.emplace_back (firmwareData->downloadFinished.connect ([this] {
            downloadProgressConnection.disconnect();
            prepareFirmware (deviceId.get());
        }));

        connections.emplace_back (firmwareData->noDownloadNeeded.connect ([this, id] { prepareFirmware (id); }));
    }

    connections.emplace_back (model.progress.changed.connect ([this] (double p) { progress.set (p); }));
    connections.emplace_back (model.target.changed.connect ([this] (const juce::String& t) { target.set (t); }));
    connections.emplace_back (model.failureReason.changed.connect ([this] (const juce::String& r) { failureReason.set (r); }));

    // Follows a device that re-enumerated under a new id, without rebuilding anything.
    connections.emplace_back (model.deviceId.changed.connect ([this] (int newId) { deviceId.value = newId; }));

    connections.emplace_back (model.stateChanged.connect ([this] (State s) { stateChanged (s); }));

    // Delivered again through the message queue, so the model updater is never deleted
    // from inside its own signal.
    connections.emplace_back (model.finished.connect ([this] (State s) {
        juce::MessageManager::callAsync ([weak = self, s] {
            auto* g = weak.get();

            if (g == nullptr)
                return;

            // A reset whose update ended before it could start has still begun, and failed.
            const bool resetNeverStarted = std::exchange (g->resetPending, false);

            if (g->deviceId.get() != -1)
                g->deviceId.set (-1);
            else
                g->createUpdaterFor (-1);   // it already followed its own reset to -1

            g->flashMode.set (FlashMode::Normal);

            if (resetNeverStarted)
                g->resetStarted();

            g->finished (s);
        });
    }));

    progress.set (model.progress.get());
    target.set (model.target.get());
    model.flashMode.set (flashMode.get());

    // Before the device is named: an update that needs no download starts as soon as it is.
    if (resetting)
    {
        model.forceFullUpdate();
        resetPending = true;
    }

    // An updater made while the session holds updates starts held too.
    model.paused.set (paused.get());
    model.deviceId.set (deviceId.get());
}

void GenericFirmwareUpdater::failReset (int id)
{
    // Told through the message queue, as a model updater's end is.
    juce::MessageManager::callAsync ([weak = self, id] {
        auto* g = weak.get();

        if (g == nullptr)
            return;

        if (g->deviceId.get() == id)
            g->deviceId.set (-1);

        g->failureReason.set (juce::translate ("device not supported"));
        g->resetStarted();
        g->finished (State::Failed);
    });
}
