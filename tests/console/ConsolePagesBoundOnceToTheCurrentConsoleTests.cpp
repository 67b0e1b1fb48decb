// The console pages, each built once on the engine's selected console, while the selection
// moves between two consoles of one model held in session slots: after each move the page
// works on the records of the slot holding the console the key names, and what it held for
// the last console (the master processing pop-up, the question before a change is applied)
// goes with the move. The key also stays on a console while it leaves and comes back in
// another slot: the page then lets go of the records it had and takes the new slot's.

#include "app/Translations.h"
#include "console/ChanConfigPopup.h"
#include "console/VlT2Settings.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/calling/SIPFaderAssign.h"
#include "console/processing/MasterProcPopup.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/settings/RoutingConfig.h"
#include "console/setup/AudioSetupPanel.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/CurrentConsole.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ConsolePageLinkTargets.h"
#include "peers/ShellOnSimulatedBus.h"
#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "transport/sync/SyncMultiClient.h"
#include "ui/toolkit/dialogs/VLDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace consoleboundonce
{
    using namespace std::chrono_literals;
    using Sources = std::array<SourceState, 19>;

    /** Two bare main consoles of one model on the engine's bus, each in a slot, and what the
        shell would give the pages it builds on them. */
    struct TwoMainConsoles : peers::ShellOnSimulatedBus,
                             peers::ConsolePageLinkTargets
    {
        TwoMainConsoles()
        {
            first = plugConsole (productId, "CONSOLE-A");
            second = plugConsole (productId, "CONSOLE-B");
            start();
            loadTranslations ("en");
            a = keyOf (first);
            b = keyOf (second);

            for (auto key : { a, b })
                EXPECT_TRUE (arrived (key));
        }

        ~TwoMainConsoles() { juce::LocalisedStrings::setCurrentMappings (nullptr); }

        static DeviceUID keyOf (const std::shared_ptr<peers::SimulatedHidDevice>& device) { return { idOf (device), DeviceKind::mainConsole }; }

        bool arrived (DeviceUID key)
        {
            return testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) != nullptr; }, 30s);
        }

        /** The source records of the slot holding the console, or null while none does. */
        Sources* recordsOf (DeviceUID key)
        {
            return session().findHeldSessionInfo (key) != nullptr ? &session().getConsoleMixer (key).channels : nullptr;
        }

        /** A leaves, a third console takes the slot it had, and A comes back in another one
            under the same key. */
        void unplugA()
        {
            bus->unplug (first);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (a) == nullptr; }, 30s));
        }

        void plugAInAnotherSlot()
        {
            third = plugConsole (productId, "CONSOLE-C");
            EXPECT_TRUE (arrived (keyOf (third)));
            first = plugConsole (productId, "CONSOLE-A");
            EXPECT_TRUE (arrived (a));
        }

        static constexpr juce::uint16 productId = 0x30;
        std::shared_ptr<peers::SimulatedHidDevice> first, second, third;
        DeviceUID a, b;

        // For the device configuration and the calling window.
        Property<int> tab { 0 }, page { 1 };
        Property<bool> settingsAccessible { true };
        sigslot::signal_st<bool> resetWarningRequested;
        SIPUtils::SIPConfigNavigation navigation;
        Property<int> selectedSlot { -1 };
        sigslot::signal_st<int> channelRequest;
        Property<VLT2UIMode> uiMode { VLT2UIMode (1) };
        Property<juce::String> joinAddress { "https://join.example.com/" }, joinHostText { "join.example.com" };

        // For the channel dialog: the property engine and what the main component would give it.
        ChannelDialogLinks channelDialogLinks()
        {
            properties = std::make_unique<CorvanePropertyEngine> (session().getSyncClient(), session(), engine->selectedDevice, channelSelected);
            return { *engine, *properties, advancedOffConfirmed, savePresetRequested, presetDeleteConfirmed, advancedOffPrompt, presetDeletePrompt,
                     navigationPage, navigationSection, navigationTab, routingOutput, callingVisibilityRequest, navigation, callingInput };
        }

        sigslot::signal_st<int> channelSelected;
        sigslot::signal_st<> advancedOffConfirmed, savePresetRequested, presetDeleteConfirmed;
        sigslot::signal_st<bool> advancedOffPrompt, presetDeletePrompt, callingVisibilityRequest;
        Property<int> navigationPage { 0 }, navigationSection { 0 }, navigationTab { 0 }, routingOutput { 0 };
        SourceState callingInput;
        Property<bool> pagesAccessible { true };
        std::unique_ptr<CorvanePropertyEngine> properties;
    };

    /** A page as the test drives it. */
    struct Opened
    {
        std::shared_ptr<juce::Component> page;
        /** The source records the page works on now; null for none. */
        std::function<const Sources*()> shown;
        /** Opens what the page holds for the console shown, where it has something. */
        std::function<void()> hold;
        /** Whether anything held is still held. */
        std::function<bool()> holds = [] { return false; };
    };

    struct PageCase
    {
        const char* name;
        std::function<Opened (TwoMainConsoles&)> open;
    };

    const Sources* stripRecords (RoutingConfig& routing) { return routing.getMixesPanel().getStrip (0).getSourceRecords(); }

    const PageCase cases[] {
        { "console page root",
          [] (TwoMainConsoles& f) {
              auto root = std::make_shared<VlT2Settings> (*f.engine, ConsoleHandle { f.session() }, f.session().getSyncClient(), f.links());
              Opened o;
              o.page = root;
              auto* r = root.get();
              o.shown = [r]() -> const Sources* { return r->getAudioSetupPanel() != nullptr ? &r->getAudioSetupPanel()->getSourceRecords() : nullptr; };
              return o;
          } },
        { "device configuration",
          [] (TwoMainConsoles& f) {
              auto& e = *f.engine;
              auto panel = std::make_shared<DeviceConfigPanel> (f.tab, f.page, *e.brightness, f.session().getSyncClient(), *e.network, *e.deviceState,
                                                                *e.masterChannel, *e.systemState, f.settingsAccessible, *e.currentConsole,
                                                                *e.deviceSelection, *e.hidDevices, ConsoleHandle { f.session() }, f.configRequest,
                                                                f.mixType, f.resetWarningRequested, f.noticesRequested);
              Opened o;
              o.page = panel;
              auto* p = panel.get();
              o.shown = [p] { return stripRecords (p->getRoutingPage()); };
              // The master processing pop-up open over a question to apply a change.
              o.hold = [p] {
                  p->masterProcRequest (MasterProcType (0));
                  p->applyRequest ([] {});
                  testsupport::drainMessageLoop();
              };
              o.holds = [p] { return p->getMasterProcPopup().isVisible() || p->getApplyDialog().isVisible(); };
              return o;
          } },
        { "routing page",
          [] (TwoMainConsoles& f) {
              auto routing = std::make_shared<RoutingConfig> (f.session().getSyncClient(), ConsoleHandle { f.session() }, *f.engine->currentConsole,
                                                              *f.engine->hidDevices, f.mixType);
              Opened o;
              o.page = routing;
              auto* r = routing.get();
              o.shown = [r] { return stripRecords (*r); };
              return o;
          } },
        { "channel dialog",
          [] (TwoMainConsoles& f) {
              auto dialog = std::make_shared<ChanConfigPopup> (f.session().getSyncClient(), ConsoleHandle { f.session() }, *f.engine->hidDevices,
                                                               *f.engine->currentConsole, f.pagesAccessible, f.channelConfigShowSignal,
                                                               f.channelDialogLinks());
              Opened o;
              o.page = dialog;
              auto* d = dialog.get();
              o.shown = [d]() -> const Sources* { return d->getShownMixer().get() != nullptr ? &d->getShownMixer().get()->channels : nullptr; };
              // The dialog open, with its colour slider.
              o.hold = [d, &f] {
                  f.channelConfigShowSignal (true);
                  d->getContent()->toggleColourSlider();
              };
              o.holds = [d] { return d->getContent() != nullptr && d->getContent()->getColourSlider().isVisible(); };
              return o;
          } },
        { "calling window",
          [] (TwoMainConsoles& f) {
              auto calling = std::make_shared<SIPConfigPopup> (&f.session().getSyncClient(), f.navigation, f.selectedSlot, f.channelRequest, f.uiMode,
                                                               f.configTab, f.configButton, *f.engine->currentConsole, *f.engine->hidDevices,
                                                               ConsoleHandle { f.session() }, SIPUtils::WebJoinSettings { f.joinAddress, f.joinHostText });
              Opened o;
              o.page = calling;
              auto* c = calling.get();
              o.shown = [c]() -> const Sources* {
                  auto* faders = dynamic_cast<SIPFaderAssign*> (c->getPanel().getPage (SIPUtils::SIPConfigNav::FaderAssign));
                  return faders != nullptr ? &faders->getInputSources() : nullptr;
              };
              return o;
          } },
    };
}

