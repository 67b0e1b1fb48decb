#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/SystemSubPage.h"

#include <memory>

class AlertWindowLookAndFeel;
class ProgressSpinner;

namespace FileChoosers
{
    class Handle;
}

/** The console's serial number and firmware and the application's version; the console's
    logs, prepared on request and then downloaded into a folder the user picks; the licence
    notices; and the factory reset. Message thread. */
class QuenlorSystemPanel::InfoPanel : public SystemSubPage,
                                      private juce::Button::Listener
{
public:
    InfoPanel (const VideoConsoleHandle&, Property<unsigned char>& noticesRequest);
    ~InfoPanel() override;

    juce::DrawableButton& getLogsButton() noexcept { return logsButton; }
    ProgressSpinner& getLogsSpinner() noexcept { return *logsSpinner; }
    juce::TextButton& getLicenceButton() noexcept { return licenceButton; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }
    const juce::Label& getSerialNumber() const noexcept { return values[0]; }
    const juce::Label& getFirmware() const noexcept { return values[1]; }
    const juce::Label& getSoftwareVersion() const noexcept { return values[2]; }
    /** The box this page has open, or null. */
    juce::AlertWindow* getOpenBox() const { return box.get(); }
    bool isDownloadRequested() const noexcept { return downloadRequested; }

    void resized() override;

private:
    void deviceChanged (DeviceUID) override;
    void logsStateChanged (QuenlorTypes::LogsStateType);
    void downloadLogs (DeviceUID uid);
    void buttonClicked (juce::Button*) override;
    void showBox (AlertWindowLookAndFeel& look, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)>);

    Property<unsigned char>& noticesRequest;

    juce::Label title;
    juce::DrawableButton logsButton { {}, juce::DrawableButton::ImageFitted };
    std::unique_ptr<ProgressSpinner> logsSpinner;
    juce::Label deviceHeading;
    juce::Label captions[3], values[3];
    juce::TextButton licenceButton, resetButton;
    juce::Label resetHeading, resetDescription;
    std::unique_ptr<AlertWindowLookAndFeel> logsLookAndFeel, storageLookAndFeel;

    sigslot::scoped_connection logsStateConnection;
    /** The console whose logs preparation this page asked for and waits to offer, or the
        null key: the current model announces the next console's state before it says it has
        moved, so a state is taken only while the key still names it. */
    DeviceUID downloadFor = noDeviceUID;
    bool downloadRequested = false;
    ConsoleMessageBox box { console.moved() };
    std::unique_ptr<FileChoosers::Handle> folderChooser;
    /** Counts the console changes, so that a chooser's late answer is known as the last one's. */
    int askedGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
