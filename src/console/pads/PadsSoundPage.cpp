#include "console/pads/PadsSoundPage.h"

#include "console/pads/PadFileDrops.h"
#include "engine/PadAssigner.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
    using Pad = VlSyncTypes::Pad;

    juce::File documentsFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

    std::unique_ptr<juce::Drawable> iconOf (const char* name, bool recoloured)
    {
        auto icon = VelmaroResources::createDrawable (name);

        // The off states are drawn in black and shown in white.
        if (icon != nullptr && recoloured)
            icon->replaceColour (getColour (0), getColour (1));

        return icon;
    }
}

//==============================================================================
PadsSoundPage::FileButton::FileButton (const char* iconName, juce::String captionText, bool dim)
    : juce::Button ({}),
      icon (VelmaroResources::createDrawable (iconName)),
      caption (std::move (captionText)),
      dimWhenDisabled (dim)
{
}

PadsSoundPage::ChooseFileButton::ChooseFileButton() : FileButton ("pads/folder-open.svg", juce::translate ("Choose File"), false)
{
}

PadsSoundPage::ExportButton::ExportButton() : FileButton ("pads/tray-up.svg", "Export", true)
{
}

void PadsSoundPage::FileButton::resized()
{
    const auto w = getWidth();
    const auto side = (w - 37) / 2;
    iconBounds = { side, 34, std::max (0, w - 2 * side), 30 };
    textBounds = { 0, 81, w, (int) getFontWithPointHeight (14.0f, false).getHeight() };
}

void PadsSoundPage::FileButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    auto opacity = isButtonDown ? 0.5f : 1.0f;

    if (dimWhenDisabled && ! isEnabled())
        opacity = 0.3f;

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, opacity);

    g.setColour (getColour (64).withMultipliedAlpha (opacity));
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.drawText (caption, textBounds, juce::Justification::centred, true);
}

//==============================================================================
template <typename T>
PadsSoundPage::PlayModeButton<T>::PlayModeButton (VlSyncTypes::SoundPads& padArray, Property<int>& selected, Look initial,
                                                  const char* prefix, const char* suffix)
    : juce::Button ({}),
      pads (padArray),
      selectedPadIndex (selected),
      icon (iconOf (initial.icon, initial.recoloured)),
      descriptionPrefix (prefix),
      announcementSuffix (suffix)
{
    setOpaque (false);
    label.setFont (getFontWithPointHeight (19.0f, false));
    label.setOpaque (false);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);

    onClick = [this] {
        if (currentPad != nullptr)
            clicked (*currentPad);
    };
}

