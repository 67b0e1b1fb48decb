#include "videoconsole/ui/sceneeditor/ControlPanel.h"

#include "core/DelayedCall.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/MediaPanel.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/sceneeditor/CameraPanel.h"
#include "videoconsole/ui/sceneeditor/CompositionPanel.h"
#include "videoconsole/ui/sceneeditor/FadeToBlackPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/OverlayEditState.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/sceneeditor/PTZPanel.h"
#include "videoconsole/ui/sceneeditor/SceneAudioPanel.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/VideoSourcePanel.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace ControlPanelRules
{
    constexpr int controlColumnSlots = 7;
    const juce::Colour controlRed { 0xffff0055u };
    const juce::Colour controlAccent { 0xff1fd6efu };
    const juce::Colour controlGreen { 0xff1fef81u };

    constexpr std::array<const char*, (size_t) ToggleGroup::None> sectionTexts { "INPUT SOURCE", "SCENE AUDIO", "MULTISOURCE",
                                                                                 "KEY", "MEDIA", "OVERLAY",
                                                                                 "PTZ CONTROLS", "CAMERA CONTROLS" };

    // The ranges of the selection's ids: scenes 0 to 6, inputs -65 to -60, media slots
    // -1065 to -1059, overlay slots -2065 to -2059.
    constexpr int inputIdBase = -65, mediaIdBase = -1065, overlayIdBase = -2065;
    constexpr int inputCount = 6;

    juce::String slotLetter (int index) { return juce::String::charToString ((juce::juce_wchar) ('A' + index)); }

    bool isSlot (int index) { return juce::isPositiveAndBelow (index, controlColumnSlots); }

    bool isPtzCameraSource (int type) { return type >= 8 && type <= 11; }

    bool isAudioPath (const juce::String& path)
    {
        const auto& extensions = getAudioFileExtensions();
        return std::any_of (extensions.begin(), extensions.end(),
                            [&path] (const juce::String& e) { return path.endsWithIgnoreCase (e); });
    }
}

namespace controlRules = ControlPanelRules;

