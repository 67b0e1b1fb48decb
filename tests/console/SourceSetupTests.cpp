// The channel dialog's source setup on a mirrored console tree: which block each source shows
// on both consoles, what closes the dialog's pop-up parts, and the source colour it passes on.

#include "console/SourceSetup.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/setup/ChanPadsDisplay.h"
#include "console/setup/SourceBlockFixtures.h"
#include "engine/CorvaneEngine.h"
#include "support/Snapshot.h"

namespace
{
    namespace ids = ConsoleIds;

    struct SourceSetupTest : SourceBlockTest
    {
        SourceSetupTest() : SourceBlockTest (-1)
        {
            dismissConnection = dismissSignal.connect ([this] { ++dismissals; });
            colourConnection = colourSignal.connect ([this] (juce::Colour c) { colours.push_back (c); });
        }

        SourceSetupInputs inputs()
        {
            return { references(), network, routing(), hostedProductCode, hostedProduct26or28, currentSourceType, currentInputMode,
                     micType, pads, selectedBank, uiMode, callingRequest, navigation, callingInput };
        }

        template <typename Setup>
        std::unique_ptr<SourceSetupBase> build()
        {
            auto setup = std::make_unique<Setup> (console, dismissSignal, currentColour, colourSignal, inputs());
            setup->setSize (344, 317);
            return setup;
        }

        /** The console selects channel 0 and gives it the source. */
        void showSource (int source)
        {
            consoleSets (ids::CHANNEL, 0, ids::channelInputSource, source);
            consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 0);
        }

        Property<int> micType { 2 };
        VlSyncTypes::SoundPads pads { &console };
        SyncProperty<int> selectedBank { &console, { ids::GUI }, ids::selectedBank, 0 };
        Property<VLT2UIMode> uiMode { (VLT2UIMode) 1 };
        sigslot::signal_st<bool> callingRequest;
        SIPUtils::SIPConfigNavigation navigation;
        SourceState callingInput;
        sigslot::signal_st<> dismissSignal;
        int dismissals = 0;
        std::vector<juce::Colour> colours;
        sigslot::scoped_connection dismissConnection, colourConnection;
    };

    /** A move to, a press and a release at a point of a child of a component on the desktop,
        through the window system, as the mouse makes them.

        The move comes first because the process's mouse source decides where a press goes by
        what it last found under the pointer: without it a press went to the component under
        the pointer at the last event, wherever that was (in a long run of many suites, a
        block hidden since or a window of an earlier test, whose peer may even share the new
        peer's address), or nowhere, and the press reached the wrong block or none. */
    void pressThroughThePeer (juce::Component& top, juce::Component& target)
    {
        auto* peer = top.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = top.getLocalPoint (&target, juce::Point<int> (20, 20)).toFloat();

        for (auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            testsupport::runMessageLoopFor (std::chrono::milliseconds (20));
        }
    }

    /** What the visible block is, as a name. */
    juce::String visibleBlockName (SourceSetupBase& setup)
    {
        auto* visible = setup.getVisibleBlock();
        int count = 0;

        for (auto* child : setup.getChildren())
            count += child->isVisible() ? 1 : 0;

        if (count > 1)
            return "several";

        if (visible == nullptr)
            return "none";

        if (visible == setup.getMicBlock())
            return "mic";

        if (visible == &setup.getUsb2Block())
            return "usb2";

        if (visible == &setup.getCallingDisplay())
            return "calling";

        if (visible == setup.getPadsDisplay())
            return "pads";

        if (auto* brisa = dynamic_cast<SourceSetupBrisa*> (&setup); brisa != nullptr && visible == &brisa->getHeadsetBlock())
            return "headset";

        for (int s = 0; s < 19; ++s)
            if (visible == setup.getDigitalBlock (s))
                return "digital " + juce::String (s);

        return "other";
    }
}

TEST_F (SourceSetupTest, EachSourceShowsItsBlockOnBothConsoles)
{
    auto main = build<SourceSetupVLT2>();
    auto compact = build<SourceSetupBrisa>();

    // Nothing is shown until the console selects a channel.
    EXPECT_EQ (visibleBlockName (*main), "none");

    struct Row
    {
        int source;
        juce::String main, compact;
    };

    for (auto row : { Row { 0, "mic", "mic" }, Row { 2, "mic", "headset" }, Row { 6, "mic", "mic" }, Row { 7, "digital 7", "digital 7" },
                      Row { 8, "digital 8", "digital 8" }, Row { 9, "usb2", "usb2" }, Row { 10, "digital 10", "digital 10" },
                      Row { 11, "pads", "pads" }, Row { 12, "digital 12", "digital 12" }, Row { 15, "digital 15", "digital 15" },
                      Row { 16, "calling", "calling" }, Row { 18, "calling", "calling" }, Row { -1, "none", "none" },
                      Row { 19, "none", "none" } })
    {
        showSource (row.source);
        EXPECT_EQ (visibleBlockName (*main), row.main) << row.source;
        EXPECT_EQ (visibleBlockName (*compact), row.compact) << row.source;
    }

    showSource (2);
    testsupport::renderToPng (*compact, "source-setup-compact-headset.png");
    showSource (11);
    testsupport::renderToPng (*main, "source-setup-main-pads.png");
}

TEST_F (SourceSetupTest, ChannelChangesAndPressesOutsideACallCloseThePopUpParts)
{
    auto setup = build<SourceSetupVLT2>();
    showSource (8);
    ASSERT_EQ (visibleBlockName (*setup), "digital 8");

    // Every selection dismisses; no channel keeps the block shown.
    dismissals = 0;
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    EXPECT_EQ (dismissals, 1);
    EXPECT_EQ (visibleBlockName (*setup), "digital 8");

    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 0);
    setup->addToDesktop (0);
    setup->setVisible (true);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    dismissals = 0;
    pressThroughThePeer (*setup, *setup->getDigitalBlock (8));
    EXPECT_EQ (dismissals, 1);

    showSource (17);
    ASSERT_EQ (visibleBlockName (*setup), "calling");
    // Whatever the selection changes still had on the way has arrived.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    dismissals = 0;
    pressThroughThePeer (*setup, setup->getCallingDisplay());
    EXPECT_EQ (dismissals, 0);
    setup->removeFromDesktop();
}

TEST_F (SourceSetupTest, PassesTheSourceColourOnFromTheStart)
{
    auto setup = build<SourceSetupBrisa>();
    ASSERT_EQ (colours.size(), 1u);
    EXPECT_EQ (colours[0], juce::Colour (0xff7ecc00));

    currentColour.set (juce::Colour (0xff0047ff));
    ASSERT_EQ (colours.size(), 2u);
    EXPECT_EQ (colours[1], juce::Colour (0xff0047ff));
}
