// The routing page on a simulated console tree, with the console's model and firmware from a
// simulated HID bus: the mix buttons by model and firmware, each mix's modes and texts, the
// strips' faders and link buttons, and what they send to the console.

#include "console/settings/RoutingConfig.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "peers/BridgedConsoleSources.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;
    using LinkState = Routing::LinkState;

    /** A routing page on a console tree (each channel c takes source c), its model and
        firmware read from a console on the simulated HID bus. */
    struct RoutingOnConsoleTree : peers::ShellOnSimulatedBus
    {
        RoutingOnConsoleTree() : tree (peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)))
        {
            for (int c = 0; c < 9; ++c)
                tree.deviceNode (ids::CHANNEL, c).setProperty (ids::channelInputSource, c, nullptr);

            for (int s = 0; s < 19; ++s)
            {
                tree.deviceNode (ids::INPUTSOURCE, s).setProperty (ids::inputType, 0, nullptr);

                for (int m = 0; m < 13; ++m)
                {
                    auto mix = tree.deviceNode (ids::MIX, s * 13 + m);
                    mix.setProperty (ids::mixLevelWithAnchor, "0.5|0.709", nullptr);
                    mix.setProperty (ids::mixLink, false, nullptr);
                    mix.setProperty (ids::mixDisabled, false, nullptr);
                }
            }

            for (int m = 0; m < 13; ++m)
                tree.deviceNode (ids::MIXMINUSES, m).setProperty (ids::outputMixMinus, 2, nullptr);

            tree.deviceNode (ids::SYSTEM).setProperty (ids::usbHostOnUsb2, 0, nullptr);
            tree.receiveFullState();
            start();
        }

        ~RoutingOnConsoleTree()
        {
            page.reset();
            bridged.reset();
        }

        RoutingConfig& build (juce::uint16 productId = 0x30, FirmwareVersion firmware = { 1, 6, 0 }, bool active = true)
        {
            auto device = plugConsole (productId, "R" + juce::String (serial++), firmware);
            // Under the key the session holds it by, once a slot holds it: the pages work on held
            // consoles only.
            const auto key = makeDeviceUID (productId, idOf (device));
            testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) != nullptr; });
            engine->selectedDevice.set (key);

            // The bare console never synchronises: its slot's source records follow this tree
            // instead, as its model would keep them in step with the console's.
            bridged.reset();
            bridged = std::make_unique<peers::BridgedConsoleSources> (tree, session().getConsoleMixer (key).channels);
            page = std::make_unique<RoutingConfig> (tree, ConsoleHandle { session() }, *engine->currentConsole, *engine->hidDevices, mixType);
            page->setSize (669, 600);
            page->pageActive.set (active);
            return *page;
        }

        /** The console changes one of its values; the page has heard it on return. */
        void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
        {
            tree.deviceNode (type, position).setProperty (property, value, nullptr);
            testsupport::runMessageLoopUntil ([&] { return findChildWithIndex (tree.root, type, position)[property] == value; });
            testsupport::drainMessageLoop();
        }

        juce::var onConsole (const juce::Identifier& type, int position, const juce::Identifier& property)
        {
            return tree.deviceNode (type, position)[property];
        }

        /** The changes the page sent since the last clear, of one property. */
        std::vector<peers::PropertyChange> sent (const juce::Identifier& property)
        {
            testsupport::drainMessageLoop();
            return peers::propertyChanges (tree.sent, property);
        }

        RoutingConfig::MixesPanel& panel() { return page->getMixesPanel(); }
        MixStrip& strip (int channel) { return panel().getStrip (channel); }

        peers::SimulatedConsoleTree tree;
        Property<int> mixType { 0 };
        std::unique_ptr<peers::BridgedConsoleSources> bridged;
        std::unique_ptr<RoutingConfig> page;
        int serial = 0;
    };

    std::vector<int> visibleMixButtons (RoutingConfig& page)
    {
        std::vector<int> shown;

        for (int m = 0; m < 13; ++m)
            if (page.getMixButton (m).isVisible())
                shown.push_back (m);

        return shown;
    }
}

