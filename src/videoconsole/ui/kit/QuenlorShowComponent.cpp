#include "videoconsole/ui/kit/QuenlorShowComponent.h"

#include "core/DelayedCall.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "devices/videoconsole/shows/QuenlorShowExporter.h"
#include "devices/videoconsole/shows/QuenlorShowImporter.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/QuenlorLogo.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/kit/ShowParts.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"

#include <algorithm>
#include <utility>

namespace
{
    constexpr int logoUploadDelayMs = 500;
    const juce::Colour showTextColour { 0xff949494 };

    QuenlorShowConsoleLookup showConsolesOf (const VideoConsoleHandle& console)
    {
        return [console] (DeviceUID key) {
            return QuenlorShowConsole { console.on (key).files(), console.on (key).info(), console.on (key).link() };
        };
    }

    /** A chooser opened in the user's documents, as every chooser of the show window is. */
    FileChoosers::Request documentsChooser (const juce::String& title, const juce::String& patterns, bool folders)
    {
        FileChoosers::Request request;
        request.title = juce::translate (title);
        request.initialLocation = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        request.patterns = patterns;
        request.folders = folders;
        return request;
    }

    void styleShowButton (juce::Button& b)
    {
        b.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff4a4a4a));
        b.setColour (juce::TextButton::textColourOffId, showTextColour);
        b.setColour (juce::TextButton::textColourOnId, showTextColour);
    }

    void styleShowLabel (juce::Label& l, float points)
    {
        l.setFont (getFontWithPointHeight (points, false));
        l.setColour (juce::Label::textColourId, showTextColour);
        l.setJustificationType (juce::Justification::centredLeft);
    }
}

//==============================================================================
QuenlorShowComponent::ChangeButton::ChangeButton (const juce::String& name) : juce::Button (name), icon (ShowParts::change()) {}

QuenlorShowComponent::ChangeButton::~ChangeButton() = default;

