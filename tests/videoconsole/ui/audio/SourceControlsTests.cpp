// The small controls of the video console's source page on their own: the input type list,
// the gain display, the link buttons, the USB hosting panels and the transmitter's status
// icons, with the tables they read.

#include "processors/ParameterRotary.h"
#include "support/DecimalCommaLocale.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/InputControls.h"
#include "videoconsole/ui/audio/SourcePanel.h"
#include "videoconsole/ui/audio/USBHostingPanels.h"

#include <gtest/gtest.h>

#include <limits>

namespace sourcecontrols
{
    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));

        return items;
    }

    /** The colour of the pixel at the centre of a rectangle of a snapshot. */
    juce::Colour pixelAt (juce::Component& c, juce::Point<int> p)
    {
        return c.createComponentSnapshot (c.getLocalBounds()).getPixelAt (p.x, p.y);
    }

    int countPaths (const juce::Component& d)
    {
        auto n = dynamic_cast<const juce::DrawableShape*> (&d) != nullptr ? 1 : 0;

        for (auto* child : d.getChildren())
            n += countPaths (*child);

        return n;
    }
}

TEST (SourceControls, TheTypeListOffersElevenTypesOrTwelveAndSelectsWithoutCallingBack)
{
    InputComboTypeSelector selector;
    auto& box = selector.getBox();

    EXPECT_EQ (box.getNumItems(), 11);
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (0), "LINE-IN");
    EXPECT_EQ (box.getItemText (10), "VX3C");
    EXPECT_EQ (box.getSelectedId(), 1) << "type 0 is shown as id 1";

    selector.maxType.set (11);
    EXPECT_EQ (box.getNumItems(), 12);
    EXPECT_EQ (sourcecontrols::itemsOf (box)[11], "12 WIRELESS");

    // Written from outside: shown, and nothing comes back through the list.
    testsupport::PropertyEmissions<InputComboType> written (selector.type);
    selector.type.set (InputComboType (3));
    testsupport::drainMessageLoop();
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_EQ (written.values, std::vector<InputComboType> { InputComboType (3) });

    // Choosing the item already selected writes nothing; another one writes its type.
    box.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (written.count(), 1);
    box.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (written.values.back(), InputComboType (7));

    // A type without a name leaves the list without a selection.
    selector.type.set (InputComboType (42));
    EXPECT_EQ (box.getSelectedId(), 0);
    selector.type.set (InputComboType (-1));
    EXPECT_EQ (box.getSelectedId(), 0);
}

TEST (SourceControls, TheGainStepsWithinItsRangeAndShowsTheOffset)
{
    Property<bool> keepOpen { false };
    testsupport::PropertyEmissions<bool> keepOpenWrites (keepOpen);
    InputLevelPanel panel (keepOpen);
    panel.setSize (176, 100);

    // A range of (0, 0) disables both at gain 0.
    EXPECT_FALSE (panel.getMinusButton().isEnabled());
    EXPECT_FALSE (panel.getPlusButton().isEnabled());

    panel.range.set ({ 0, 76 });
    panel.gain.set (76);
    EXPECT_TRUE (panel.getMinusButton().isEnabled());
    EXPECT_FALSE (panel.getPlusButton().isEnabled());
    EXPECT_FALSE (keepOpen.get()) << "raised only around the enabling";
    EXPECT_GE (keepOpenWrites.count(), 2);

    panel.buttonClicked (&panel.getMinusButton());
    EXPECT_EQ (panel.gain.get(), 75);
    EXPECT_TRUE (panel.getPlusButton().isEnabled());

    panel.gain.set (10);
    panel.offset.set (22);
    EXPECT_EQ (panel.getDisplayedText(), "32");

    // Outside the range after it narrows: shown as it is, and one click brings it inside.
    panel.offset.set (0);
    panel.gain.set (50);
    panel.range.set ({ -24, 0 });
    EXPECT_EQ (panel.getDisplayedText(), "50");
    panel.buttonClicked (&panel.getPlusButton());
    EXPECT_EQ (panel.gain.get(), 0);
    panel.buttonClicked (&panel.getMinusButton());
    EXPECT_EQ (panel.gain.get(), -1);
}

TEST (SourceControls, LinkButtonsDrawInTheirColourGreyWhenDisabledAndDarkerWhenPressed)
{
    VLZephanLinkButton link;
    VLZephanUnlinkButton unlink;
    link.setSize (173, 29);
    unlink.setSize (173, 29);

    EXPECT_EQ (link.getText(), "LINK");
    link.suffix.set (" 1-2");
    EXPECT_EQ (link.getText(), "LINK 1-2");
    unlink.suffix.set (" HDMI");
    EXPECT_EQ (unlink.getText(), "UNLINK HDMI");

    EXPECT_EQ (link.getCurrentColour (false), juce::Colour (0xff3e8bffu));
    EXPECT_EQ (link.getCurrentColour (true), juce::Colour (0xff3e8bffu).darker (0.4f));
    EXPECT_EQ (unlink.getCurrentColour (false), juce::Colour (0xffff4747u));

    // The outline's top edge, in the middle of the button.
    const auto outline = sourcecontrols::pixelAt (link, { 86, 0 });
    EXPECT_GT (outline.getBlue(), 0xc0);
    EXPECT_LT (outline.getRed(), 0x80);

    link.setEnabled (false);
    EXPECT_EQ (link.getCurrentColour (false), juce::Colour (VLZephanLinkButtonBase::disabledColour));
    EXPECT_EQ (link.getCurrentColour (true), juce::Colour (VLZephanLinkButtonBase::disabledColour));

    // Inside a disabled parent it is grey too.
    juce::Component parent;
    parent.addAndMakeVisible (unlink);
    parent.setEnabled (false);
    EXPECT_EQ (unlink.getCurrentColour (false), juce::Colour (VLZephanLinkButtonBase::disabledColour));
}

