#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/preview/FramePacer.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/OverlayEditState.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/UIVideoModeType.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>

#include <memory>
#include <vector>

class ApplicationSettings;
class ColouredDrawableButton;
class ControlPanel;
class DeviceSelection;
class FillComponent;
class MediaLibraryPanel;
class PadsPanel;
class QuenlorShowButton;
class RecStreamViewPanel;
class TransitionsPanel;
class VideoPanel;
class VLZephanDialogues;
class VLZProgressOverlay;

/** The scene builder window's content: the live preview, the pads, the media library and the
    editor of the selected item, all following the console the window's deviceUID names.

    It owns the editing records the panels hold on to; the console's `selectedItem` decides
    which of the console's records they are bound to, both ways. From the console's button
    mode and open menu it works out what is being edited (`mode`) and whether the console
    inspects its preview (`inspectMode`), and it turns the pads' presses and drops into the
    console's selection, moves and assignments. The OpenGL context draws the picture's part of
    the window alone (getPictureSurface): the live preview, and the handles of the transform
    editors over it, which sit there so that they keep their size however the picture is
    scaled. Message thread. */
class VLZephanSceneBuilderComponent : public juce::Component,
                                      private juce::OpenGLRenderer
{
public:
    /** Every reference must outlive the component. windowUID names the console (none closes);
        windowOpen dims the window while true; busyText shows a message over it while not
        empty. */
    VLZephanSceneBuilderComponent (const VideoConsoleHandle&, DeviceSelection&, ApplicationSettings&, Property<bool>& windowOpen,
                                   Property<juce::String>& busyText);
    ~VLZephanSceneBuilderComponent() override;

    static constexpr int defaultWidth = 1323, defaultHeight = 720;

    /** How long a move stays on after its target pad was pressed. */
    static constexpr int moveEndDelayMs = 100;

    static constexpr const char* sceneSetupMessage = "SCENE SETUP IS ACTIVE ON YOUR\n VELMARO ZEPHAN DEVICE.";
    static constexpr const char* keyingSetupMessage = "KEYING SETUP IS ACTIVE ON YOUR\n VELMARO ZEPHAN DEVICE.";

    /** The console buttons CANCEL SETUP presses. */
    static constexpr int sceneSetupButton = 103, keyingSetupButton = 104;

    // The editing records, held for the component's whole life.
    SceneEdit sceneEdit;
    KeyingState inputEdit;
    MediaSlotEdit mediaEdit;
    OverlayEditState overlayEdit;
    QuenlorTypes::NDISourceInfo cameraEdit;

    // What the window's own state is called where it is shared: members of the records above.
    /** The composition's selected and hovered layer; -1 with every new scene. */
    Property<int>& sceneAuxA { sceneEdit.selectedLayer };
    Property<int>& sceneAuxB { sceneEdit.hoveredLayer };
    /** Whether the overlay is adjusted on the preview; cleared with every overlay selected. */
    Property<bool>& overlayFlag { overlayEdit.adjusting };
    /** Whether the key box is adjusted, and the box; reset with every input selected. */
    Property<bool>& videoInputFlag { inputEdit.adjustBox };
    Property<QuenlorTypes::TransformInfo>& videoInputTransform { inputEdit.keyBox };
    /** The network camera the selected input shows (NETWORK 1 to 4), bound both ways. */
    QuenlorTypes::NDISourceInfo& workingNetworkSource { cameraEdit };

    Property<UIVideoModeType> mode { UIVideoModeType::Idle };
    Property<bool> inspectMode { false };

    /** The pads' move flag: the next scene-row pad takes the selected item. */
    Property<bool>& moveMode();

    /** What mode a console's state calls for. */
    struct ModeInputs
    {
        int buttonMode = 0;
        juce::String menu;
        int selection = -1;
        bool unsavedScene = false, mediaPads = false, overlayPads = false;
        bool sceneEmpty = false;   // the selected scene slot has no layer in use
        int mediaIndex = -1;
    };
    static UIVideoModeType modeFor (const ModeInputs&);

    PadsPanel& getPads() noexcept { return *padsPanel; }
    VideoPanel& getVideoPanel() noexcept { return *videoPanel; }
    ControlPanel& getControlPanel() noexcept { return *controlPanel; }
    MediaLibraryPanel& getMediaLibrary() noexcept { return *mediaLibrary; }
    RecStreamViewPanel& getRecStreamView() noexcept { return *recStreamView; }
    TransitionsPanel& getTransitions() noexcept { return *transitionsPanel; }
    QuenlorShowButton& getShowButton() noexcept { return *showButton; }
    VLZephanDialogues& getDialogues() noexcept { return *dialogues; }
    VLZProgressOverlay& getProgressOverlay() noexcept { return *progressOverlay; }
    FillComponent& getDimLayer() noexcept { return *dimLayer; }

    /** The inspect button over a hovered pad. */
    ColouredDrawableButton& getInspectButton() noexcept { return *inspectButton; }
    static constexpr int inspectButtonSize = 29;

    /** How long after the first show a missing OpenGL context counts as none. */
    static constexpr int contextWaitMs = 2000;

    /** Whether a context's version text and profile mask give OpenGL 3.2 core or later. */
    static bool isUsableContext (const char* versionText, int profileMask);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** What the OpenGL context is attached to: the video panel with a margin of pictureMargin
        around it for the handles on the picture's edges. The context copies its painting over
        the picture with every frame, so each frame costs a software renderer no more than this
        part of the window. Whatever the window lays over the whole of itself (the dim layer,
        the dialogues, the progress overlay) and the inspect button are painted in it too,
        where they cover it, while the context paints it: the context shows it in a window of
        its own, over the scene builder's. */
    juce::Component& getPictureSurface() noexcept;
    static constexpr int pictureMargin = 8;

    /** Frames the context has begun so far, and when the last began
        (juce::Time::getMillisecondCounterHiRes); any thread. A frame paints the panels after it
        begins, and has been shown when the next one begins. */
    int getFramesBegun() const noexcept { return framesBegun.load(); }
    double getLastFrameBegunMs() const noexcept { return lastFrameBegunMs.load(); }

    /** What keeps the frames apart, with its counts of frames kept apart and of frames that
        waited while they may have held the message thread. */
    const FramePacer& getFramePacer() const noexcept { return framePacer; }

    /** Gives up on OpenGL: the preview says it is missing and the window paints without it. */
    void useSoftwareFallback();

private:
    /** On the message thread: runs the fallback when no context was made in time after the
        first show (some drivers quietly make none). */
    struct GLContextWatchdog : private juce::Timer
    {
        explicit GLContextWatchdog (VLZephanSceneBuilderComponent& o) : owner (o) {}
        ~GLContextWatchdog() override { stopTimer(); }
        void arm();
        void timerCallback() override;
        VLZephanSceneBuilderComponent& owner;
        bool armed = false;
    };

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    void postFallback();
    void armWatchdogWhenShowing();

    class PictureSurface;

    QuenlorInfo& model();
    bool isBound() const;

    void bindToModel();
    void currentMoved();
    void showConsole();
    void forgetConsole();
    /** Gives the console the selection saved on it back, unless the window shows another
        console since; then the saving goes with the console it was made on. */
    void restoreSavedSelection (bool force);
    void resetWorkingCopies();
    void selectItem (int id);
    void onSelectedItemChanged (int id);
    void updateMode();
    void onModeChanged (UIVideoModeType);
    void cancelSetup (bool scene);
    void onButtonMode (int buttonMode);
    void onInspectModeChanged (bool on);
    void onPreviewCurrent (int id);
    void onMediaPadsShown();
    void onOverlayPadsShown (bool shown);
    void onInputPad (int input);
    void onScenePad (int index);
    void onFadeToBlackPad();
    void onMediaDropped (const std::pair<int, juce::String>& drop);
    void onBusyText (const juce::String& text);
    void updatePadColours();
    void onNetworkSourceType (QuenlorTypes::VideoSourceType);
    void applyPipLayoutGeometry();
    void applyPipLayoutSources();
    void positionInspectButton();
    bool pointerIsOnInspectButton() const;
    void onInspectClicked();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    Property<juce::String>& busyText;
    /** Whether a slot holds the current console, as last seen when it moved. */
    bool consoleHeld = false;
    /** The mode before the last change of it: leaving a setup mode closes its dialogue. */
    UIVideoModeType modeBefore = UIVideoModeType::Idle;

    /** Asks the context for frames. Declared before the panels so that it outlives the
        preview, whose streaming thread may still ask while the preview goes. */
    FramePacer framePacer { [this] { openGLContext.triggerRepaint(); } };

    std::unique_ptr<VLZephanDialogues> dialogues;
    std::unique_ptr<QuenlorShowButton> showButton;
    std::unique_ptr<MediaLibraryPanel> mediaLibrary;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<PadsPanel> padsPanel;
    std::unique_ptr<VideoPanel> videoPanel;
    std::unique_ptr<ControlPanel> controlPanel;
    std::unique_ptr<TransitionsPanel> transitionsPanel;
    std::unique_ptr<ColouredDrawableButton> inspectButton;
    std::unique_ptr<juce::Drawable> inspectIcon;
    std::unique_ptr<FillComponent> dimLayer;
    std::unique_ptr<VLZProgressOverlay> progressOverlay;
    /** Holds the video panel; goes before the panels it holds and covers. */
    std::unique_ptr<PictureSurface> pictureSurface;

    juce::OpenGLContext openGLContext;
    std::atomic<bool> glResourcesReady { false }, contextMade { false }, fallbackDone { false };
    std::atomic<int> framesBegun { 0 };
    std::atomic<double> lastFrameBegunMs { 0.0 };
    GLContextWatchdog watchdog { *this };
    juce::Component::SafePointer<VLZephanSceneBuilderComponent> safeSelf;

    int savedSelection = -1;
    /** The console's own model savedSelection was saved on. */
    QuenlorInfo* savedOn = nullptr;
    /** Whether the overlay pads were shown at their last change: hiding them restores the
        selection saved when they appeared. */
    bool overlayPadsShown = false;
    int hoveredPadId = -1;
    std::vector<sigslot::scoped_connection> workingBindings, modelBindings, networkBindings, modelConnections, ownConnections;

    JUCE_DECLARE_NON_COPYABLE (VLZephanSceneBuilderComponent)
};
