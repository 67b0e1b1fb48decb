#include "wireless/WirelessDiagnosticsPanels.h"

#include "core/FirmwareVersion.h"
#include "engine/jobs/WLumo2Checker.h"
#include "engine/session/WirelessHandle.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/widgets/HelpPageLauncher.h"

#include <algorithm>

using DiagnosticsWizard = WirelessDiagnosticsComponent;

namespace WirelessDiagnosticsStyle
{
    void styleButton (juce::TextButton& button, const juce::String& text, juce::uint32 colour)
    {
        button.setButtonText (text);
        button.setComponentID (CorvaneStyles::diagnosticsStyle);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    }

    juce::Rectangle<int> buttonRow (juce::Rectangle<int> panel, int row)
    {
        constexpr int side = 18, bottom = 16, height = 33, gap = 6;
        return { side, panel.getHeight() - bottom - height - row * (height + gap), panel.getWidth() - 2 * side, height };
    }

    /** A yellow warning triangle with an exclamation mark, drawn into the given area. */
    void drawWarningIcon (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto box = juce::Rectangle<float> (59.0f, 52.0f);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (box, area);
        juce::Path triangle;
        triangle.addTriangle (29.5f, 2.0f, 57.0f, 50.0f, 2.0f, 50.0f);
        triangle = triangle.createPathWithRoundedCorners (4.0f);
        g.setColour (juce::Colour (0xffffb800));
        g.fillPath (triangle, fit);
        juce::Path mark;
        mark.addRoundedRectangle (27.0f, 17.0f, 5.0f, 19.0f, 2.0f);
        mark.addEllipse (26.5f, 39.0f, 6.0f, 6.0f);
        g.setColour (juce::Colour (0xff222222));
        g.fillPath (mark, fit);
    }

    void drawMultiLine (juce::Graphics& g, const juce::String& text, juce::Font font, int x, int baseline, int width,
                        juce::Justification justification, float leading)
    {
        g.setFont (font);
        g.drawMultiLineText (text, x, baseline, width, justification, leading);
    }
}

//==============================================================================
DiagnosticsWizard::PromptPanel::PromptPanel (Property<ModeType>& mode)
{
    WirelessDiagnosticsStyle::styleButton (notAllButton, "I don't have all of my devices");
    WirelessDiagnosticsStyle::styleButton (readyButton, "I have all my devices ready", 0xff5394f6);
    notAllButton.onClick = [&mode] { mode.set (Warning); };
    readyButton.onClick = [&mode] { mode.set (WaitForDevice); };
    addAndMakeVisible (notAllButton);
    addAndMakeVisible (readyButton);
}

void DiagnosticsWizard::PromptPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    WirelessDiagnosticsStyle::drawMultiLine (g,
                                             "This process will help you diagnose any issues with your devices quickly and easily.\n\nPlease follow the steps "
                                             "below to perform a series of tests to ensure your device is functioning properly.",
                                             getFontWithPointHeight (12.0f, false), 21, 30, getWidth() - 42, juce::Justification::centred, 0.0f);
}

void DiagnosticsWizard::PromptPanel::resized()
{
    notAllButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0));
    readyButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 1));
}

//==============================================================================
DiagnosticsWizard::WarningPanel::WarningPanel (Property<ModeType>& mode, sigslot::signal<>& closeRequested)
{
    WirelessDiagnosticsStyle::styleButton (goBackButton, "Go Back");
    WirelessDiagnosticsStyle::styleButton (exitButton, "Exit Diagnostics");
    goBackButton.onClick = [&mode] { mode.set (Prompt); };
    exitButton.onClick = [&closeRequested] { closeRequested(); };
    addAndMakeVisible (goBackButton);
    addAndMakeVisible (exitButton);
}

void DiagnosticsWizard::WarningPanel::paint (juce::Graphics& g)
{
    WirelessDiagnosticsStyle::drawWarningIcon (g, { 39.0f, 34.0f, 57.0f, 50.0f });
    const int width = getWidth() - 78 - 57 - 31;
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText ("This may cause compatibility problems", 127, 21, width, 20, juce::Justification::centredLeft, true);
    WirelessDiagnosticsStyle::drawMultiLine (g, "Wireless devices that are not all updated to the latest firmware version may cause unexpected behaviour.",
                                             getFontWithPointHeight (12.0f, false), 127, 64, width, juce::Justification::centredLeft, 3.0f);
}

