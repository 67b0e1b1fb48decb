#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/sceneeditor/ControlPanelOverlays.h"
#include "videoconsole/ui/sceneeditor/ToggleGroup.h"
#include "videoconsole/ui/sceneeditor/UIVideoModeType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CameraPanel;
class CompositionPanel;
class FadeToBlackPanel;
class KeyingPanel;
class MediaPanel;
class OverlayPanel;
class PTZPanel;
class QuenlorInfo;
class SceneAudioPanel;
class VideoSourcePanel;
class VLZephanDialogues;
struct KeyingState;
struct MediaSlotEdit;
struct OverlayEditState;
struct SceneEdit;

namespace QuenlorTypes
{
    struct NDISourceInfo;
}

/** The scene builder's control column. Whatever is selected on the console or in the builder
    (a scene, a video input, a media or overlay slot, an empty scene slot, the fade-to-black
    button), it shows that item's name or a status title, the editor sections that apply to it
    as an accordion (at most one open, in a scrolling viewport), the DELETE, REASSIGN and CANCEL
    buttons, and the overlays of the moment. It is built once with every section and overlay and
    only shows, hides, binds and lays them out. The editing records and mode properties belong to
    the scene builder, which must keep them alive for the panel's lifetime. Message thread. */
class ControlPanel : public juce::Component,
                     public juce::Button::Listener
{
public:
    using EmptyScenePanel = ControlPanelOverlays::EmptyScenePanel;
    using DeletedPanel = ControlPanelOverlays::DeletedPanel;
    using SavedPanel = ControlPanelOverlays::SavedPanel;
    using MovePanel = ControlPanelOverlays::MovePanel;
    using InspectPanel = ControlPanelOverlays::InspectPanel;
    using NewSceneMessage = ControlPanelOverlays::NewSceneMessage;
    using MediaDroppedSignal = sigslot::signal_st<std::pair<int, juce::String>>;

    /** How long DELETED and SAVED stay up. */
    static constexpr int acknowledgementMs = 1500;

    /** Every reference must outlive the panel. The camera record and mediaDropped are only
        handed on to the sections that use them. */
    ControlPanel (const VideoConsoleHandle&, SceneEdit& sceneEdit, KeyingState& inputEdit,
                  MediaSlotEdit& mediaEdit, OverlayEditState& overlayEdit, QuenlorTypes::NDISourceInfo& camera,
                  Property<UIVideoModeType>& uiVideoMode, Property<bool>& moveMode, Property<bool>& inspectMode,
                  MediaDroppedSignal& mediaDropped, VLZephanDialogues& dialogues);
    ~ControlPanel() override;

    /** The open section. MediaPanel and OverlayPanel may change it too. */
    Property<ToggleGroup> toggleGroup { ToggleGroup::None };

    void rebuild();
    void onToggleGroupChanged (ToggleGroup group);
    void onUIVideoModeChanged (UIVideoModeType mode);
    void onMenuSelected (const juce::String& menu);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    TextToggle& getToggle (ToggleGroup group) const;
    /** The editor a section opens (null where it is not built). */
    juce::Component* getEditor (ToggleGroup group) const;

    juce::Label title;
    NameEditor nameEditor;

    std::unique_ptr<VideoSourcePanel> videoSourcePanel;
    std::unique_ptr<EmptyScenePanel> emptyScenePanel;
    std::unique_ptr<CompositionPanel> compositionPanel;
    std::unique_ptr<KeyingPanel> keyingPanel;
    std::unique_ptr<MediaPanel> mediaPanel;
    std::unique_ptr<OverlayPanel> overlayPanel;
    std::unique_ptr<PTZPanel> ptzPanel;
    std::unique_ptr<CameraPanel> cameraPanel;
    std::unique_ptr<SceneAudioPanel> sceneAudioPanel;
    std::unique_ptr<FadeToBlackPanel> fadeToBlackPanel;

    /** Lets clicks through where it shows no content, so toggles under a short editor work. */
    class SectionViewport : public juce::Viewport
    {
    public:
        bool hitTest (int x, int y) override;
    };

    SectionViewport viewport;
    juce::Component content;

    juce::TextButton deleteButton, cancelButton, reassignButton;

    std::unique_ptr<NewSceneMessage> newSceneMessage;
    std::unique_ptr<DeletedPanel> deletedPanel;
    std::unique_ptr<SavedPanel> savedPanel;
    std::unique_ptr<MovePanel> movePanel;
    std::unique_ptr<InspectPanel> inspectPanel;

private:
    QuenlorInfo& model() const;
    Property<int>* preferredHeightOf (ToggleGroup group) const;
    Property<bool>* activeOf (ToggleGroup group) const;
    void currentMoved();
    void confirmDelete();
    void showAcknowledgement (juce::Component& overlay, int& generation);
    bool mediaSlotHasFile() const;
    bool overlaySlotHasFile() const;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    /** The key the media section still follows itself. */
    Property<DeviceUID>& selectedDevice;
    SceneEdit& sceneEdit;
    KeyingState& inputEdit;
    MediaSlotEdit& mediaEdit;
    OverlayEditState& overlayEdit;
    Property<UIVideoModeType>& uiVideoMode;
    Property<bool>& moveMode;
    Property<bool>& inspectMode;
    VLZephanDialogues& dialogues;

    /** Indexed by the section's value. */
    std::array<std::unique_ptr<TextToggle>, (size_t) ToggleGroup::None> toggles;

    /** Whether a slot holds the current console, as last seen when it moved. */
    bool consoleHeld = false;
    int previousSelection = -1;
    /** The selection last seen, which becomes the previous one when it changes. */
    int lastSelection = -1;
    int deletedGeneration = 0, savedGeneration = 0;
    std::vector<sigslot::scoped_connection> ownConnections, rebuildConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ControlPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