ControlPanel::ControlPanel (const VideoConsoleHandle& s, SceneEdit& scene, KeyingState& input,
                            MediaSlotEdit& media, OverlayEditState& overlay, QuenlorTypes::NDISourceInfo& camera,
                            Property<UIVideoModeType>& mode, Property<bool>& move, Property<bool>& inspect,
                            MediaDroppedSignal& mediaDropped, VLZephanDialogues& d)
    : nameEditor (24.0f, juce::Justification (20), NameEditor::clickToEdit, makeVideoFont (1.0f)),
      console (s),
      current (console.info()),
      selectedDevice (s.followed()),
      sceneEdit (scene),
      inputEdit (input),
      mediaEdit (media),
      overlayEdit (overlay),
      uiVideoMode (mode),
      moveMode (move),
      inspectMode (inspect),
      dialogues (d)
{
    setOpaque (true);

    title.setBorderSize ({});
    title.setFont (makeVideoFont (24.0f));
    title.setJustificationType (juce::Justification::centred);
    addChildComponent (title);
    addChildComponent (nameEditor);

    for (size_t g = 0; g < toggles.size(); ++g)
    {
        auto& t = *(toggles[g] = std::make_unique<TextToggle> (TextToggle::disclosureHeader));
        const auto group = (ToggleGroup) g;
        auto text = juce::translate (controlRules::sectionTexts[g]);
        t.text = group == ToggleGroup::Media || group == ToggleGroup::Overlay ? text.toUpperCase() : text;

        if (group != ToggleGroup::MultiSource)
            t.justification = juce::Justification (juce::Justification::centredLeft);

        addChildComponent (t);
    }

    videoSourcePanel = std::make_unique<VideoSourcePanel> (console, inputEdit.input, dialogues);
    emptyScenePanel = std::make_unique<EmptyScenePanel> (console, sceneEdit);
    compositionPanel = std::make_unique<CompositionPanel> (console, sceneEdit, dialogues);
    keyingPanel = std::make_unique<KeyingPanel> (console, dialogues, inputEdit);
    mediaPanel = std::make_unique<MediaPanel> (console, mediaEdit, toggleGroup, mediaDropped);
    overlayPanel = std::make_unique<OverlayPanel> (console, overlayEdit, toggleGroup, mediaDropped);
    ptzPanel = std::make_unique<PTZPanel> (camera);
    cameraPanel = std::make_unique<CameraPanel> (camera);
    sceneAudioPanel = std::make_unique<SceneAudioPanel> (console);
    fadeToBlackPanel = std::make_unique<FadeToBlackPanel> (console);

    for (size_t g = 0; g < toggles.size(); ++g)
        if (auto* editor = getEditor ((ToggleGroup) g))
            content.addChildComponent (*editor);

    addChildComponent (*emptyScenePanel);
    addChildComponent (*fadeToBlackPanel);

    deleteButton.setButtonText (juce::translate ("DELETE").toUpperCase());
    cancelButton.setButtonText (juce::translate ("CANCEL").toUpperCase());
    reassignButton.setButtonText (juce::translate ("REASSIGN").toUpperCase());

    for (auto* b : { &cancelButton, &deleteButton, &reassignButton })
    {
        const auto textColour = b == &reassignButton ? controlRules::controlAccent : controlRules::controlRed;
        b->setComponentID (CorvaneStyles::outlinedStyle);
        b->setColour (juce::TextButton::textColourOffId, textColour);
        b->setColour (juce::TextButton::textColourOnId, textColour);
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colours::black);
        b->addListener (this);
        addChildComponent (*b);
    }

    newSceneMessage = std::make_unique<NewSceneMessage>();
    addChildComponent (*newSceneMessage);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    viewport.setScrollBarThickness (5);

    deletedPanel = std::make_unique<DeletedPanel>();
    savedPanel = std::make_unique<SavedPanel>();
    movePanel = std::make_unique<MovePanel>();
    inspectPanel = std::make_unique<InspectPanel>();

    for (juce::Component* c : { (juce::Component*) deletedPanel.get(), (juce::Component*) savedPanel.get(),
                                (juce::Component*) movePanel.get(), (juce::Component*) inspectPanel.get() })
        addChildComponent (*c);

    selectedDevice.bindTo (mediaPanel->selectedDevice);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& c = ownConnections;
    c.emplace_back (current.selectedItem.changed.connect ([this] (int id) { previousSelection = std::exchange (lastSelection, id); }));
    c.emplace_back (current.menuSelected.changed.connect ([this] (const juce::String& t) { onMenuSelected (t); }));
    c.emplace_back (console.moved().connect ([this] { currentMoved(); }));
    consoleHeld = console.isHeld();
    lastSelection = current.selectedItem.get();
    c.emplace_back (uiVideoMode.changed.connect ([this] (UIVideoModeType m) { onUIVideoModeChanged (m); }));
    c.emplace_back (toggleGroup.changed.connect ([this] (ToggleGroup g) { onToggleGroupChanged (g); }));

    auto rebuildOn = [this, &c] (auto& property) {
        using Value = typename std::decay_t<decltype (property)>::ValueType;
        c.emplace_back (property.changed.connect ([this] (const Value&) { rebuild(); }));
    };

    rebuildOn (sceneEdit.sceneIndex);
    rebuildOn (mediaEdit.slotIndex);
    rebuildOn (mediaEdit.slot.filePath);
    rebuildOn (overlayEdit.selectedOverlay);
    rebuildOn (overlayEdit.overlay.source);
    rebuildOn (inputEdit.input.index);
    rebuildOn (inputEdit.input.type);
    rebuildOn (moveMode);

    auto colourForInspect = [this] (bool on) {
        const auto colour = on ? controlRules::controlGreen : juce::Colours::white;
        nameEditor.setTextColour (colour);
        title.setColour (juce::Label::textColourId, colour);
    };

    colourForInspect (inspectMode.get());
    c.emplace_back (inspectMode.changed.connect ([this, colourForInspect] (bool on) {
        colourForInspect (on);
        rebuild();
    }));

    for (size_t g = 0; g < toggles.size(); ++g)
        c.emplace_back (toggles[g]->state.changed.connect ([this, group = (ToggleGroup) g] (bool on) {
            if (on)
                toggleGroup = group;
            else if (toggleGroup.get() == group)
                toggleGroup = ToggleGroup::None;
        }));

    for (size_t g = 0; g < toggles.size(); ++g)
        if (auto* height = preferredHeightOf ((ToggleGroup) g))
            c.emplace_back (height->changed.connect ([this] (int) { resized(); }));

    onToggleGroupChanged (toggleGroup.get());
    onUIVideoModeChanged (uiVideoMode.get());
    rebuild();
}