void DiagnosticsWizard::WarningPanel::resized()
{
    goBackButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0));
    exitButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 1));
}

//==============================================================================
DiagnosticsWizard::WaitForDevicePanel::WaitForDevicePanel (HidDevices& d, WirelessHandle s, sigslot::signal_st<>& firmwareUpdateRequested,
                                                           Property<ModeType>& mode, sigslot::signal<>& closeRequested)
    : hid (d), records (s)
{
    WirelessDiagnosticsStyle::styleButton (cancelButton, "Cancel");
    WirelessDiagnosticsStyle::styleButton (beginButton, "Begin");
    WirelessDiagnosticsStyle::styleButton (updateButton, "Update Now");
    cancelButton.onClick = [&closeRequested] { closeRequested(); };
    beginButton.onClick = [&mode] { mode.set (FirmwareCheck); };
    updateButton.onClick = [&closeRequested, &firmwareUpdateRequested] {
        closeRequested();
        firmwareUpdateRequested();
    };
    addAndMakeVisible (cancelButton);
    addChildComponent (beginButton);
    addChildComponent (updateButton);
    active.changed.connect ([this] (bool a) { activeChanged (a); });
}

void DiagnosticsWizard::WaitForDevicePanel::activeChanged (bool isActive)
{
    addedConnection.disconnect();
    removedConnection.disconnect();
    devicesConnection.disconnect();

    if (! isActive)
        return;

    sawNoDevice = false;
    devices.set ({});
    addedConnection = hid.deviceAdded.connect ([this] (int) { refresh(); });
    removedConnection = hid.deviceRemoved.connect ([this] (int) { refresh(); });
    devicesConnection = devices.changed.connect ([this] (const std::vector<int>& ids) { devicesChanged (ids); });
    refresh();
}

void DiagnosticsWizard::WaitForDevicePanel::refresh()
{
    devices.forceSet (getWirelessDiagnosticsDevices (hid, records));
}

void DiagnosticsWizard::WaitForDevicePanel::devicesChanged (const std::vector<int>& ids)
{
    message.clear();
    unitName.clear();
    firmwareLine.clear();
    picture.reset();
    beginButton.setVisible (false);
    updateButton.setVisible (false);
    // An answer still on its way is for a unit no longer shown alone.
    askedDeviceId = -1;

    const auto info = ids.size() == 1 ? hid.getDeviceInfo (ids.front()) : std::nullopt;

    if (ids.empty())
    {
        message = "Connect one RX or TX unit to begin";
    }
    else if (ids.size() == 1 && sawNoDevice && info.has_value())
    {
        unitName = getDiagnosticsDeviceName (info);
        picture = createDeviceDrawable (info->productId);
        const auto id = ids.front();

        if (const auto need = records.updateNeedOf (id))
        {
            showFirmwareNeed (*need, *info);
        }
        else
        {
            // Only the unit can tell: it is asked off the message thread (it may answer late,
            // or not at all), and neither button shows until it has answered.
            firmwareLine = checkingFirmwareText;
            askedDeviceId = id;
            records.askWhetherUpdateNeeded (id, [safe = juce::Component::SafePointer<WaitForDevicePanel> (this), id] {
                if (safe != nullptr)
                    safe->firmwareNeedAnswered (id);
            });
        }
    }
    else
    {
        message = "Please disconnect all ZORV wireless devices from your computer";
    }

    if (! sawNoDevice)
        sawNoDevice = ids.empty();

    resized();
    repaint();
}

void DiagnosticsWizard::WaitForDevicePanel::showFirmwareNeed (bool needsUpdate, const HidDeviceInfo& info)
{
    if (needsUpdate)
    {
        firmwareLine = "A firmware update is required to continue the diagnostic process.";
        updateButton.setVisible (true);
    }
    else
    {
        firmwareLine = FirmwareVersion { info.versionMajor, info.versionMinor, info.versionPatch }.toString();
        beginButton.setVisible (true);
    }
}

