#include "app/shell/sidebar/DeviceList.h"

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/UsbDetection.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/pictures/DevicePictures.h"

#include <algorithm>

namespace
{
    template <typename T>
    bool contains (const std::vector<T>& list, const T& value)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }

    bool isRxBadgeKind (int kind)
    {
        return kind == 5 || kind == 7 || kind == 10 || kind == 13 || kind == 19;
    }

    bool isTxBadgeKind (int kind)
    {
        return kind == 6 || kind == 8 || kind == 11 || kind == 12 || kind == 14 || kind == 20;
    }

    /** The product whose picture stands for the kind; 0 for the kinds drawn another way. */
    int representativeProductCode (int kind)
    {
        // clang-format off
        switch (kind)
        {
            case 1:  return 48;   case 2:  return 79;   case 3:  return 56;
            case 5:  return 46;   case 6:  return 45;   case 7:  return 70;
            case 8:  return 68;   case 9:  return 90;   case 10: return 88;
            case 11: return 86;   case 12: return 95;   case 13: return 97;
            case 14: return 99;   case 15: return 106;  case 16: return 105;
            case 19: return 112;  case 20: return 110;  case 24: return 35;
            case 25: return 28;   case 26: return 51;   case 27: return 53;
            case 28: return 58;   case 29: return 62;   case 30: return 74;
            case 31: return 76;
            default: return 0;
        }
        // clang-format on
    }
}

std::vector<DeviceUID> buildDeviceList (Session& session, HidDevices& hidDevices, Usb::FilteredDetector& usbMonitor)
{
    const auto attachedIds = session.attachedDeviceIds();
    auto hidIds = hidDevices.getDeviceIds();

    // The session's keys that stand for a device in service or still on the bus.
    std::vector<DeviceUID> sessionKeys;

    for (const auto& key : session.getConnectedDeviceUIDs())
    {
        if (isTransmitterThroughReceiverKind (key.kind))
            continue;

        if (key.kind == DeviceKind::videoConsole || contains (hidIds, (int) key.id) || contains (attachedIds, (int) key.id))
            sessionKeys.push_back (key);
    }

    auto heldBySession = [&sessionKeys] (int id) { return std::any_of (sessionKeys.begin(), sessionKeys.end(), [id] (const DeviceUID& k) { return k.id == id; }); };

    std::erase_if (hidIds, heldBySession);

    // A device still telling whether it needs an update is neither in service nor held back:
    // listed now it would show as an update tile, whose press opens the update window, and
    // the user's press would be lost once it is taken up. It is listed once it has answered.
    std::erase_if (hidIds, [&session] (int id) { return session.isAskingWhetherUpdateNeeded (id); });

    auto& discovery = session.getVideoConsoles().getDiscovery();
    auto consoleIds = session.getVideoConsoles().getDiscoveryOrder();

    juce::StringArray consoleSerials;

    for (auto id : consoleIds)
        if (auto record = discovery.findDevice (id))
            consoleSerials.add (record->serialNumber);

    std::vector<DeviceUID> list;
    juce::StringArray placeholderSerials;

    for (const auto& device : usbMonitor.getDevices())
    {
        if (! device.description.containsIgnoreCase ("usbncm"))
            continue;

        const auto discovered = std::any_of (consoleSerials.begin(), consoleSerials.end(), [&device] (const juce::String& s) { return device.parentId.startsWithIgnoreCase (s); });

        if (discovered || placeholderSerials.contains (device.parentId))
            continue;

        list.push_back (usbVideoConsolePlaceholderUID);
        placeholderSerials.add (device.parentId);
    }

    std::erase_if (consoleIds, heldBySession);

    const auto sessionHasConsole = std::any_of (sessionKeys.begin(), sessionKeys.end(),
                                                [] (const DeviceUID& k) { return isConsoleKind (k.kind); });

    for (auto id : hidIds)
    {
        const auto info = hidDevices.getDeviceInfo (id);

        if (! info.has_value())
            continue;

        const auto key = makeDeviceUID (*info, id);

        if (isConsoleKind (key.kind) && sessionHasConsole)
            continue;

        list.push_back (key);
    }

    for (auto id : consoleIds)
        if (discovery.findDevice (id).has_value())
            list.push_back ({ id, DeviceKind::videoConsole });

    list.insert (list.end(), sessionKeys.begin(), sessionKeys.end());
    return list;
}

juce::String getDefaultDeviceName (const juce::String& name, int kind)
{
    if (name.isNotEmpty())
        return name;

    // clang-format off
    switch (kind)
    {
        case 5: case 6:   return "Wireless LUMO II";
        case 7: case 8:   return "Wireless PESKA";
        case 10: case 11: return "Wireless SARN";
        case 12: case 13: return "Wireless LUMO";
        case 14:          return "Quillet";
        case 15: case 16: return "Wireless Dravik";
        case 19: case 20: return "ZORVLink II";
        case 32:          return "VelmaroZephan";
        default:          return name;
    }
    // clang-format on
}

juce::String getRxTxLabel (int kind)
{
    if (isRxBadgeKind (kind))
        return "RX";

    if (isTxBadgeKind (kind))
        return "TX";

    return {};
}

std::unique_ptr<juce::Drawable> createRxTxBadgeDrawable (int kind)
{
    if (isRxBadgeKind (kind))
        return VelmaroResources::createDrawable ("sidebar/badge-rx.svg");

    if (isTxBadgeKind (kind))
        return VelmaroResources::createDrawable ("sidebar/badge-tx.svg");

    return {};
}

std::unique_ptr<juce::Drawable> createDeviceKindDrawable (DeviceUID uid, HidDevices& hidDevices, Session& session)
{
    if (uid.kind == DeviceKind::storageVolume)
        return VelmaroResources::createDrawable ("sidebar/usb-drive.svg");

    if (uid.kind == DeviceKind::videoConsole)
    {
        const auto variant = (int) session.findSessionInfo (uid).video.boardModel.get();
        return createProductBannerDrawable (variant != 0);
    }

    if (const auto code = representativeProductCode (uid.kind); code != 0)
        return createDeviceDrawable (code);

    if (const auto info = hidDevices.getDeviceInfo (uid.id))
        return createDeviceDrawable (info->productId);

    return {};
}

bool showsBattery (int kind)
{
    return kind >= 5 && kind <= 23 && kind != 9 && kind != 15;
}

bool hasSettingsButton (int kind)
{
    return kind == 6 || kind == 11 || kind == 12 || kind == 14 || kind == 16 || kind == 21;
}