TEST (RoutingConfig, MixButtonsFollowTheConsolesModelAndFirmware)
{
    {
        RoutingOnConsoleTree f;
        auto& page = f.build (0x30, { 1, 6, 0 });
        EXPECT_EQ (visibleMixButtons (page), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));

        // Content column 648 wide, centred: x0 = (669 - 648) / 2.
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (page.getMixButton (k).getBounds(), juce::Rectangle<int> (10 + 126 * k, 14, 120, 62)) << k;
            EXPECT_EQ (page.getMixButton (5 + k).getBounds(), juce::Rectangle<int> (10 + 126 * k, 82, 120, 62)) << k;
        }

        EXPECT_EQ (page.getMixButton (10).getBounds(), juce::Rectangle<int> (136, 150, 120, 62));
        EXPECT_EQ (page.getSeparator().getBounds(), juce::Rectangle<int> (10, 224, 648, 2));
        EXPECT_EQ (page.getMixesPanel().getBounds(), juce::Rectangle<int> (10, 238, 648, 600 - 238 - 18));
        EXPECT_EQ (page.getMixButton (7).getDescription(), "USB 1 Main Mix");

        testsupport::triggerClickAndDrain (page.getMixButton (3));
        EXPECT_EQ (f.mixType.get(), 3);
        EXPECT_TRUE (page.getMixButton (3).getToggleState());
        EXPECT_FALSE (page.getMixButton (0).getToggleState());
    }

    {
        RoutingOnConsoleTree f;
        auto& page = f.build (0x4F, { 1, 5, 9 });
        EXPECT_EQ (visibleMixButtons (page), (std::vector<int> { 0, 1, 4, 5, 6, 7, 8, 9 }));
        EXPECT_EQ (page.getMixButton (0).getBounds(), juce::Rectangle<int> (136, 14, 120, 62));
        EXPECT_EQ (page.getMixButton (1).getBounds(), juce::Rectangle<int> (262, 14, 120, 62));
        EXPECT_EQ (page.getMixButton (4).getBounds(), juce::Rectangle<int> (388, 14, 120, 62));

        // Headphones 3 and 4 do not exist here: their clicks select nothing.
        testsupport::triggerClickAndDrain (page.getMixButton (2));
        EXPECT_EQ (f.mixType.get(), 0);
        testsupport::triggerClickAndDrain (page.getMixButton (4));
        EXPECT_EQ (f.mixType.get(), 4);
    }
}

