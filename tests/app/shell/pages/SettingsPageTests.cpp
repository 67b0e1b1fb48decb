// The settings container on the engine of a simulated HID bus: which model page each kind
// shows, the header, the firmware row against a published version, the save button.

#include "peers/ShellOnSimulatedBus.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "app/Translations.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/session/DeviceKinds.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using namespace std::chrono_literals;

    /** A model page that keeps its device key, as every real page does. */
    struct KeyedPage : juce::Component
    {
        explicit KeyedPage (int height) { setSize (0, height); }
        Property<DeviceUID> key;
    };

    juce::String devicesManifest (const juce::String& object, const juce::String& version)
    {
        return "{\"" + object + "\":{\"main-version\":{\"update-version\":\"" + version + "\"}}}";
    }

    struct SettingsOnSimulatedBus : peers::ShellOnSimulatedBus
    {
        SettingsOnSimulatedBus()
        {
            loadTranslations ("en");
            start();
        }

        ~SettingsOnSimulatedBus()
        {
            page.reset();
            firmware.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        /** The container with every page built up front, or (lazy) with each page built
            when the container first asks for it. */
        SettingsPage& makePage (const juce::String& manifest = {}, bool lazy = false)
        {
            firmware = std::make_unique<FirmwareDataOTA> (true, manifest, juce::String(), juce::String(), false, false);

            SettingsModelPages pages;
            auto add = [this, lazy] (SettingsModelPage& slot, const juce::String& name, int height) {
                auto make = [this, name, height] {
                    auto p = std::make_unique<KeyedPage> (height);
                    byName[name] = p.get();
                    ++builds[name];
                    SettingsModelPage made;
                    made.device = &p->key;
                    made.component = std::move (p);
                    return made;
                };

                if (lazy)
                    slot.build = make;
                else
                    slot = make();
            };

            add (pages.ydMicro, "YdMicro", 300);
            add (pages.vlT2, "VlT2", 0);
            add (pages.clLumo2, "ClLumo2", 300);
            add (pages.kvUsbPlus, "KvUsbPlus", 300);
            add (pages.wLumo2, "WLumo2", 420);
            add (pages.wPeska, "WPeska", 420);
            add (pages.wDravik, "WDravik", 420);
            add (pages.wSarn, "WSarn", 420);
            add (pages.txPairing1, "Pairing1", 90);
            add (pages.txPairing2, "Pairing2", 90);
            add (pages.talvoUsb, "Talvo", 0);
            add (pages.kv1FifthGen, "Kv1", 0);
            add (pages.quenlor, "Quenlor", 0);
            pages.vlT2.shown = &vlT2Shown;
            pages.kvUsbPlus.saveRequested = &saveRequested;
            pages.kvUsbPlus.settingsChanged = &settingsChanged;

            page = std::make_unique<SettingsPage> (session(), *engine->hidDevices, firmware.get(), firmwareUpdateRequested,
                                                   std::move (pages));
            page->setSize (889, 649);
            return *page;
        }

        /** The names of the visible model pages. */
        std::vector<juce::String> visiblePages() const
        {
            std::vector<juce::String> names;

            for (auto& [name, p] : byName)
                if (p->isVisible())
                    names.push_back (name);

            return names;
        }

        std::map<juce::String, KeyedPage*> byName;
        std::map<juce::String, int> builds;
        Property<bool> vlT2Shown { false };
        sigslot::signal_st<> saveRequested, settingsChanged;
        std::unique_ptr<FirmwareDataOTA> firmware;
        std::unique_ptr<SettingsPage> page;
    };
}

