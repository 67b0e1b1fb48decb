// The input source section on the mirror of a simulated console, editing the scene builder's
// working copy of one of its video inputs: the source list and its network entries, the NDI
// list, the "ALREADY ASSIGNED" confirmations and what their answers change, the locks while
// recording or live, and its menu look.

#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/sceneeditor/ControlSectionRig.h"
#include "videoconsole/ui/sceneeditor/OutlinedPopupMenuLookAndFeel.h"
#include "videoconsole/ui/sceneeditor/VideoSourcePanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace videosourcetests
{
    using controlsections::lines;
    using Type = QuenlorTypes::VideoSourceType;
    using Pair = std::pair<juce::String, juce::String>;

    struct SourceSection
    {
        explicit SourceSection (int consoles = 1) : c (consoles)
        {
            if (! c.ok)
                return;

            column.window.addChildComponent (dialogues);
            dialogues.setBounds (0, 0, 260, 600);

            for (int i = 0; i < consoles; ++i)
            {
                // No wired link to begin with; inputs 0 to 5 on none, HDMI 1, HDMI 3, HDMI 2, HDMI 4, none.
                auto& m = c.mirror (i);
                ok = ok && c.reportAndRoute (i, { audiopages::msg ("/device/wired/status", { 0 }), audiopages::msg ("/device/usb2/status", { 0 }) });
                const int types[] = { -1, 0, 2, 1, 3, -1 };

                for (int n = 0; n < 6; ++n)
                    m.videoInputs[(size_t) n].type = Type (types[n]);

                // What the fixture wrote has reached the console before a test looks.
                c.sentSinceLastLook (i, 1000);
            }
        }

        ~SourceSection()
        {
            links.clear();
            selectedDevice = noDeviceUID;
        }

        /** The scene builder edits input n of console i (its working record bound both ways,
            the console's values first). */
        void edit (int i, int n)
        {
            links.clear();
            c.mirror (i).videoInputs[(size_t) n].bindTo (input, &links);
            selectedDevice = c.key (i);
        }

        juce::StringArray items (juce::ComboBox& box) const
        {
            juce::StringArray texts;

            for (int k = 0; k < box.getNumItems(); ++k)
                texts.add (box.getItemText (k) + (box.isItemEnabled (box.getItemId (k)) ? "" : " (off)"));

            return texts;
        }

        audiopages::ConsolesInSlots c;
        bool ok = c.ok;
        Property<DeviceUID> selectedDevice { noDeviceUID };
        QuenlorTypes::VideoInput input;
        std::vector<sigslot::scoped_connection> links;
        VLZephanDialogues dialogues;
        std::unique_ptr<VideoSourcePanel> panel = std::make_unique<VideoSourcePanel> (VideoConsoleHandle (c.session(), selectedDevice), input, dialogues);
        controlsections::Column column { *panel, 260, 240 };
    };

    /** Choosing in a box as the user does. */
    void choose (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }

    juce::String text (const juce::AttributedString& s) { return s.getText(); }
}