void QuenlorShowComponent::ChangeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (juce::Colour (down ? 0xff434343 : 0xff4a4a4a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (24.0f, (float) (getHeight() - 17) * 0.5f, 19.0f, 17.0f), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (showTextColour);
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.drawText (getButtonText(), juce::Rectangle<int> (50, 0, juce::jmax (0, getWidth() - 50), getHeight()), juce::Justification::centredLeft, true);
}

//==============================================================================
QuenlorShowComponent::QuenlorShowComponent (const VideoConsoleHandle& s, DeviceSelection& selectionToFollow, Property<bool>& enabled,
                                            Property<juce::String>& busy)
    : console (s),
      current (s.info()),
      selection (selectionToFollow),
      enabledState (enabled),
      busyText (busy),
      nameEditor (std::make_unique<NameEditor> (21.0f, juce::Justification::centredLeft, NameEditor::ownerStarted, getFont (1.0f, false))),
      renameButton ({}, juce::DrawableButton::ImageFitted),
      importButton (juce::translate ("Import")),
      exportButton (juce::translate ("Export")),
      defaultShowButton (juce::translate ("Load ZORV Default Show")),
      verticalSeparator (std::make_unique<FillComponent> (juce::Colour (0xff6c6c6c), FillComponent::rectangle, 0.0f)),
      horizontalSeparator (std::make_unique<FillComponent> (juce::Colour (0xff6c6c6c), FillComponent::rectangle, 0.0f)),
      logoSettingsLabel ({}, juce::translate ("Logo Settings")),
      changeButton (juce::translate ("Change")),
      displayLabel ({}, juce::translate ("Display")),
      positionLabel ({}, juce::translate ("Position")),
      overlay (std::make_unique<VLZProgressOverlay>()),
      logo (std::make_unique<QuenlorLogo> (s)),
      alertLook (std::make_unique<AlertWindowLookAndFeel> (ShowParts::alert(), 43, 41)),
      nameFilter (ShowParts::makeShowNameFilter()),
      exporter (std::make_unique<QuenlorShowExporter> (showConsolesOf (s), selectionToFollow)),
      importer (std::make_unique<QuenlorShowImporter> (showConsolesOf (s), selectionToFollow))
{
    setLookAndFeel (alertLook.get());

    nameEditor->setTextColour (showTextColour);
    nameEditor->setInputFilter (nameFilter.get());
    addAndMakeVisible (*nameEditor);

    if (auto icon = ShowParts::rename())
        renameButton.setImages (icon.get());

    renameButton.onClick = [this] { nameEditor->editing.set (true); };
    addAndMakeVisible (renameButton);

    for (auto* b : { (juce::Button*) &importButton, (juce::Button*) &exportButton, (juce::Button*) &defaultShowButton, (juce::Button*) &changeButton })
    {
        styleShowButton (*b);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    addAndMakeVisible (*verticalSeparator);
    addAndMakeVisible (*horizontalSeparator);
    styleShowLabel (logoSettingsLabel, 21.0f);
    styleShowLabel (displayLabel, 15.0f);
    styleShowLabel (positionLabel, 15.0f);
    addAndMakeVisible (logoSettingsLabel);
    addAndMakeVisible (displayLabel);
    addAndMakeVisible (positionLabel);

    displaySwitch.setComponentID (CorvaneStyles::iosStyle);
    displaySwitch.setClickingTogglesState (false);
    displaySwitch.addListener (this);
    addAndMakeVisible (displaySwitch);

    positionBox.setComponentID (CorvaneStyles::quenlorStyle);
    positionBox.getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
    positionBox.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    positionBox.addItemList ({ juce::translate ("Top Left"), juce::translate ("Top Right"), juce::translate ("Bottom Left"), juce::translate ("Bottom Right") }, 1);
    positionBox.addListener (this);
    addAndMakeVisible (positionBox);

    addAndMakeVisible (*logo);
    addChildComponent (*overlay);

    ownConnections.emplace_back (enabledState.changed.connect ([this] (bool b) { enabledStateChanged (b); }));
    ownConnections.emplace_back (busyText.changed.connect ([this] (const juce::String& t) { busyTextChanged (t); }));
    // An import or export goes on with its console whatever is selected: its end is shown
    // here while that console is followed, else told in a notice.
    ownConnections.emplace_back (importer->finished.connect ([this] (const juce::String& text) {
        // A failed import says why; a good one ends with the console loading the show.
        if (text.startsWith (QuenlorShowImporter::stoppedByLeaving))
            tellStopped (juce::translate ("Show import"), text);
        else if (console.key() != importConsole)
            tellStopped (juce::translate ("Show import"), text.isNotEmpty() ? text : juce::translate ("The show import finished."));
        else if (text.isNotEmpty())
            showResult (text);
    }));
    ownConnections.emplace_back (exporter->finished.connect ([this] (const juce::String& text) {
        const auto ended = text.isNotEmpty() ? text : juce::translate ("The show was exported to ") + exportFolder.getFullPathName();

        if (text == QuenlorShowExporter::stoppedByLeaving || console.key() != exportConsole)
            tellStopped (juce::translate ("Show export"), ended);
        else
            showResult (ended);
    }));
    ownConnections.emplace_back (exporter->progress.changed.connect ([this] (float p) {
        if (exporter->isBusy() && console.key() == exportConsole && ! overlay->finished.get())
            overlay->progress.set (p);
    }));
    ownConnections.emplace_back (logo->downloadFailed.connect ([this] {
        showResult (juce::translate ("Missing logo file ") + current.logoFile.get() + juce::translate (" on uSD card."));
    }));

    deviceConnection = console.moved().connect ([this] { consoleShown (console.key()); });
    enabledStateChanged (enabledState.get());
    bindToModel();
    consoleShown (console.key());
    setSize (753, 308);
}

QuenlorShowComponent::~QuenlorShowComponent()
{
    deviceConnection.disconnect();
    consoleConnections.clear();
    logoConnections.clear();
    ownConnections.clear();
    chooser.reset();
    importer.reset();
    exporter.reset();
    setLookAndFeel (nullptr);
}

void QuenlorShowComponent::showResult (const juce::String& text)
{
    overlay->message.set (text);
    overlay->finished.set (true);
    overlay->shown.set (true);
}

void QuenlorShowComponent::showUnderWay (const juce::String& text, float progress)
{
    overlay->message.set (text);
    overlay->progress.set (progress);
    overlay->finished.set (false);
    overlay->shown.set (true);
}

void QuenlorShowComponent::tellStopped (const juce::String& title, const juce::String& text)
{
    // The show window closed with the selection, so the box stands over the main window; it
    // waits for its answer, so not from inside the selection change that stopped the transfer.
    MessageBoxRequest request;
    request.icon = juce::MessageBoxIconType::WarningIcon;
    request.title = title;
    request.message = juce::translate (text);
    request.buttons = { juce::translate ("OK") };

    juce::MessageManager::callAsync ([safe = juce::WeakReference<QuenlorShowComponent> (this), request] {
        if (safe != nullptr)
            showMessageBox (request);
    });
}

void QuenlorShowComponent::consoleShown (DeviceUID uid)
{
    // What runs on the last console (an export, a logo change) goes on there; the overlay
    // shows this console's alone, and a name being typed goes unsaved.
    overlay->shown.set (false);

    if (nameEditor->editing.get())
        nameEditor->editing.set (false);

    if (uid == noDeviceUID)
        return;

    if (exporter->isBusy() && exporter->getConsole() == uid)
    {
        showUnderWay (juce::translate ("Exporting ") + console.on (uid).info().showName.get(), exporter->progress.get());
    }
    else if (pendingLogoName.isNotEmpty() && logoConsole == uid)
    {
        showUnderWay (juce::translate ("Uploading ") + pendingLogoName);
    }

    busyTextChanged (busyText.get());
}

void QuenlorShowComponent::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    ShowParts::linkShowName (model.showName, nameEditor->name, consoleConnections);

    consoleConnections.emplace_back (model.logoEnable.changed.connect ([this] (bool on) { displaySwitch.setToggleState (on, juce::dontSendNotification); }));
    consoleConnections.emplace_back (model.logoPosition.changed.connect (
        [this] (QuenlorInfo::LogoJustification p) { positionBox.setSelectedId ((int) p + 1, juce::dontSendNotification); }));
    consoleConnections.emplace_back (model.mediaPathState.changed.connect ([this] (bool ready) { mediaReadyChanged (ready); }));
    displaySwitch.setToggleState (model.logoEnable.get(), juce::dontSendNotification);
    positionBox.setSelectedId ((int) model.logoPosition.get() + 1, juce::dontSendNotification);
    mediaReadyChanged (model.mediaPathState.get());
}

void QuenlorShowComponent::enabledStateChanged (bool enabled)
{
    if (nameEditor->editing.get())
        nameEditor->editing.set (false);

    nameEditor->setAlpha (enabled ? 1.0f : 0.5f);

    for (auto* b : { (juce::Button*) &renameButton, (juce::Button*) &importButton, (juce::Button*) &exportButton, (juce::Button*) &defaultShowButton })
        b->setEnabled (enabled);
}

void QuenlorShowComponent::mediaReadyChanged (bool ready)
{
    changeButton.setEnabled (ready);
    changeButton.setAlpha (ready ? 1.0f : 0.5f);
}

void QuenlorShowComponent::busyTextChanged (const juce::String& text)
{
    // A result waiting to be read stays until the user closes it; an export of this console
    // keeps its progress up until it ends with its own result.
    if (overlay->shown.get() && overlay->finished.get())
        return;

    if (text.isEmpty() && exporter->isBusy() && exporter->getConsole() == console.key())
        return;

    overlay->message.set (text);
    overlay->finished.set (false);
    overlay->progress.set (-1.0f);
    overlay->shown.set (text.isNotEmpty());
}

bool QuenlorShowComponent::consoleIsBusy (DeviceUID key)
{
    const auto& model = console.on (key).info();
    return model.record.get() || model.live.get();
}

void QuenlorShowComponent::holdAskedConsole()
{
    // An open chooser is given up when the selection leaves its console.
    askHold.take (selection, console.key(), [this] (const DeviceDeparture&) { chooser.reset(); });
}

void QuenlorShowComponent::buttonClicked (juce::Button* b)
{
    if (b == &importButton || b == &exportButton || b == &defaultShowButton || b == &changeButton)
        holdAskedConsole();

    if (b == &importButton)
        confirmSettingsChange (*this, console.moved(), "Importing a show will erase and replace all current media on the microSD card.", "Continue", [this] {
            if (askHold.isHeld())
                startImport();
        });
    else if (b == &exportButton)
        startExport();
    else if (b == &defaultShowButton)
        confirmSettingsChange (*this, console.moved(), "This will replace current settings.       \nLoad ZORV default show?       ", "Continue",
                               [this] { loadDefaultShow(); });
    else if (b == &changeButton)
        changeLogo();
    else if (b == &displaySwitch)
    {
        auto& enable = current.logoEnable;
        enable.set (! enable.get());
    }
}

void QuenlorShowComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &positionBox || positionBox.getSelectedId() < 1)
        return;

    current.logoPosition.set ((QuenlorInfo::LogoJustification) (positionBox.getSelectedId() - 1));
}