template <typename T>
PadsSoundPage::PlayModeButton<T>::~PlayModeButton()
{
    padConnection.disconnect();
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::release()
{
    padConnection.disconnect();

    if (currentPad != nullptr)
        followed (*currentPad).removeListener (this);

    currentPad.reset();
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::setPad (int padIndex)
{
    if (! padConnection.valid())
        padConnection = selectedPadIndex.changed.connect ([this] (int i) { setPad (i); });

    if (currentPad != nullptr)
        followed (*currentPad).removeListener (this);

    currentPad = pads.get (padIndex);

    if (currentPad != nullptr)
    {
        followed (*currentPad).addListener (this);
        syncPropertyChanged (&followed (*currentPad));
    }
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::syncPropertyChanged (SyncPropertyBase<T>* property)
{
    const auto look = lookOf (property->getValue());

    if (look.caption == nullptr)
        return;

    show (look);
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::show (Look look)
{
    icon = iconOf (look.icon, look.recoloured);
    label.setText (look.caption, juce::dontSendNotification);

    if (isShowing())
        Announcements::post (*this, label.getText() + announcementSuffix);

    setDescription (descriptionPrefix + label.getText());
    resized();
    repaint();
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto labelHeight = std::min (h, (int) std::ceil (label.getFont().getHeight()));
    label.setBounds (0, h - labelHeight, w, labelHeight);
    layoutIcon (w, h - labelHeight);
}

template <typename T>
void PadsSoundPage::PlayModeButton<T>::paintButton (juce::Graphics& g, bool, bool)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.4f);
}

template class PadsSoundPage::PlayModeButton<VlSyncTypes::Pad::PlayModeIds>;
template class PadsSoundPage::PlayModeButton<bool>;

namespace
{
    juce::Rectangle<int> insetIcon (int w, int h, float factor)
    {
        const auto g = (int) std::floor ((float) std::min (w, h) * factor);
        return { g, g, std::max (0, w - 2 * g), std::max (0, h - 2 * g) };
    }
}

PadsSoundPage::HoldButton::HoldButton (VlSyncTypes::SoundPads& p, Property<int>& selected)
    : PlayModeButton (p, selected, { "Hold", "pads/play-hold.svg", false }, "Pad Play Mode: ", " mode set")
{
    setPad (selected.get());
}

PadsSoundPage::HoldButton::Look PadsSoundPage::HoldButton::lookOf (Pad::PlayModeIds value) const
{
    switch (value)
    {
        case Pad::playModeToggle: return { "Toggle", "pads/play-toggle.svg", true };
        case Pad::playModeHold: return { "Hold", "pads/play-hold.svg", false };
        case Pad::playModeOneShot: return { "One Shot", "pads/play-one-shot.svg", true };
        default: return { nullptr, nullptr, false };
    }
}

void PadsSoundPage::HoldButton::clicked (Pad& pad)
{
    const auto current = (int) pad.padPlayMode.getValue();
    const auto next = current + 1 > Pad::playModeOneShot || current < 0 ? Pad::playModeToggle : (Pad::PlayModeIds) (current + 1);

    // Hold and one shot always start the sound again.
    if (next != Pad::playModeToggle && ! pad.padReplay.getValue())
        pad.padReplay.setValue (true);

    pad.padPlayMode.setValue (next);
}

void PadsSoundPage::HoldButton::layoutIcon (int w, int h)
{
    iconBounds = insetIcon (w, h, 0.175f);
}

PadsSoundPage::LoopButton::LoopButton (VlSyncTypes::SoundPads& p, Property<int>& selected)
    : PlayModeButton (p, selected, { "Loop", "pads/loop.svg", false }, "Loop mode: ", " mode set.")
{
    setPad (selected.get());
}

PadsSoundPage::LoopButton::Look PadsSoundPage::LoopButton::lookOf (bool value) const
{
    return value ? Look { "Loop", "pads/loop.svg", false } : Look { "Loop Off", "pads/loop-off.svg", true };
}

void PadsSoundPage::LoopButton::clicked (Pad& pad)
{
    pad.padLoop.toggle();
}

void PadsSoundPage::LoopButton::layoutIcon (int w, int h)
{
    const auto m = (int) ((float) w * 0.15f);
    auto aspect = 1.0f;

    if (icon != nullptr)
    {
        const auto b = icon->getDrawableBounds();

        if (b.getHeight() > 0.0f)
            aspect = b.getWidth() / b.getHeight();
    }

    const auto v = (int) ((float) m / aspect);
    iconBounds = { m, v, std::max (0, w - 2 * m), std::max (0, h - 2 * v) };

    // The looping icon is the thinner drawing: a smaller box keeps the two alike.
    if (currentPad != nullptr && currentPad->padLoop.getValue())
        iconBounds = iconBounds.reduced (std::min (6, iconBounds.getWidth() / 2), std::min (6, iconBounds.getHeight() / 2));
}

PadsSoundPage::ReplayButton::ReplayButton (VlSyncTypes::SoundPads& p, Property<int>& selected)
    : PlayModeButton (p, selected, { "Replay", "pads/replay.svg", false }, "Replay mode: ", " mode set.")
{
    setPad (selected.get());
}

PadsSoundPage::ReplayButton::Look PadsSoundPage::ReplayButton::lookOf (bool value) const
{
    return value ? Look { "Replay", "pads/replay.svg", false } : Look { "Continue", "pads/continue.svg", true };
}

void PadsSoundPage::ReplayButton::clicked (Pad& pad)
{
    pad.padReplay.toggle();
}

void PadsSoundPage::ReplayButton::layoutIcon (int w, int h)
{
    iconBounds = insetIcon (w, h, 0.25f);
}

//==============================================================================
PadsSoundPage::PadsSoundPage (VlSyncTypes::SoundPads& padArray, Property<int>& selected, juce::AudioFormatManager& formats,
                              ConsoleHandle s, Property<DeviceUID>& key, PadAssigner& assigner,
                              sigslot::signal_st<std::function<void()>>& replaceRequest, Property<bool>& dropsEnabled,
                              Property<int>& pendingPad)
    : pads (padArray),
      selectedPadIndex (selected),
      formatManager (formats),
      records (s),
      deviceKey (key),
      padAssigner (assigner),
      replaceRequested (replaceRequest),
      fileDropsEnabled (dropsEnabled),
      pendingAssignmentPad (pendingPad)
{
    chooseFileButton = std::make_unique<ChooseFileButton>();
    exportButton = std::make_unique<ExportButton>();
    holdButton = std::make_unique<HoldButton> (pads, selectedPadIndex);
    loopButton = std::make_unique<LoopButton> (pads, selectedPadIndex);
    replayButton = std::make_unique<ReplayButton> (pads, selectedPadIndex);
    dragIcon = VelmaroResources::createDrawable ("pads/tray-down.svg");
    exportDirectory = documentsFolder();

    setOpaque (false);

    chooseFileButton->addListener (this);
    chooseFileButton->setDescription ("Choose file");
    addAndMakeVisible (*chooseFileButton);
    exportButton->addListener (this);
    exportButton->setDescription ("Export sound");
    addAndMakeVisible (*exportButton);

    for (auto* b : std::initializer_list<juce::Component*> { holdButton.get(), loopButton.get(), replayButton.get() })
        addAndMakeVisible (*b);

    dragLabel.setFont (getFontWithPointHeight (14.0f, false));
    dragLabel.setOpaque (false);
    dragLabel.setColour (juce::Label::textColourId, getColour (64));
    dragLabel.setText (juce::translate ("Drag & Drop"), juce::dontSendNotification);
    dragLabel.setJustificationType (juce::Justification::centred);
    dragLabel.setInterceptsMouseClicks (false, false);
    dragLabel.setDescription (juce::translate ("Drag and Drop an audio file to the Sound Pad Page or directly to a Sound Pad."));
    addChildComponent (dragLabel);

    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int i) { setPad (i); });
    draggingConnection = dragging.changed.connect ([this] (bool d) { showDragOverlay (d); });

    setPad (selectedPadIndex.get());
    showDragOverlay (dragging.get());
}