TEST (VideoSourcePanel, ATakenInputSourceIsReplacedOnlyAfterConfirmation)
{
    using namespace videosourcetests;
    SourceSection f;
    ASSERT_TRUE (f.ok);
    f.edit (0, 1);
    auto& m = f.c.mirror();
    auto& box = f.panel->sourceBox;
    ASSERT_EQ (box.getSelectedId(), 0 + 2) << "input 1 on HDMI 1";

    // Input 1 takes HDMI 2, which input 3 has: asked; CANCEL changes nothing and puts the box back.
    choose (box, 1 + 2);
    ASSERT_TRUE (f.dialogues.isVisible());
    EXPECT_EQ (f.dialogues.getMessage().getText(), "HDMI 2 ALREADY ASSIGNED.\n REPLACE ? ");
    EXPECT_EQ (f.dialogues.getFirstButton().getButtonText(), "REPLACE");
    EXPECT_EQ (f.dialogues.getFirstButton().findColour (juce::TextButton::textColourOffId).getARGB(), 0xff1fef81u);
    EXPECT_EQ (f.dialogues.getSecondButton().getButtonText(), "CANCEL");
    EXPECT_EQ (f.dialogues.getSecondButton().findColour (juce::TextButton::textColourOffId).getARGB(), 0xffff0055u);
    EXPECT_EQ ((int) m.videoInputs[1].type.get(), 0) << "nothing changes while the box is open";
    testsupport::triggerClickAndDrain (f.dialogues.getSecondButton());
    EXPECT_EQ ((int) m.videoInputs[1].type.get(), 0);
    EXPECT_EQ ((int) m.videoInputs[3].type.get(), 1);
    EXPECT_EQ (box.getSelectedId(), 0 + 2);
    EXPECT_TRUE (f.c.sentSinceLastLook().empty());

    // REPLACE: input 3 loses it, input 1 takes it.
    choose (box, 1 + 2);
    testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());
    EXPECT_EQ ((int) m.videoInputs[3].type.get(), -1);
    EXPECT_EQ ((int) m.videoInputs[1].type.get(), 1);
    EXPECT_EQ ((int) f.input.type.get(), 1);
    EXPECT_EQ (box.getSelectedId(), 1 + 2);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/videoIn/4/source s:none", "/videoIn/4/sub_source s:", "/videoIn/2/source s:hdmi", "/videoIn/2/sub_source s:2" }));

    // A free source, and "NONE" (which inputs 0 and 5 have too), are taken without asking.
    f.dialogues.setVisible (false);

    for (const int type : { 6, -1 })
    {
        choose (box, type + 2);
        EXPECT_FALSE (f.dialogues.isVisible());
        EXPECT_EQ ((int) m.videoInputs[1].type.get(), type);
    }
}

TEST (VideoSourcePanel, ATakenNdiSourceIsReplacedOnlyAfterConfirmation)
{
    using namespace videosourcetests;
    SourceSection f;
    ASSERT_TRUE (f.ok);
    auto& m = f.c.mirror();
    ASSERT_TRUE (f.c.console().reportNdiStreams ({ { "CAM A", { "main" } }, { "CAM B", { "left", "right" } } }));
    ASSERT_TRUE (f.c.routed());
    m.ndiSources[2].nameAndAddress = Pair ("CAM B", "right");
    m.videoInputs[1].type = Type (8);   // NETWORK 1: receiver 0
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/wired/status", { (int) 0xc0a80102, (int) 0xffffff00, (int) 0xc0a80101 }) }));
    f.edit (0, 1);
    f.c.sentSinceLastLook (0, 1000);

    auto& ndi = f.panel->ndiBox;
    ASSERT_TRUE (ndi.isVisible());
    EXPECT_EQ (f.items (ndi), juce::StringArray ({ "NONE", "CAM A", "CAM B | left", "CAM B | right" }));
    EXPECT_EQ (ndi.getSelectedId(), VideoSourcePanel::noneNdiItemId);

    // "CAM B | right" is receiver 2's: asked; CANCEL restores the box.
    choose (ndi, 3);
    ASSERT_TRUE (f.dialogues.isVisible());
    EXPECT_EQ (f.dialogues.getMessage().getText(), "CAM B ALREADY ASSIGNED TO NDI 3.\n REPLACE ? ");
    testsupport::triggerClickAndDrain (f.dialogues.getSecondButton());
    EXPECT_EQ (ndi.getSelectedId(), VideoSourcePanel::noneNdiItemId);
    EXPECT_EQ (m.ndiSources[2].nameAndAddress.get(), Pair ("CAM B", "right"));
    EXPECT_TRUE (f.c.sentSinceLastLook().empty());

    // REPLACE: receiver 2 lets go of it (both texts), receiver 0 takes it.
    choose (ndi, 3);
    testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());
    EXPECT_EQ (m.ndiSources[2].nameAndAddress.get(), Pair());
    EXPECT_EQ (m.ndiSources[0].nameAndAddress.get(), Pair ("CAM B", "right"));
    EXPECT_EQ (ndi.getSelectedId(), 3);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/ndisource/2/nameAndAddress s: s:", "/show/ndisource/0/nameAndAddress s:CAM B s:right" }));

    // A free source and "NONE" without asking.
    f.dialogues.setVisible (false);
    choose (ndi, 1);
    EXPECT_FALSE (f.dialogues.isVisible());
    EXPECT_EQ (m.ndiSources[0].nameAndAddress.get(), Pair ("CAM A", "main"));
    choose (ndi, VideoSourcePanel::noneNdiItemId);
    EXPECT_FALSE (f.dialogues.isVisible());
    EXPECT_EQ (m.ndiSources[0].nameAndAddress.get(), Pair());

    // A receiver on a device that has left the network keeps it shown, disabled and selected.
    m.ndiSources[0].nameAndAddress = Pair ("CAM GONE", "x");
    EXPECT_EQ (f.items (ndi), juce::StringArray ({ "NONE", "CAM GONE (off)", "CAM A", "CAM B | left", "CAM B | right" }));
    EXPECT_EQ (ndi.getText(), "CAM GONE");
    EXPECT_EQ (ndi.getSelectedId(), VideoSourcePanel::vanishedNdiItemId);

    // The list follows the console's reports.
    ASSERT_TRUE (f.c.console().reportNdiStreams ({ { "CAM GONE", { "x" } } }));
    ASSERT_TRUE (f.c.routed());
    EXPECT_EQ (f.items (ndi), juce::StringArray ({ "NONE", "CAM GONE" }));
    EXPECT_EQ (ndi.getSelectedId(), 1);
}

