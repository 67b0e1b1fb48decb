#include "wireless/WirelessDiagnosticsComponent.h"

#include "engine/jobs/WLumo2Checker.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "wireless/WirelessDiagnosticsPanels.h"

#include <limits>

//==============================================================================
bool DiagnosticsRecord::getIssueFlags (bool& firmware, bool& settings, bool& buttons) const
{
    const auto found = [] (const std::optional<juce::StringArray>& issues) { return issues.has_value() && ! issues->isEmpty(); };
    firmware = found (firmwareIssues);
    settings = found (settingsIssues);
    buttons = found (buttonIssues);
    return firmware || settings || buttons;
}

bool DiagnosticsRecord::hasIssues() const
{
    bool f = false, s = false, b = false;
    return getIssueFlags (f, s, b);
}

std::vector<int> getWirelessDiagnosticsDevices (HidDevices& devices, WirelessHandle records)
{
    std::vector<int> result;

    for (const int id : devices.getDeviceIds())
    {
        const auto info = devices.getDeviceInfo (id);

        if (! info.has_value() || ! (isWirelessProductIdA (info->productId) || isWirelessProductIdB (info->productId)))
            continue;

        // A SARN unit in its charge case keeps its system controls hidden, and is not offered.
        const auto uid = makeDeviceUID (*info, id);

        if ((uid.kind == 10 || uid.kind == 11) && records.stateOf (uid).inChargeCase.get())
            continue;

        result.push_back (id);
    }

    return result;
}

juce::String getDiagnosticsDeviceName (const std::optional<HidDeviceInfo>& info)
{
    // A unit that has just gone has no name rather than a stale one.
    if (! info.has_value())
        return {};

    if (isWirelessProductIdA (info->productId))
        return info->name + " RX";

    if (isWirelessProductIdB (info->productId) && info->productId != 99)
        return info->name + " TX";

    return info->name;
}

//==============================================================================
WirelessDiagnosticsComponent::WirelessDiagnosticsComponent (HidDevices& d, WirelessHandle s, WLumo2Checker& c,
                                                            sigslot::signal_st<>& firmwareUpdateRequested,
                                                            sigslot::signal_st<bool>& windowOpen)
    : devices (d), records (s), checker (c)
{
    promptPanel = std::make_unique<PromptPanel> (mode);
    warningPanel = std::make_unique<WarningPanel> (mode, closeRequested);
    waitPanel = std::make_unique<WaitForDevicePanel> (devices, records, firmwareUpdateRequested, mode, closeRequested);
    integrityPanel = std::make_unique<IntegrityCheckPanel> (devices, checker, currentDeviceId, mode, results);
    buttonPanel = std::make_unique<ButtonTestPanel> (devices, checker, mode, currentDeviceId, results);
    reportPanel = std::make_unique<ReportPanel> (mode, results);
    donePanel = std::make_unique<DonePanel> (results, closeRequested, supportPage);

    for (auto* p : std::initializer_list<juce::Component*> { promptPanel.get(), warningPanel.get(), waitPanel.get(), integrityPanel.get(),
                                                             buttonPanel.get(), reportPanel.get(), donePanel.get() })
        addChildComponent (p);

    setSize (defaultWidth, defaultHeight);
    openConnection = windowOpen.connect ([this] (bool open) { windowOpenChanged (open); });
}

WirelessDiagnosticsComponent::~WirelessDiagnosticsComponent()
{
    stepConnection.disconnect();
    pickConnection.disconnect();
    openConnection.disconnect();
}

void WirelessDiagnosticsComponent::windowOpenChanged (bool open)
{
    stepConnection.disconnect();
    pickConnection.disconnect();
    results.clear();
    currentDeviceId.set (-1);

    if (open)
    {
        mode.set (Prompt);
        stepConnection = mode.changed.connect ([this] (ModeType m) { stepChanged (m); });
        // Before the panels follow the step: the check they start is on the unit picked here.
        pickConnection = mode.changed.connect_in_group (std::numeric_limits<int>::min(), [this] (ModeType m) { pickDevice (m); });
        stepChanged (mode.get());
        return;
    }

    waitPanel->active.set (false);
    integrityPanel->active.set (false);
    buttonPanel->active.set (false);

    // A check left running would go on talking to the unit (the button test has no time
    // limit and keeps the unit's button report on) with nobody to see its result.
    if (checker.deviceId.get() != -1)
        checker.cancel();
}

void WirelessDiagnosticsComponent::stepChanged (ModeType step)
{
    promptPanel->setVisible (step == Prompt);
    warningPanel->setVisible (step == Warning);

    const auto follow = [] (juce::Component& panel, Property<bool>& active, bool isOwn) {
        active.set (isOwn);
        panel.setVisible (active.get());
    };

    follow (*waitPanel, waitPanel->active, step == WaitForDevice);
    follow (*integrityPanel, integrityPanel->active, step == FirmwareCheck || step == SettingsCheck);
    follow (*buttonPanel, buttonPanel->active, step == ButtonTest);
    follow (*reportPanel, reportPanel->active, step == Report);
    follow (*donePanel, donePanel->active, step == Done);
}

void WirelessDiagnosticsComponent::pickDevice (ModeType step)
{
    if (step != FirmwareCheck)
        return;

    // Only a single unit is a unit to test; otherwise nothing is, so that a failed check
    // cannot land in the record of the unit tested before.
    const auto candidates = getWirelessDiagnosticsDevices (devices, records);
    currentDeviceId.set (candidates.size() == 1 ? candidates.front() : -1);
}

void WirelessDiagnosticsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222222));

    // The banner: our own art, a blue sweep with two signal arcs.
    const auto banner = getLocalBounds().withHeight (juce::jmin (getHeight(), bannerHeight)).toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b3f7a), banner.getTopLeft(), juce::Colour (0xff5394f6),
                                             banner.getBottomRight(), false));
    g.fillRect (banner);
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    const auto centre = banner.getCentre();

    for (float r : { 18.0f, 34.0f, 50.0f })
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y + 20.0f, r, r, 0.0f, -0.8f, 0.8f, true);
        g.strokePath (arc, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ centre.x, centre.y + 20.0f }));
}

void WirelessDiagnosticsComponent::resized()
{
    const auto top = juce::jmin (getHeight(), bannerHeight);
    const auto area = getLocalBounds().withTrimmedTop (top);

    for (auto* p : std::initializer_list<juce::Component*> { promptPanel.get(), warningPanel.get(), waitPanel.get(), integrityPanel.get(),
                                                             buttonPanel.get(), reportPanel.get(), donePanel.get() })
        p->setBounds (area);
}