void QuenlorShowComponent::startImport()
{
    chooser = FileChoosers::open (documentsChooser ("Please select the directory to import from", "*", true), [weak = juce::WeakReference<QuenlorShowComponent> (this)] (const juce::File& folder) {
        if (weak == nullptr || folder == juce::File() || ! weak->askHold.isHeld() || weak->consoleIsBusy (weak->askHold.getDevice()))
            return;

        weak->importer->start (folder.getFullPathName());
        weak->importConsole = weak->importer->getConsole();
    });
}

juce::File QuenlorShowComponent::makeExportFolder (const juce::File& chosen, const juce::String& showName, juce::Time when)
{
    if (chosen == juce::File())
        return {};

    const auto child = chosen.getChildFile (QuenlorShowFiles::safeLocalName (showName) + "_" + when.formatted ("%Y-%m-%d_%H-%M-%S"));

    // Only a direct child of the chosen folder is ever replaced.
    return child.getParentDirectory() == chosen && child.isAChildOf (chosen) ? child : juce::File();
}

void QuenlorShowComponent::startExport()
{
    chooser = FileChoosers::open (documentsChooser ("EXPORT_DIRECTORY_CHOOSER", "*", true), [weak = juce::WeakReference<QuenlorShowComponent> (this)] (const juce::File& chosen) {
        if (weak == nullptr || chosen == juce::File() || ! weak->askHold.isHeld())
            return;

        auto& self = *weak;
        const auto showName = self.console.on (self.askHold.getDevice()).info().showName.get();
        const auto folder = makeExportFolder (chosen, showName, juce::Time::getCurrentTime());

        if (folder == juce::File())
            return;

        if (folder.exists())
            folder.deleteRecursively();

        if (! folder.createDirectory())
        {
            self.showResult (juce::translate ("There was an error exporting the show."));
            return;
        }

        self.exportFolder = folder;
        // Up before the export starts: a console that cannot take it answers at once.
        self.showUnderWay (juce::translate ("Exporting ") + showName);

        if (! self.exporter->exportShow (folder.getFullPathName()))
            self.overlay->shown.set (false);
        else
            self.exportConsole = self.exporter->getConsole();
    });
}