TEST (VideoSourcePanel, AnAnswerAfterTheConsoleChangedOrThePanelWentDoesNothing)
{
    using namespace videosourcetests;

    // Another console selected while the box was open.
    {
        SourceSection f (2);
        ASSERT_TRUE (f.ok);
        f.edit (0, 1);
        choose (f.panel->sourceBox, 1 + 2);
        ASSERT_TRUE (f.dialogues.isVisible());
        f.edit (1, 1);
        testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ ((int) f.c.mirror (i).videoInputs[1].type.get(), 0);
            EXPECT_EQ ((int) f.c.mirror (i).videoInputs[3].type.get(), 1);
            EXPECT_EQ (f.c.sentSinceLastLook (i), lines ({})) << i;
        }

        // The NDI box's answer alike.
        for (int i = 0; i < 2; ++i)
        {
            auto& m = f.c.mirror (i);
            ASSERT_TRUE (f.c.console (i).reportNdiStreams ({ { "CAM A", { "main" } } }));
            ASSERT_TRUE (f.c.reportAndRoute (i, { audiopages::msg ("/device/usb2/status", { 1 }) }));
            m.ndiSources[3].nameAndAddress = Pair ("CAM A", "main");
            m.videoInputs[1].type = Type (8);
        }

        f.edit (0, 1);
        f.c.sentSinceLastLook (0, 1000);
        f.c.sentSinceLastLook (1, 1000);
        choose (f.panel->ndiBox, 1);
        ASSERT_TRUE (f.dialogues.isVisible());
        f.edit (1, 1);
        testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (f.c.mirror (i).ndiSources[3].nameAndAddress.get(), Pair ("CAM A", "main"));
            EXPECT_EQ (f.c.mirror (i).ndiSources[0].nameAndAddress.get(), Pair());
            EXPECT_TRUE (f.c.sentSinceLastLook (i).empty());
        }
    }

    // The panel gone (the window closed) while the box was open.
    {
        SourceSection f;
        ASSERT_TRUE (f.ok);
        f.edit (0, 1);
        choose (f.panel->sourceBox, 1 + 2);
        ASSERT_TRUE (f.dialogues.isVisible());
        f.column.window.removeChildComponent (f.panel.get());
        f.panel.reset();
        testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());
        EXPECT_EQ ((int) f.c.mirror().videoInputs[3].type.get(), 1);
        EXPECT_EQ ((int) f.c.mirror().videoInputs[1].type.get(), 0);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }
}

