#include "transport/hid/HidModels.h"

#include "model/tables/ConsoleProductIds.h"
#include "model/tables/UsbProductNames.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>

namespace
{
    enum class Vendor
    {
        maker,
        second
    };

    struct ModelRow
    {
        Vendor vendor;
        std::uint16_t productId;
        std::uint16_t altProductId;
    };

    constexpr std::uint16_t none = 0xFFFF;

    // In the order lookups walk it; a row's name is its product id's in the shared table.
    constexpr ModelRow masterRows[] = {
        { Vendor::maker, 0x08, 0x09 },
        { Vendor::maker, 0x0A, 0x0B },
        { Vendor::maker, 0x03, 0x04 },
        { Vendor::maker, 0x15, 0x16 },
        { Vendor::maker, 0x1A, 0x1B },
        { Vendor::maker, 0x1E, none },
        { Vendor::maker, 0x1F, none },
        { Vendor::maker, 0x2D, none },
        { Vendor::maker, 0x2E, none },
        { Vendor::maker, 0x29, none },
        { Vendor::maker, 0x2A, none },
        { Vendor::maker, 0x44, none },
        { Vendor::maker, 0x46, none },
        { Vendor::maker, 0x3C, 0x3D },
        { Vendor::maker, 0x56, none },
        { Vendor::maker, 0x58, none },
        { Vendor::maker, 0x5F, none },
        { Vendor::maker, 0x61, none },
        { Vendor::maker, 0x63, none },
        { Vendor::maker, 0x69, none },
        { Vendor::maker, 0x6A, none },
        { Vendor::maker, 0x7D, none },
        { Vendor::maker, 0x81, none },
        { Vendor::maker, 0x6E, none },
        { Vendor::maker, 0x70, none },
        { Vendor::maker, 0x22, none },
        { Vendor::maker, 0x1C, 0x1D },
        { Vendor::maker, 0x23, none },
        { Vendor::maker, 0x33, 0x34 },
        { Vendor::maker, 0x30, none },
        { Vendor::maker, 0x37, none },
        { Vendor::maker, 0x72, none },
        { Vendor::maker, 0x78, none },
        { Vendor::maker, 0x4F, none },
        { Vendor::maker, 0x50, none },
        { Vendor::maker, 0x73, none },
        { Vendor::maker, 0x79, none },
        { Vendor::maker, 0x3A, 0x3B },
        { Vendor::maker, 0x3E, 0x3F },
        { Vendor::maker, 0x35, 0x36 },
        { Vendor::maker, 0x4A, 0x4B },
        { Vendor::maker, 0x4C, 0x4D },
        { Vendor::maker, 0x54, 0x4D },
        { Vendor::maker, 0x38, none },
        { Vendor::maker, 0x55, none },
        { Vendor::maker, 0x5A, 0x5B },
        { Vendor::maker, 0x65, 0x67 },
        { Vendor::maker, 0x7A, 0x7B },
        { Vendor::second, 0x3D, none },
    };

    static_assert (std::all_of (std::begin (masterRows), std::end (masterRows),
                                [] (const ModelRow& row) { return UsbProductNames::nameOf (row.productId, &UsbProductNames::Row::registry) != nullptr; }),
                   "every admitted model has a name");

    // The lists are set at start-up and read from any thread afterwards; the lock keeps a
    // late rebuild (tests do that) from tearing a lookup.
    struct ModelLists
    {
        std::mutex lock;
        HidVendorIds vendorIds;
        std::vector<AdmittedModel> master;
        std::vector<AdmittedModel> admitted;

        ModelLists()
        {
            master = buildMasterModelList (vendorIds);
            admitted = master;
        }
    };

    ModelLists& lists()
    {
        static ModelLists instance;
        return instance;
    }

    template <typename Fn>
    auto withFirstMatch (std::uint16_t vid, std::uint16_t pid, Fn&& fn)
    {
        auto& l = lists();
        std::scoped_lock sl (l.lock);
        auto it = std::find_if (l.admitted.begin(), l.admitted.end(),
                                [&] (const AdmittedModel& m) { return m.matches (vid, pid); });
        return fn (it != l.admitted.end() ? &*it : nullptr);
    }

    bool isOneOf (std::uint16_t productId, std::initializer_list<std::uint16_t> ids)
    {
        return std::find (ids.begin(), ids.end(), productId) != ids.end();
    }
}