TEST (RoutingConfig, EachMixShowsItsModesDescriptionAndWarning)
{
    RoutingOnConsoleTree f;
    f.build();
    auto& panel = f.panel();

    struct Row
    {
        int mix, mode;
        bool main, minus, custom, usbMic, strips;
        juce::String description, warning;
    };

    const juce::String feedback = "This setting can cause unwanted feedback if used incorrectly";
    const juce::String echo = "This setting can cause unwanted echo if used incorrectly";

    // clang-format off
    const std::vector<Row> rows {
        { 0, 0, true, false, true, false, false, "All channels will be included in the Headphone output.", "" },
        { 4, 0, true, false, true, false, false, "All channels will be included in the Monitor output.", feedback },
        { 5, 0, true, false, true, false, false, "All channels will be included in the Recording output.", "" },
        { 6, 0, true, true, true, false, false, "All channels will be included in the Bluetooth output.", echo },
        { 12, 0, true, true, true, false, false, "All channels will be included in the SIP output.", echo },
        { 2, 1, true, false, true, false, false, "", "" },
        { 7, 1, true, true, true, false, false, "USB Main input will not be included in the USB Main (Stereo) output.", "" },
        { 10, 1, true, true, true, false, false, "The SIP input audio will not be included in the SIP output.", "" },
        { 9, 2, true, true, true, false, true, "", "" },
        { 1, 2, true, false, true, false, true, "", "" },
        { 8, 3, false, false, false, true, true, "", "" },
    };
    // clang-format on

    for (const auto& row : rows)
    {
        f.mixType.set (row.mix);
        f.consoleSets (ids::MIXMINUSES, row.mix, ids::outputMixMinus, row.mode);
        const auto trace = juce::String (row.mix) + "/" + juce::String (row.mode);

        EXPECT_EQ (panel.getMode(), row.mode) << trace;
        EXPECT_EQ (panel.getMainMixButton().isVisible(), row.main) << trace;
        EXPECT_EQ (panel.getMixMinusButton().isVisible(), row.minus) << trace;
        EXPECT_EQ (panel.getCustomButton().isVisible(), row.custom) << trace;
        EXPECT_EQ (panel.getUsbMicButton().isVisible(), row.usbMic) << trace;
        EXPECT_EQ (Routing::mixDescription (row.mix, row.mode), row.description) << trace;
        EXPECT_EQ (panel.getWarningText(), row.warning) << trace;
        EXPECT_EQ (panel.getDescription(), row.warning.isEmpty() ? row.description : row.description + " " + row.warning) << trace;

        for (int c = 0; c < 9; ++c)
            EXPECT_EQ (f.strip (c).isVisible(), row.strips) << trace << " strip " << c;
    }

    // The current mode's button is marked; a press writes the mode and nothing moves until
    // the console answers.
    f.mixType.set (6);
    f.consoleSets (ids::MIXMINUSES, 6, ids::outputMixMinus, 0);
    EXPECT_EQ (panel.getMainMixButton().topColour.get(), juce::Colour (0xff0645bf));
    EXPECT_EQ (panel.getCustomButton().topColour.get(), getColour (0));
    f.tree.sent.clear();
    testsupport::triggerClickAndDrain (panel.getMixMinusButton());
    EXPECT_EQ ((int) f.onConsole (ids::MIXMINUSES, 6, ids::outputMixMinus), 1);
    EXPECT_EQ (panel.getMixMinusButton().topColour.get(), juce::Colour (0xff0645bf));
    EXPECT_EQ (panel.getMixMinusButton().getBounds(), juce::Rectangle<int> (211, 9, 196, 41));
}

TEST (RoutingConfig, UsbMicrophoneModeNamesTheDeviceAndHidesTheUsb2StripFor53)
{
    RoutingOnConsoleTree f;
    f.build();
    auto& panel = f.panel();
    f.mixType.set (8);
    f.consoleSets (ids::SYSTEM, 0, ids::usbHostOnUsb2, 0x30);
    f.consoleSets (ids::MIXMINUSES, 8, ids::outputMixMinus, 3);

    EXPECT_EQ (panel.getUsbMicButton().getButtonText(), getModelName (getHidVendorIds().maker, 0x30) + " Headphone Mix");
    EXPECT_EQ (panel.getUsbMicButton().getBounds(), juce::Rectangle<int> (8, 9, 632, 41));
    EXPECT_TRUE (f.strip (9 - 1).isVisible());

    // Channel 8 takes "USB 2 Main": its link is off in this mode, and it goes while 53 is attached.
    f.consoleSets (ids::CHANNEL, 8, ids::channelInputSource, 9);
    f.consoleSets (ids::SYSTEM, 0, ids::usbHostOnUsb2, 53);
    f.consoleSets (ids::MIXMINUSES, 8, ids::outputMixMinus, 2);
    f.consoleSets (ids::MIXMINUSES, 8, ids::outputMixMinus, 3);
    EXPECT_FALSE (f.strip (8).isVisible());
    EXPECT_FALSE (f.strip (8).getLinkButton().isEnabled());
    EXPECT_TRUE (f.strip (7).isVisible());
    EXPECT_EQ (panel.getUsbMicButton().getButtonText(), "USB Microphone Headphone Mix");

    f.consoleSets (ids::MIXMINUSES, 8, ids::outputMixMinus, 2);
    EXPECT_TRUE (f.strip (8).isVisible());
    EXPECT_TRUE (f.strip (8).getLinkButton().isEnabled());
}

