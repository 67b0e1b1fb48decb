#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/SourceBlockFixtures.h"
#include "support/GalleryCanvas.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"

namespace ids = ConsoleIds;

namespace
{
    struct DigitalBlockTest : public SourceBlockTest
    {
        std::unique_ptr<SourceBlockDigital> digital (int source, const juce::String& deviceName = "Velmaro Tarsen II")
        {
            auto block = std::make_unique<SourceBlockDigital> (references(), source, network, deviceName, routing());
            block->setSize (560, 420);
            return block;
        }

        std::unique_ptr<SourceBlockUSB2> usb2()
        {
            auto block = std::make_unique<SourceBlockUSB2> (references(), hostedProductCode, colourSignal, network, "Velmaro Tarsen II",
                                                            routing(), hostedProduct26or28);
            block->setSize (560, 420);
            return block;
        }

        /** The property engine's flags for a product code on USB 2. */
        void attach (int code)
        {
            const bool known = SourceBlockUSB2::getModelName (code).isNotEmpty();
            hostedKnownProduct.set (known);
            hostedProduct74.set (code == 74);
            hostedProduct26or28.set (code == 26 || code == 28);
            hostedProductCode.set (code);
        }

        static void place (testsupport::GalleryCanvas& gallery, juce::Component& block, const juce::String& heading)
        {
            struct Panel : public juce::Component
            {
                void paint (juce::Graphics& g) override { g.fillAll (getColour (109)); }
            } panel;

            panel.setSize (block.getWidth(), block.getHeight());
            panel.addAndMakeVisible (block);
            gallery.heading (heading);
            gallery.place (panel, 0, panel.getHeight());
            panel.removeChildComponent (&block);
        }
    };
}

TEST_F (DigitalBlockTest, DigitalAndHeadsetGainsStopAtTheirEnds)
{
    auto usb = digital (7);
    SourceBlockHeadset headset (references(), network, "Velmaro Brisa", routing());

    struct Case
    {
        SourceBlockBase& block;
        int minimum, maximum;
    };

    for (const auto& c : { Case { *usb, -24, 0 }, Case { headset, -12, 12 } })
    {
        auto& gain = currentInput.inputDigitalGain;
        int writes = 0;
        sigslot::scoped_connection watch = gain.changed.connect ([&] (int) { ++writes; });

        gain.set (c.maximum);
        writes = 0;
        c.block.gainSetup->increaseRequested();
        EXPECT_EQ (writes, 0);
        c.block.gainSetup->decreaseRequested();
        EXPECT_EQ (gain.get(), c.maximum - 1);

        gain.set (c.minimum);
        writes = 0;
        c.block.gainSetup->decreaseRequested();
        EXPECT_EQ (writes, 0);
        EXPECT_EQ (c.block.gainSetup->gain.get(), c.minimum) << "the display follows the model";
    }
}