TEST (VideoSourcePanel, NetworkEntriesLocksAndHeightFollowTheConsole)
{
    using namespace videosourcetests;
    SourceSection f;
    ASSERT_TRUE (f.ok);
    auto& m = f.c.mirror();
    f.input.standard = "1080p50";
    m.videoInputs[1].standard = "1080p50";
    f.edit (0, 1);
    auto& box = f.panel->sourceBox;
    EXPECT_EQ (f.panel->preferredHeight.get(), 167);

    // No wired or USB-C 2 link: the network inputs are listed but off.
    EXPECT_EQ (f.items (box), juce::StringArray ({ "NONE", "HDMI 1", "HDMI 2", "HDMI 3", "HDMI 4", "USB 4", "USB 5", "NETWORK 1 (off)",
                                                   "NETWORK 2 (off)", "NETWORK 3 (off)", "NETWORK 4 (off)" }));
    EXPECT_EQ (text (f.panel->getStatusText()), "1080p50");

    // A network input without a link: "DISCONNECTED", and the taller section with the NDI box.
    m.videoInputs[1].type = Type (9);
    EXPECT_EQ (f.panel->preferredHeight.get(), 240);
    EXPECT_TRUE (f.panel->ndiBox.isVisible() && f.panel->ndiHeading.isVisible());
    EXPECT_EQ (text (f.panel->getStatusText()), "DISCONNECTED\nPLEASE CONNECT ETHERNET");
    EXPECT_EQ (f.panel->getStatusText().getAttribute (0).colour.getARGB(), 0xffffdf37u);
    f.panel->setSize (260, 240);
    testsupport::renderOverBackground (*f.panel, "video-source-disconnected.png", juce::Colours::black);

    // The open source menu, for people to look at.
    if (f.column.show())
    {
        box.showPopup();
        testsupport::drainMessageLoop();
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* menu = desktop.getComponent (i); menu != &f.column.window && menu->isShowing())
            {
                testsupport::renderToPng (*menu, "video-source-menu.png");
                break;
            }

        box.hidePopup();
        testsupport::drainMessageLoop();
    }

    // The USB-C 2 link coming up alone is heard and enables them.
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/usb2/status", { 1 }) }));
    ASSERT_EQ ((int) m.usb2Status.get(), 3);
    EXPECT_TRUE (f.panel->isEthernetConnected());

    for (int n = 8; n <= 11; ++n)
        EXPECT_TRUE (box.isItemEnabled (n + 2)) << n;

    EXPECT_EQ (text (f.panel->getStatusText()), "1080p50");
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/usb2/status", { 0 }) }));
    EXPECT_FALSE (box.isItemEnabled (8 + 2));

    // The wired link does it too.
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/wired/status", { (int) 0xc0a80102, (int) 0xffffff00, (int) 0xc0a80101 }) }));
    EXPECT_TRUE (box.isItemEnabled (11 + 2));

    m.videoInputs[1].type = Type (2);
    EXPECT_EQ (f.panel->preferredHeight.get(), 167);
    EXPECT_FALSE (f.panel->ndiBox.isVisible());

    // Recording or live locks both boxes.
    struct Case
    {
        bool record, live, enabled;
    };

    for (const auto& k : { Case { true, false, false }, Case { false, true, false }, Case { true, true, false }, Case { false, false, true } })
    {
        SCOPED_TRACE (juce::String ((int) k.record) + juce::String ((int) k.live));
        m.record = k.record;
        m.live = k.live;
        EXPECT_EQ (box.isEnabled(), k.enabled);
        EXPECT_EQ (f.panel->ndiBox.isEnabled(), k.enabled);
    }

    // A smaller board lists its own sources.
    f.c.slotOf (f.c.key())->video.boardModel = QuenlorBoardConfig::Model (1);
    EXPECT_EQ (f.items (box), juce::StringArray ({ "NONE", "HDMI 1", "HDMI 2", "HDMI 3", "USB 4", "NETWORK 1", "NETWORK 2", "NETWORK 3", "NETWORK 4" }));
    EXPECT_EQ (box.getSelectedId(), 2 + 2) << "the input's source stays selected";
}