ControlPanel::~ControlPanel()
{
    // The media section's own device property goes before the scene builder's stops feeding it.
    using DeviceProperty = Property<DeviceUID>;
    selectedDevice.changed.disconnect (&DeviceProperty::forceSet, &mediaPanel->selectedDevice);

    ownConnections.clear();
    rebuildConnections.clear();

    for (auto* b : { &cancelButton, &deleteButton, &reassignButton })
        b->removeListener (this);
}

QuenlorInfo& ControlPanel::model() const { return current; }

TextToggle& ControlPanel::getToggle (ToggleGroup group) const
{
    jassert (group != ToggleGroup::None);
    return *toggles[(size_t) group];
}

juce::Component* ControlPanel::getEditor (ToggleGroup group) const
{
    switch (group)
    {
        case ToggleGroup::InputSource: return videoSourcePanel.get();
        case ToggleGroup::SceneAudio: return sceneAudioPanel.get();
        case ToggleGroup::MultiSource: return compositionPanel.get();
        case ToggleGroup::Key: return keyingPanel.get();
        case ToggleGroup::Media: return mediaPanel.get();
        case ToggleGroup::Overlay: return overlayPanel.get();
        case ToggleGroup::PtzControls: return ptzPanel.get();
        case ToggleGroup::CameraControls: return cameraPanel.get();
        case ToggleGroup::None: break;
    }

    return nullptr;
}

Property<int>* ControlPanel::preferredHeightOf (ToggleGroup group) const
{
    switch (group)
    {
        case ToggleGroup::InputSource: return videoSourcePanel ? &videoSourcePanel->preferredHeight : nullptr;
        case ToggleGroup::SceneAudio: return sceneAudioPanel ? &sceneAudioPanel->preferredHeight : nullptr;
        case ToggleGroup::MultiSource: return compositionPanel ? &compositionPanel->requiredHeight : nullptr;
        case ToggleGroup::Key: return keyingPanel ? &keyingPanel->preferredHeight : nullptr;
        case ToggleGroup::Media: return mediaPanel ? &mediaPanel->preferredHeight : nullptr;
        case ToggleGroup::Overlay: return overlayPanel ? &overlayPanel->preferredHeight : nullptr;
        case ToggleGroup::PtzControls: return ptzPanel ? &ptzPanel->preferredHeight : nullptr;
        case ToggleGroup::CameraControls: return cameraPanel ? &cameraPanel->preferredHeight : nullptr;
        case ToggleGroup::None: break;
    }

    return nullptr;
}

Property<bool>* ControlPanel::activeOf (ToggleGroup group) const
{
    switch (group)
    {
        case ToggleGroup::SceneAudio: return sceneAudioPanel ? &sceneAudioPanel->active : nullptr;
        case ToggleGroup::MultiSource: return compositionPanel ? &compositionPanel->active : nullptr;
        case ToggleGroup::Key: return keyingPanel ? &keyingPanel->active : nullptr;
        case ToggleGroup::Media: return mediaPanel ? &mediaPanel->active : nullptr;
        case ToggleGroup::Overlay: return overlayPanel ? &overlayPanel->active : nullptr;
        case ToggleGroup::PtzControls: return ptzPanel ? &ptzPanel->active : nullptr;
        case ToggleGroup::CameraControls: return cameraPanel ? &cameraPanel->active : nullptr;
        case ToggleGroup::InputSource:
        case ToggleGroup::None: break;
    }

    return nullptr;
}