TEST_F (DigitalBlockTest, AConsoleGainBeyondTheRangeShowsAtItsEndAndIsNeverWrittenBackUnasked)
{
    // A console reports what it holds, in range or not (an older firmware's level, a corrupt
    // tree): the display stops at the range's end, and only a press towards the range writes.
    auto usb = digital (7);
    SourceBlockHeadset headset (references(), network, "Velmaro Brisa", routing());

    struct Case
    {
        const char* name;
        SourceBlockBase& block;
        int console, shown, towardsRange;
        /** The press towards the end the value lies beyond. */
        bool pressBeyondIsIncrease;
    };

    const Case cases[] {
        { "digital above 0 dB", *usb, 8, 0, -1, true },
        { "digital below -24 dB", *usb, -40, -24, -23, false },
        { "headset above 12 dB", headset, 56, 12, 11, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& gain = currentInput.inputDigitalGain;
        gain.set (c.console);
        int writes = 0;
        sigslot::scoped_connection watch = gain.changed.connect ([&] (int) { ++writes; });
        c.block.refreshGain();
        EXPECT_EQ (c.block.gainSetup->gain.get(), c.shown);
        EXPECT_EQ (gain.get(), c.console);

        c.pressBeyondIsIncrease ? c.block.gainSetup->increaseRequested() : c.block.gainSetup->decreaseRequested();
        EXPECT_EQ (writes, 0);
        EXPECT_EQ (gain.get(), c.console);

        c.pressBeyondIsIncrease ? c.block.gainSetup->decreaseRequested() : c.block.gainSetup->increaseRequested();
        EXPECT_EQ (writes, 1);
        EXPECT_EQ (gain.get(), c.towardsRange) << "one step from what was shown";
        EXPECT_EQ (c.block.gainSetup->gain.get(), c.towardsRange);
    }
}

TEST_F (DigitalBlockTest, EachSourceHasItsInstructionAndOnlyFourHaveTheRoutingShortcut)
{
    struct Case
    {
        int source;
        juce::String first, second;
        int output;
    };

    const std::vector<Case> cases {
        { 7, "Select Velmaro Brisa Main as the output", "device on your computer", 7 },
        { 8, "Select Velmaro Brisa Chat as the output", "device on your computer", 8 },
        { 9, "Select Velmaro Brisa Secondary as the output", "output device on your computer", 9 },
        { 10, "No Device Connected", "Discoverable as Velmaro Brisa", 6 },
        { 12, "Select Velmaro Brisa Game as the output", "device on your computer", -1 },
        { 15, "Select Velmaro Brisa Virtual B as the output", "device on your computer", -1 },
        { 2, "Headset", "", -1 },
        { 11, "", "", -1 },
    };

    for (const auto& c : cases)
    {
        auto block = digital (c.source, "Velmaro Brisa");
        const auto lines = SourceBlockDigital::getInstructionLines (c.source, "Velmaro Brisa");
        EXPECT_EQ (lines[0], c.first) << c.source;
        EXPECT_EQ (lines[1], c.second) << c.source;
        EXPECT_EQ (block->hasSymbol(), c.source != 11) << c.source;
        EXPECT_EQ (block->getRoutingButton().isVisible(), c.output >= 0) << c.source;
        EXPECT_EQ (block->getRoutingButton().getParentComponent() == block.get(), c.output >= 0) << c.source;

        if (c.output < 0)
            continue;

        std::vector<bool> shows;
        sigslot::scoped_connection watch = configShow.connect ([&] (bool b) { shows.push_back (b); });
        routingOutput.set (-1);
        block->getRoutingButton().onClick();
        EXPECT_EQ (shows, std::vector<bool> { false }) << "the dialog closes";
        EXPECT_EQ (navigationPage.get(), 4);
        EXPECT_EQ (navigationSection.get(), 0);
        EXPECT_EQ (navigationTab.get(), 2);
        EXPECT_EQ (routingOutput.get(), c.output) << c.source;
    }
}

TEST_F (DigitalBlockTest, TheBluetoothBlockShowsTheNameAfterTheFirstSeparator)
{
    auto block = digital (10, "Velmaro Brisa");

    struct Case
    {
        juce::String address, name;
    };

    for (const auto& c : std::vector<Case> { { "AA:BB:CC:DD:EE:FF - Kitchen - Left speaker", "Kitchen - Left speaker" },
                                             { "Car stereo", "Car stereo" },
                                             { "", "" },
                                             { " - Phone", "Phone" } })
    {
        consoleSets (ids::NETWORK, 0, ids::btConnectedAddress, c.address);
        EXPECT_EQ (block->getBluetoothName(), c.name) << c.address;
    }

    EXPECT_EQ (block->getInfoText().getText(), "No Device Connected\nDiscoverable as Velmaro Brisa");
}

TEST_F (DigitalBlockTest, TheUsb2BlockShowsAKnownDeviceOrTheSecondaryBlock)
{
    auto block = usb2();

    struct Case
    {
        int code;
        juce::String name;
        bool pad, offset;
    };

    for (const auto& c : std::vector<Case> { { 74, "Talvo USB", false, true },
                                             { 26, "Clipra KVG", true, false },
                                             { 125, "Wireless DRAVIK CAMERA", false, false },
                                             { 99, "", false, false } })
    {
        attach (c.code);
        const bool known = c.name.isNotEmpty();
        EXPECT_EQ (block->isDeviceKnown(), known) << c.code;
        EXPECT_EQ (block->getModelLabel().getText(), c.name) << c.code;
        EXPECT_EQ (block->getModelLabel().isVisible(), known) << c.code;
        EXPECT_EQ (block->hasPicture(), known) << c.code;
        EXPECT_EQ (block->getSecondaryBlock().isVisible(), ! known) << c.code;
        EXPECT_EQ (block->getPadToggle().isVisible(), c.pad) << c.code;
        EXPECT_EQ (block->gainSetup->addDisplayOffset.get(), c.offset) << c.code;
    }

    EXPECT_EQ (block->getSecondaryBlock().getType(), 9);
    EXPECT_EQ (block->getPictureColumn().getWidth(), 128);
}

TEST_F (DigitalBlockTest, TheEngineFlagsChooseWhichGainTheUsb2BlockSteps)
{
    auto block = usb2();
    auto& device = hostedDevice.inputDigitalGain;
    auto& digitalGain = currentInput.inputDigitalGain;

    struct Case
    {
        int code;
        bool onSourceNine;
        bool stepsDevice;
    };

    for (const auto& c : { Case { 74, true, true }, Case { 74, false, false }, Case { 99, true, false } })
    {
        attach (c.code);
        sourceIsNine.set (c.onSourceNine);
        device.set (40);
        digitalGain.set (-5);
        EXPECT_EQ (block->gainSetup->gain.get(), SourceBlockUSB2::getModelName (c.code).isNotEmpty() ? 40 : -5) << c.code;

        block->gainSetup->increaseRequested();
        EXPECT_EQ (device.get(), 40) << "the device's gain stops at 40";
        EXPECT_EQ (digitalGain.get(), c.stepsDevice ? -5 : -4) << c.code << " " << c.onSourceNine;

        block->gainSetup->decreaseRequested();
        EXPECT_EQ (device.get(), c.stepsDevice ? 39 : 40) << c.code << " " << c.onSourceNine;
    }
}

TEST_F (DigitalBlockTest, ThePadSwitchFollowsTheAttachedDeviceBothWays)
{
    auto block = usb2();
    attach (26);
    auto& pad = block->getPadToggle();
    EXPECT_EQ (pad.label.getText(), "Pad");

    pad.switchButton->onClick();
    EXPECT_TRUE (hostedDevice.inputPower.get());
    hostedDevice.inputPower.set (false);
    EXPECT_FALSE (pad.state.get());
}

TEST_F (DigitalBlockTest, TheBlocksRender)
{
    testsupport::GalleryCanvas gallery (560, 8 * 460);
    colourSignal (juce::Colour (0xff00cbf8));

    for (int source : { 7, 10, 12 })
    {
        auto block = digital (source);
        place (gallery, *block, "source " + juce::String (source));
    }

    {
        auto block = digital (10);
        consoleSets (ids::NETWORK, 0, ids::btConnectedAddress, "AA:BB:CC:DD:EE:FF - Studio Phone");
        place (gallery, *block, "Bluetooth, connected");
    }

    {
        SourceBlockHeadset headset (references(), network, "Velmaro Brisa", routing());
        headset.setSize (560, 420);
        place (gallery, headset, "headset");
    }

    auto block = usb2();
    colourSignal (juce::Colour (0xff00cbf8));

    for (int code : { 74, 26, 99 })
    {
        attach (code);
        place (gallery, *block, "USB 2, product " + juce::String (code));
    }

    EXPECT_TRUE (testsupport::writePng (gallery.getUsedImage(), "source-blocks-digital.png").existsAsFile());
}