void DiagnosticsWizard::WaitForDevicePanel::firmwareNeedAnswered (int deviceId)
{
    // The step was left, or another list came, while the unit was asked.
    if (! active.get() || deviceId != askedDeviceId)
        return;

    askedDeviceId = -1;
    const auto info = hid.getDeviceInfo (deviceId);
    const auto need = records.updateNeedOf (deviceId);

    if (! info.has_value() || ! need.has_value())
        return;

    showFirmwareNeed (*need, *info);
    resized();
    repaint();
}

void DiagnosticsWizard::WaitForDevicePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, true));
    g.drawText (message, getLocalBounds().withTrimmedBottom (49).reduced (21), juce::Justification::centred, true);
    g.drawText (unitName, 0, 11, getWidth(), 20, juce::Justification::centred, true);

    if (picture != nullptr)
    {
        const juce::Rectangle<float> square ((float) (getWidth() - 97) / 2.0f, 38.0f, 97.0f, 97.0f);
        g.fillRoundedRectangle (square, 4.0f);
        picture->drawWithin (g, square.reduced (16.0f), juce::RectanglePlacement::centred, 1.0f);
        g.setColour (juce::Colours::white);
    }

    g.drawText (firmwareLine, 0, 142, getWidth(), 20, juce::Justification::centred, true);
}

void DiagnosticsWizard::WaitForDevicePanel::resized()
{
    auto row = WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0);

    if (beginButton.isVisible() || updateButton.isVisible())
    {
        const auto right = row.removeFromRight (200);
        beginButton.setBounds (right);
        updateButton.setBounds (right);
        row.removeFromRight (9);
    }

    cancelButton.setBounds (row);
}

//==============================================================================
DiagnosticsWizard::IntegrityCheckPanel::IntegrityCheckPanel (HidDevices& d, WLumo2Checker& c, Property<int>& current,
                                                             Property<ModeType>& m, std::map<int, DiagnosticsRecord>& r)
    : hid (d), checker (c), currentDeviceId (current), mode (m), results (r)
{
    WirelessDiagnosticsStyle::styleButton (stopButton, "Stop");
    stopButton.onClick = [this] { checker.cancel(); };
    addAndMakeVisible (stopButton);
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff505050));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff5394f6));
    addChildComponent (progressBar);
    active.changed.connect ([this] (bool a) { activeChanged (a); });
}

void DiagnosticsWizard::IntegrityCheckPanel::activeChanged (bool isActive)
{
    connections.clear();

    if (! isActive)
        return;

    connections.emplace_back (mode.changed.connect ([this] (ModeType) { stepChanged(); }));
    connections.emplace_back (checker.started.connect ([this] { checkStarted(); }));
    connections.emplace_back (checker.finished.connect ([this] (int s) { checkFinished (s); }));
    connections.emplace_back (checker.progress.changed.connect ([this] (double p) { progress = p; }));
    stepChanged();
}

void DiagnosticsWizard::IntegrityCheckPanel::stepChanged()
{
    const auto step = mode.get();
    statusText.clear();
    firmwareLit = step == FirmwareCheck;
    settingsLit = step == SettingsCheck;
    repaint();

    if (! firmwareLit && ! settingsLit)
        return;

    statusText = firmwareLit ? "Checking firmware integrity..." : "Checking memory and settings...";
    checker.deviceId.set (currentDeviceId.get());

    if (firmwareLit)
        checker.start (WLumo2Checker::integrityStage, WLumo2Checker::QueryUpdateFlag);
    else
        checker.start (WLumo2Checker::memoryStage, WLumo2Checker::CheckBatteryProfile);
}

void DiagnosticsWizard::IntegrityCheckPanel::checkStarted()
{
    progress = 0.0;
    progressBar.setVisible (true);
    auto& record = results[currentDeviceId.get()];
    record.startTime = juce::Time::currentTimeMillis();
    record.deviceName = getDiagnosticsDeviceName (hid.getDeviceInfo (checker.deviceId.get()));
}