TEST (SourceControls, HostedDeviceNamesAndTheHighPassCycle)
{
    struct NameRow
    {
        std::uint16_t pid;
        const char* name;
    };

    for (auto row : { NameRow { 42, "Wireless LUMO II" }, NameRow { 46, "Wireless LUMO II" }, NameRow { 125, "Wireless DRAVIK CAMERA" },
                      NameRow { 129, "Wireless DRAVIK CAMERA" }, NameRow { 74, "Talvo USB" }, NameRow { 0, "" }, NameRow { 65535, "" },
                      NameRow { 1, "" } })
    {
        SCOPED_TRACE (row.pid);
        USBHostingTypePanel panel;
        panel.productId.set (row.pid);
        EXPECT_EQ (panel.deviceName, row.name);
    }

    struct CycleRow
    {
        bool offers150, lowIs60;
        std::vector<const char*> texts;   // from off, one per click
        std::vector<int> values;
    };

    const CycleRow rows[] = {
        { false, false, { "OFF", "75Hz", "OFF", "75Hz" }, { 0, 1, 0, 1 } },
        { true, false, { "OFF", "75Hz", "150Hz", "OFF" }, { 0, 1, 2, 0 } },
        { false, true, { "OFF", "60Hz", "OFF" }, { 0, 1, 0 } },
    };

    for (const auto& row : rows)
    {
        USBHostingHPFPanel panel;
        panel.setSize (136, 22);
        panel.offers150Hz.set (row.offers150);
        panel.lowStepIs60Hz.set (row.lowIs60);

        for (size_t i = 0; i < row.texts.size(); ++i)
        {
            SCOPED_TRACE (juce::String (row.texts[i]) + " at step " + juce::String ((int) i));
            EXPECT_EQ (panel.getValueLabel().getText(), row.texts[i]);
            EXPECT_EQ ((int) panel.state.get(), row.values[i]);
            EXPECT_EQ (panel.getToggle().getToggleState(), row.values[i] != 0);
            testsupport::click (panel, { 100, 10 });
        }
    }

    // The console's own change shows without a click; a value outside the steps lights the
    // toggle, keeps the text and goes back to off on a click.
    USBHostingHPFPanel panel;
    panel.setSize (136, 22);
    panel.offers150Hz.set (true);
    panel.state.set (HighPassFiltrable (2));
    EXPECT_EQ (panel.getValueLabel().getText(), "150Hz");
    for (const int outside : { 7, -1, std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (outside);
        panel.state.set (HighPassFiltrable (2));
        panel.state.set (HighPassFiltrable (outside));
        EXPECT_EQ (panel.getValueLabel().getText(), "150Hz");
        EXPECT_TRUE (panel.getToggle().getToggleState());
        testsupport::click (panel, { 5, 5 });
        EXPECT_EQ ((int) panel.state.get(), 0);
    }

    // Narrower than its parts: the value label gives way first, the toggle last.
    panel.setSize (40, 22);
    EXPECT_EQ (panel.getToggle().getWidth(), 22);
    EXPECT_EQ (panel.getValueLabel().getWidth(), 0);
}

TEST (SourceControls, SignalAndBatteryIconsFollowThePercentageAndStayInsideTheOutline)
{
    struct SignalRow
    {
        int percent;
        int shapes;   // the dot and the arcs
    };

    for (auto row : { SignalRow { -5, 0 }, SignalRow { 0, 0 }, SignalRow { 1, 1 }, SignalRow { 24, 1 }, SignalRow { 25, 2 },
                      SignalRow { 50, 3 }, SignalRow { 75, 4 }, SignalRow { 100, 4 } })
    {
        SCOPED_TRACE (row.percent);
        auto icon = SourcePanel::makeSignalIcon (row.percent);
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (sourcecontrols::countPaths (*icon), row.shapes);
    }

    struct BatteryRow
    {
        int percent;
        float fill;
        bool hasFill;
    };

    for (auto row : { BatteryRow { -5, 0.0f, false }, BatteryRow { 0, 0.0f, false }, BatteryRow { 50, 7.625f, true },
                      BatteryRow { 100, 15.25f, true }, BatteryRow { 250, 15.25f, true } })
    {
        SCOPED_TRACE (row.percent);
        EXPECT_FLOAT_EQ (SourcePanel::batteryFillWidth (row.percent), row.fill);
        auto icon = SourcePanel::makeBatteryIcon (row.percent);
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (sourcecontrols::countPaths (*icon), row.hasFill ? 3 : 2);
        EXPECT_LT (audiopages::rightmostPaintedColumn (*icon), 22) << "nothing drawn past the icon";
    }

    // The text holds numbers with a decimal point whatever the locale says.
    testsupport::DecimalCommaLocale comma;
    ASSERT_TRUE (comma.isActive());
    EXPECT_TRUE (SourcePanel::makeBatteryIconSvg (50).contains ("width=\"7.625\"")) << SourcePanel::makeBatteryIconSvg (50);
    EXPECT_FALSE (SourcePanel::makeSignalIconSvg (80).containsChar (','));
}
