#include "transport/hid/HidVendorIds.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
    juce::String runInstaller (const juce::File& rulesDir, const juce::String& vendorIds)
    {
        juce::StringArray command { "/usr/bin/env", "VELMARO_UDEV_RULES_DIR=" + rulesDir.getFullPathName() };

        if (vendorIds.isNotEmpty())
            command.add ("VELMARO_HID_VENDOR_IDS=" + vendorIds);

        command.addArray ({ "bash", juce::String (VELMARO_SOURCE_DIR) + "/scripts/udev/install-rules" });

        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return "(could not start)";

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
        return process.getExitCode() == 0 ? juce::String() : output;
    }
}

TEST (UdevRule, InstalledRuleGrantsTheSeatUserTheVendorIdsOfTheSetting)
{
    juce::TemporaryFile dirName;
    const auto rulesDir = dirName.getFile();
    ASSERT_TRUE (rulesDir.createDirectory());

    EXPECT_EQ (runInstaller (rulesDir, {}), "");
    const auto rule = rulesDir.getChildFile ("70-velmaro-hid.rules").loadFileAsString();

    const auto maker = juce::String::toHexString ((int) HidVendorIds::defaultMakerVendorId).paddedLeft ('0', 4);
    EXPECT_TRUE (rule.contains ("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + maker + "\", TAG+=\"uaccess\""));
    EXPECT_FALSE (rule.contains ("MODE")) << "no world-writable nodes";
    EXPECT_FALSE (rule.contains ("@"));

    // The setting overrides the default, and only vendor ids get through.
    EXPECT_EQ (runInstaller (rulesDir, "0xabcd 0x0042"), "");
    const auto overridden = rulesDir.getChildFile ("70-velmaro-hid.rules").loadFileAsString();
    EXPECT_TRUE (overridden.contains ("ATTRS{idVendor}==\"abcd\""));
    EXPECT_TRUE (overridden.contains ("ATTRS{idVendor}==\"0042\""));

    EXPECT_NE (runInstaller (rulesDir, "12\", RUN+=\"/bin/sh 1"), "");
    EXPECT_EQ (rulesDir.getChildFile ("70-velmaro-hid.rules").loadFileAsString(), overridden);

    rulesDir.deleteRecursively();
}
