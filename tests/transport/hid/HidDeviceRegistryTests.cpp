#include "transport/hid/HidTestFixture.h"

#include "engine/FirmwareVersionTable.h"

using hidtest::HidRegistryFixture;

TEST (HidDeviceIdentity, DeviceIdIsLow32BitsOfFnv1aOfVendorProductSerial)
{
    // "4660#48#A1" hashed by 64-bit FNV-1a, low 32 bits as a signed int.
    EXPECT_EQ (hashDeviceIdentity (4660, 48, "A1"), -125685715);
    // Without a serial the text ends in "#", so two such devices of one model collide.
    EXPECT_EQ (hashDeviceIdentity (4660, 48, ""), -1389892645);
    EXPECT_NE (hashDeviceIdentity (4660, 49, "A1"), hashDeviceIdentity (4660, 48, "A1"));
}

TEST (HidModelList, ClassificationHelpersFollowTheirProductTables)
{
    struct Case
    {
        std::uint16_t pid;
        bool console, main, compact, streamer, wirelessA, wirelessB, dravik;
    };

    const Case cases[] = {
        { 0x30, true, true, false, false, false, false, false },
        { 0x78, true, true, false, false, false, false, false },
        { 0x4F, true, false, true, false, false, false, false },
        { 0x79, true, false, true, false, false, false, false },
        { 0x38, true, false, false, true, false, false, false },
        { 0x55, true, false, false, true, false, false, false },
        { 31, false, false, false, false, true, false, false },
        { 106, false, false, false, false, true, false, true },
        { 105, false, false, false, false, false, true, true },
        { 61, false, false, false, false, false, true, false },
        { 0x33, false, false, false, false, false, false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.pid);
        EXPECT_EQ (isConsoleProductId (c.pid), c.console);
        EXPECT_EQ (isMainConsoleProductId (c.pid), c.main);
        EXPECT_EQ (isCompactConsoleProductId (c.pid), c.compact);
        EXPECT_EQ (isStreamerProductId (c.pid), c.streamer);
        EXPECT_EQ (isWirelessProductIdA (c.pid), c.wirelessA);
        EXPECT_EQ (isWirelessProductIdB (c.pid), c.wirelessB);
        EXPECT_EQ (isWirelessProductId (c.pid), c.wirelessA || c.wirelessB);
        EXPECT_EQ (isDravikProductId (c.pid), c.dravik);
    }

    EXPECT_EQ (companionInterfaceName (35), "MI_01");
    EXPECT_EQ (companionInterfaceName (129), "MI_01");
    EXPECT_EQ (companionInterfaceName (0x30), "MI_03");
    EXPECT_EQ (companionInterfaceName (0x4F), "MI_00");
}

TEST_F (HidRegistryFixture, MasterListLookupsMatchProductOrAlternate)
{
    const auto maker = getHidVendorIds().maker;
    const auto second = getHidVendorIds().second;

    EXPECT_EQ (getMasterModels().size(), 49u);
    EXPECT_EQ (getModelName (maker, 0x33), "Bensa-100");
    EXPECT_EQ (getModelName (maker, 0x34), "Bensa-100");
    EXPECT_EQ (getModelName (second, 0x3D), "TORVEN TX");
    // The maker's 0x3D is the alternate of "KV5 Digital", which comes first.
    EXPECT_EQ (getModelName (maker, 0x3D), "KV5 Digital");
    EXPECT_EQ (getModelName (maker + 1, 0x33), "");

    EXPECT_EQ (getAltProductId (maker, 0x33), 0x34);
    EXPECT_EQ (getAltProductId (maker, 0x34), 0);   // only an exact productId has an alternate
    EXPECT_EQ (getAltProductId (maker, 0x30), 0);   // none
    EXPECT_EQ (getAltProductId (maker, 0x54), 0x4D);
    EXPECT_TRUE (isAdmittedAltProductId (maker, 0x4D));
    EXPECT_FALSE (isAdmittedAltProductId (maker, 0x33));
    EXPECT_FALSE (isAdmittedAltProductId (second, 0x3D));
}