std::vector<AdmittedModel> buildMasterModelList (const HidVendorIds& vendorIds)
{
    std::vector<AdmittedModel> models;
    models.reserve (std::size (masterRows));

    for (auto& row : masterRows)
        models.push_back ({ row.vendor == Vendor::maker ? vendorIds.maker : vendorIds.second,
                            row.productId, row.altProductId, UsbProductNames::nameOf (row.productId, &UsbProductNames::Row::registry) });

    return models;
}

void setHidVendorIds (const HidVendorIds& vendorIds)
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);
    l.vendorIds = vendorIds;
    l.master = buildMasterModelList (vendorIds);
    l.admitted = l.master;
}

HidVendorIds getHidVendorIds()
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);
    return l.vendorIds;
}

std::vector<AdmittedModel> getMasterModels()
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);
    return l.master;
}

std::vector<AdmittedModel> getAdmittedModels()
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);
    return l.admitted;
}

void rebuildAdmittedModelList (const std::vector<std::uint16_t>& productIds)
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);
    l.admitted.clear();

    for (auto pid : productIds)
    {
        auto it = std::find_if (l.master.begin(), l.master.end(),
                                [pid] (const AdmittedModel& m) { return m.productId == pid; });

        if (it != l.master.end())
            l.admitted.push_back (*it);
    }
}

bool isAdmittedModel (std::uint16_t vendorId, std::uint16_t productId)
{
    return withFirstMatch (vendorId, productId, [] (const AdmittedModel* m) { return m != nullptr; });
}

bool isAdmittedInterface (std::uint16_t vendorId, std::uint16_t productId, std::uint16_t usagePage)
{
    if (! isAdmittedModel (vendorId, productId))
        return false;

    return usagePage == 0xFF00
        || ((productId == ConsoleProductIds::mainConsole[0] || productId == ConsoleProductIds::compactConsole[0]) && usagePage == 0x00FF);
}

juce::String getModelName (std::uint16_t vendorId, std::uint16_t productId)
{
    return withFirstMatch (vendorId, productId,
                           [] (const AdmittedModel* m) { return m != nullptr ? m->name : juce::String(); });
}

std::uint16_t getAltProductId (std::uint16_t vendorId, std::uint16_t productId)
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);

    for (auto& m : l.admitted)
        if (m.vendorId == vendorId && m.productId == productId)
            return m.altProductId == 0xFFFF ? 0 : m.altProductId;

    return 0;
}

bool isAdmittedAltProductId (std::uint16_t vendorId, std::uint16_t productId)
{
    auto& l = lists();
    std::scoped_lock sl (l.lock);

    return std::any_of (l.admitted.begin(), l.admitted.end(), [&] (const AdmittedModel& m) { return m.vendorId == vendorId && m.altProductId != 0xFFFF && m.altProductId == productId; });
}

//==============================================================================
bool isMainConsoleProductId (std::uint16_t pid) { return ConsoleProductIds::isMainConsole (pid); }
bool isCompactConsoleProductId (std::uint16_t pid) { return ConsoleProductIds::isCompactConsole (pid); }
bool isStreamerProductId (std::uint16_t pid) { return ConsoleProductIds::isStreamerConsole (pid); }
bool isConsoleProductId (std::uint16_t pid) { return ConsoleProductIds::isConsole (pid); }

bool isWirelessProductIdA (std::uint16_t pid) { return isOneOf (pid, { 31, 42, 46, 70, 88, 97, 106, 112, 125, 129 }); }
bool isWirelessProductIdB (std::uint16_t pid) { return isOneOf (pid, { 30, 41, 45, 61, 68, 86, 95, 99, 105, 110 }); }
bool isWirelessProductId (std::uint16_t pid) { return isWirelessProductIdA (pid) || isWirelessProductIdB (pid); }
bool isDravikProductId (std::uint16_t pid) { return isOneOf (pid, { 105, 106, 125, 129 }); }

juce::String companionInterfaceName (std::uint16_t productId)
{
    if (isOneOf (productId, { 31, 35, 42, 46, 70, 88, 97, 106, 112, 125, 129 }))
        return "MI_01";

    if (productId == ConsoleProductIds::mainConsole[0])
        return "MI_03";

    return "MI_00";
}

int hashDeviceIdentity (std::uint16_t vendorId, std::uint16_t productId, const juce::String& serialNumber)
{
    const auto text = juce::String (vendorId) + "#" + juce::String (productId) + "#" + serialNumber;
    const auto* bytes = text.toRawUTF8();

    std::uint64_t hash = 0xcbf29ce484222325ull;

    for (auto* p = bytes; *p != 0; ++p)
    {
        hash ^= (std::uint8_t) *p;
        hash *= 0x100000001b3ull;
    }

    return (int) (std::uint32_t) (hash & 0xffffffffull);
}