TEST (ConsolePagesBoundOnceToTheCurrentConsole, EachPageWorksOnTheSelectedConsolesSlotOnlyAndEndsWhatWasHeldForTheLast)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace consoleboundonce;

    for (const auto& pageCase : cases)
    {
        SCOPED_TRACE (pageCase.name);
        TwoMainConsoles f;
        auto& key = f.engine->selectedDevice;
        ASSERT_NE (f.recordsOf (f.a), f.recordsOf (f.b)) << "each console has a slot of its own";

        key.set (f.a);
        auto o = pageCase.open (f);
        juce::Component host;
        host.setSize (1000, 649);
        host.addAndMakeVisible (*o.page);
        o.page->setBounds (host.getLocalBounds());
        host.addToDesktop (0);
        host.setVisible (true);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), f.recordsOf (f.a));

        const auto holdAndCheck = [&] (const char* when) {
            if (o.hold == nullptr)
                return;

            o.hold();
            EXPECT_TRUE (o.holds()) << "held for A " << when;
        };

        holdAndCheck ("before the move");
        key.set (f.b);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! o.holds(); }, 30s)) << "what was held for A goes with the move";
        EXPECT_EQ (o.shown(), f.recordsOf (f.b));

        if (juce::String (pageCase.name) == "device configuration")
            testsupport::renderToPng (host, "console-device-configuration-after-a-move.png");

        key.set (f.a);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), f.recordsOf (f.a));

        // The key stays on A while A leaves and comes back in another slot.
        const auto* before = f.recordsOf (f.a);
        holdAndCheck ("before it leaves");
        f.unplugA();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! o.holds(); }, 30s)) << "what was held for A goes when A leaves";
        EXPECT_EQ (o.shown(), nullptr) << "no console, no records";
        f.plugAInAnotherSlot();
        testsupport::drainMessageLoop();
        ASSERT_NE (f.recordsOf (f.a), before) << "A came back in another slot";
        EXPECT_EQ (o.shown(), f.recordsOf (f.a)) << "A back in a slot shows its records there";

        key.set (noDeviceUID);
        host.removeFromDesktop();
        o.page.reset();
        f.properties.reset();
        testsupport::drainMessageLoop();
    }
}