TEST (SettingsPage, ShowsExactlyTheKindsPageAndOnlyThatPageFollowsTheDevice)
{
    struct Row
    {
        juce::int32 kind;
        bool inCase;
        std::vector<juce::String> visible;
        bool column;
    };

    const Row rows[] = {
        { 1, false, { "VlT2" }, false },
        { 3, false, { "VlT2" }, false },
        { 5, false, { "WLumo2" }, true },
        { 6, false, { "WLumo2" }, true },
        { 7, false, { "Pairing1", "Pairing2", "WPeska" }, true },
        { 8, false, { "WPeska" }, true },
        { 10, true, { "WSarn" }, true },
        { 10, false, { "Pairing1", "Pairing2", "WSarn" }, true },
        { 13, false, { "Pairing1", "Pairing2", "WSarn" }, true },
        { 14, false, { "WSarn" }, true },
        { 15, false, { "Pairing1", "Pairing2", "WDravik" }, true },
        { 24, false, { "YdMicro" }, true },
        { 25, false, { "ClLumo2" }, true },
        { 27, false, { "KvUsbPlus" }, true },
        { 30, false, { "Talvo" }, false },
        { 31, false, { "Kv1" }, false },
        { 32, false, { "Quenlor" }, false },
        // Kinds without a page: only the header and the firmware row.
        { 9, false, {}, true },
        { 26, false, {}, true },
    };

    for (const bool lazy : { false, true })
    {
        SettingsOnSimulatedBus f;
        auto& page = f.makePage ({}, lazy);
        auto id = 900;

        for (const auto& row : rows)
        {
            ++id;
            auto& entry = f.fillSlot ({ id, row.kind }, "Unit " + juce::String (id));
            entry.wireless.inChargeCase.set (row.inCase);
            const DeviceUID key { id, row.kind };
            page.device.set (key);

            const auto label = "kind " + juce::String (row.kind) + (row.inCase ? " in case" : "") + (lazy ? ", built when shown" : "");
            EXPECT_EQ (f.visiblePages(), row.visible) << label;
            EXPECT_EQ (page.getViewport().isVisible(), row.column) << label;
            EXPECT_EQ (f.vlT2Shown.get(), row.kind <= 3) << label;
            EXPECT_EQ (page.getSaveButton().isVisible(), row.kind == 27) << label;

            for (auto& [name, p] : f.byName)
                EXPECT_EQ (p->key.get(), p->isVisible() ? key : DeviceUID()) << label << " " << name;

            // The pages that fill the container take all of it.
            for (const auto& name : row.visible)
            {
                if (! row.column)
                {
                    EXPECT_EQ (f.byName[name]->getBounds(), page.getLocalBounds()) << label;
                }
            }
        }

        // The null key hides every page and leaves every key null.
        page.device.set (DeviceUID());
        EXPECT_TRUE (f.visiblePages().empty());

        for (auto& [name, p] : f.byName)
            EXPECT_EQ (p->key.get(), DeviceUID()) << name;

        // Each page was built once, whenever it was built.
        for (auto& [name, n] : f.builds)
            EXPECT_EQ (n, 1) << name;
    }
}

TEST (SettingsPage, APageToBuildIsBuiltWhenItsKindFirstShowsAndTakesItsPlaceInTheStack)
{
    SettingsOnSimulatedBus f;
    auto& page = f.makePage ({}, true);
    EXPECT_TRUE (f.builds.empty());
    EXPECT_EQ (page.getPages().wSarn.component, nullptr);

    // A SARN receiver builds its page and the two pairing panels, nothing else.
    f.fillSlot ({ 55, 10 }, "Stage RX");
    page.device.set ({ 55, 10 });
    EXPECT_EQ (f.builds, (std::map<juce::String, int> { { "Pairing1", 1 }, { "Pairing2", 1 }, { "WSarn", 1 } }));
    EXPECT_EQ (f.byName["WSarn"]->getBounds(), juce::Rectangle<int> (0, 0, 889, 420));
    EXPECT_EQ (f.byName["Pairing1"]->getBounds(), juce::Rectangle<int> (471, 0, 208, 90));

    // A page below it in the column, built later, goes below it; the pairing panels stay over
    // the whole-container pages and under the column.
    f.fillSlot ({ 56, 5 }, "Lumo RX");
    page.device.set ({ 56, 5 });
    auto& content = page.getContent();
    EXPECT_LT (content.getIndexOfChildComponent (f.byName["WLumo2"]), content.getIndexOfChildComponent (f.byName["WSarn"]));
    EXPECT_LT (content.getIndexOfChildComponent (&page.getFirmwareTitle()), content.getIndexOfChildComponent (f.byName["WLumo2"]));

    f.fillSlot ({ 57, 32 }, "Zephan");
    page.device.set ({ 57, 32 });
    EXPECT_LT (page.getIndexOfChildComponent (f.byName["Quenlor"]), page.getIndexOfChildComponent (&page.getSaveButton()));
    EXPECT_LT (page.getIndexOfChildComponent (&page.getSaveButton()), page.getIndexOfChildComponent (f.byName["Pairing1"]));
    EXPECT_LT (page.getIndexOfChildComponent (f.byName["Pairing2"]), page.getIndexOfChildComponent (&page.getViewport()));

    // Shown again, nothing is built twice.
    page.device.set ({ 55, 10 });
    EXPECT_EQ (f.builds.at ("WSarn"), 1);
    EXPECT_EQ (f.builds.size(), 5u);

    // A page asked for by name is built then, hidden and following no device.
    ASSERT_NE (page.getPage (&SettingsModelPages::ydMicro), nullptr);
    EXPECT_FALSE (f.byName["YdMicro"]->isVisible());
    EXPECT_EQ (f.byName["YdMicro"]->key.get(), DeviceUID());
    EXPECT_EQ (page.getPage (&SettingsModelPages::ydMicro), f.byName["YdMicro"]);
    EXPECT_EQ (f.builds.at ("YdMicro"), 1);
}