//==============================================================================
void ControlPanel::onToggleGroupChanged (ToggleGroup group)
{
    for (size_t g = 0; g < toggles.size(); ++g)
        toggles[g]->state.set (group == (ToggleGroup) g);

    for (size_t g = 0; g < toggles.size(); ++g)
    {
        const auto open = group == (ToggleGroup) g;

        if (auto* active = activeOf ((ToggleGroup) g))
            active->set (open);

        // The input source, composition and keying sections are shown by the column; the
        // others show themselves from their `active`.
        const auto shownHere = (ToggleGroup) g == ToggleGroup::InputSource || (ToggleGroup) g == ToggleGroup::MultiSource
                            || (ToggleGroup) g == ToggleGroup::Key;

        if (auto* editor = getEditor ((ToggleGroup) g); editor != nullptr && shownHere)
            editor->setVisible (open);
    }

    resized();
}

void ControlPanel::onUIVideoModeChanged (UIVideoModeType mode)
{
    switch (mode)
    {
        case UIVideoModeType::SceneEdit: toggleGroup = ToggleGroup::MultiSource; break;
        case UIVideoModeType::VideoInputEdit: toggleGroup = ToggleGroup::InputSource; break;
        case UIVideoModeType::MediaFileEdit: toggleGroup = ToggleGroup::Media; break;
        case UIVideoModeType::OverlayEdit: toggleGroup = ToggleGroup::Overlay; break;
        case UIVideoModeType::Idle:
        case UIVideoModeType::SceneSetup:
        case UIVideoModeType::EmptyScene:
        case UIVideoModeType::KeyingSetup:
        case UIVideoModeType::FadeToBlack:
        default: toggleGroup = ToggleGroup::None; break;
    }

    rebuild();
}

void ControlPanel::currentMoved()
{
    // The selection held before was the last console's: cancelling goes back to none of it.
    previousSelection = -1;
    lastSelection = current.selectedItem.get();
    consoleHeld = console.isHeld();
    rebuild();
}

void ControlPanel::onMenuSelected (const juce::String& menu)
{
    if (menu == "menuSavedScene" && ! savedPanel->isVisible())
        showAcknowledgement (*savedPanel, savedGeneration);
}

void ControlPanel::showAcknowledgement (juce::Component& overlay, int& generation)
{
    overlay.setVisible (true);
    overlay.toFront (false);
    const auto shown = ++generation;

    // A later showing restarts the time; the panel may be gone when it is up.
    callAfterDelay (acknowledgementMs, [safe = juce::WeakReference<ControlPanel> (this), &overlay, &generation, shown] {
        if (safe != nullptr && generation == shown)
            overlay.setVisible (false);
    });
}

//==============================================================================
bool ControlPanel::mediaSlotHasFile() const { return ! isRootPath (mediaEdit.slot); }

bool ControlPanel::overlaySlotHasFile() const { return ! hasNoSource (overlayEdit.overlay); }