TEST (RoutingConfig, FaderShowsLevelAndAnchorAndWritesTheLevelOnly)
{
    EXPECT_EQ (VlSyncTypes::MixLevelWithAnchorT::fromString ("0.5"), VlSyncTypes::MixLevelWithAnchorT {});
    EXPECT_EQ (VlSyncTypes::MixLevelWithAnchorT::fromString ("0.5").toString(), "-1|-1");

    RoutingOnConsoleTree f;
    f.build();
    auto& fader = f.strip (2).getFader();

    EXPECT_FLOAT_EQ (fader.level.get(), 0.5f);
    EXPECT_FLOAT_EQ (fader.anchor.get(), 0.709f);
    EXPECT_DOUBLE_EQ (fader.getSlider().getValue(), 0.5);
    EXPECT_EQ (fader.getSlider().getBounds(), juce::Rectangle<int> (19, 22, 27, 101));

    // A text without "|" reads as -1 and -1: the slider stops at its end.
    f.consoleSets (ids::MIX, 2 * 13, ids::mixLevelWithAnchor, "0.3");
    EXPECT_FLOAT_EQ (fader.anchor.get(), -1.0f);
    EXPECT_FLOAT_EQ (fader.level.get(), -1.0f);
    f.consoleSets (ids::MIX, 2 * 13, ids::mixLevelWithAnchor, "0.4|0.709");

    // The user moves the fader: the level goes to the console, the anchor stays.
    f.tree.sent.clear();
    fader.getSlider().setValue (0.8, juce::sendNotificationSync);
    const auto changes = f.sent (ids::mixLevelWithAnchor);
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (f.onConsole (ids::MIX, 2 * 13, ids::mixLevelWithAnchor).toString(), "0.8|0.709");

    // The reference pointers show within 0.01 of 0.709.
    for (auto [value, shown] : { std::pair { 0.70, true }, std::pair { 0.71, true }, std::pair { 0.69, false }, std::pair { 0.72, false } })
    {
        fader.getSlider().setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (fader.showsReferenceMarkers(), shown) << value;
    }

    testsupport::drainMessageLoop();

    // A console change moves the fader; the channel's mute changes the thumb's colour.
    f.consoleSets (ids::MIX, 2 * 13, ids::mixLevelWithAnchor, "0.25|0.6");
    EXPECT_DOUBLE_EQ (fader.getSlider().getValue(), 0.25);
    EXPECT_FLOAT_EQ (fader.anchor.get(), 0.6f);
    f.consoleSets (ids::CHANNEL, 2, ids::channelOutputMute, true);
    EXPECT_EQ (fader.getSlider().findColour (juce::Slider::backgroundColourId), getColour (81));
}

TEST (RoutingConfig, LinkButtonCyclesLinkedUnlinkedDisabled)
{
    RoutingOnConsoleTree f;
    f.build();
    auto& strip = f.strip (3);
    const int node = 3 * 13;

    f.consoleSets (ids::MIX, node, ids::mixLink, true);
    EXPECT_EQ (strip.getLinkState(), LinkState::linked);
    EXPECT_TRUE (strip.getFader().linkedFill.get());
    EXPECT_EQ (strip.getLinkButton().getDescription(), "Combo 4 Linked. Click to unlink.");

    // Linked: the click asks the console to unlink.
    f.tree.sent.clear();
    testsupport::triggerClickAndDrain (strip.getLinkButton());
    EXPECT_EQ (f.sent (ids::mixUnlinkRequest).size(), 1u);
    f.consoleSets (ids::MIX, node, ids::mixLink, false);
    EXPECT_EQ (strip.getLinkState(), LinkState::unlinked);

    // Unlinked: the click leaves the source out of the mix.
    testsupport::triggerClickAndDrain (strip.getLinkButton());
    EXPECT_TRUE ((bool) f.onConsole (ids::MIX, node, ids::mixDisabled));
    testsupport::drainMessageLoop();
    EXPECT_EQ (strip.getLinkState(), LinkState::disabled);
    EXPECT_FALSE (strip.getFader().isVisible());

    // Disabled: the click asks for a link and shows it as soon as the cleared flag is back,
    // before the console answers.
    f.tree.sent.clear();
    f.tree.linked = false;
    testsupport::triggerClickAndDrain (strip.getLinkButton());
    EXPECT_EQ (strip.getLinkState(), LinkState::linked);
    EXPECT_EQ (f.sent (ids::mixLinkRequest).size(), 1u);
    EXPECT_EQ (f.sent (ids::mixDisabled).size(), 1u);
    EXPECT_FALSE (strip.pendingLink);
}

