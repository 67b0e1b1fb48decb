#pragma once

#include "core/DeviceSelection.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class FillComponent;
class NameEditor;
class QuenlorInfo;
class QuenlorLogo;
class QuenlorShowExporter;
class QuenlorShowImporter;
class VLZProgressOverlay;

namespace FileChoosers
{
    class Handle;
}

/** The show window's content: the show's name, import, export and the default show, and the
    logo overlay (its picture, shown or not, its corner), with a progress overlay over it all
    while something runs or a result waits to be read. Everything follows the selected
    console; a question or a chooser opened for one console is answered for that console
    only, and not at all once the selection has left it. Message thread. */
class QuenlorShowComponent : public juce::Component,
                             private juce::Button::Listener,
                             private juce::ComboBox::Listener
{
public:
    /** "Change": a rounded button with its icon and text at the left. */
    class ChangeButton : public juce::Button
    {
    public:
        explicit ChangeButton (const juce::String& name);
        ~ChangeButton() override;

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
    };

    /** enabledState is the show tile's: show editing is allowed. busyText is the host's: a
        text it wants shown as busy, empty for none. */
    /** Its import, export and logo change go on with their console whatever is selected, and
        end only when that console goes. */
    QuenlorShowComponent (const VideoConsoleHandle&, DeviceSelection&, Property<bool>& enabledState,
                          Property<juce::String>& busyText);
    ~QuenlorShowComponent() override;

    NameEditor& getNameEditor() noexcept { return *nameEditor; }
    juce::DrawableButton& getRenameButton() noexcept { return renameButton; }
    juce::TextButton& getImportButton() noexcept { return importButton; }
    juce::TextButton& getExportButton() noexcept { return exportButton; }
    juce::TextButton& getDefaultShowButton() noexcept { return defaultShowButton; }
    ChangeButton& getChangeButton() noexcept { return changeButton; }
    juce::ToggleButton& getDisplaySwitch() noexcept { return displaySwitch; }
    juce::ComboBox& getPositionBox() noexcept { return positionBox; }
    VLZProgressOverlay& getProgressOverlay() noexcept { return *overlay; }
    QuenlorLogo& getLogo() noexcept { return *logo; }
    /** The folder the last export went into. */
    const juce::File& getExportFolder() const noexcept { return exportFolder; }

    /** The export folder for a show name in a chosen folder at a time: a direct child of the
        chosen folder, named from a safe form of the name; none for a name that leaves none. */
    static juce::File makeExportFolder (const juce::File& chosen, const juce::String& showName, juce::Time when);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void bindToModel();
    /** Shows what runs on the console the key names now, and forgets what was typed for the last. */
    void consoleShown (DeviceUID);
    void enabledStateChanged (bool);
    void busyTextChanged (const juce::String&);
    void mediaReadyChanged (bool);
    void startImport();
    void startExport();
    void loadDefaultShow();
    void changeLogo();
    void uploadChosenLogo (const juce::File&);
    void onLogoTaskEnded (const QuenlorSFTPClient::Task&, bool failed);
    void showResult (const juce::String& text);
    /** The overlay over work under way: its text and progress (-1 while unknown). */
    void showUnderWay (const juce::String& text, float progress = -1.0f);
    /** A transfer that the selection or the console's leaving stopped says so over the main
        window. */
    void tellStopped (const juce::String& title, const juce::String& text);
    bool consoleIsBusy (DeviceUID key);
    /** The console the question or chooser about to open is for. */
    void holdAskedConsole();

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    DeviceSelection& selection;
    Property<bool>& enabledState;
    Property<juce::String>& busyText;
    std::unique_ptr<NameEditor> nameEditor;
    juce::DrawableButton renameButton;
    juce::TextButton importButton, exportButton, defaultShowButton;
    std::unique_ptr<FillComponent> verticalSeparator, horizontalSeparator;
    juce::Label logoSettingsLabel;
    ChangeButton changeButton;
    juce::Label displayLabel;
    juce::ToggleButton displaySwitch;
    juce::Label positionLabel;
    juce::ComboBox positionBox;
    std::unique_ptr<VLZProgressOverlay> overlay;
    std::unique_ptr<QuenlorLogo> logo;
    std::unique_ptr<AlertWindowLookAndFeel> alertLook;
    std::unique_ptr<juce::TextEditor::InputFilter> nameFilter;
    std::unique_ptr<QuenlorShowExporter> exporter;
    std::unique_ptr<QuenlorShowImporter> importer;
    /** The logo change under way: its picture's name, its console and its tasks not yet ended. */
    juce::String pendingLogoName;
    DeviceUID logoConsole;
    /** The consoles the last import and export were started on. */
    DeviceUID importConsole, exportConsole;
    std::vector<std::uint64_t> logoTasks;
    std::vector<sigslot::scoped_connection> logoConnections;
    juce::File exportFolder;
    std::unique_ptr<FileChoosers::Handle> chooser;
    DeviceHold askHold;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> consoleConnections, ownConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorShowComponent)
    JUCE_DECLARE_NON_COPYABLE (QuenlorShowComponent)
};