TEST_F (HidRegistryFixture, AdmissionFollowsModelListAndUsagePageRule)
{
    resetFirmwareVersionTable (makeStartupFirmwareVersionRows ({}, {}, {}));
    const auto maker = getHidVendorIds().maker;

    struct Case
    {
        std::uint16_t vid, pid;
        std::vector<std::uint16_t> pages;
        bool admitted;
        std::uint16_t page;
        const char* name;
    };

    const Case cases[] = {
        { maker, 0x30, { 0xFF00 }, true, 0xFF00, "Velmaro Tarsen II" },
        { maker, 0x30, { 0x00FF }, true, 0x00FF, "Velmaro Tarsen II" },
        { maker, 0x4F, { 0x00FF }, true, 0x00FF, "Velmaro BRISA" },
        { maker, 0x37, { 0x00FF }, false, 0, "" },
        { maker, 0x38, { 0x000C, 0xFF00 }, true, 0xFF00, "Plektra" },   // second collection admits it
        { maker, 0x55, { 0x0001 }, false, 0, "" },
        { maker, 0x72, {}, false, 0, "" },                                 // descriptor unreadable
        { maker, 0x08, { 0xFF00 }, false, 0, "" },                         // not in the cut-down list
        { (std::uint16_t) (maker + 7), 0x30, { 0xFF00 }, false, 0, "" },   // another vendor
    };

    std::vector<std::pair<const Case*, juce::String>> paths;

    for (auto& c : cases)
    {
        auto spec = console ("S" + juce::String (paths.size()), c.pid);
        spec.vendorId = c.vid;
        spec.usagePages = c.pages;
        paths.emplace_back (&c, bus->plug (spec)->getPath());
    }

    auto& registry = makeRegistry();

    for (auto& [c, path] : paths)
    {
        SCOPED_TRACE (path.toStdString());
        std::optional<HidDeviceInfo> found;

        for (auto id : registry.getDeviceIds())
            if (auto info = registry.getDeviceInfo (id); info && info->path == path)
                found = info;

        ASSERT_EQ (found.has_value(), c->admitted);

        if (found)
        {
            EXPECT_EQ (found->usagePage, c->page);
            EXPECT_EQ (found->name, c->name);
        }
    }
}

TEST_F (HidRegistryFixture, FirmwareTableResetAdmitsOnlyTheConsoleFamilies)
{
    resetFirmwareVersionTable (makeStartupFirmwareVersionRows ({}, {}, {}));

    std::vector<juce::String> names;
    std::vector<std::uint16_t> pids;

    for (auto& m : getAdmittedModels())
    {
        pids.push_back (m.productId);
        names.push_back (m.name);
    }

    EXPECT_EQ (pids, (std::vector<std::uint16_t> { 0x30, 0x37, 0x72, 0x78, 0x4F, 0x50, 0x73, 0x79, 0x38, 0x55 }));
    EXPECT_EQ (names.front(), "Velmaro Tarsen II");
    EXPECT_EQ (names.back(), "Plektra");

    // Alternates are not matched, unknown ids add nothing, and an empty list admits nothing.
    HidDevices::rebuildAdmittedModels ({ 0x34, 0x4D, 0x33, 0x99 });
    ASSERT_EQ (getAdmittedModels().size(), 1u);
    EXPECT_EQ (getAdmittedModels()[0].name, "Bensa-100");

    HidDevices::rebuildAdmittedModels ({});
    bus->plug (console());
    auto& registry = makeRegistry();
    registry.scanDevices();
    EXPECT_TRUE (registry.getDeviceIds().empty());
    EXPECT_TRUE (events.empty());
}

TEST_F (HidRegistryFixture, FirstScanFillsTheRegistryWithoutAnyoneHearing)
{
    auto spec = console ("A1");
    bus->plug (spec);

    auto& registry = makeRegistry();

    EXPECT_EQ (registry.getDeviceIds(), std::vector<int> { idOf (spec) });
    EXPECT_TRUE (events.empty());

    auto info = registry.getDeviceInfo (idOf (spec));
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->serialNumber, "A1");
    EXPECT_EQ (info->name, "Velmaro Tarsen II");
    EXPECT_EQ (info->versionMajor, 0x01);
    EXPECT_EQ (info->versionMinor, 0x2);
    EXPECT_EQ (info->versionPatch, 0x3);
    EXPECT_FALSE (registry.getDeviceInfo (12345).has_value());
}

TEST_F (HidRegistryFixture, ScanAnnouncesRemovalsFirstThenAdditionsInEnumerationOrder)
{
    auto a = bus->plug (console ("A"));
    auto b = bus->plug (console ("B"));
    auto c = bus->plug (console ("C"));
    auto& registry = makeRegistry();

    bus->unplug (a);
    auto e = bus->plug (console ("E"));
    bus->unplug (c);
    auto d = bus->plug (console ("D"));

    registry.scanDevices();

    const std::vector<int> gone { idOf (a->getSpec()), idOf (c->getSpec()) };
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0], removed (std::min (gone[0], gone[1])));
    EXPECT_EQ (events[1], removed (std::max (gone[0], gone[1])));
    EXPECT_EQ (events[2], added (idOf (e->getSpec())));
    EXPECT_EQ (events[3], added (idOf (d->getSpec())));

    auto expected = std::vector<int> { idOf (b->getSpec()), idOf (d->getSpec()), idOf (e->getSpec()) };
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (registry.getDeviceIds(), expected);

    // Nothing changed: nothing is announced.
    events.clear();
    registry.scanDevices();
    EXPECT_TRUE (events.empty());
}

