// The device configuration container on the engine of a simulated HID bus: tabs and pages,
// the layout, the confirmation and master-processing dialogs, the model pages built per
// console, and the Ringlo page's firmware gate.

#include "console/settings/DeviceConfigFixtures.h"

#include "console/processing/MasterProcPopup.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/NetworkInfo.h"
#include "console/settings/RoutingConfig.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/VLDialog.h"

#include <gtest/gtest.h>

namespace
{
    using T = ConfigButtonType;

    /** The pages shown, by value. */
    std::vector<int> shownPages (const DeviceConfigPanel& panel)
    {
        std::vector<int> shown;

        for (int v = 0; v <= 17; ++v)
            if (auto* p = panel.getPage ((T) v); p != nullptr && p->isVisible())
                shown.push_back (v);

        return shown;
    }

}

TEST (DeviceConfigPanel, TabsOpenTheirFirstPageAndPagesShowOneAtATime)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    f.plugAndSelect (48, "MAIN", { 1, 6, 0 });
    auto& panel = f.build();

    EXPECT_EQ (shownPages (panel), std::vector<int> { 7 });

    // Every tab lands on its first page, whatever was shown in it before.
    for (auto [tab, first] : { std::pair { 2, 12 }, std::pair { 0, 0 }, std::pair { 1, 7 } })
    {
        f.page.set (first == 7 ? 9 : 15);
        f.tab.set (tab);
        EXPECT_EQ (f.page.get(), first) << tab;
        EXPECT_EQ (shownPages (panel), std::vector<int> { first }) << tab;
        EXPECT_TRUE (panel.getTab (tab).isSelectedTab());
        EXPECT_FALSE (panel.getTab ((tab + 1) % 3).isSelectedTab());
    }

    // System then Display shows the brightness page although metering was last shown there.
    f.page.set (9);
    f.tab.set (2);
    f.tab.set (1);
    EXPECT_EQ (shownPages (panel), std::vector<int> { 7 });

    // A value that is no tab leaves the page alone.
    f.page.set (10);
    f.tab.set (5);
    EXPECT_EQ (f.page.get(), 10);

    // Pressing a tab writes the tab value.
    testsupport::triggerClickAndDrain (panel.getTab (2));
    EXPECT_EQ (f.tab.get(), 2);
    EXPECT_EQ (f.page.get(), 12);

    // Each page value shows its page alone; reserved values show none, nor does the Ringlo
    // value while the console's firmware text (none from a bare console) does not offer it.
    for (int v = 0; v <= 17; ++v)
    {
        f.page.set (v);
        const bool reserved = v == 3 || v == 8 || v == 13 || v == 14 || v == 17;
        EXPECT_EQ (shownPages (panel), reserved ? std::vector<int> {} : std::vector<int> { v }) << v;
    }
}

TEST (DeviceConfigPanel, LaysOutTabsSelectorAndPagesAt600By500)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    f.plugAndSelect (48, "MAIN");
    auto& panel = f.build (600, 500);

    EXPECT_EQ (panel.getTab (0).getBounds(), juce::Rectangle<int> (0, 0, 200, 83));
    EXPECT_EQ (panel.getTab (1).getBounds(), juce::Rectangle<int> (200, 0, 200, 83));
    EXPECT_EQ (panel.getTab (2).getBounds(), juce::Rectangle<int> (400, 0, 200, 83));
    EXPECT_EQ (panel.getSelector().getBounds(), juce::Rectangle<int> (0, 83, 249, 417));
    EXPECT_EQ (panel.getPage (T::Monitor)->getBounds(), juce::Rectangle<int> (249, 83, 351, 417));
    EXPECT_EQ (panel.getPage (T::Headphones)->getBounds(), juce::Rectangle<int> (249, 83, 351, 417));
    EXPECT_EQ (panel.getPage (T::Network)->getBounds(), juce::Rectangle<int> (249, 83, 351, 417));
    EXPECT_EQ (panel.getRoutingPage().getBounds(), juce::Rectangle<int> (222, 83, 369, 417));
    EXPECT_EQ (panel.getApplyDialog().getBounds(), panel.getLocalBounds());

    // The third tab takes what the division leaves; the tab's label strip is 40 high.
    panel.setSize (601, 500);
    EXPECT_EQ (panel.getTab (2).getBounds(), juce::Rectangle<int> (400, 0, 201, 83));
    EXPECT_EQ (panel.getTab (0).getLabel().getBounds(), juce::Rectangle<int> (0, 43, 200, 40));
    EXPECT_EQ (panel.getTab (0).getIconBox(), juce::Rectangle<int> (81, 20, 38, 23));
}

