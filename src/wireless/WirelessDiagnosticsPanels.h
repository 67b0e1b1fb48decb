#pragma once

#include "wireless/WirelessDiagnosticsComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <list>
#include <memory>
#include <utility>
#include <vector>

/** The wizard's panels. A panel with `active` does its step's work (connecting to devices or
    the checker, building its content) when it becomes active and undoes it when it stops. */
namespace WirelessDiagnosticsStyle
{
    /** The wizard's button look: white text on grey, or on blue for the one to go on with. */
    void styleButton (juce::TextButton& button, const juce::String& text, juce::uint32 colour = 0xff505050);
    /** The bottom button row (row 0) and the rows above it. */
    juce::Rectangle<int> buttonRow (juce::Rectangle<int> panel, int row);
    /** The icons of the three checks, drawn to fit the area in one colour. */
    void drawFirmwareIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    void drawSettingsIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    void drawButtonIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
}

class WirelessDiagnosticsComponent::PromptPanel : public juce::Component
{
public:
    explicit PromptPanel (Property<ModeType>& mode);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton notAllButton, readyButton;
};

class WirelessDiagnosticsComponent::WarningPanel : public juce::Component
{
public:
    WarningPanel (Property<ModeType>& mode, sigslot::signal<>& closeRequested);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton goBackButton, exitButton;
};

class WirelessDiagnosticsComponent::WaitForDevicePanel : public juce::Component
{
public:
    WaitForDevicePanel (HidDevices& devices, WirelessHandle records, sigslot::signal_st<>& firmwareUpdateRequested,
                        Property<ModeType>& mode, sigslot::signal<>& closeRequested);

    Property<bool> active { false };
    Property<std::vector<int>> devices;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton cancelButton, beginButton, updateButton;
    juce::String message, unitName, firmwareLine;
    const juce::Drawable* getPicture() const noexcept { return picture.get(); }

    /** The firmware line while the unit shown is asked whether it needs an update. */
    static constexpr const char* checkingFirmwareText = "Checking firmware...";

private:
    void activeChanged (bool isActive);
    void refresh();
    void devicesChanged (const std::vector<int>& ids);
    void showFirmwareNeed (bool needsUpdate, const HidDeviceInfo& info);
    void firmwareNeedAnswered (int deviceId);

    HidDevices& hid;
    WirelessHandle records;
    std::unique_ptr<juce::Drawable> picture;
    bool sawNoDevice = false;
    /** The unit shown whose answer is awaited; -1 when none is. */
    int askedDeviceId = -1;
    sigslot::scoped_connection addedConnection, removedConnection, devicesConnection;
};

class WirelessDiagnosticsComponent::IntegrityCheckPanel : public juce::Component
{
public:
    IntegrityCheckPanel (HidDevices& devices, WLumo2Checker& checker, Property<int>& currentDeviceId,
                         Property<ModeType>& mode, std::map<int, DiagnosticsRecord>& results);

    Property<bool> active { false };

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton stopButton;
    juce::String statusText;
    bool isProgressShown() const { return progressBar.isVisible(); }
    bool isFirmwareIconLit() const noexcept { return firmwareLit; }
    bool isSettingsIconLit() const noexcept { return settingsLit; }

private:
    void activeChanged (bool isActive);
    void stepChanged();
    void checkStarted();
    void checkFinished (int finalState);

    HidDevices& hid;
    WLumo2Checker& checker;
    Property<int>& currentDeviceId;
    Property<ModeType>& mode;
    std::map<int, DiagnosticsRecord>& results;

    bool firmwareLit = false, settingsLit = false;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    std::vector<sigslot::scoped_connection> connections;
};

class WirelessDiagnosticsComponent::ButtonTestPanel : public juce::Component
{
public:
    enum ButtonType : int
    {
        Power = 0,
        Mute = 1,
        Pair = 2,
        LeftNavigation = 3,
        RightNavigation = 4,
        Record = 5
    };

    enum class Arrow
    {
        none,
        down,
        left,
        up
    };

    ButtonTestPanel (HidDevices& devices, WLumo2Checker& checker, Property<ModeType>& mode,
                     Property<int>& currentDeviceId, std::map<int, DiagnosticsRecord>& results);

    Property<bool> active { false };
    Property<bool> notWorking { false };
    Property<ButtonType> currentButton { Power };

    static juce::String getButtonName (ButtonType button);
    /** Which arrow points at a button of a unit, and the arrow's centre from the picture's
        top left. */
    static std::pair<Arrow, juce::Point<int>> arrowFor (ButtonType button, bool isReceiver, bool isProduct99);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton notWorkingButton, skipButton, nothingHappensButton;
    bool unitIsReceiver() const noexcept { return isReceiver; }

private:
    void activeChanged (bool isActive);
    void deviceChanged (int id);
    void adviceChanged (bool showAdvice);
    void buttonChanged (ButtonType button);
    void checkStarted();
    void checkFinished (int finalState);

    HidDevices& hid;
    WLumo2Checker& checker;
    Property<ModeType>& mode;
    Property<int>& currentDeviceId;
    std::map<int, DiagnosticsRecord>& results;

    std::unique_ptr<juce::Drawable> picture;
    bool isReceiver = false;
    std::vector<ButtonType> pendingButtons;
    std::vector<sigslot::scoped_connection> activeConnections;
    sigslot::scoped_connection startedConnection, finishedConnection;
};

class WirelessDiagnosticsComponent::ReportPanel : public juce::Component
{
public:
    /** One tested unit: its name and the three results as grey, green or orange icons. */
    class Item : public juce::Component
    {
    public:
        Item (const DiagnosticsRecord& record, int index);

        void paint (juce::Graphics&) override;

        const juce::String text;
        /** The colours of the firmware, settings and button results. */
        const juce::Colour firmwareColour, settingsColour, buttonColour;
    };

    ReportPanel (Property<ModeType>& mode, std::map<int, DiagnosticsRecord>& results);

    Property<bool> active { false };

    /** Grey for no result, green for none found, orange for issues. */
    static juce::Colour statusColour (const std::optional<juce::StringArray>& issues);

    void paint (juce::Graphics&) override;
    void resized() override;

    const std::list<std::unique_ptr<Item>>& getItems() const noexcept { return items; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    juce::TextButton anotherButton, finishedButton;

private:
    void activeChanged (bool isActive);

    std::map<int, DiagnosticsRecord>& results;
    std::list<std::unique_ptr<Item>> items;
    juce::Viewport viewport;
    juce::Component content;
};

class WirelessDiagnosticsComponent::DonePanel : public juce::Component
{
public:
    DonePanel (std::map<int, DiagnosticsRecord>& results, sigslot::signal<>& closeRequested, Property<juce::String>& supportPage);

    Property<bool> active { false };

    /** One line per unit with issues, numbered as in the report, without a final line feed;
        empty when no unit has any. */
    static juce::String buildReportText (const std::map<int, DiagnosticsRecord>& results);

    void paint (juce::Graphics&) override;
    void resized() override;

    bool hasIssuesFound() const noexcept { return issuesFound; }
    const juce::TextEditor& getEditor() const noexcept { return editor; }

    juce::TextButton supportButton, closeButton;

private:
    void activeChanged (bool isActive);

    std::map<int, DiagnosticsRecord>& results;
    juce::TextEditor editor;
    bool issuesFound = false;
};