namespace consoleboundonce
{
    /** Where the key moves from A: a device in a slot that is neither a main nor a compact
        console, and a console the registry lists that no slot holds (it must be updated first).
        Each gives the key it is under. */
    struct Elsewhere
    {
        const char* name;
        std::function<DeviceUID (TwoMainConsoles&)> plug;
    };

    const Elsewhere elsewhere[] {
        { "the streamer console",
          [] (TwoMainConsoles& f) {
              f.third = f.plugConsole (0x38, "STREAMER");
              const DeviceUID key { TwoMainConsoles::idOf (f.third), DeviceKind::streamerConsole };
              EXPECT_TRUE (f.arrived (key));
              return key;
          } },
        { "a console to be updated first",
          [] (TwoMainConsoles& f) {
              bool required = false;
              sigslot::scoped_connection c = f.session().updateRequired.connect ([&] (DeviceUID) { required = true; });
              f.third = f.plugConsole (TwoMainConsoles::productId, "CONSOLE-OLD", FirmwareVersion { 1, 0, 0 });
              const auto key = TwoMainConsoles::keyOf (f.third);
              EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return required; }, 30s));
              EXPECT_TRUE (f.engine->hidDevices->getDeviceInfo (key.id).has_value()) << "in the registry";
              EXPECT_EQ (f.session().findHeldSessionInfo (key), nullptr) << "in no slot";
              return key;
          } },
    };

    std::vector<juce::Colour> coloursOf (const Sources& sources)
    {
        std::vector<juce::Colour> colours;

        for (const auto& source : sources)
            colours.push_back (source.inputColour.get());

        return colours;
    }
}