void ControlPanel::rebuild()
{
    rebuildConnections.clear();

    const auto m = uiVideoMode.get();
    const auto sceneIndex = sceneEdit.sceneIndex.get();
    auto& fadeActive = fadeToBlackPanel->active;

    auto hideAll = [this] {
        nameEditor.setVisible (false);
        title.setVisible (false);

        for (auto& t : toggles)
            t->setVisible (false);

        newSceneMessage->setVisible (false);
        emptyScenePanel->setVisible (false);
        movePanel->setVisible (false);
        inspectPanel->setVisible (false);
        deleteButton.setVisible (false);
        reassignButton.setVisible (false);
        cancelButton.setVisible (false);
    };

    if (! consoleHeld || m == UIVideoModeType::SceneSetup || m == UIVideoModeType::KeyingSetup)
    {
        hideAll();
        fadeActive.set (false);
        getToggle (ToggleGroup::Key).setVisible (m == UIVideoModeType::VideoInputEdit);
        cancelButton.setVisible (sceneIndex != -1 && m == UIVideoModeType::EmptyScene);
        resized();
        return;
    }

    const auto s = model().selectedItem.get();
    const auto isFtb = m == UIVideoModeType::FadeToBlack;
    const auto input = s >= controlRules::inputIdBase && s < controlRules::inputIdBase + controlRules::inputCount;
    const auto sceneShown = m == UIVideoModeType::SceneEdit && controlRules::isSlot (s) && sceneIndex != -1;
    const auto mediaShown = ! sceneShown && m == UIVideoModeType::MediaFileEdit && mediaEdit.slotIndex.get() != -1;
    const auto overlayShown = ! sceneShown && ! mediaShown && m == UIVideoModeType::OverlayEdit
                           && overlayEdit.selectedOverlay.get() != -1;
    const auto newScene = ! sceneShown && ! mediaShown && ! overlayShown && m == UIVideoModeType::SceneEdit && (input || s == -1);
    const auto reassign = moveMode.get();
    // Inspecting an empty slot shows the inspect hint alone: nothing is built while inspecting.
    const auto emptyScene = m == UIVideoModeType::EmptyScene && ! inspectMode.get();

    if (newScene)
        title.setText (juce::translate ("NEW SCENE"), juce::dontSendNotification);
    else if (reassign)
        title.setText (juce::translate ("MOVE"), juce::dontSendNotification);
    else if (emptyScene)
        title.setText (juce::translate ("SELECT TYPE"), juce::dontSendNotification);
    else if (isFtb)
        title.setText (juce::translate ("FADE TO BLACK"), juce::dontSendNotification);

    const auto titleShown = newScene || emptyScene || reassign || isFtb;
    const auto nameShown = ! reassign && ! isFtb && (sceneShown || mediaShown || overlayShown || input);

    auto bindName = [this] (Property<juce::String>& name) { bindProperties (name, nameEditor.name, &rebuildConnections); };

    if (sceneShown)
    {
        nameEditor.defaultName = juce::translate ("SCENE").toUpperCase() + " " + controlRules::slotLetter (s);
        bindName (sceneEdit.scene.name);
    }
    else if (mediaShown)
    {
        if (const auto i = s - controlRules::mediaIdBase; controlRules::isSlot (i))
            nameEditor.defaultName = juce::translate ("MEDIA").toUpperCase() + " " + controlRules::slotLetter (i);

        bindName (mediaEdit.slot.name);
    }
    else if (overlayShown)
    {
        if (const auto i = s - controlRules::overlayIdBase; controlRules::isSlot (i))
            nameEditor.defaultName = juce::translate ("OVERLAY").toUpperCase() + " " + controlRules::slotLetter (i);

        bindName (overlayEdit.overlay.name);
    }
    else if (input)
    {
        nameEditor.defaultName = juce::translate ("CAM-").toUpperCase() + juce::String (s - controlRules::inputIdBase + 1);
        bindName (inputEdit.input.name);
    }

    const auto inspect = inspectMode.get() && ! (sceneShown || mediaShown || overlayShown || input) && ! isFtb;

    if (mediaShown && ! inspect)
        movePanel->prompt = juce::translate ("SELECT A MEDIA BUTTON TO\n MOVE AND SWAP.");
    else if (overlayShown && ! inspect)
        movePanel->prompt = juce::translate ("SELECT AN OVERLAY BUTTON\n TO MOVE AND SWAP.");
    else
        movePanel->prompt = juce::translate ("SELECT A SCENE BUTTON TO\nMOVE AND SWAP.");

    const auto mediaFile = mediaSlotHasFile();
    const auto inputSourceShown = input && ! isFtb && (m == UIVideoModeType::Idle || m == UIVideoModeType::VideoInputEdit);
    const auto mediaToggleShown = mediaShown && ! isFtb;
    const auto overlayToggleShown = overlayShown && ! isFtb;
    const auto cameraShown = inputSourceShown && controlRules::isPtzCameraSource ((int) inputEdit.input.type.get());

    nameEditor.setVisible (nameShown);
    title.setVisible (titleShown);
    getToggle (ToggleGroup::InputSource).setVisible (inputSourceShown);
    newSceneMessage->setVisible (newScene);
    getToggle (ToggleGroup::MultiSource).setVisible (m == UIVideoModeType::SceneEdit);
    getToggle (ToggleGroup::Media).setVisible (mediaToggleShown);
    getToggle (ToggleGroup::Overlay).setVisible (overlayToggleShown);
    getToggle (ToggleGroup::PtzControls).setVisible (cameraShown);
    getToggle (ToggleGroup::CameraControls).setVisible (cameraShown);
    getToggle (ToggleGroup::SceneAudio)
        .setVisible (sceneShown || (input && ! isFtb && m != UIVideoModeType::KeyingSetup)
                     || (mediaShown && mediaFile && ! controlRules::isAudioPath (mediaEdit.slot.filePath.get()) && ! isFtb));
    getToggle (ToggleGroup::Key).setVisible (m == UIVideoModeType::VideoInputEdit);
    emptyScenePanel->setVisible (emptyScene);
    movePanel->setVisible (reassign);
    inspectPanel->setVisible (inspect);
    fadeActive.set (isFtb);

    const auto deletable = m != UIVideoModeType::VideoInputEdit && ! reassign && m != UIVideoModeType::EmptyScene
                        && ((sceneIndex != -1 && m == UIVideoModeType::SceneEdit) || (mediaToggleShown && mediaFile)
                            || (overlayToggleShown && overlaySlotHasFile()));
    deleteButton.setVisible (deletable);
    reassignButton.setVisible (deletable);
    cancelButton.setVisible (reassign || (sceneIndex != -1 && emptyScene));

    resized();
}