TEST (RoutingConfig, AfterAMixSwitchTheOldMixNoLongerReachesTheStrip)
{
    RoutingOnConsoleTree f;
    f.build();
    auto& fader = f.strip (1).getFader();
    const int oldNode = 1 * 13 + 0, newNode = 1 * 13 + 5;
    f.consoleSets (ids::MIX, newNode, ids::mixLevelWithAnchor, "0.3|0.709");

    f.mixType.set (5);
    EXPECT_EQ (f.strip (1).getAttachedMix(), 5);
    EXPECT_FLOAT_EQ (fader.level.get(), 0.3f);

    f.tree.sent.clear();
    f.consoleSets (ids::MIX, oldNode, ids::mixLevelWithAnchor, "0.9|0.709");
    EXPECT_FLOAT_EQ (fader.level.get(), 0.3f);
    EXPECT_TRUE (f.sent (ids::mixLevelWithAnchor).empty());
    EXPECT_EQ (f.onConsole (ids::MIX, newNode, ids::mixLevelWithAnchor).toString(), "0.3|0.709");

    // A deactivated page hears nothing at all.
    f.page->pageActive.set (false);
    EXPECT_EQ (f.strip (1).getAttachedMix(), -1);
    f.consoleSets (ids::MIX, newNode, ids::mixLevelWithAnchor, "0.6|0.709");
    EXPECT_FLOAT_EQ (fader.level.get(), 0.3f);
}

TEST (RoutingConfig, AStripFollowsTheNewSourceOfItsChannel)
{
    RoutingOnConsoleTree f;
    f.build();
    auto& strip = f.strip (4);

    f.consoleSets (ids::CHANNEL, 4, ids::channelInputSource, 12);
    EXPECT_EQ (strip.getAttachedMix(), 0);
    EXPECT_TRUE (strip.hasSourceIcon());
    f.consoleSets (ids::MIX, 12 * 13, ids::mixLevelWithAnchor, "0.15|0.709");
    EXPECT_FLOAT_EQ (strip.getFader().level.get(), 0.15f);

    // No source: dimmed, disabled, nothing listened to, no icon.
    f.consoleSets (ids::CHANNEL, 4, ids::channelInputSource, -1);
    EXPECT_EQ (strip.getAttachedMix(), -1);
    EXPECT_FALSE (strip.isEnabled());
    EXPECT_NEAR (strip.getAlpha(), 0.3f, 0.01f);
    EXPECT_FALSE (strip.hasSourceIcon());
    EXPECT_FALSE (strip.getLinkButton().isVisible());
    EXPECT_FALSE (strip.getFader().isVisible());

    // A negative input mode from the console gives no icon, and nothing breaks.
    f.consoleSets (ids::INPUTSOURCE, 5, ids::inputType, -2);
    f.consoleSets (ids::CHANNEL, 4, ids::channelInputSource, 5);
    EXPECT_TRUE (strip.isEnabled());
    EXPECT_FALSE (strip.hasSourceIcon());
    EXPECT_EQ (strip.getAttachedMix(), 0);

    // A value that names no source is treated as none.
    f.consoleSets (ids::CHANNEL, 4, ids::channelInputSource, 42);
    EXPECT_EQ (strip.getSource(), -1);
    EXPECT_EQ (strip.getAttachedMix(), -1);
    EXPECT_FALSE (strip.isEnabled());
}