void DiagnosticsWizard::IntegrityCheckPanel::checkFinished (int finalState)
{
    progressBar.setVisible (false);
    const auto step = mode.get();
    auto& record = results[currentDeviceId.get()];
    auto outcome = finalState == WLumo2Checker::Cancelled ? std::optional<juce::StringArray>() : checker.getErrors();

    if (step == FirmwareCheck)
        record.firmwareIssues = outcome;
    else if (step == SettingsCheck)
        record.settingsIssues = outcome;
    else
        return;

    const bool present = hid.getDeviceInfo (currentDeviceId.get()).has_value();
    mode.set (! present ? Report : (step == FirmwareCheck ? SettingsCheck : ButtonTest));
}

void DiagnosticsWizard::IntegrityCheckPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, true));
    g.drawText ("Testing in Progress", 0, 11, getWidth(), 20, juce::Justification::centred, true);

    const auto lit = juce::Colour (0xff5394f6), grey = juce::Colour (0xff505050);
    WirelessDiagnosticsStyle::drawFirmwareIcon (g, { 173.0f, 53.0f, 33.0f, 40.0f }, firmwareLit ? lit : grey);
    WirelessDiagnosticsStyle::drawSettingsIcon (g, { 232.0f, 53.0f, 40.0f, 40.0f }, settingsLit ? lit : grey);

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, false));
    g.drawText (statusText, 0, 134, getWidth(), 20, juce::Justification::centred, true);
}

void DiagnosticsWizard::IntegrityCheckPanel::resized()
{
    progressBar.setBounds (juce::Rectangle<int> (212, 6).withCentre ({ getWidth() / 2, 113 }));
    stopButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0));
}

//==============================================================================
DiagnosticsWizard::ButtonTestPanel::ButtonTestPanel (HidDevices& d, WLumo2Checker& c, Property<ModeType>& m,
                                                     Property<int>& current, std::map<int, DiagnosticsRecord>& r)
    : hid (d), checker (c), mode (m), currentDeviceId (current), results (r)
{
    WirelessDiagnosticsStyle::styleButton (notWorkingButton, "Not Working?");
    WirelessDiagnosticsStyle::styleButton (skipButton, "Skip");
    WirelessDiagnosticsStyle::styleButton (nothingHappensButton, "I'm pressing, but nothing is happening");
    notWorkingButton.onClick = [this] { notWorking.set (true); };
    skipButton.onClick = [this] { checker.cancel(); };
    nothingHappensButton.onClick = [this] {
        auto& issues = results[currentDeviceId.get()].buttonIssues;

        if (! issues.has_value())
            issues.emplace();

        issues->add (getButtonName (currentButton.get()) + " not detected.");
        checker.cancel();
    };

    for (auto* b : { &notWorkingButton, &skipButton, &nothingHappensButton })
        addChildComponent (b);

    active.changed.connect ([this] (bool a) { activeChanged (a); });
    startedConnection = checker.started.connect ([this] { checkStarted(); });
    finishedConnection = checker.finished.connect ([this] (int s) { checkFinished (s); });
}

juce::String DiagnosticsWizard::ButtonTestPanel::getButtonName (ButtonType button)
{
    switch (button)
    {
        case Power: return "Power Button";
        case Mute: return "Mute Button";
        case Pair: return "Pair Button";
        case LeftNavigation: return "Left Navigation";
        case RightNavigation: return "Right Navigation";
        case Record: return "Record";
        default: return {};
    }
}

std::pair<DiagnosticsWizard::ButtonTestPanel::Arrow, juce::Point<int>>
    DiagnosticsWizard::ButtonTestPanel::arrowFor (ButtonType button, bool receiver, bool isProduct99)
{
    switch (button)
    {
        case Power: return receiver ? std::pair { Arrow::down, juce::Point<int> { 48, 8 } } : std::pair { Arrow::up, juce::Point<int> { 48, 89 } };
        case Mute:
        case LeftNavigation:
            return isProduct99 ? std::pair { Arrow::left, juce::Point<int> { 80, 38 } } : std::pair { Arrow::up, juce::Point<int> { 30, 89 } };
        case Pair:
        case RightNavigation: return { Arrow::up, { 67, 89 } };
        case Record:
            return isProduct99 ? std::pair { Arrow::left, juce::Point<int> { 80, 33 } } : std::pair { Arrow::down, juce::Point<int> { 30, 8 } };
        default: return { Arrow::none, {} };
    }
}

