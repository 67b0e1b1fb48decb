// The wireless settings pages and the microphones' audio setup window, each built once on a
// key that moves between two units of the same model held in session slots: after each move
// the page shows the unit the key names now, a later write to the last unit's slot record
// never reaches it, and what it held for the last unit (an open box, a question, a held step
// repeating) goes with the move. What a page should show is what the same page shows when built for that unit
// alone.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "usbmic/MicrophonePagesOnMain.h"

#include "app/Translations.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "processors/DepthSparklePunchPanel.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "usbmic/audiosetup/AudioSetupComponent.h"
#include "wireless/WDravikSettings.h"
#include "wireless/WLumo2Settings.h"
#include "wireless/WPeskaSettings.h"
#include "wireless/WSarnSettings.h"
#include "wireless/WirelessStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace boundonceunit
{
    using namespace std::chrono_literals;
    using Types = WirelessDeviceTypes;

    /** A page as the test drives it, with the key it was built on. */
    struct Opened
    {
        std::shared_ptr<juce::Component> page;
        Property<DeviceUID>* key = nullptr;
        /** What the page shows of its unit, as text. */
        std::function<juce::String()> shown;
        /** Opens something for the unit shown (a box, a question), where the page has one. */
        std::function<void()> hold;
        /** Whether anything held is still held. */
        std::function<bool()> holds = [] { return false; };
        /** Whether everything held is, where the page holds more than one thing. */
        std::function<bool()> allHeld;

        bool holdsAll() const { return allHeld != nullptr ? allHeld() : holds(); }
    };

    /** A press held on a stepper's glyph, which repeats its step until released. */
    void holdDown (ColouredDrawableButton& glyph)
    {
        const auto now = juce::Time::getCurrentTime();
        glyph.mouseDown (testsupport::mouseEventAt (glyph, glyph, glyph.getLocalBounds().getCentre(), now, now));
    }

    bool repeating (ColouredDrawableButton& glyph)
    {
        return glyph.isTimerRunning (ColouredDrawableButton::holdDelayTimer) || glyph.isTimerRunning (ColouredDrawableButton::repeatTimer);
    }

    /** The moves every case goes through, on a page `open` builds each time it is called. */
    /** Where the rig can take unit A off the bus and plug it in again. */
    struct Replug
    {
        std::function<void()> unplugA, plugA;
    };

    void checkMoves (const std::function<Opened()>& open, DeviceUID a, DeviceUID b, const std::function<void()>& changeLaterOfA,
                     const std::function<bool()>& settle, const juce::String& picture, const Replug& replug = {})
    {
        const auto shownAlone = [&] (DeviceUID key) {
            auto alone = open();
            alone.key->set (key);
            testsupport::drainMessageLoop();
            return alone.shown();
        };

        const auto ofA = shownAlone (a), ofB = shownAlone (b);
        ASSERT_NE (ofA, ofB) << "the page tells the two units apart";

        auto o = open();
        juce::Component host;
        host.setSize (900, 760);
        host.addAndMakeVisible (*o.page);
        o.page->setBounds (0, 0, 889, 740);
        host.addToDesktop (0);
        host.setVisible (true);
        o.key->set (a);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofA);

        if (o.hold != nullptr)
        {
            o.hold();
            EXPECT_TRUE (o.holdsAll()) << "held for A before the move";
        }

        o.key->set (b);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! o.holds(); }, 30s)) << "what was held for A goes with the move";
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofB);

        if (picture.isNotEmpty())
            testsupport::renderToPng (host, picture);

        // A's record changes after the move: the page never hears it.
        changeLaterOfA();
        EXPECT_TRUE (settle());
        EXPECT_EQ (o.shown(), ofB);
        EXPECT_EQ (shownAlone (b), ofB);

        // Back on A, the page shows A as it is now.
        const auto ofAChanged = shownAlone (a);
        EXPECT_NE (ofAChanged, ofA) << "the later change is one the page shows";
        o.key->set (a);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofAChanged);

        if (replug.unplugA != nullptr)
        {
            // The key stays on A while A leaves and comes back: the slot's record is another
            // one each time, and the page follows it as it follows a move of the key.
            if (o.hold != nullptr)
            {
                o.hold();
                EXPECT_TRUE (o.holdsAll()) << "held for A before it leaves";
            }

            replug.unplugA();
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! o.holds(); }, 30s)) << "what was held for A goes when A leaves";
            replug.plugA();
            EXPECT_TRUE (settle());
            testsupport::drainMessageLoop();
            EXPECT_EQ (o.shown(), shownAlone (a)) << "A back in its slot shows as A is now";
        }

        o.key->set (noDeviceUID);
        host.removeFromDesktop();
        o.page.reset();
        testsupport::drainMessageLoop();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        testsupport::drainMessageLoop();
    }

    /** Two wireless units of one product, each in a slot. */
    struct TwoWirelessUnits : peers::ShellOnSimulatedBus
    {
        explicit TwoWirelessUnits (std::uint16_t productId) : product (productId)
        {
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            testsupport::drainMessageLoop();

            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);
            rows.push_back ({ product, { 0, 3, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);
            using Options = peers::SimulatedWireless::Options;
            plugFirst();
            second = std::make_unique<peers::SimulatedWireless> (bus, Options { product, "UNB2" });
            start();
            loadTranslations ("en");
            a = makeDeviceUID (product, idOf (first->getDevice()));
            b = makeDeviceUID (product, idOf (second->getDevice()));

            for (auto key : { a, b })
                arrived (key);

            EXPECT_TRUE (settle());
        }

        ~TwoWirelessUnits()
        {
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            first.reset();
            second.reset();
        }

        void plugFirst() { first = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { product, "UNA1" }); }

        /** Until the session holds the unit, with a USB transmitter's first storage switch
            called off: the session asks for it as the unit arrives, which takes the unit out
            of service, and a failed switch is never asked for again. */
        void arrived (DeviceUID key)
        {
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) != nullptr; }, 30s));

            if (isUsbTransmitterKind (key.kind))
            {
                state (key).massStorageState.set (massStorageFailed);
                EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).device->deviceId.get() != -1; }, 30s));
            }
        }

        Replug replug()
        {
            return { [this] {
                        first.reset();
                        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (a) == nullptr; }, 30s));
                    },
                     [this] {
                         plugFirst();
                         arrived (a);
                     } };
        }

        WirelessState& state (DeviceUID key) { return session().getWirelessState (key); }
        bool settle() { return testsupport::settleDevices (session()); }

        const std::uint16_t product;
        sigslot::signal_st<> diagnostics;
        Property<DeviceUID> powerTarget;
        Property<bool> accessible { true };
        std::unique_ptr<peers::SimulatedWireless> first, second;
        DeviceUID a, b;
    };

    struct PageCase
    {
        const char* name;
        std::uint16_t product;
        /** Gives unit 0 (A) or 1 (B) a state of its own, which the page tells apart. */
        std::function<void (WirelessState&, int)> giveState;
        /** A change of A's record the page would show if it still heard A. */
        std::function<void (WirelessState&)> changeLater;
        std::function<Opened (TwoWirelessUnits&)> open;
    };

    juce::String textsOf (std::initializer_list<juce::Button*> buttons)
    {
        juce::StringArray texts;

        for (auto* b : buttons)
            texts.add (b->getButtonText());

        return texts.joinIntoString (" / ");
    }

    template <typename Page>
    Opened openedOn (std::shared_ptr<Page> page)
    {
        Opened o;
        o.key = &page->deviceUid;
        o.page = page;
        return o;
    }

    const PageCase wirelessCases[] {
        { "LUMO II transmitter", 45,
          [] (WirelessState& w, int i) {
              w.recordingMode.set (i == 0 ? Types::recordingOff : Types::recordingAlways);
              w.recordingFormat.set ((juce::uint8) i);
          },
          [] (WirelessState& w) { w.recordingMode.set (Types::recordingBackup); },
          [] (TwoWirelessUnits& u) {
              auto page = std::make_shared<WLumo2Settings> (WirelessHandle { u.session() }, u.diagnostics, u.powerTarget,
                                                            *u.engine->wirelessDiskFormatter, u.accessible);
              auto o = openedOn (page);
              auto* p = page.get();
              o.shown = [p] { return textsOf ({ &p->getAutoRecordButton() }) + " / " + p->getStorage()->getQualityBox().getText(); };
              // The transmitter's button mode is picked from a pop-over.
              o.hold = [p] { testsupport::triggerClickAndDrain (p->getButtonModeButton()); };
              o.holds = [p] { return p->getButtonModePopOver().getCallOutBox() != nullptr; };
              return o;
          } },
        { "SARN receiver", 88,
          [] (WirelessState& w, int i) { w.routing.set (i == 0 ? Types::Split : Types::Safety); },
          [] (WirelessState& w) { w.routing.set (Types::Merged); },
          [] (TwoWirelessUnits& u) {
              auto page = std::make_shared<WSarnSettings> (WirelessHandle { u.session() }, u.diagnostics, u.powerTarget,
                                                           *u.engine->wirelessDiskFormatter, u.accessible);
              auto o = openedOn (page);
              auto* p = page.get();
              o.shown = [p] { return textsOf ({ &p->getRoutingButton(), &p->getGainModeButton() }); };
              // The gain modes open in a call-out box; a step of the headset volume is held.
              auto& plus = p->getHeadsetVolume().getPlusButton();
              o.hold = [p, &plus] {
                  testsupport::triggerClickAndDrain (p->getGainModeButton());
                  holdDown (plus);
              };
              o.holds = [p, &plus] { return p->getGainModeBox() != nullptr || repeating (plus); };
              o.allHeld = [p, &plus] { return p->getGainModeBox() != nullptr && repeating (plus); };
              return o;
          } },
        { "PESKA receiver", 70,
          [] (WirelessState& w, int i) { w.coarseGain[0].set (i == 0 ? Types::CoarseGain (0) : Types::CoarseGain (2)); },
          [] (WirelessState& w) { w.coarseGain[0].set (Types::CoarseGain (1)); },
          [] (TwoWirelessUnits& u) {
              auto page = std::make_shared<WPeskaSettings> (WirelessHandle { u.session() }, u.diagnostics, u.powerTarget, u.accessible);
              auto o = openedOn (page);
              auto* p = page.get();
              o.shown = [p] { return textsOf ({ &p->getCoarseGainButton(), &p->getPeskaMicButton() }); };
              return o;
          } },
        { "Dravik receiver", 106,
          [] (WirelessState& w, int i) { w.coarseGain[0].set (i == 0 ? Types::CoarseGain (0) : Types::CoarseGain (2)); },
          [] (WirelessState& w) { w.coarseGain[0].set (Types::CoarseGain (1)); },
          [] (TwoWirelessUnits& u) {
              auto page = std::make_shared<WDravikSettings> (WirelessHandle { u.session() }, u.diagnostics, u.powerTarget,
                                                             *u.engine->wirelessDiskFormatter, u.accessible);
              auto o = openedOn (page);
              auto* p = page.get();
              o.shown = [p] { return textsOf ({ &p->getRoutingButton(), &p->getOutputGainButton() }); };
              return o;
          } },
    };

    /** Two Talvo USB microphones with their sound cards, the first at 12 dB, the second at 20. */
    struct TwoTalvos : usbmictests::MicrophonePagesOnMain
    {
        static constexpr std::uint16_t talvoId = 74;

        TwoTalvos()
        {
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);
            rows.push_back ({ talvoId, { 1, 0, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);

            for (auto [serial, level] : { std::pair { "TALVOA", 12.0f }, std::pair { "TALVOB", 20.0f } })
            {
                auto& m = plug (talvoId, serial, level > 12.0f);
                m.mixer->range = { -10.0f, 30.0f, 1.0f };
                m.mixer->levels = { level };
            }

            startMain();
        }

        DeviceUID a() { return mics[talvoId].key; }
        DeviceUID b() { return mics[secondOf (talvoId)].key; }
    };

    /** The window as its overlay holds it: the overlay's flag and the engine's audio-setup
        device. */
    struct AudioSetupWindow : juce::Component
    {
        explicit AudioSetupWindow (Session& session) : content (MicrophoneHandle { session }, shown, selected)
        {
            addAndMakeVisible (content);
            shown.set (true);
        }

        ~AudioSetupWindow() override { shown.set (false); }

        void resized() override { content.setBounds (0, 0, AudioSetupComponent::panelWidth, AudioSetupComponent::panelHeight); }

        Property<bool> shown { false };
        Property<DeviceUID> selected;
        AudioSetupComponent content;
    };
}