TEST (ConsolePagesBoundOnceToTheCurrentConsole, AMoveToADeviceNoPageLaysOutForShowsNoConsolesRecordsAndWritesNowhere)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace consoleboundonce;

    for (const auto& to : elsewhere)
    {
        SCOPED_TRACE (to.name);
        TwoMainConsoles f;
        auto& key = f.engine->selectedDevice;
        const auto other = to.plug (f);
        key.set (f.a);

        auto dialog = std::make_unique<ChanConfigPopup> (f.session().getSyncClient(), ConsoleHandle { f.session() }, *f.engine->hidDevices,
                                                         *f.engine->currentConsole, f.pagesAccessible, f.channelConfigShowSignal,
                                                         f.channelDialogLinks());
        auto routing = std::make_unique<RoutingConfig> (f.session().getSyncClient(), ConsoleHandle { f.session() }, *f.engine->currentConsole,
                                                        *f.engine->hidDevices, f.mixType);
        juce::Component host;
        host.setSize (1000, 649);

        for (auto* page : std::initializer_list<juce::Component*> { routing.get(), dialog.get() })
        {
            host.addAndMakeVisible (*page);
            page->setBounds (host.getLocalBounds());
        }

        host.addToDesktop (0);
        host.setVisible (true);
        testsupport::drainMessageLoop();

        const auto dialogRecords = [&]() -> const Sources* { return dialog->getShownMixer().get() != nullptr ? &dialog->getShownMixer().get()->channels : nullptr; };
        ASSERT_EQ (dialogRecords(), f.recordsOf (f.a));
        EXPECT_EQ (stripRecords (*routing), f.recordsOf (f.a));
        f.channelConfigShowSignal (true);
        dialog->getContent()->toggleColourSlider();
        ASSERT_TRUE (dialog->isVisible());

        key.set (other);
        testsupport::drainMessageLoop();
        EXPECT_FALSE (dialog->isVisible()) << "the dialog over A's channel goes with A";
        EXPECT_EQ (dialogRecords(), nullptr);
        EXPECT_EQ (stripRecords (*routing), nullptr);
        EXPECT_EQ (routing->getProductCode(), 0) << "laid out for no console";
        EXPECT_FALSE (routing->getMixButton (headphones3Mix).isVisible());
        EXPECT_FALSE (routing->getMixButton (headphones4Mix).isVisible());
        EXPECT_FALSE (routing->areRingloMixesSupported());

        // What the dialog writes (the colour slider, the source setup) goes to the shown
        // console's source records: there are none.
        for (int source = 0; source < (int) std::tuple_size_v<Sources>; ++source)
            EXPECT_EQ (dialog->getShownMixer().findSource (source), nullptr) << source;

        auto& aSources = *f.recordsOf (f.a);
        const auto aBefore = coloursOf (aSources);

        // A write to A's record after the move leaves the pages as they are.
        aSources[0].inputColour.set (aBefore[0] == juce::Colours::red ? juce::Colours::blue : juce::Colours::red);
        testsupport::drainMessageLoop();
        EXPECT_FALSE (dialog->isVisible());
        EXPECT_EQ (dialogRecords(), nullptr);
        EXPECT_EQ (stripRecords (*routing), nullptr);

        testsupport::renderToPng (host, juce::String ("console-pages-moved-to-") + (other.kind == DeviceKind::streamerConsole ? "streamer" : "console-to-update") + ".png");

        key.set (f.a);
        testsupport::drainMessageLoop();
        EXPECT_EQ (dialogRecords(), f.recordsOf (f.a));
        EXPECT_EQ (stripRecords (*routing), f.recordsOf (f.a));
        EXPECT_EQ (routing->getProductCode(), TwoMainConsoles::productId);
        EXPECT_TRUE (routing->getMixButton (headphones3Mix).isVisible());

        key.set (noDeviceUID);
        host.removeFromDesktop();
        dialog.reset();
        routing.reset();
        f.properties.reset();
        testsupport::drainMessageLoop();
    }
}