TEST (VideoSourcePanel, APanelBuiltWhileAConsoleIsSelectedFollowsItAtOnce)
{
    using namespace videosourcetests;
    SourceSection f;
    ASSERT_TRUE (f.ok);
    auto& m = f.c.mirror();
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/usb2/status", { 1 }) }));
    m.record = true;
    f.edit (0, 1);

    // Built after the selection: the console's link, its recording and its later changes.
    VideoSourcePanel late (VideoConsoleHandle (f.c.session(), f.selectedDevice), f.input, f.dialogues);
    EXPECT_TRUE (late.isEthernetConnected());
    EXPECT_TRUE (late.sourceBox.isItemEnabled (8 + 2));
    EXPECT_FALSE (late.sourceBox.isEnabled());
    EXPECT_FALSE (late.ndiBox.isEnabled());

    m.record = false;
    EXPECT_TRUE (late.sourceBox.isEnabled());
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/device/usb2/status", { 0 }) }));
    EXPECT_FALSE (late.isEthernetConnected());
    EXPECT_FALSE (late.sourceBox.isItemEnabled (8 + 2));
}

TEST (VideoSourcePanel, MenuHangsFromItsBoxWithTickedItemsGreen)
{
    using namespace videosourcetests;
    OutlinedPopupMenuLookAndFeel look;

    // The background: black, outlined, square at the top and rounded at the bottom.
    juce::Image background (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (background);
        look.drawPopupMenuBackground (g, 100, 60);
    }

    EXPECT_EQ (background.getPixelAt (50, 30).getARGB(), 0xff000000u);
    EXPECT_GT (background.getPixelAt (0, 0).getRed(), 0x40) << "top left corner square";
    EXPECT_GT (background.getPixelAt (99, 0).getRed(), 0x40) << "top right corner square";
    EXPECT_LT (background.getPixelAt (0, 59).getRed(), 0x20) << "bottom left corner rounded";
    EXPECT_LT (background.getPixelAt (99, 59).getRed(), 0x20) << "bottom right corner rounded";
    EXPECT_GT (background.getPixelAt (50, 0).getRed(), 0x40);

    // An item's text: the brightest pixel's colour.
    const auto drawItem = [&look] (bool active, bool highlighted, bool ticked) {
        juce::Image image (juce::Image::ARGB, 160, 24, true);
        {
            juce::Graphics g (image);
            look.drawPopupMenuItem (g, { 0, 0, 160, 24 }, false, active, highlighted, ticked, false, "NETWORK 1", {}, nullptr, nullptr);
        }
        return image;
    };

    const auto strongest = [] (const juce::Image& image) {
        juce::Colour best;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getAlpha() > best.getAlpha())
                    best = p;

        return best;
    };

    EXPECT_EQ (strongest (drawItem (true, false, true)).getARGB(), OutlinedPopupMenuLookAndFeel::tickedTextColour);
    EXPECT_EQ (strongest (drawItem (true, false, false)).getARGB(), 0xffffffffu);
    const auto disabled = strongest (drawItem (false, false, false));
    EXPECT_NEAR (disabled.getAlpha(), 128, 2);
    EXPECT_NEAR (disabled.getRed(), 255, 3);

    // The highlight of an active item, one pixel in from each side; none for a disabled one.
    const auto highlighted = drawItem (true, true, false);
    EXPECT_EQ (highlighted.getPixelAt (1, 2).getARGB(), 0xff575757u);
    EXPECT_EQ (highlighted.getPixelAt (0, 2).getAlpha(), 0);
    EXPECT_EQ (highlighted.getPixelAt (159, 2).getAlpha(), 0);
    EXPECT_EQ (drawItem (false, true, false).getPixelAt (1, 2).getAlpha(), 0);
}