void DiagnosticsWizard::ButtonTestPanel::activeChanged (bool isActive)
{
    activeConnections.clear();
    notWorking.set (false);
    currentButton.set (Power);

    if (! isActive)
        return;

    activeConnections.emplace_back (currentDeviceId.changed.connect ([this] (int id) { deviceChanged (id); }));
    activeConnections.emplace_back (notWorking.changed.connect ([this] (bool b) { adviceChanged (b); }));
    activeConnections.emplace_back (currentButton.changed.connect ([this] (ButtonType b) { buttonChanged (b); }));
    deviceChanged (currentDeviceId.get());
    adviceChanged (notWorking.get());
    buttonChanged (currentButton.get());
}

void DiagnosticsWizard::ButtonTestPanel::deviceChanged (int id)
{
    picture.reset();
    pendingButtons.clear();

    if (const auto info = hid.getDeviceInfo (id))
    {
        const auto pid = info->productId;
        picture = createDeviceDrawable (pid);
        isReceiver = isWirelessProductIdA (pid);
        const bool pair = isReceiver && pid != 70 && pid != 88 && pid != 97;

        if (pair)
            pendingButtons.push_back (Pair);

        if (pair || pid == 99)
            pendingButtons.push_back (Mute);

        if (isReceiver && (pid == 88 || pid == 97))
        {
            pendingButtons.push_back (RightNavigation);
            pendingButtons.push_back (LeftNavigation);
        }

        if (! isReceiver && (pid == 86 || pid == 95 || pid == 99))
            pendingButtons.push_back (Record);
    }

    repaint();
}

void DiagnosticsWizard::ButtonTestPanel::adviceChanged (bool showAdvice)
{
    notWorkingButton.setVisible (! showAdvice);
    skipButton.setVisible (! showAdvice);
    nothingHappensButton.setVisible (showAdvice);
    repaint();
}

void DiagnosticsWizard::ButtonTestPanel::buttonChanged (ButtonType button)
{
    checker.deviceId.set (currentDeviceId.get());
    checker.start (WLumo2Checker::buttonStage, WLumo2Checker::EnableButtonBridge + (int) button);
    repaint();
}

void DiagnosticsWizard::ButtonTestPanel::checkStarted()
{
    if (! active.get())
        return;

    auto& record = results[currentDeviceId.get()];
    record.startTime = juce::Time::currentTimeMillis();
    record.deviceName = getDiagnosticsDeviceName (hid.getDeviceInfo (checker.deviceId.get()));
}

void DiagnosticsWizard::ButtonTestPanel::checkFinished (int finalState)
{
    if (! active.get())
        return;

    notWorking.set (false);

    if (finalState != WLumo2Checker::Cancelled)
    {
        auto& issues = results[currentDeviceId.get()].buttonIssues;

        if (! issues.has_value())
            issues.emplace();

        issues->addArray (checker.getErrors());
    }

    const auto nextStep = finalState == WLumo2Checker::Failed || pendingButtons.empty() ? Report : ButtonTest;
    auto nextButton = currentButton.get();

    if (! pendingButtons.empty())
    {
        nextButton = pendingButtons.back();
        pendingButtons.pop_back();
    }

    mode.set (nextStep);
    currentButton.set (nextButton);
}