void QuenlorShowComponent::loadDefaultShow()
{
    if (! askHold.isHeld() || consoleIsBusy (askHold.getDevice()))
        return;

    console.on (askHold.getDevice()).info().developer.loadShow (juce::String ("__DefaultShow__"));
}

void QuenlorShowComponent::changeLogo()
{
    juce::String patterns;

    for (const auto& extension : getImageFileExtensions())
        patterns << "*" << extension << ";";

    chooser = FileChoosers::open (documentsChooser ("Please select a file", patterns, false), [weak = juce::WeakReference<QuenlorShowComponent> (this)] (const juce::File& file) {
        if (weak == nullptr || file == juce::File())
            return;

        callAfterDelay (logoUploadDelayMs, [weak, file] {
            if (weak != nullptr)
                weak->uploadChosenLogo (file);
        });
    });
}

void QuenlorShowComponent::uploadChosenLogo (const juce::File& file)
{
    if (! askHold.isHeld() || pendingLogoName.isNotEmpty())
        return;

    const auto key = askHold.getDevice();
    auto& client = console.on (key).files();
    juce::String refusal;
    const auto ids = client.recordQueued ([&] { refusal = client.uploadLogo (file); });

    // A refused picture leaves the show's logo as it was.
    if (refusal.isNotEmpty())
    {
        showResult (refusal);
        return;
    }

    // The show keeps naming its logo until the new one is on the console. Only this change's
    // own tasks tell how it went: the queue also carries the media library's and the shows'.
    pendingLogoName = file.getFileName();
    logoConsole = key;
    logoTasks = ids;
    logoConnections.clear();
    logoConnections.emplace_back (client.taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task& t) { onLogoTaskEnded (t, false); }));
    logoConnections.emplace_back (client.taskFailed.connect ([this] (const QuenlorSFTPClient::Task& t) { onLogoTaskEnded (t, true); }));

    showUnderWay (juce::translate ("Uploading ") + pendingLogoName);
}