TEST (DeviceConfigPanel, ApplyRunsTheStoredActionCancelDoesNotAndDialogsTakeAccessibility)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    auto& panel = f.build();
    auto& dialog = panel.getApplyDialog();
    int runs = 0;

    panel.applyTitle ("Change USB mode?");
    panel.applyRequest ([&] { ++runs; });
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.component->getTitle(), "Change USB mode?");
    EXPECT_EQ (dialog.component->getMessage(), "Apply this setting now?");
    EXPECT_EQ (dialog.component->getFirstButton().getText(), "Apply");
    EXPECT_EQ (dialog.component->getSecondButton().getText(), "Cancel");
    EXPECT_FALSE (f.settingsAccessible.get());
    EXPECT_FALSE (panel.getTab (0).isAccessible());
    EXPECT_FALSE (panel.getSelector().isAccessible());

    testsupport::triggerClickAndDrain (dialog.component->getSecondButton());
    EXPECT_EQ (runs, 0);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (f.settingsAccessible.get());
    EXPECT_TRUE (panel.getTab (2).isAccessible());
    EXPECT_TRUE (panel.getSelector().isAccessible());

    panel.applyRequest ([&] { runs += 10; });
    testsupport::triggerClickAndDrain (dialog.component->getFirstButton());
    EXPECT_EQ (runs, 10);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (f.settingsAccessible.get());

    // The master-processing dialog covers the whole container on the processor asked for.
    auto& master = panel.getMasterProcPopup();
    panel.masterProcRequest (MasterProcType::outputDelay);
    EXPECT_TRUE (master.isVisible());
    EXPECT_EQ (master.getBounds(), panel.getLocalBounds());
    EXPECT_EQ (master.procType.get(), MasterProcType::outputDelay);
    EXPECT_FALSE (f.settingsAccessible.get());
    EXPECT_FALSE (panel.getTab (1).isAccessible());
    master.showPopup (false);
    EXPECT_TRUE (f.settingsAccessible.get());
    EXPECT_TRUE (panel.getTab (1).isAccessible());
}

TEST (DeviceConfigPanel, ModelPagesFollowTheSelectedConsole)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    auto& panel = f.build();

    // No device information: no model page, and the headphone page value shows nothing.
    EXPECT_EQ (panel.getHeadphonesPage(), nullptr);
    EXPECT_EQ (panel.getNetworkPage(), nullptr);

    f.tab.set (0);
    f.plugAndSelect (48, "MAIN");
    ASSERT_NE (panel.getHeadphonesPage(), nullptr);
    EXPECT_EQ (panel.getHeadphonesPage()->getNumOutputs(), 4);
    EXPECT_NE (dynamic_cast<HeadphonesConfigVLT2*> (panel.getHeadphonesPage()), nullptr);
    EXPECT_NE (dynamic_cast<NetworkInfoVLT2*> (panel.getNetworkPage()), nullptr);
    EXPECT_TRUE (panel.getHeadphonesPage()->isVisible());

    f.plugAndSelect (79, "COMPACT");
    ASSERT_NE (panel.getHeadphonesPage(), nullptr);
    EXPECT_EQ (panel.getHeadphonesPage()->getNumOutputs(), 2);
    EXPECT_NE (dynamic_cast<NetworkInfoBrisa*> (panel.getNetworkPage()), nullptr);
    EXPECT_EQ (f.page.get(), 0);
    EXPECT_TRUE (panel.getHeadphonesPage()->isVisible());
    EXPECT_FALSE (panel.getNetworkPage()->isVisible());
    EXPECT_EQ (panel.getHeadphonesPage()->getBounds(), juce::Rectangle<int> (249, 83, 351, 417));
    // Built after the dialogs, the model pages still stay under them.
    EXPECT_LT (panel.getIndexOfChildComponent (panel.getHeadphonesPage()), panel.getIndexOfChildComponent (&panel.getApplyDialog()));

    // A console that is no mixing console builds neither; the other pages go on working.
    f.plugAndSelect (56, "STREAMER");
    EXPECT_EQ (panel.getHeadphonesPage(), nullptr);
    EXPECT_EQ (panel.getNetworkPage(), nullptr);
    f.page.set (1);
    EXPECT_TRUE (panel.getPage (T::Monitor)->isVisible());

    f.engine->selectedDevice.set ({ 4242, DeviceKind::mainConsole });
    EXPECT_EQ (panel.getHeadphonesPage(), nullptr);
}