void DiagnosticsWizard::ButtonTestPanel::paint (juce::Graphics& g)
{
    const auto info = hid.getDeviceInfo (currentDeviceId.get());
    const bool is99 = info.has_value() && info->productId == 99;

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, true));
    g.drawText ("Button Test", 0, 11, getWidth(), 20, juce::Justification::centred, true);

    const juce::Rectangle<int> box (39, 43, 97, 97);

    if (picture != nullptr)
    {
        g.fillRoundedRectangle (box.toFloat(), 4.0f);
        picture->drawWithin (g, box.toFloat().reduced (16.0f), juce::RectanglePlacement::centred, 1.0f);
    }

    const juce::Rectangle<int> textArea (154, 43, getWidth() - 78 - 97 - 18, 97);

    if (! notWorking.get())
    {
        const auto regular = getFontWithPointHeight (12.0f, false), bold = getFontWithPointHeight (12.0f, true);
        juce::AttributedString text;
        text.setJustification (juce::Justification::centredLeft);
        text.setWordWrap (juce::AttributedString::byWord);
        text.append ("Please press and immediately release the ", regular, juce::Colours::white);
        text.append (getButtonName (currentButton.get()), bold, juce::Colours::white);
        text.append (" on your ", regular, juce::Colours::white);
        text.append (isReceiver ? "RX" : "TX", bold, juce::Colours::white);
        text.draw (g, textArea.toFloat());
    }
    else
    {
        g.setColour (juce::Colours::white);
        g.setFont (getFontWithPointHeight (12.0f, true));
        g.drawText ("Button Not Working?", textArea.withHeight (22), juce::Justification::centredLeft, true);
        WirelessDiagnosticsStyle::drawMultiLine (g, "Please ensure that you are pressing the button firmly, and releasing immediately.",
                                                 getFontWithPointHeight (12.0f, false), 154, textArea.getY() + 42, textArea.getWidth(),
                                                 juce::Justification::centredLeft, 0.0f);
    }

    // Our own red arrows, 23 x 16, pointing at the button.
    const auto [arrow, centre] = arrowFor (currentButton.get(), isReceiver, is99);

    if (arrow != Arrow::none)
    {
        const auto area = juce::Rectangle<float> (23.0f, 16.0f).withCentre ((box.getPosition() + centre).toFloat());
        juce::Path path;

        if (arrow == Arrow::down)
            path.addTriangle (area.getX(), area.getY(), area.getRight(), area.getY(), area.getCentreX(), area.getBottom());
        else if (arrow == Arrow::up)
            path.addTriangle (area.getX(), area.getBottom(), area.getRight(), area.getBottom(), area.getCentreX(), area.getY());
        else
            path.addTriangle (area.getRight(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getCentreY());

        g.setColour (juce::Colour (0xffff0000));
        g.fillPath (path);
    }
}

void DiagnosticsWizard::ButtonTestPanel::resized()
{
    const auto row = WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0);
    nothingHappensButton.setBounds (row);
    notWorkingButton.setBounds (row.withWidth (200));
    skipButton.setBounds (row.withTrimmedLeft (row.getWidth() - 200));
}

namespace WirelessDiagnosticsStyle
{
    /** The records in the order their units were last checked. */
    std::vector<DiagnosticsRecord> recordsByStart (const std::map<int, DiagnosticsRecord>& results)
    {
        std::vector<DiagnosticsRecord> records;

        for (const auto& [id, record] : results)
            records.push_back (record);

        std::stable_sort (records.begin(), records.end(), [] (const auto& a, const auto& b) { return a.startTime < b.startTime; });
        return records;
    }

    void drawFirmwareIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto chip = juce::Rectangle<float> (34.0f, 40.0f);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (chip, area);
        juce::Path p;
        p.addRoundedRectangle (4.0f, 2.0f, 26.0f, 36.0f, 3.0f);

        for (int i = 0; i < 4; ++i)
        {
            p.addRectangle (0.0f, 6.0f + (float) i * 8.0f, 4.0f, 4.0f);
            p.addRectangle (30.0f, 6.0f + (float) i * 8.0f, 4.0f, 4.0f);
        }