PadsSoundPage::~PadsSoundPage()
{
    selectedPadConnection.disconnect();
    draggingConnection.disconnect();
    releasePad();

    // A chooser given up with the page must not leave drops switched off.
    if (chooser != nullptr && ! fileDropsEnabled.get())
        fileDropsEnabled.set (true);

    chooser.reset();
}

void PadsSoundPage::releasePad()
{
    if (currentPad != nullptr)
    {
        currentPad->padPlayMode.removeListener (this);
        currentPad->padFilePath.removeListener (this);
    }

    currentPad.reset();
}

void PadsSoundPage::setPad (int padIndex)
{
    releasePad();
    currentPad = pads.get (padIndex);

    if (currentPad != nullptr)
    {
        currentPad->padPlayMode.addListener (this);
        currentPad->padFilePath.addListener (this);
    }

    updateButtonStates();
}

void PadsSoundPage::updateButtonStates()
{
    const bool hasSound = currentPad != nullptr && currentPad->padFilePath.getValue().isNotEmpty();
    const auto mode = currentPad != nullptr ? currentPad->padPlayMode.getValue() : Pad::playModeHold;

    exportButton->setEnabled (hasSound);
    holdButton->setEnabled (hasSound);
    loopButton->setEnabled (hasSound && mode != Pad::playModeOneShot);
    replayButton->setEnabled (hasSound && mode == Pad::playModeToggle);
}

//==============================================================================
void PadsSoundPage::buttonClicked (juce::Button* button)
{
    if (button == chooseFileButton.get())
        chooseSoundFile();
    else if (button == exportButton.get())
        chooseExportFolder();
}

void PadsSoundPage::openChooser (const FileChoosers::Request& request, std::function<void (PadsSoundPage&, const juce::File&)> onChosen)
{
    // One chooser at a time; drops stay away while it is open.
    if (! fileDropsEnabled.get())
        return;

    fileDropsEnabled.set (false);
    juce::Component::SafePointer<PadsSoundPage> safe (this);

    chooser = FileChoosers::open (request, [safe, onChosen = std::move (onChosen)] (const juce::File& chosen) {
        // The answer may come after the page is gone.
        if (safe == nullptr)
            return;

        onChosen (*safe, chosen);

        if (safe != nullptr)
            safe->fileDropsEnabled.set (true);
    });
}

void PadsSoundPage::chooseSoundFile()
{
    openChooser ({ juce::translate ("Please select a file to import"), documentsFolder(), formatManager.getWildcardForAllFormats(), false },
                 [] (PadsSoundPage& page, const juce::File& chosen) {
                     if (chosen == juce::File() || ! chosen.existsAsFile())
                         return;

                     PadFileDrops::startAssignment (page.padAssigner, page.pendingAssignmentPad, page.deviceKey.get(),
                                                    page.selectedPadIndex.get(), chosen.getFullPathName());
                 });
}

void PadsSoundPage::chooseExportFolder()
{
    const auto start = exportDirectory != juce::File() && exportDirectory.isDirectory() ? exportDirectory : documentsFolder();

    openChooser ({ juce::translate ("EXPORT_DIRECTORY_CHOOSER"), start, "*", true }, [] (PadsSoundPage& page, const juce::File& chosen) {
        if (chosen == juce::File())
            return;

        page.exportDirectory = chosen.isDirectory() ? chosen : documentsFolder();
        page.padAssigner.exportPadFile (page.deviceKey.get(), page.selectedPadIndex.get(), chosen.getFullPathName());
    });
}

