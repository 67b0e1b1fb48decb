#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace FileChoosers
{
    class Handle;
}

class ApplicationSettings;
class ColouredDrawableButton;
class FillComponent;
class OutputDeviceWatcher;

/** The application-wide settings page, over the right-hand area while the shell shows it:
    the firmware and factory-reset requests, the monitor output, the local recordings folder,
    the application version and optional firmware updates.

    The page keeps no state of its own: it mirrors the settings and the output watcher and
    writes a setting only when the user changes it. Refilling the output list (at start, when
    the default output changes, when the outputs change) selects the stored device while it is
    present, else the system's default, and writes nothing, so the stored choice survives a
    restart. Message thread. */
class AppSettings : public juce::Component,
                    public juce::Button::Listener,
                    public juce::ComboBox::Listener
{
public:
    /** Called with the folder the user chose, or with juce::File() when the chooser was cancelled. */
    using FolderChosen = std::function<void (const juce::File&)>;
    /** Asks the user for a folder, titled and starting where given. */
    using FolderChooser = std::function<void (const juce::String& title, const juce::File& start, FolderChosen)>;

    AppSettings (ApplicationSettings&, OutputDeviceWatcher&, sigslot::signal_st<>& firmwareRequest,
                 sigslot::signal_st<>& factoryResetRequest);
    ~AppSettings() override;

    /** Opens the folder chooser; JUCE's own asynchronous chooser unless replaced (tests answer here). */
    FolderChooser chooseFolder;

    juce::ComboBox& getOutputDeviceBox() noexcept { return outputDeviceBox; }
    juce::Label& getLocalPathLabel() noexcept { return localPathLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    juce::Button& getFirmwareButton() noexcept;
    juce::Button& getFactoryResetButton() noexcept;
    juce::Button& getChooseFolderButton() noexcept { return chooseFolderButton; }
    juce::Button& getClearFolderButton() noexcept;
    juce::ToggleButton& getOptionalFirmwareToggle() noexcept { return *optionalFirmwareToggle; }
    /** The six captions, top to bottom. */
    std::vector<juce::Label*> getCaptions();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    static constexpr int titleBandHeight = 90;
    static constexpr int rowHeight = 41;
    static constexpr int rowGap = 7;
    static constexpr int captionWidth = 192;
    static constexpr int controlLeft = 205;

private:
    void showLocalContentsPath (const juce::String& path);
    void refillOutputDevices (const juce::String& defaultName);
    void selectOutputDevice (const juce::String& name);
    void showOptionalFirmware (bool dontCheckManifest);
    void openFolderChooser();

    ApplicationSettings& settings;
    OutputDeviceWatcher& outputWatcher;
    sigslot::signal_st<>& firmwareRequest;
    sigslot::signal_st<>& factoryResetRequest;

    std::unique_ptr<FillComponent> background;
    juce::Label firmwareCaption;
    std::unique_ptr<ColouredDrawableButton> firmwareButton;
    juce::Label factoryResetCaption;
    std::unique_ptr<ColouredDrawableButton> factoryResetButton;
    juce::Label outputCaption;
    juce::ComboBox outputDeviceBox;
    juce::Label localPathCaption;
    juce::Label localPathLabel;
    juce::DrawableButton chooseFolderButton { {}, juce::DrawableButton::ImageFitted };
    std::unique_ptr<ColouredDrawableButton> clearFolderButton;
    juce::Label versionCaption;
    juce::Label versionLabel;
    std::unique_ptr<juce::ToggleButton> optionalFirmwareToggle;
    juce::Label optionalFirmwareCaption;

    /** JUCE's chooser while it is open; replaced by the next one. */
    std::unique_ptr<FileChoosers::Handle> fileChooser;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
};