TEST_F (HidRegistryFixture, ReplugUnderNewPathKeepsItsId)
{
    auto first = bus->plug (console ("SER-9"));
    auto& registry = makeRegistry();
    const auto id = idOf (first->getSpec());

    bus->unplug (first);
    auto again = bus->plug (console ("SER-9"));
    ASSERT_NE (again->getPath(), first->getPath());

    registry.scanDevices();

    EXPECT_EQ (events, (std::vector<std::string> { removed (id), added (id) }));
    EXPECT_EQ (registry.getDeviceInfo (id)->path, again->getPath());
}

TEST_F (HidRegistryFixture, UpdateModeShowsAlternateProductIdUnderNewIdAndSameName)
{
    auto normal = bus->plug (console ("MIC1", 0x33));
    auto& registry = makeRegistry();
    const auto normalId = idOf (normal->getSpec());
    ASSERT_EQ (registry.getDeviceIds(), std::vector<int> { normalId });

    bus->unplug (normal);
    auto updating = bus->plug (console ("MIC1", 0x34));
    registry.scanDevices();

    const auto updatingId = idOf (updating->getSpec());
    EXPECT_NE (updatingId, normalId);
    EXPECT_EQ (events, (std::vector<std::string> { removed (normalId), added (updatingId) }));
    EXPECT_EQ (registry.getDeviceInfo (updatingId)->name, "Bensa-100");
    EXPECT_EQ (registry.getDeviceInfo (updatingId)->productId, 0x34);
}

TEST_F (HidRegistryFixture, InterfacesSharingAnIdAreAnnouncedOncePerArrival)
{
    auto first = bus->plug (console ("TWIN"));
    auto second = bus->plug (console ("TWIN"));
    const auto id = idOf (first->getSpec());

    auto& registry = makeRegistry();
    bus->unplug (second);
    auto third = bus->plug (console ("TWIN"));
    registry.scanDevices();

    // The announced interface left, so the id went; both remaining interfaces arrive with
    // it again, the later one's information replacing the earlier.
    EXPECT_EQ (events, (std::vector<std::string> { removed (id), added (id), added (id) }));
    EXPECT_EQ (registry.getDeviceInfo (id)->path, third->getPath());

    // The shadowed interface is not announced again on every scan.
    events.clear();

    for (int i = 0; i < 5; ++i)
        registry.scanDevices();

    EXPECT_TRUE (events.empty());

    // A new twin arriving is announced once.
    auto fourth = bus->plug (console ("TWIN"));
    registry.scanDevices();
    registry.scanDevices();
    EXPECT_EQ (events, (std::vector<std::string> { added (id) }));
    EXPECT_EQ (registry.getDeviceInfo (id)->path, fourth->getPath());

    // The shadowed one leaving changes nothing anyone hears about.
    events.clear();
    bus->unplug (first);
    registry.scanDevices();
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (registry.getDeviceIds(), std::vector<int> { id });
}

TEST_F (HidRegistryFixture, FailedEnumerationRemovesAllAndNextScanAddsThemBack)
{
    auto a = bus->plug (console ("A"));
    auto& registry = makeRegistry();
    const auto id = idOf (a->getSpec());

    bus->setEnumerationFails (true);
    registry.scanDevices();
    EXPECT_TRUE (registry.getDeviceIds().empty());

    bus->setEnumerationFails (false);
    registry.scanDevices();
    EXPECT_EQ (events, (std::vector<std::string> { removed (id), added (id) }));
}

TEST_F (HidRegistryFixture, RemovedDeviceComesBackAtNextScanWhenStillPresent)
{
    auto a = bus->plug (console ("A"));
    auto& registry = makeRegistry();
    const auto id = idOf (a->getSpec());
    registry.openDevice (id);

    registry.removeDevice (id);
    EXPECT_FALSE (registry.getDeviceInfo (id).has_value());
    EXPECT_EQ (registry.getOpenCount (id), 0);
    EXPECT_EQ (a->getOpenHandleCount(), 0);

    registry.scanDevices();
    EXPECT_EQ (events, (std::vector<std::string> { removed (id), added (id) }));
}

TEST_F (HidRegistryFixture, UnopenableDeviceHasNoSerialAndUnknownVersion)
{
    auto spec = console ("HIDDEN");
    spec.openable = false;
    bus->plug (spec);

    auto& registry = makeRegistry();
    const auto id = hashDeviceIdentity (spec.vendorId, spec.productId, "");

    auto info = registry.getDeviceInfo (id);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->serialNumber, "");
    EXPECT_EQ (info->versionMajor, 255);
    EXPECT_EQ (info->versionMinor, 255);
    EXPECT_EQ (info->versionPatch, 255);
}

TEST_F (HidRegistryFixture, TimerNoticesArrivalsAndRemovalsOnTheMessageThread)
{
    auto& registry = makeRegistry();
    auto a = bus->plug (console ("LIVE"));
    const auto id = idOf (a->getSpec());

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return registry.getDeviceInfo (id).has_value(); }));
    bus->unplug (a);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! registry.getDeviceInfo (id).has_value(); }));
    EXPECT_EQ (events, (std::vector<std::string> { added (id), removed (id) }));
}