TEST (SettingsPage, FirmwareRowComparesTheDeviceWithThePublishedVersion)
{
    SettingsOnSimulatedBus f;
    f.session().deviceIntakePaused.set (true);
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 45, { 1, 0, 0 }, {}, {}, false });
    resetFirmwareVersionTable (rows);
    // A LUMO II transmitter known to the HID registry, held in a slot by hand.
    auto unit = f.plugConsole (45, "TX-45");
    const auto id = peers::ShellOnSimulatedBus::idOf (unit);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->hidDevices->getDeviceInfo (id).has_value(); }, 30s));
    auto& entry = f.fillSlot ({ id, 6 }, "Guest");

    auto& page = f.makePage (devicesManifest ("wlumo2-manifest", "9.2.1"));
    int requests = 0;
    sigslot::scoped_connection c = f.firmwareUpdateRequested.connect ([&] { ++requests; });

    struct Row
    {
        FirmwareVersion current;
        bool update;
    };

    for (auto row : { Row { { 9, 2, 0 }, true }, Row { { 8, 9, 9 }, true }, Row { { 9, 2, 1 }, false }, Row { { 9, 3, 0 }, false } })
    {
        entry.firmwareVersion = row.current;
        page.device.set (DeviceUID());
        page.device.set ({ id, 6 });

        const auto label = row.current.toString();
        EXPECT_EQ (page.getVersionLabel().getText(), "Version " + row.current.toString()) << label;
        EXPECT_EQ (page.getUpdateLabel().getText(), "Update available (Version 9.2.1)") << label;
        EXPECT_EQ (page.getUpdateLabel().isVisible(), row.update) << label;
        EXPECT_EQ (page.getUpdateButton().isVisible(), row.update) << label;
        EXPECT_EQ (page.getUpToDateLabel().isVisible(), ! row.update) << label;
        EXPECT_EQ (page.getUpToDateLabel().getText(), "Your ZORV Guest is up-to-date.") << label;
        EXPECT_TRUE (page.getFirmwareTitle().getDescription().endsWith (row.update ? "Update available (Version 9.2.1)"
                                                                                   : "Your ZORV Guest is up-to-date."))
            << label;
    }

    entry.firmwareVersion = { 9, 0, 0 };
    page.device.set (DeviceUID());
    page.device.set ({ id, 6 });
    page.getUpdateButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (requests, 1);

    // A rename reaches the header and the up-to-date text.
    entry.name.set ("Host");
    EXPECT_EQ (page.getDisplayName(), "Host");
    testsupport::renderToPng (page, "settings-page-update-available.png");

    // A device the HID registry does not know never offers an update.
    auto& other = f.fillSlot ({ 4242, 5 });
    other.firmwareVersion = { 0, 0, 1 };
    page.device.set ({ 4242, 5 });
    EXPECT_FALSE (page.getUpdateButton().isVisible());
    EXPECT_EQ (page.getUpdateLabel().getText(), "Update available (Version 0.0.0)");
    // An empty name shows the kind's default name.
    EXPECT_EQ (page.getDisplayName(), "Wireless LUMO II");
    EXPECT_EQ (page.getUpToDateLabel().getText(), "Your ZORV Wireless LUMO II is up-to-date.");
    EXPECT_EQ (page.getDescription(), "Settings Wireless LUMO II RX");
    testsupport::renderToPng (page, "settings-page-up-to-date.png");

    // A device the session does not hold shows version 0.0.0 and keeps no name connection.
    page.device.set ({ 31337, 27 });
    EXPECT_EQ (page.getVersionLabel().getText(), "Version 0.0.0");
    entry.name.set ("Renamed");
    EXPECT_NE (page.getDisplayName(), "Renamed");
}