TEST (DeviceConfigPanel, OffersTheRingloPageFromFirmware160)
{
    for (auto [version, offered] : { std::pair { FirmwareVersion { 1, 5, 255 }, false }, std::pair { FirmwareVersion { 1, 6, 0 }, true },
                                     std::pair { FirmwareVersion { 1, 6, 1 }, true }, std::pair { FirmwareVersion { 2, 0, 0 }, true },
                                     std::pair { FirmwareVersion { 0, 255, 255 }, false } })
        EXPECT_EQ (DeviceConfig::offersCalling (version.major, version.minor, version.patch), offered) << version.toString();

    // The page follows the console's firmware text, as the selector's row does: a bare
    // console reports none, whatever its USB version, and is offered nothing.
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    auto& panel = f.build();
    f.tab.set (2);
    f.page.set (17);

    f.plugAndSelect (48, "NEW", { 1, 6, 0 });
    EXPECT_FALSE (panel.isSipAllowed());
    EXPECT_FALSE (panel.getPage (T::Ringlo)->isVisible());
}

TEST (DeviceConfigPanel, HiddenContainerClosesThePickerAndDeactivatesRouting)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    f.plugAndSelect (48, "MAIN");
    auto& panel = f.build();
    int pickerCloses = 0;
    sigslot::scoped_connection c = panel.getHeadphonesPage()->closePicker.connect ([&] { ++pickerCloses; });

    f.tab.set (0);
    f.page.set (2);
    EXPECT_TRUE (panel.getRoutingPage().isVisible());
    EXPECT_FALSE (panel.getRoutingPage().pageActive.get());

    panel.shown.set (true);
    EXPECT_TRUE (panel.getRoutingPage().pageActive.get());

    f.page.set (0);
    EXPECT_FALSE (panel.getRoutingPage().pageActive.get());
    const auto before = pickerCloses;
    f.page.set (0);
    panel.shown.set (false);
    EXPECT_GT (pickerCloses, before);
    EXPECT_TRUE (panel.getHeadphonesPage()->isVisible());

    f.page.set (2);
    EXPECT_FALSE (panel.getRoutingPage().pageActive.get());
}

TEST (DeviceConfigPanel, RendersTheContainerOfBothConsoles)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    f.plugAndSelect (48, "MAIN", { 1, 6, 0 });
    auto& panel = f.build (700, 560);
    f.tab.set (2);
    f.page.set (15);
    testsupport::renderToPng (panel, "device-config-main-system.png");

    f.plugAndSelect (79, "COMPACT");
    f.tab.set (0);
    testsupport::renderToPng (panel, "device-config-compact-outputs.png");

    panel.applyTitle ("USB Output");
    panel.applyRequest ([] {});
    const auto file = testsupport::renderToPng (panel, "device-config-apply-dialog.png");
    EXPECT_TRUE (file.existsAsFile());
}