//==============================================================================
void ControlPanel::buttonClicked (juce::Button* b)
{
    if (b == &deleteButton)
    {
        confirmDelete();
    }
    else if (b == &cancelButton)
    {
        if (moveMode.get())
            moveMode.set (false);
        else if (uiVideoMode.get() == UIVideoModeType::EmptyScene)
            model().selectedItem.set (previousSelection);
    }
    else if (b == &reassignButton)
    {
        moveMode.set (true);
    }
}

void ControlPanel::confirmDelete()
{
    const auto m = uiVideoMode.get();
    juce::String message ("ARE YOU SURE YOU WANT TO DELETE\n");
    int index = -1;
    ModelEvent<int> QuenlorInfo::*request = nullptr;

    if (m == UIVideoModeType::MediaFileEdit)
    {
        index = mediaEdit.slotIndex.get();
        message << "MEDIA " << controlRules::slotLetter (index) << " \"" << mediaEdit.slot.name.get() << "\"?";
        request = &QuenlorInfo::clearMediaFile;
    }
    else if (m == UIVideoModeType::OverlayEdit)
    {
        index = overlayEdit.selectedOverlay.get();
        message << "OVERLAY " << controlRules::slotLetter (index) << " \"" << overlayEdit.overlay.name.get() << "\"?";
        request = &QuenlorInfo::clearOverlay;
    }
    else
    {
        index = sceneEdit.sceneIndex.get();
        message << "'" << sceneEdit.scene.name.get() << "'?";
        request = &QuenlorInfo::clearScene;
    }

    // There is nothing to delete outside the seven slots.
    if (! controlRules::isSlot (index))
        return;

    // The answer acts on the console it was asked for, and only while the panel exists.
    auto confirm = [safe = juce::WeakReference<ControlPanel> (this), asked = console.on (console.key()), index, request] {
        if (safe == nullptr)
            return;

        (asked.info().*request) (index);
        safe->showAcknowledgement (*safe->deletedPanel, safe->deletedGeneration);
    };

    dialogues.showDialogue (
        message, "DELETE", "CANCEL", std::move (confirm), [] {}, controlRules::controlRed, juce::Colours::white, nullptr, 0, 0);
}

//==============================================================================
bool ControlPanel::SectionViewport::hitTest (int x, int y)
{
    if (getVerticalScrollBar().isVisible() && x >= getMaximumVisibleWidth())
        return true;

    auto* viewed = getViewedComponent();
    return viewed != nullptr && viewed->getLocalBounds().contains (viewed->getLocalPoint (this, juce::Point<int> (x, y)));
}

void ControlPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838u));
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void ControlPanel::resized()
{
    const auto W = getWidth(), H = std::max (0, getHeight());
    const auto w = std::max (0, W - 18);

    for (auto* c : { (juce::Component*) emptyScenePanel.get(), (juce::Component*) deletedPanel.get(),
                     (juce::Component*) savedPanel.get(), (juce::Component*) inspectPanel.get() })
        c->setBounds (0, 0, W, H);

    auto rest = H;
    auto y = std::min (3, rest);
    rest -= y;
    const auto headerHeight = std::min (35, rest);
    title.setBounds (9, y, w, headerHeight);
    nameEditor.setBounds (9, y, w, headerHeight);
    y += headerHeight;
    rest -= headerHeight;

    const auto top = y;
    auto bottom = top + rest;

    auto takeFromBottom = [&] (int amount) {
        const auto h = std::min (amount, bottom - top);
        bottom -= h;
        return juce::Rectangle<int> (9, bottom, w, h);
    };

    if (cancelButton.isVisible() || deleteButton.isVisible())
    {
        takeFromBottom (9);
        const auto row = takeFromBottom (34);
        cancelButton.setBounds (row);
        deleteButton.setBounds (row);
    }

    if (reassignButton.isVisible())
    {
        takeFromBottom (9);
        reassignButton.setBounds (takeFromBottom (34));
    }

    if (newSceneMessage->isVisible())
        newSceneMessage->setBounds (takeFromBottom (90));

    takeFromBottom (9);

    const juce::Rectangle<int> middle (9, top, w, bottom - top);
    movePanel->setBounds (middle);
    fadeToBlackPanel->setBounds (middle);

    // The accordion, top down.
    auto R = middle.getHeight();
    y = top;
    const auto skip = std::min (12, R);
    y += skip;
    R -= skip;

    const auto open = toggleGroup.get();
    int viewTop = -1, bottomLimit = -1, openHeight = 0;

    auto advance = [&] (int amount) {
        const auto h = std::min (amount, R);
        y += h;
        R -= h;
    };

    auto reserveEditor = [&] (ToggleGroup group, int editorTop) {
        auto* editor = getEditor (group);

        if (group != open || editor == nullptr || ! editor->isVisible())
            return;

        const auto preferred = preferredHeightOf (group) != nullptr ? preferredHeightOf (group)->get() : 0;
        editor->setBounds (0, 0, w, std::max (0, preferred));
        openHeight = std::max (0, preferred);
        viewTop = editorTop;
        advance (preferred);
    };

    auto placeToggle = [&] (ToggleGroup group, int gap) {
        auto& t = getToggle (group);

        if (! t.isVisible())
            return;

        advance (gap);
        const auto h = std::min (29, R);
        t.setBounds (9, y, w, h);
        advance (29);
        reserveEditor (group, t.getBottom());
    };

    placeToggle (ToggleGroup::InputSource, 0);
    placeToggle (ToggleGroup::MultiSource, 0);
    placeToggle (ToggleGroup::Key, 9);
    placeToggle (ToggleGroup::CameraControls, 9);

    if (auto& ptz = getToggle (ToggleGroup::PtzControls); ptz.isVisible())
    {
        const auto ptzY = std::min (y + R - 67, y + 9);
        ptz.setBounds (9, ptzY, w, 29);
        advance (9);
        advance (29);
        reserveEditor (ToggleGroup::PtzControls, y);

        if (open != ToggleGroup::PtzControls)
            bottomLimit = ptzY;
    }

    placeToggle (ToggleGroup::Media, 0);
    placeToggle (ToggleGroup::Overlay, 0);

    if (auto& audio = getToggle (ToggleGroup::SceneAudio); audio.isVisible())
    {
        const auto audioY = std::min (y + R - 29, y + 9);
        audio.setBounds (9, audioY, w, 29);

        if (auto* editor = getEditor (ToggleGroup::SceneAudio); open == ToggleGroup::SceneAudio && editor != nullptr)
        {
            editor->setBounds (0, 0, w, std::max (0, sceneAudioPanel->preferredHeight.get()));
            openHeight = editor->getHeight();
            viewTop = audio.getBottom();
            bottomLimit = -1;
        }
        else if (bottomLimit < 0)
        {
            bottomLimit = audioY;
        }
    }

    const auto lastViewY = viewport.getViewPositionY();

    if (viewTop < 0)
    {
        content.setBounds (0, 0, 0, 0);
        viewport.setBounds (9, top, 0, 0);
        return;
    }

    const auto viewBottom = bottomLimit >= 0 ? bottomLimit : middle.getBottom();
    viewport.setBounds (9, viewTop, w + 3 + 5, std::max (0, viewBottom - viewTop));
    content.setBounds (0, 0, w, openHeight);
    viewport.setViewPosition (0, lastViewY);
}