//==============================================================================
bool PadsSoundPage::isInterestedInFileDrag (const juce::StringArray& files)
{
    return PadFileDrops::accepts (files, fileDropsEnabled.get(), records, deviceKey.get(), formatManager);
}

void PadsSoundPage::fileDragEnter (const juce::StringArray& files, int, int)
{
    draggedFileName = PadFileDrops::shownName (files[0]);
    dragging.set (true);
}

void PadsSoundPage::fileDragExit (const juce::StringArray&)
{
    draggedFileName.clear();
    dragging.set (false);
}

void PadsSoundPage::filesDropped (const juce::StringArray& files, int, int)
{
    draggedFileName.clear();
    dragging.set (false);

    // Things may have changed since the drag came in: what is refused now writes nothing.
    if (! isInterestedInFileDrag (files))
        return;

    const auto path = files[0];
    const auto pad = pads.get (selectedPadIndex.get());

    // The pad is pending only once the assigner has the file: a replacement the user then
    // cancels leaves nothing pending.
    if (pad != nullptr && pad->padFilePath.getValue().isNotEmpty())
    {
        juce::Component::SafePointer<PadsSoundPage> safe (this);
        replaceRequested ([safe, path] {
            if (safe != nullptr)
                PadFileDrops::startAssignment (safe->padAssigner, safe->pendingAssignmentPad, safe->deviceKey.get(),
                                               safe->selectedPadIndex.get(), path);
        });
        return;
    }

    PadFileDrops::startAssignment (padAssigner, pendingAssignmentPad, deviceKey.get(), selectedPadIndex.get(), path);
}

//==============================================================================
void PadsSoundPage::showDragOverlay (bool shown)
{
    for (auto* c : std::initializer_list<juce::Component*> { chooseFileButton.get(), exportButton.get(), holdButton.get(),
                                                             loopButton.get(), replayButton.get(), &dragLabel })
        c->setVisible (! shown);

    resized();
    repaint();
}

void PadsSoundPage::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (dragging.get())
    {
        dragIconBounds = { w / 2 - 30, h / 2 - 111, 60, 74 };
        const auto f = (int) getFontWithPointHeight (19.0f, false).getHeight();
        dragTextBounds = { 0, h / 2 + f - f / 2, w, f };
        return;
    }

    auto area = getLocalBounds();
    area.removeFromTop (132);
    const auto side = (w - 499) / 2;
    auto panel = area.removeFromTop (128);
    panel = { panel.getX() + side, panel.getY(), std::max (0, panel.getWidth() - 2 * side), panel.getHeight() };
    panelBounds = panel;

    chooseFileButton->setBounds (panel.removeFromLeft (std::min (166, panel.getWidth())));
    auto middle = panel.removeFromLeft (std::min (166, panel.getWidth()));
    exportButton->setBounds (panel);

    middle.removeFromTop (std::min (34, middle.getHeight()));
    dragIconBounds = middle.removeFromTop (std::min (30, middle.getHeight())).withSizeKeepingCentre (38, 30);
    middle.removeFromTop (std::min (17, middle.getHeight()));
    dragLabel.setBounds (middle.removeFromTop (std::min ((int) dragLabel.getFont().getHeight(), middle.getHeight())));

    area.removeFromTop (std::min (39, area.getHeight()));
    auto row = area.removeFromTop (std::min (75, area.getHeight()));
    row = { 174, row.getY(), std::max (0, w - 348), row.getHeight() };
    const auto gap = (row.getWidth() - 261) / 2;
    holdButton->setBounds (row.getX(), row.getY(), 87, 75);
    loopButton->setBounds (row.getX() + 87 + gap, row.getY(), 87, 75);
    replayButton->setBounds (row.getX() + 2 * (87 + gap), row.getY(), 87, 75);
}

void PadsSoundPage::paint (juce::Graphics& g)
{
    const auto area = (dragging.get() ? getLocalBounds() : panelBounds).toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (134).withAlpha ((juce::uint8) 76), area.getY(),
                                                       getColour (133).withAlpha ((juce::uint8) 76), area.getBottom()));
    g.fillRoundedRectangle (area, 4.0f);

    if (dragIcon != nullptr)
        dragIcon->drawWithin (g, dragIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (dragging.get())
    {
        g.setColour (getColour (64));
        g.setFont (getFontWithPointHeight (14.0f, false));
        g.drawText (draggedFileName, dragTextBounds, juce::Justification::centred, true);
    }
}