        g.setColour (colour);
        g.fillPath (p, fit);
    }

    void drawSettingsIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto box = juce::Rectangle<float> (41.0f, 41.0f);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (box, area);
        juce::Path p;

        for (int i = 0; i < 8; ++i)
        {
            juce::Path tooth;
            tooth.addRectangle (17.0f, 0.0f, 7.0f, 10.0f);
            p.addPath (tooth, juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 4.0f, 20.5f, 20.5f));
        }

        p.addEllipse (5.0f, 5.0f, 31.0f, 31.0f);
        p.setUsingNonZeroWinding (false);
        p.addEllipse (13.5f, 13.5f, 14.0f, 14.0f);
        g.setColour (colour);
        g.fillPath (p, fit);
    }

    void drawButtonIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto box = juce::Rectangle<float> (19.0f, 22.0f);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (box, area);
        juce::Path p;
        p.addRoundedRectangle (0.0f, 12.0f, 19.0f, 10.0f, 2.0f);
        p.addRoundedRectangle (5.0f, 2.0f, 9.0f, 11.0f, 2.0f);
        g.setColour (colour);
        g.fillPath (p, fit);
    }
}

juce::Colour DiagnosticsWizard::ReportPanel::statusColour (const std::optional<juce::StringArray>& issues)
{
    if (! issues.has_value())
        return juce::Colour (0xff8d8d8d);

    return juce::Colour (issues->isEmpty() ? 0xff10cc00 : 0xffff9900);
}

DiagnosticsWizard::ReportPanel::Item::Item (const DiagnosticsRecord& record, int index)
    : text ("Device " + juce::String (index + 1) + " (" + record.deviceName + ")"),
      firmwareColour (statusColour (record.firmwareIssues)),
      settingsColour (statusColour (record.settingsIssues)),
      buttonColour (statusColour (record.buttonIssues))
{
}

void DiagnosticsWizard::ReportPanel::Item::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, false));
    g.drawText (text, 12, 0, juce::jmin (getWidth() - 12, 251), getHeight(), juce::Justification::centredLeft, true);
    const auto column = [this] (int x, float w) { return juce::Rectangle<float> (w, 21.0f).withCentre ({ (float) x + 8.5f, (float) getHeight() / 2.0f }); };
    WirelessDiagnosticsStyle::drawFirmwareIcon (g, column (263, 17.0f), firmwareColour);
    WirelessDiagnosticsStyle::drawSettingsIcon (g, column (306, 21.0f), settingsColour);
    WirelessDiagnosticsStyle::drawButtonIcon (g, column (349, 19.0f), buttonColour);
}

DiagnosticsWizard::ReportPanel::ReportPanel (Property<ModeType>& mode, std::map<int, DiagnosticsRecord>& r)
    : results (r)
{
    WirelessDiagnosticsStyle::styleButton (anotherButton, "Connect another RX or TX unit to continue testing");
    WirelessDiagnosticsStyle::styleButton (finishedButton, "I have finished connecting my devices");
    anotherButton.onClick = [&mode] { mode.set (WaitForDevice); };
    finishedButton.onClick = [&mode] { mode.set (Done); };
    viewport.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd4d4d4));
    viewport.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff272727));
    viewport.setScrollBarThickness (5);
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (anotherButton);
    addAndMakeVisible (finishedButton);
    addAndMakeVisible (viewport);
    active.changed.connect ([this] (bool a) { activeChanged (a); });
}

void DiagnosticsWizard::ReportPanel::activeChanged (bool isActive)
{
    items.clear();

    if (isActive)
    {
        int index = 0;

        for (const auto& record : WirelessDiagnosticsStyle::recordsByStart (results))
        {
            items.push_back (std::make_unique<Item> (record, index++));
            content.addAndMakeVisible (*items.back());
        }
    }

    resized();
}

void DiagnosticsWizard::ReportPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff4a4a4a));
    g.fillRoundedRectangle (viewport.getBounds().expanded (5).toFloat(), 4.0f);
}

void DiagnosticsWizard::ReportPanel::resized()
{
    int y = 0;

    for (auto& item : items)
    {
        item->setBounds (0, y, 391, 32);
        y += 32;
    }

    content.setSize (391, y);
    viewport.setBounds (juce::Rectangle<int> (396, 85).withCentre ({ getWidth() / 2, 14 + 85 / 2 }).withY (14));
    finishedButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0));
    anotherButton.setBounds (WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 1));
}