TEST (RoutingConfig, TheStripsShowTheSelectedConsolesOwnSourceRecords)
{
    RoutingOnConsoleTree f;
    f.build();
    const auto first = f.engine->selectedDevice.get();
    auto& mixer = f.session().getConsoleMixer (first);

    for (int c = 0; c < 9; ++c)
        EXPECT_EQ (f.strip (c).getSourceRecord(), &mixer.channels[(size_t) c]) << "the slot's record, no copy: channel " << c;

    // The console gives input 4 a mode without an icon: the record holds it, and the strip
    // shows it once its channel takes the source again.
    f.consoleSets (ids::INPUTSOURCE, 3, ids::inputType, -2);
    EXPECT_EQ ((int) mixer.channels[3].inputType.get(), -2);
    f.consoleSets (ids::CHANNEL, 3, ids::channelInputSource, 2);
    EXPECT_TRUE (f.strip (3).hasSourceIcon());
    f.consoleSets (ids::CHANNEL, 3, ids::channelInputSource, 3);
    EXPECT_FALSE (f.strip (3).hasSourceIcon());

    // Another console selected: the strips take its records.
    auto other = f.plugConsole (0x4F, "R-other");
    const DeviceUID second { f.idOf (other), DeviceKind::compactConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->hidDevices->getDeviceInfo (second.id).has_value(); }));
    f.engine->selectedDevice.set (second);
    EXPECT_EQ (f.strip (0).getSourceRecord(), &f.session().getConsoleMixer (second).channels[0]);
    EXPECT_NE (&f.session().getConsoleMixer (second).channels, &mixer.channels);
}

TEST (RoutingConfig, SourceIconsByTable)
{
    struct Row
    {
        int source, mode;
        bool flag, icon;
    };

    for (auto row : { Row { -1, 0, false, false }, Row { 0, 0, false, true }, Row { 6, 2, false, true }, Row { 3, 4, false, false },
                      Row { 2, 1, true, true }, Row { 2, 3, false, true }, Row { 11, 7, false, true }, Row { 18, 0, false, true },
                      Row { 19, 0, false, false }, Row { 0, -1, false, false }, Row { 9, -5, false, false } })
        EXPECT_EQ (Routing::sourceIcon (row.source, row.mode, row.flag) != nullptr, row.icon) << row.source << " " << row.mode;

    EXPECT_EQ (Routing::sourceLabel (4), "Stereo 1 and 2 ");
    EXPECT_EQ (Routing::sourceLabel (25), " ");
}

TEST (RoutingConfig, PanelHearsOnlyTheSelectedMix)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    RoutingOnConsoleTree f;
    f.build();
    auto& panel = f.panel();

    f.mixType.set (4);
    f.consoleSets (ids::MIXMINUSES, 4, ids::outputMixMinus, 0);
    f.mixType.set (5);
    f.consoleSets (ids::MIXMINUSES, 5, ids::outputMixMinus, 2);
    EXPECT_EQ (panel.getListenedMix(), 5);
    EXPECT_TRUE (f.strip (0).isVisible());

    // Mix 4 goes back to its main mix on the console: mix 5's custom page stays.
    f.consoleSets (ids::MIXMINUSES, 4, ids::outputMixMinus, 0);
    f.consoleSets (ids::MIXMINUSES, 4, ids::outputMixMinus, 1);
    EXPECT_TRUE (f.strip (0).isVisible());
    EXPECT_EQ (panel.getCustomButton().topColour.get(), juce::Colour (0xff0645bf));
    EXPECT_EQ (panel.getDescription(), "");
}

TEST (RoutingConfig, RendersThreeMixes)
{
    RoutingOnConsoleTree f;
    auto& page = f.build();
    f.consoleSets (ids::MIX, 1 * 13, ids::mixLink, true);
    f.consoleSets (ids::MIX, 2 * 13, ids::mixDisabled, true);
    f.consoleSets (ids::CHANNEL, 7, ids::channelInputSource, -1);
    f.consoleSets (ids::MIX, 3 * 13, ids::mixLevelWithAnchor, "0.709|0.5");
    testsupport::renderToPng (page, "routing-headphones1-custom.png");

    f.mixType.set (4);
    f.consoleSets (ids::MIXMINUSES, 4, ids::outputMixMinus, 0);
    testsupport::renderToPng (page, "routing-monitor-main-mix.png");

    f.mixType.set (7);
    f.consoleSets (ids::MIXMINUSES, 7, ids::outputMixMinus, 1);
    const auto file = testsupport::renderToPng (page, "routing-usb1-mix-minus.png");
    EXPECT_TRUE (file.existsAsFile());
}