TEST (SettingsPage, SaveButtonWaitsForAnEditAndDisablesItselfWhenPressed)
{
    // The save button follows a page built when first shown as it follows one built up front.
    for (const bool lazy : { false, true })
    {
        SCOPED_TRACE (lazy ? "built when shown" : "built up front");
        SettingsOnSimulatedBus f;
        auto& page = f.makePage ({}, lazy);
        int saves = 0;
        sigslot::scoped_connection c = f.saveRequested.connect ([&] { ++saves; });
        f.fillSlot ({ 77, 27 }, "Desk mic");
        page.device.set ({ 77, 27 });

        auto& save = page.getSaveButton();
        EXPECT_TRUE (save.isVisible());
        EXPECT_FALSE (save.isEnabled());
        EXPECT_EQ (save.getButtonText(), "Save to Microphone");
        EXPECT_EQ (save.getRight(), page.getWidth() - 10);
        EXPECT_EQ (save.getY(), 10);
        EXPECT_EQ (save.getHeight(), 27);

        f.settingsChanged();
        EXPECT_TRUE (save.isEnabled());
        save.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (saves, 1);
        EXPECT_FALSE (save.isEnabled());

        // Showing the device again starts disabled, whatever the page said before.
        f.settingsChanged();
        page.device.set (DeviceUID());
        page.device.set ({ 77, 27 });
        EXPECT_FALSE (save.isEnabled());
    }
}

TEST (SettingsPage, TheFirmwareRowFollowsThePagesAboveItAndThePairingPanelsSitInTheHeader)
{
    SettingsOnSimulatedBus f;
    auto& page = f.makePage();
    f.fillSlot ({ 55, 10 }, "Stage RX");
    page.device.set ({ 55, 10 });

    // SARN page 420 high: the band 7 px under it, the row 20 px under it.
    auto& content = page.getContent();
    EXPECT_EQ (f.byName["WSarn"]->getBounds(), juce::Rectangle<int> (0, 0, 889, 420));
    EXPECT_EQ (page.getFirmwareTitle().getBounds(), juce::Rectangle<int> (0, 440, 192, 19));
    EXPECT_EQ (page.getVersionLabel().getBounds(), juce::Rectangle<int> (205, 440, 325, 19));
    EXPECT_EQ (page.getUpToDateLabel().getBounds(), juce::Rectangle<int> (205, 459, 325, 19));
    EXPECT_EQ (page.getUpdateButton().getBounds(), juce::Rectangle<int> (530, 445, 123, 28));
    EXPECT_EQ (page.getViewport().getBounds(), juce::Rectangle<int> (0, 90, 889, 559));
    EXPECT_EQ (content.getHeight(), 559);
    EXPECT_EQ (f.byName["Pairing1"]->getBounds(), juce::Rectangle<int> (471, 0, 208, 90));
    EXPECT_EQ (f.byName["Pairing2"]->getBounds(), juce::Rectangle<int> (679, 0, 208, 90));
    testsupport::renderToPng (page, "settings-page-receiver-with-pairing.png");

    // The page grows its own height: the row moves down and the column scrolls.
    f.byName["WSarn"]->setSize (889, 600);
    EXPECT_EQ (page.getFirmwareTitle().getY(), 620);
    EXPECT_EQ (content.getHeight(), 678);

    // A narrow container: the text column and the button squeeze, nothing goes negative.
    page.setSize (400, 300);
    EXPECT_EQ (page.getVersionLabel().getBounds(), juce::Rectangle<int> (205, 620, 195, 19));
    EXPECT_EQ (page.getUpdateButton().getBounds(), juce::Rectangle<int> (339, 625, 123, 28));
    EXPECT_EQ (f.byName["Pairing1"]->getBounds(), juce::Rectangle<int> (400, 0, 0, 90));
}