TEST (PagesBoundOnceToTheCurrentUnit, EachWirelessPageShowsTheNamedUnitOnlyAndEndsWhatWasHeldForTheLast)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace boundonceunit;

    for (const auto& pageCase : wirelessCases)
    {
        SCOPED_TRACE (pageCase.name);
        TwoWirelessUnits u (pageCase.product);
        ASSERT_NE (u.session().findHeldSessionInfo (u.a), nullptr);
        ASSERT_NE (u.session().findHeldSessionInfo (u.b), nullptr);
        pageCase.giveState (u.state (u.a), 0);
        pageCase.giveState (u.state (u.b), 1);
        ASSERT_TRUE (u.settle());

        const bool picture = pageCase.product == 45;
        checkMoves ([&] { return pageCase.open (u); }, u.a, u.b, [&] { pageCase.changeLater (u.state (u.a)); }, [&] { return u.settle(); },
                    picture ? "wlumo2-page-after-a-move.png" : "", u.replug());
    }
}

TEST (PagesBoundOnceToTheCurrentUnit, TheAudioSetupWindowShowsTheNamedMicrophoneOnlyAndEndsWhatWasHeldForTheLast)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace boundonceunit;

    TwoTalvos m;
    auto& session = m.session();

    // Both in advanced mode: leaving it asks first.
    for (auto key : { m.a(), m.b() })
        m.record (key).microphone.depthSparklePunch.advancedProcessing.set (true);

    const auto open = [&] {
        auto window = std::make_shared<AudioSetupWindow> (session);
        Opened o;
        o.key = &window->selected;
        auto* w = window.get();
        o.shown = [w] { return w->content.getMicrophoneName() + " " + w->content.getGainPanel().getGainText() + " dB"; };
        // Leaving advanced mode asks first; a step of the gain is held.
        auto& plus = window->content.getGainPanel().plusButton;
        o.hold = [w, &plus] {
            usbmictests::press (w->content.getBasicPanel().getAdvancedButton());
            holdDown (plus);
        };
        o.holds = [w, &plus] { return w->content.getBasicPanel().confirmationOpen.get() || repeating (plus); };
        o.allHeld = [w, &plus] { return w->content.getBasicPanel().confirmationOpen.get() && repeating (plus); };
        o.page = window;
        return o;
    };

    checkMoves (
        open, m.a(), m.b(), [&] { m.record (m.a()).microphone.endpointVolume[0].level.set (15.0f); },
        [&] { return testsupport::settleDevices (session); }, "audio-setup-after-a-move.png");

    // Neither microphone left advanced mode: the question was answered by no one.
    EXPECT_TRUE (m.record (m.a()).microphone.depthSparklePunch.advancedProcessing.get());
    EXPECT_TRUE (m.record (m.b()).microphone.depthSparklePunch.advancedProcessing.get());
}
