#pragma once

#include "core/Property_Base.h"
#include "engine/session/WirelessHandle.h"
#include "transport/hid/HidDeviceInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class HidDevices;
class WLumo2Checker;

/** The outcome of the checks of one unit while the diagnostics window was open. An empty
    optional means that check gave no result (not run, or stopped by the user). */
struct DiagnosticsRecord
{
    /** Wall-clock milliseconds at which the unit's latest check started. */
    juce::int64 startTime = 0;
    juce::String deviceName;
    std::optional<juce::StringArray> firmwareIssues, settingsIssues, buttonIssues;

    bool getIssueFlags (bool& firmware, bool& settings, bool& buttons) const;
    bool hasIssues() const;
};

/** The units the diagnostics can test that are connected now, in id order. */
std::vector<int> getWirelessDiagnosticsDevices (HidDevices& devices, WirelessHandle records);
/** A unit's name with " RX" or " TX"; empty when its information is gone. */
juce::String getDiagnosticsDeviceName (const std::optional<HidDeviceInfo>& info);

/** The diagnostics wizard's content: one step at a time, each step a panel below the banner.
    Message thread. */
class WirelessDiagnosticsComponent : public juce::Component
{
public:
    enum ModeType : int
    {
        Prompt = 0,
        Warning = 1,
        WaitForDevice = 2,
        FirmwareCheck = 3,
        SettingsCheck = 4,
        ButtonTest = 5,
        Report = 6,
        Done = 7
    };

    static constexpr int defaultWidth = 445;
    static constexpr int defaultHeight = 350;
    static constexpr int bannerHeight = 129;

    class PromptPanel;
    class WarningPanel;
    class WaitForDevicePanel;
    class IntegrityCheckPanel;
    class ButtonTestPanel;
    class ReportPanel;
    class DonePanel;

    /** Everything outlives the component; windowOpen is the window's open-state signal. */
    WirelessDiagnosticsComponent (HidDevices& devices, WirelessHandle records, WLumo2Checker& checker,
                                  sigslot::signal_st<>& firmwareUpdateRequested, sigslot::signal_st<bool>& windowOpen);
    ~WirelessDiagnosticsComponent() override;

    /** The step shown. Every panel reads and sets it on the message thread only, where the
        checker also reports, so it takes no lock: a locked step, set from inside the checker's
        own (locked) signals while its changes connect to those signals, took the two locks in
        both orders. */
    Property<ModeType> mode { Prompt };
    Property<int> currentDeviceId { -1 };
    sigslot::signal<> closeRequested;
    std::map<int, DiagnosticsRecord> results;
    /** The maker's support-contact page, which the last step offers. */
    Property<juce::String> supportPage;

    void paint (juce::Graphics&) override;
    void resized() override;

    PromptPanel& getPromptPanel() noexcept { return *promptPanel; }
    WarningPanel& getWarningPanel() noexcept { return *warningPanel; }
    WaitForDevicePanel& getWaitForDevicePanel() noexcept { return *waitPanel; }
    IntegrityCheckPanel& getIntegrityCheckPanel() noexcept { return *integrityPanel; }
    ButtonTestPanel& getButtonTestPanel() noexcept { return *buttonPanel; }
    ReportPanel& getReportPanel() noexcept { return *reportPanel; }
    DonePanel& getDonePanel() noexcept { return *donePanel; }

private:
    void windowOpenChanged (bool open);
    void stepChanged (ModeType step);
    void pickDevice (ModeType step);

    HidDevices& devices;
    WirelessHandle records;
    WLumo2Checker& checker;

    std::unique_ptr<PromptPanel> promptPanel;
    std::unique_ptr<WarningPanel> warningPanel;
    std::unique_ptr<WaitForDevicePanel> waitPanel;
    std::unique_ptr<IntegrityCheckPanel> integrityPanel;
    std::unique_ptr<ButtonTestPanel> buttonPanel;
    std::unique_ptr<ReportPanel> reportPanel;
    std::unique_ptr<DonePanel> donePanel;

    sigslot::scoped_connection stepConnection, pickConnection, openConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsComponent)
};