//==============================================================================
DiagnosticsWizard::DonePanel::DonePanel (std::map<int, DiagnosticsRecord>& r, sigslot::signal<>& closeRequested,
                                         Property<juce::String>& supportPage)
    : results (r)
{
    WirelessDiagnosticsStyle::styleButton (supportButton, "Contact Support");
    WirelessDiagnosticsStyle::styleButton (closeButton, "Close");
    // Through the launcher only: the address is a setting, and one it refuses opens nothing.
    supportButton.onClick = [&supportPage] {
        if (isOpenableHelpPage (supportPage.get()))
            openHelpPage (supportPage.get());
    };
    closeButton.onClick = [&closeRequested] { closeRequested(); };
    addAndMakeVisible (supportButton);
    addAndMakeVisible (closeButton);

    editor.setFont (getFontWithPointHeight (12.0f, false));
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setInterceptsMouseClicks (false, false);
    editor.setMouseCursor (juce::MouseCursor::NormalCursor);
    editor.setJustification (juce::Justification::topLeft);

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::shadowColourId, juce::TextEditor::focusedOutlineColourId })
        editor.setColour (id, juce::Colour (0x00000000));

    editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0x00000000));
    addChildComponent (editor);
    active.changed.connect ([this] (bool a) { activeChanged (a); });
}

juce::String DiagnosticsWizard::DonePanel::buildReportText (const std::map<int, DiagnosticsRecord>& results)
{
    juce::StringArray lines;
    int position = 0;

    for (const auto& record : WirelessDiagnosticsStyle::recordsByStart (results))
    {
        ++position;

        if (! record.hasIssues())
            continue;

        auto line = "-Device " + juce::String (position) + " (" + record.deviceName + "):";

        for (const auto* issues : { &record.firmwareIssues, &record.settingsIssues, &record.buttonIssues })
            if (issues->has_value() && ! (*issues)->isEmpty())
                line << " " << (*issues)->joinIntoString (" ");

        lines.add (line);
    }

    return lines.joinIntoString ("\n");
}

void DiagnosticsWizard::DonePanel::activeChanged (bool isActive)
{
    // Clearing drops the undo history as well.
    editor.clear();

    if (isActive)
    {
        const auto text = buildReportText (results);
        issuesFound = text.isNotEmpty();
        editor.setText (text, false);
        editor.setVisible (issuesFound);
    }

    repaint();
}

void DiagnosticsWizard::DonePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, true));
    g.drawText (issuesFound ? "Testing Complete" : "No Issues Found", 0, 11, getWidth(), 20, juce::Justification::centred, true);

    if (issuesFound)
    {
        WirelessDiagnosticsStyle::drawMultiLine (
            g, "It is recommended to erase and reset your device and run diagnostics once more. If the issue persists, contact ZORV Support.",
            getFontWithPointHeight (12.0f, false), 18, 138, getWidth() - 36, juce::Justification::centred, 0.0f);
        return;
    }

    const auto circle = juce::Rectangle<float> (72.0f, 72.0f).withCentre ({ (float) getWidth() / 2.0f, 43.0f + 36.0f });
    g.setColour (juce::Colour (0xff10cc00));
    g.fillEllipse (circle);
    const auto tick = getLookAndFeel().getTickShape (0.75f);
    g.setColour (juce::Colour (0xff222222));
    g.fillPath (tick, tick.getTransformToScaleToFit (circle.getX() + 17.0f, circle.getY() + 20.0f, 38.0f, 32.0f, false));
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, false));
    g.drawText ("If you are experiencing issues, please contact ZORV Support.", 0, 131, getWidth(), 20, juce::Justification::centred, true);
}

void DiagnosticsWizard::DonePanel::resized()
{
    editor.setBounds (18, 36, getWidth() - 36, 68);
    auto row = WirelessDiagnosticsStyle::buttonRow (getLocalBounds(), 0);
    supportButton.setBounds (row.removeFromLeft ((row.getWidth() - 9) / 2));
    row.removeFromLeft (9);
    closeButton.setBounds (row);
}