void QuenlorShowComponent::onLogoTaskEnded (const QuenlorSFTPClient::Task& task, bool failed)
{
    const auto it = std::find (logoTasks.begin(), logoTasks.end(), task.id);

    if (pendingLogoName.isEmpty() || it == logoTasks.end())
        return;

    logoTasks.erase (it);

    if (! failed && ! logoTasks.empty())
        return;

    // The first failure ends the change: the tasks after it were dropped with it.
    logoTasks.clear();
    const auto name = std::exchange (pendingLogoName, {});
    const auto key = logoConsole;

    // A failed upload left the console's logo as it was: the show still names it.
    if (failed)
    {
        const auto text = (juce::translate ("The logo was not changed.") + " " + task.failure).trim();

        if (console.key() == key)
            showResult (text);
        else
            tellStopped (juce::translate ("Logo"), text);

        return;
    }

    auto& logoFile = console.on (key).info().logoFile;

    // A new picture under the logo's own name: the console and the logo views are told of the
    // change as of any other, so that they read the file again.
    if (logoFile.get() == name)
        logoFile.set ({});

    logoFile.set (name);

    if (console.key() == key)
        overlay->shown.set (false);
}

void QuenlorShowComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
    g.setColour (showTextColour);

    g.setFont (getFontWithPointHeight (15.0f, false));
    juce::GlyphArrangement lines;
    lines.addJustifiedText (g.getCurrentFont(), juce::translate ("Shows can be exported to a folder that contains all settings and media"), 40.0f, 237.0f,
                            295.0f, juce::Justification::left);
    lines.draw (g);

    g.setFont (getFontWithPointHeight (14.0f, false));
    juce::GlyphArrangement hint;
    hint.addJustifiedText (g.getCurrentFont(), juce::translate ("Recommended size 150 x 150 pixels"), 580.0f, 217.0f, 145.0f, juce::Justification::left);
    hint.draw (g);
}

void QuenlorShowComponent::resized()
{
    overlay->setBounds (getLocalBounds());

    nameEditor->setBounds (42, 11, 259, 34);
    renameButton.setBounds (42 + 290 - 21, 11 + (34 - 21) / 2, 21, 21);
    importButton.setBounds (42, 61, 290, 41);
    exportButton.setBounds (42, 114, 290, 41);
    defaultShowButton.setBounds (42, 167, 290, 41);
    verticalSeparator->setBounds (374, 14, 2, getHeight() - 28);

    logoSettingsLabel.setBounds (409, 11, 317, 34);
    logo->setBounds (408, 50, 142, 142);
    changeButton.setBounds (409, 204, 142, 40);
    displayLabel.setBounds (576, 50, 150, 26);
    displaySwitch.setBounds (576 + 150 - 48, 50, 48, 26);
    horizontalSeparator->setBounds (576, 98, 150, 2);
    positionLabel.setBounds (576, 116, 150, 26);
    positionBox.setBounds (576, 149, 150, 29);
}
