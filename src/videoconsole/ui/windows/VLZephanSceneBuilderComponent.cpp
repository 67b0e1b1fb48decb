#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"

#include "core/DelayedCall.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/VideoConsoleHandle.h"
#include "model/tables/VideoConsoleNames.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/preview/ComponentCacheSampling.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/sceneeditor/CompositionSelector.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"
#include "videoconsole/ui/sceneeditor/TransitionsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/transform/TransformHandleParent.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sceneBuilderItems
{
    // Selection ids: scene s is s, input i is i - 65, media slot m is m - 1065, overlay o is
    // o - 2065.
    constexpr int inputBase = -65, mediaBase = -1065, overlayBase = -2065, slotCount = 7, inputCount = 6;

    bool isSlot (int i) { return juce::isPositiveAndBelow (i, slotCount); }
    bool isInputId (int id) { return juce::isPositiveAndBelow (id - inputBase, inputCount); }

    bool isMediaButtonMode (int m) { return m == 4 || m == 13; }
    bool isOverlayButtonMode (int m) { return m == 5 || m == 14; }

    bool hasLayerInUse (const QuenlorTypes::SceneInfo& scene)
    {
        for (auto& layer : scene.layers)
            if (layer.index.get() != -1)
                return true;

        return false;
    }

    constexpr int layerCount = 10;
    bool isLayer (int i) { return juce::isPositiveAndBelow (i, layerCount); }

    bool isNetworkSourceType (int t) { return t >= 8 && t <= 11; }

    /** A drawable of this window's own, or an empty one should the resource be missing. */
    std::unique_ptr<juce::Drawable> icon (const char* name)
    {
        if (auto d = VelmaroResources::createDrawable (juce::String ("sceneeditor/builder/") + name))
            return d;

        return std::make_unique<juce::DrawableComposite>();
    }

    /** A catalogue length scaled to pixels; the console's numbers may be anything, so the result
        is held to what an int can take. */
    int scaledLength (int from, int to, float scale)
    {
        const auto length = (double) ((juce::int64) to - from) * (double) scale;
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), length);
    }

    const juce::Colour background { 0xff383838 }, previewShown { 0xff1fef81 };
}

//==============================================================================
class VLZephanSceneBuilderComponent::PictureSurface final : public juce::Component,
                                                            public TransformHandleParent,
                                                            private juce::ComponentListener
{
public:
    explicit PictureSurface (VLZephanSceneBuilderComponent& o) : owner (o) { setOpaque (true); }

    ~PictureSurface() override
    {
        for (auto* c : covers)
        {
            c->removeComponentListener (this);
            c->setCachedComponentImage (nullptr);
        }
    }

    /** A component of the window's, in front of this one, that may lie over part of it: its
        painting there is repeated here, and its repaints, moves and showings repaint that part. */
    void mayBeCoveredBy (juce::Component& c)
    {
        covers.push_back (&c);
        c.addComponentListener (this);
        c.setCachedComponentImage (new RepaintRelay (c, *this));
    }

    void paint (juce::Graphics& g) override
    {
        ComponentCacheSampling::sampleTexelForPixel (owner.openGLContext);
        g.fillAll (sceneBuilderItems::background);

        if (owner.inspectMode.get())
        {
            g.setColour (sceneBuilderItems::previewShown);
            g.drawRect (owner.videoPanel->getBounds().expanded (3), 3);
        }
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        // Anywhere else, and without the context, the window paints them over this itself.
        if (! ComponentCacheSampling::paintsIntoCacheOf (owner.openGLContext))
            return;

        auto* window = getParentComponent();

        if (window == nullptr)
            return;

        for (int i = window->getIndexOfChildComponent (this) + 1; i < window->getNumChildComponents(); ++i)
        {
            auto* c = window->getChildComponent (i);

            if (! c->isVisible() || ! c->getBounds().intersects (getBounds()) || std::find (covers.begin(), covers.end(), c) == covers.end())
                continue;

            const juce::Graphics::ScopedSaveState saved (g);
            const auto at = c->getPosition() - getPosition();
            g.reduceClipRegion (c->getLocalBounds() + at);
            g.setOrigin (at);
            c->paintEntireComponent (g, false);
        }
    }

private:
    /** Stands in a covering component's repaint bookkeeping: every area it asks to repaint
        repaints the same place here, then goes on to the window as before. */
    struct RepaintRelay final : juce::CachedComponentImage
    {
        RepaintRelay (juce::Component& c, PictureSurface& s) : covering (c), surface (s) {}

        void paint (juce::Graphics& g) override { covering.paintEntireComponent (g, false); }
        bool invalidateAll() override { return invalidate (covering.getLocalBounds()); }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            surface.repaintUnder (covering, area);
            return true;
        }

        void releaseResources() override {}

        juce::Component& covering;
        PictureSurface& surface;
    };

    void repaintUnder (juce::Component& c, juce::Rectangle<int> area)
    {
        const auto here = (area + c.getPosition() - getPosition()).getIntersection (getLocalBounds());

        if (! here.isEmpty())
            repaint (here);
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override { repaint(); }
    void componentVisibilityChanged (juce::Component&) override { repaint(); }
    void componentBroughtToFront (juce::Component&) override { repaint(); }

    VLZephanSceneBuilderComponent& owner;
    std::vector<juce::Component*> covers;
};

VLZephanSceneBuilderComponent::VLZephanSceneBuilderComponent (const VideoConsoleHandle& s, DeviceSelection& selection, ApplicationSettings& settings,
                                                              Property<bool>& windowOpen, Property<juce::String>& text)
    : console (s),
      current (console.info()),
      busyText (text)
{
    dialogues = std::make_unique<VLZephanDialogues>();
    showButton = std::make_unique<QuenlorShowButton> (console, selection, windowOpen, busyText, makeVideoFontWithHeight (1.0f));
    mediaLibrary = std::make_unique<MediaLibraryPanel> (console, *dialogues, settings.lastQNMediaPath);
    recStreamView = std::make_unique<RecStreamViewPanel> (console);
    padsPanel = std::make_unique<PadsPanel> (console);
    videoPanel = std::make_unique<VideoPanel> (console, sceneEdit, inputEdit, overlayEdit, mediaEdit, mode, RTSPComponent::settingsFrom (settings));
    controlPanel = std::make_unique<ControlPanel> (console, sceneEdit, inputEdit, mediaEdit, overlayEdit, cameraEdit, mode, padsPanel->moveMode, inspectMode, padsPanel->mediaDropped, *dialogues);
    transitionsPanel = std::make_unique<TransitionsPanel> (console);
    inspectButton = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::ellipse);
    inspectIcon = sceneBuilderItems::icon ("inspect-eye.svg");
    dimLayer = std::make_unique<FillComponent> (juce::Colour (0xcc000000), 0, 3.0f);
    progressOverlay = std::make_unique<VLZProgressOverlay>();
    pictureSurface = std::make_unique<PictureSurface> (*this);

    setOpaque (true);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (*showButton);
    addAndMakeVisible (*mediaLibrary);
    mediaLibrary->active = true;
    addAndMakeVisible (*recStreamView);
    addAndMakeVisible (*pictureSurface);
    pictureSurface->addAndMakeVisible (*videoPanel);
    addAndMakeVisible (*controlPanel);
    addAndMakeVisible (*transitionsPanel);
    addAndMakeVisible (*padsPanel);

    // The button's picture is drawn white and shown black on its grey.
    auto buttonImage = sceneBuilderItems::icon ("inspect-button.svg");
    buttonImage->replaceColour (juce::Colours::white, juce::Colours::black);
    inspectButton->setImages (buttonImage.get());
    inspectButton->edgeIndentFactor = 0.2f;
    inspectButton->setSize (inspectButtonSize, inspectButtonSize);
    inspectButton->setColours (juce::Colour (0xffb7b7b7), juce::Colour (0xffb7b7b7), juce::Colour (0x00000000), juce::Colour (0x00000000));
    inspectButton->setOpaque (false);
    inspectButton->addMouseListener (this, false);
    inspectButton->onClick = [this] { onInspectClicked(); };
    inspectIcon->replaceColour (juce::Colours::black, juce::Colour (0xff1fef81));

    addChildComponent (*inspectButton);
    addChildComponent (*dialogues);
    addChildComponent (*dimLayer);
    addChildComponent (*progressOverlay);

    auto& c = ownConnections;
    c.emplace_back (console.moved().connect ([this] { currentMoved(); }));
    c.emplace_back (mode.changed.connect ([this] (UIVideoModeType m) { onModeChanged (m); }));
    c.emplace_back (inspectMode.changed.connect ([this] (bool on) { onInspectModeChanged (on); }));
    c.emplace_back (padsPanel->inputPadClicked.connect ([this] (std::uint64_t i) { onInputPad ((int) i); }));
    c.emplace_back (padsPanel->scenePadClicked.connect ([this] (std::uint64_t i) { onScenePad ((int) i); }));
    c.emplace_back (padsPanel->button14Clicked.connect ([this] { onFadeToBlackPad(); }));
    c.emplace_back (padsPanel->mediaDropped.connect ([this] (const std::pair<int, juce::String>& d) { onMediaDropped (d); }));
    c.emplace_back (padsPanel->moveMode.changed.connect ([this] (bool) {
        updatePadColours();
        positionInspectButton();
    }));
    c.emplace_back (padsPanel->hoveredPad.changed.connect ([this] (int) { positionInspectButton(); }));
    c.emplace_back (padsPanel->mediaMode.changed.connect ([this] (bool) { onMediaPadsShown(); }));
    c.emplace_back (padsPanel->overlayMode.changed.connect ([this] (bool shown) { onOverlayPadsShown (shown); }));
    c.emplace_back (mediaEdit.slotIndex.changed.connect ([this] (int) { updateMode(); }));
    c.emplace_back (overlayEdit.selectedOverlay.changed.connect ([this] (int) { updateMode(); }));
    c.emplace_back (windowOpen.changed.connect ([this] (bool dim) {
        dimLayer->toFront (false);
        dimLayer->setVisible (dim);
    }));
    c.emplace_back (busyText.changed.connect ([this] (const juce::String& t) { onBusyText (t); }));

    safeSelf = this;
    // Frames come when something is new: a picture, a viewport, a repainted panel. The pacer
    // keeps them a frame's time apart without holding the render or the message thread.
    videoPanel->getPreview().setFrameRequest ([this] { framePacer.want(); });
    // The context shows the picture surface in a window of its own, over whatever covers it.
    for (auto* covering : std::initializer_list<juce::Component*> { inspectButton.get(), dialogues.get(), dimLayer.get(), progressOverlay.get() })
        pictureSurface->mayBeCoveredBy (*covering);
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    openGLContext.setRenderer (this);
    openGLContext.attachTo (*pictureSurface);
    videoPanel->getPreview().setContextComponent (pictureSurface.get());
    framePacer.start();

    // The preview streams once the context that draws it is attached.
    videoPanel->active = true;

    setSize (defaultWidth, defaultHeight);
    consoleHeld = console.isHeld();
    bindToModel();
    showConsole();
}

VLZephanSceneBuilderComponent::~VLZephanSceneBuilderComponent()
{
    framePacer.stop();
    videoPanel->getPreview().setFrameRequest ({});
    openGLContext.detach();
    ownConnections.clear();
    modelConnections.clear();
    modelBindings.clear();
    networkBindings.clear();
    workingBindings.clear();
}

Property<bool>& VLZephanSceneBuilderComponent::moveMode() { return padsPanel->moveMode; }

juce::Component& VLZephanSceneBuilderComponent::getPictureSurface() noexcept { return *pictureSurface; }

QuenlorInfo& VLZephanSceneBuilderComponent::model() { return current; }

bool VLZephanSceneBuilderComponent::isBound() const { return consoleHeld; }

//==============================================================================
void VLZephanSceneBuilderComponent::resized()
{
    const auto all = getLocalBounds();

    for (auto* c : std::initializer_list<juce::Component*> { dialogues.get(), progressOverlay.get(), dimLayer.get() })
        c->setBounds (all);

    auto area = all;
    area.removeFromLeft (17);
    area.removeFromRight (17);
    mediaLibrary->setBounds (area.removeFromLeft (229));
    area.removeFromLeft (30);

    area.removeFromTop (27);
    area.removeFromBottom (27);
    auto header = area.removeFromTop (55);
    auto right = area.removeFromRight (232);
    const auto headerRight = header.removeFromRight (232);
    recStreamView->setBounds (headerRight.getX(), headerRight.getY() + (headerRight.getHeight() - RecStreamViewPanel::panelHeight) / 2,
                              juce::jmin (232, headerRight.getWidth()), RecStreamViewPanel::panelHeight);
    showButton->setTopLeftPosition (header.getPosition());

    area.removeFromTop (17);
    right.removeFromTop (55 + 17);
    right = right.withTop (area.getY());
    transitionsPanel->setBounds (right.removeFromBottom (46));
    right.removeFromBottom (4);
    controlPanel->setBounds (right);

    area.removeFromRight (30);
    const auto picture = area.removeFromTop (432);
    pictureSurface->setBounds (picture.expanded (pictureMargin));
    videoPanel->setBounds (picture.withPosition (pictureMargin, pictureMargin));
    area.removeFromTop (17);
    padsPanel->setBounds (area.removeFromTop (143));
}

void VLZephanSceneBuilderComponent::paint (juce::Graphics& g)
{
    g.fillAll (sceneBuilderItems::background);

    const auto pvw = model().switchingMode.get() != 0 || inspectMode.get();
    const auto dot = pvw ? sceneBuilderItems::previewShown : juce::Colour (0xffff0055);
    auto header = juce::Rectangle<int> (0, 27, juce::jmax (0, getWidth() - 279), juce::jmax (0, juce::jmin (55, getHeight() - 27)));

    g.setFont (makeVideoFont (24.0f));
    g.setColour (juce::Colour (0xff878787));
    g.drawText (pvw ? "PVW" : "PGM", header.removeFromRight (55), juce::Justification::centred, true);
    header.removeFromRight (10);
    g.setColour (dot);
    g.fillEllipse (header.removeFromRight (9).withSizeKeepingCentre (9, 9).toFloat());

    if (inspectMode.get())
    {
        header.removeFromRight (18);
        g.setColour (sceneBuilderItems::previewShown);
        g.drawText (juce::translate ("INSPECT"), header.removeFromRight (100), juce::Justification::centred, true);
        header.removeFromRight (10);
        inspectIcon->drawWithin (g, header.removeFromRight (25).withSizeKeepingCentre (25, 16).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        // The frame around the picture is the picture surface's.
    }
}

//==============================================================================
void VLZephanSceneBuilderComponent::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& m = current;
    auto& c = modelConnections;
    c.emplace_back (m.unsavedScene.changed.connect ([this] (bool) { updateMode(); }));
    c.emplace_back (m.uiButtonMode.changed.connect ([this] (eButtonMode b) { onButtonMode ((int) b); }));
    c.emplace_back (m.menuSelected.changed.connect ([this] (const juce::String&) { updateMode(); }));
    c.emplace_back (m.selectedItem.changed.connect ([this] (int id) { onSelectedItemChanged (id); }));
    c.emplace_back (m.switchingMode.changed.connect ([this] (QuenlorTypes::SwitchingModeType) { repaint(); }));
    c.emplace_back (m.previewCurrent.changed.connect ([this] (int id) { onPreviewCurrent (id); }));
    c.emplace_back (m.deviceSettings.pipLayout.pipLayoutType.changed.connect ([this] (int) { applyPipLayoutGeometry(); }));
    c.emplace_back (m.deviceSettings.pipLayout.pipLayouts.changed.connect ([this] (const std::map<int, QuenlorTypes::PipLayoutElement>&) {
        applyPipLayoutSources();
    }));

    // The media pads show each slot's playing state and progress.
    for (int i = 0; i < sceneBuilderItems::slotCount; ++i)
    {
        auto& slot = m.mediaFiles[(size_t) i];
        auto& active = padsPanel->padActive[(size_t) i];
        auto& progress = padsPanel->padProgress[(size_t) i];
        active.set (slot.auxFlag.get());
        progress.set (slot.auxValue.get());
        modelBindings.emplace_back (slot.auxFlag.changed.connect ([&active] (bool v) { active.set (v); }));
        modelBindings.emplace_back (slot.auxValue.changed.connect ([&progress] (float v) { progress.set (v); }));
    }

    c.emplace_back (inputEdit.input.type.changed.connect ([this] (QuenlorTypes::VideoSourceType t) { onNetworkSourceType (t); }));
}

void VLZephanSceneBuilderComponent::currentMoved()
{
    // What was edited on the console shown before goes with it; then the console shown now is
    // read as a window opened on it reads it.
    forgetConsole();
    consoleHeld = console.isHeld();
    showConsole();
}

void VLZephanSceneBuilderComponent::showConsole()
{
    dialogues->setVisible (false);

    if (! consoleHeld)
        return;

    auto& m = current;
    onBusyText (busyText.get());
    onButtonMode ((int) m.uiButtonMode.get());
    onSelectedItemChanged (m.selectedItem.get());
    onPreviewCurrent (m.previewCurrent.get());
    onNetworkSourceType (inputEdit.input.type.get());
    repaint();
}

void VLZephanSceneBuilderComponent::forgetConsole()
{
    networkBindings.clear();
    resetWorkingCopies();
    overlayEdit.selectedOverlay.set (-1);
    inspectMode.set (false);
    savedSelection = -1;
    savedOn = nullptr;
    overlayPadsShown = false;
    mode.set (UIVideoModeType::Idle);
    progressOverlay->shown.set (false);
}

void VLZephanSceneBuilderComponent::restoreSavedSelection (bool force)
{
    const auto saved = std::exchange (savedSelection, -1);
    auto* on = std::exchange (savedOn, nullptr);

    // Read while the current console moves, the key already names the next one.
    if (on == nullptr || on != &console.namedInfo())
        return;

    if (force)
        current.selectedItem.forceSet (saved);
    else
        current.selectedItem.set (saved);
}

void VLZephanSceneBuilderComponent::resetWorkingCopies()
{
    padsPanel->selectedPad.set (-1);
    workingBindings.clear();
    inputEdit.input = QuenlorTypes::VideoInput();
    videoInputFlag.set (false);
    videoInputTransform.set (QuenlorTypes::TransformInfo());
    sceneEdit.reloading = true;
    sceneEdit.scene = QuenlorTypes::SceneInfo();
    sceneEdit.sceneIndex.set (-1);
    sceneAuxA.set (-1);
    sceneAuxB.set (-1);
    sceneEdit.reloading = false;
    mediaEdit.slot = QuenlorTypes::MediaFileInfo();
    mediaEdit.slotIndex.set (-1);
}

void VLZephanSceneBuilderComponent::selectItem (int id)
{
    resetWorkingCopies();

    if (! isBound())
        return;

    auto& m = model();
    const auto media = padsPanel->mediaMode.get(), overlay = padsPanel->overlayMode.get();
    int pad = -1;

    if (sceneBuilderItems::isInputId (id))
    {
        const auto i = id - sceneBuilderItems::inputBase;
        m.videoInputs[(size_t) i].bindTo (inputEdit.input, &workingBindings);
        pad = i + 8;
    }
    else if (sceneBuilderItems::isSlot (id) && ! media && ! overlay)
    {
        sceneEdit.reloading = true;
        sceneEdit.sceneIndex.set (id);

        if (sceneBuilderItems::hasLayerInUse (m.scenes[(size_t) id]))
            m.scenes[(size_t) id].bindTo (sceneEdit.scene, &workingBindings);

        padsPanel->selectedPad.set (id + 1);
        sceneEdit.reloading = false;
        return;
    }
    else if (media && sceneBuilderItems::isSlot (id - sceneBuilderItems::mediaBase))
    {
        const auto slot = id - sceneBuilderItems::mediaBase;
        mediaEdit.slotIndex.set (slot);
        m.mediaFiles[(size_t) slot].bindTo (mediaEdit.slot, &workingBindings);
        pad = slot + 1;
    }
    else if (overlay)
    {
        auto o = overlayEdit.selectedOverlay.get();

        if (sceneBuilderItems::isSlot (id - sceneBuilderItems::overlayBase))
        {
            o = id - sceneBuilderItems::overlayBase;
            overlayEdit.selectedOverlay.set (o);
            overlayFlag.set (false);
        }

        if (! sceneBuilderItems::isSlot (o))
            return;

        m.overlays[(size_t) o].bindTo (overlayEdit.overlay, &workingBindings);
        pad = o + 1;
    }
    else
    {
        return;
    }

    padsPanel->selectedPad.set (pad);
}

void VLZephanSceneBuilderComponent::onSelectedItemChanged (int id)
{
    padsPanel->moveMode.set (false);
    selectItem (id);
    updateMode();
    applyPipLayoutGeometry();
    applyPipLayoutSources();
}

UIVideoModeType VLZephanSceneBuilderComponent::modeFor (const ModeInputs& in)
{
    const auto& menu = in.menu;
    const auto keying = menu == "menuChromaKeyGreenSelect" || menu == "menuChromaKeyBlueSelect" || menu == "menuLumaKeySelect"
                     || menu == "menuKeyingPopOver";
    const auto fadeToBlack = menu == "menuFadeToBlackMode";
    const auto videoIn = sceneBuilderItems::isInputId (in.selection);
    const auto unsavedNew = in.selection == -1 && in.unsavedScene;
    const auto sceneSelected = ! unsavedNew && sceneBuilderItems::isSlot (in.selection) && ! in.mediaPads && ! in.overlayPads;
    const auto sceneEmpty = sceneSelected && in.sceneEmpty;

    if (in.buttonMode >= 6 && in.buttonMode <= 8)
        return UIVideoModeType::SceneSetup;
    if (sceneEmpty)
        return UIVideoModeType::EmptyScene;
    if (fadeToBlack)
        return UIVideoModeType::FadeToBlack;
    if (sceneSelected || (unsavedNew && in.buttonMode == 0) || menu == "menuSavedScene")
        return UIVideoModeType::SceneEdit;
    if (keying)
        return UIVideoModeType::KeyingSetup;
    if (videoIn)
        return UIVideoModeType::VideoInputEdit;
    if (in.mediaIndex != -1)
        return UIVideoModeType::MediaFileEdit;
    if (in.overlayPads && ! videoIn)
        return UIVideoModeType::OverlayEdit;
    return UIVideoModeType::Idle;
}

void VLZephanSceneBuilderComponent::updateMode()
{
    if (! isBound())
        return;

    auto& m = model();
    ModeInputs in;
    in.buttonMode = (int) m.uiButtonMode.get();
    in.menu = m.menuSelected.get();
    in.selection = m.selectedItem.get();
    in.unsavedScene = m.unsavedScene.get();
    in.mediaPads = padsPanel->mediaMode.get();
    in.overlayPads = padsPanel->overlayMode.get();
    in.sceneEmpty = sceneBuilderItems::isSlot (in.selection) && ! sceneBuilderItems::hasLayerInUse (m.scenes[(size_t) in.selection]);
    in.mediaIndex = mediaEdit.slotIndex.get();
    mode.set (modeFor (in));
}

void VLZephanSceneBuilderComponent::onModeChanged (UIVideoModeType m)
{
    const auto setup = [] (UIVideoModeType t) { return t == UIVideoModeType::SceneSetup || t == UIVideoModeType::KeyingSetup; };

    // Leaving a setup mode closes its dialogue: the mode before is kept here, so the one
    // change is all that is heard.
    if (setup (std::exchange (modeBefore, m)) && ! setup (m))
        dialogues->setVisible (false);

    if (setup (m))
    {
        const auto scene = m == UIVideoModeType::SceneSetup;
        dialogues->toFront (false);
        dialogues->showDialogue (
            scene ? sceneSetupMessage : keyingSetupMessage, juce::translate ("CANCEL SETUP"), {},
            [safe = safeSelf, scene] {
                if (auto* owner = safe.getComponent())
                    owner->cancelSetup (scene);
            },
            [] {}, juce::Colour (0xffff0055), juce::Colour (0x00000000),
            sceneBuilderItems::icon (scene ? "scene-setup.svg" : "keying-setup.svg"), 54, scene ? 25 : 35);
    }

    positionInspectButton();
    updatePadColours();
}

void VLZephanSceneBuilderComponent::cancelSetup (bool scene)
{
    if (! isBound())
        return;

    auto& pressed = model().buttons[(size_t) (scene ? sceneSetupButton : keyingSetupButton)].pressed;
    pressed.set (true);
    pressed.set (false);
}

void VLZephanSceneBuilderComponent::onButtonMode (int b)
{
    padsPanel->mediaMode.set (sceneBuilderItems::isMediaButtonMode (b));
    padsPanel->overlayMode.set (sceneBuilderItems::isOverlayButtonMode (b));
    inspectMode.set (b >= 11 && b <= 14);
    updateMode();
}

void VLZephanSceneBuilderComponent::onInspectModeChanged (bool on)
{
    if (isBound())
    {
        auto& m = model();

        if (on)
        {
            savedSelection = m.selectedItem.get();
            savedOn = &console.namedInfo();
            m.previewCurrent.set (-1);
        }
        else
        {
            restoreSavedSelection (true);
        }
    }

    updateMode();
    repaint();
    // The frame around the picture.
    pictureSurface->repaint();
}

void VLZephanSceneBuilderComponent::onMediaPadsShown()
{
    // The pads now name other things than before: what was selected is read again for them.
    if (! inspectMode.get() && isBound())
    {
        mediaEdit.slotIndex.set (-1);
        onSelectedItemChanged (model().selectedItem.get());
    }

    positionInspectButton();
}

void VLZephanSceneBuilderComponent::onOverlayPadsShown (bool shown)
{
    // Kept in step even while inspecting, so a later hiding restores only what its own
    // showing saved.
    const auto wasShown = std::exchange (overlayPadsShown, shown);

    if (! inspectMode.get() && isBound())
    {
        auto& m = model();
        overlayEdit.selectedOverlay.set (-1);

        if (shown)
        {
            savedSelection = m.selectedItem.get();
            savedOn = &console.namedInfo();
        }

        if (wasShown)
            restoreSavedSelection (false);
    }

    positionInspectButton();
}

void VLZephanSceneBuilderComponent::onPreviewCurrent (int id)
{
    if (! inspectMode.get() || ! isBound())
        return;

    // Only an item the console can preview is taken; anything else leaves the edit alone.
    if (sceneBuilderItems::isSlot (id) || sceneBuilderItems::isInputId (id) || sceneBuilderItems::isSlot (id - sceneBuilderItems::mediaBase) || sceneBuilderItems::isSlot (id - sceneBuilderItems::overlayBase))
        model().selectedItem.set (id);
}

//==============================================================================
void VLZephanSceneBuilderComponent::onInputPad (int input)
{
    if (inspectMode.get() || ! isBound() || ! juce::isPositiveAndBelow (input, sceneBuilderItems::inputCount))
        return;

    model().selectedItem.set (input + sceneBuilderItems::inputBase);
}

void VLZephanSceneBuilderComponent::onScenePad (int index)
{
    if (! isBound() || ! sceneBuilderItems::isSlot (index))
        return;

    auto& pads = *padsPanel;
    const auto moving = pads.moveMode.get();

    if (inspectMode.get() && ! moving && index != savedSelection)
        return;

    auto& m = model();
    const auto b = (int) m.uiButtonMode.get();
    const auto busy = m.sceneTransitionStatus.get().third == 3;

    // A move needs a real slot on both ends.
    const auto move = [&] (int from, ModelEvent<std::pair<int, int>>& event) {
        if (sceneBuilderItems::isSlot (from) && from != index)
            event (std::pair<int, int> { from, index });
    };

    if (sceneBuilderItems::isMediaButtonMode (b))
    {
        if (moving)
            move (mediaEdit.slotIndex.get(), m.moveMediaFile);
        else if (! busy)
            m.selectedItem.forceSet (index + sceneBuilderItems::mediaBase);
    }
    else if (sceneBuilderItems::isOverlayButtonMode (b))
    {
        if (moving)
            move (overlayEdit.selectedOverlay.get(), m.moveOverlay);
        else
            m.selectedItem.forceSet (index + sceneBuilderItems::overlayBase);
    }
    else if (moving)
        move (sceneEdit.sceneIndex.get(), m.moveScene);
    else if (! busy)
        m.selectedItem.forceSet (index);

    if (pads.moveMode.get())
        callAfterAtLeast (moveEndDelayMs, [safe = safeSelf] {
            if (auto* owner = safe.getComponent())
                owner->padsPanel->moveMode.set (false);
        });
}

void VLZephanSceneBuilderComponent::onFadeToBlackPad()
{
    if (inspectMode.get())
        mode.set (UIVideoModeType::FadeToBlack);
}

void VLZephanSceneBuilderComponent::onMediaDropped (const std::pair<int, juce::String>& drop)
{
    if (! isBound() || ! sceneBuilderItems::isSlot (drop.first))
        return;

    auto& m = model();
    const auto b = (int) m.uiButtonMode.get();

    if (sceneBuilderItems::isMediaButtonMode (b))
        m.assignMediaFile (drop);
    else if (sceneBuilderItems::isOverlayButtonMode (b))
        m.assignOverlay (std::pair<int, MultiLayerSource> { drop.first, MultiLayerSource (3, 0, drop.second) });
}

void VLZephanSceneBuilderComponent::onBusyText (const juce::String& text)
{
    auto& o = *progressOverlay;
    o.message.set (text);
    o.finished.set (false);
    o.messageOnly.set (true);
    o.progress.set (-1.0f);
    o.shown.set (text.isNotEmpty());
    o.setVisible (text.isNotEmpty());

    if (text.isNotEmpty())
        o.toFront (false);
}

void VLZephanSceneBuilderComponent::updatePadColours()
{
    auto& pads = *padsPanel;
    const auto setup = mode.get() == UIVideoModeType::SceneSetup || mode.get() == UIVideoModeType::KeyingSetup;
    const auto moving = pads.moveMode.get();
    const auto moved = pads.mediaMode.get()   ? mediaEdit.slotIndex.get()
                     : pads.overlayMode.get() ? overlayEdit.selectedOverlay.get()
                                              : sceneEdit.sceneIndex.get();

    pads.buttonColour.set (setup ? juce::Colour (0xff575757) : juce::Colour (0x00000000));

    for (int i = 0; i < sceneBuilderItems::slotCount; ++i)
    {
        const auto colour = setup  ? juce::Colour (0xff575757)
                          : moving ? (i == moved ? juce::Colour (0xff1fef81) : juce::Colour (0xffffdf37))
                                   : juce::Colour (0x00000000);
        pads.padColour[(size_t) i].set (colour);
    }
}

void VLZephanSceneBuilderComponent::onNetworkSourceType (QuenlorTypes::VideoSourceType t)
{
    networkBindings.clear();

    if (sceneBuilderItems::isNetworkSourceType ((int) t) && isBound())
        model().ndiSources[(size_t) (t - 8)].bindTo (cameraEdit, &networkBindings);
}

//==============================================================================
// A new scene (none saved is bound) takes the console's current picture-in-picture layout.
// What the console reports is taken only where it fits: the ten layers and the catalogue.

void VLZephanSceneBuilderComponent::applyPipLayoutGeometry()
{
    if (sceneEdit.sceneIndex.get() != -1 || sceneEdit.reloading || ! isBound())
        return;

    const auto type = model().deviceSettings.pipLayout.pipLayoutType.get();
    const auto* layout = findLayoutTemplate (console.layouts(), type);

    if (layout == nullptr)
        return;

    auto& scene = sceneEdit.scene;
    scene.layout.set (type);
    const auto elements = juce::jmin ((int) layout->rectangles.size(), sceneBuilderItems::layerCount);

    for (int j = 0; j < sceneBuilderItems::layerCount; ++j)
    {
        auto& layer = scene.layers[(size_t) j];

        if (j < elements)
        {
            const auto& r = layout->rectangles[(size_t) j];
            QuenlorTypes::TransformInfo t;
            t.target = { r.left, r.top, sceneBuilderItems::scaledLength (r.cropL, r.cropR, r.scale),
                         sceneBuilderItems::scaledLength (r.cropT, r.cropB, r.scale) };
            layer.transform.set (t);
            layer.index.set (j);
        }
        else
        {
            layer.index.set (-1);
        }
    }
}

void VLZephanSceneBuilderComponent::applyPipLayoutSources()
{
    if (sceneEdit.sceneIndex.get() != -1 || ! isBound())
        return;

    for (const auto& [key, element] : model().deviceSettings.pipLayout.pipLayouts.get())
    {
        if (! sceneBuilderItems::isLayer (key))
            continue;

        auto& layer = sceneEdit.scene.layers[(size_t) key];
        layer.index.set (key);
        layer.source.set (MultiLayerSource::fromName (VideoConsoleNames::layerSourceTypeName (element.kind), element.name));
    }
}

//==============================================================================
void VLZephanSceneBuilderComponent::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == inspectButton.get())
        positionInspectButton();
}

void VLZephanSceneBuilderComponent::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == inspectButton.get())
        positionInspectButton();
}

bool VLZephanSceneBuilderComponent::pointerIsOnInspectButton() const
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        const auto onButton = under != nullptr && (under == inspectButton.get() || inspectButton->isParentOf (under));

        // A touch counts only while it presses; a mouse or pen by being there.
        if (onButton && (! source.isTouch() || source.isDragging()))
            return true;
    }

    return false;
}

void VLZephanSceneBuilderComponent::positionInspectButton()
{
    auto& pads = *padsPanel;
    auto& button = *inspectButton;

    if (pads.moveMode.get())
    {
        button.setVisible (false);
        return;
    }

    // Moving from the pad onto the button leaves the pad, which must not take the button away.
    if (pointerIsOnInspectButton())
        return;

    const auto hovered = pads.hoveredPad.get();

    if (hovered == -1)
    {
        button.setVisible (false);
        return;
    }

    hoveredPadId = hovered;
    auto* pad = pads.findButton (hovered);
    auto visible = pad != nullptr && (hovered <= 14) && pad->isVisible();

    if (visible && hovered <= sceneBuilderItems::slotCount)
    {
        auto& m = model();
        const auto s = (size_t) (hovered - 1);

        if (pads.mediaMode.get())
        {
            const auto path = m.mediaFiles[s].filePath.get();
            visible = path.isNotEmpty() && path != "/";
        }
        else if (pads.overlayMode.get())
            visible = m.overlays[s].source.get() != MultiLayerSource();
        else
            visible = sceneBuilderItems::hasLayerInUse (m.scenes[s]);
    }

    if (! visible)
    {
        button.setVisible (false);
        return;
    }

    // Centred on the pad's top-right corner.
    const auto corner = pad->getBounds().getTopRight() + pads.getPosition();
    button.setBounds (corner.x - inspectButtonSize / 2, corner.y - inspectButtonSize / 2, inspectButtonSize, inspectButtonSize);
    button.setVisible (true);
}

void VLZephanSceneBuilderComponent::onInspectClicked()
{
    const auto id = hoveredPadId;

    if (id >= 1 && id <= sceneBuilderItems::slotCount)
        onScenePad (id - 1);
    else if (id >= 8 && id <= 13)
        onInputPad (id - 8);
    else if (id == 14)
        mode.set (UIVideoModeType::FadeToBlack);
}

//==============================================================================
bool VLZephanSceneBuilderComponent::isUsableContext (const char* versionText, int profileMask)
{
    if (versionText == nullptr)
        return false;

    const auto version = juce::String (versionText).upToFirstOccurrenceOf (" ", false, false);
    const auto major = version.upToFirstOccurrenceOf (".", false, false).getIntValue();
    const auto minor = version.fromFirstOccurrenceOf (".", false, false).getIntValue();
    const auto atLeast32 = major > 3 || (major == 3 && minor >= 2);
    return atLeast32 && (profileMask & juce::gl::GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}

void VLZephanSceneBuilderComponent::newOpenGLContextCreated()
{
    using namespace juce::gl;
    contextMade = true;
    GLint mask = 0;
    glGetIntegerv (GL_CONTEXT_PROFILE_MASK, &mask);

    if (! isUsableContext (reinterpret_cast<const char*> (glGetString (GL_VERSION)), (int) mask))
    {
        glResourcesReady = false;
        postFallback();
        return;
    }

    auto& preview = videoPanel->getPreview();

    // Shaders that do not build leave nothing to draw the picture with: the preview then says
    // OpenGL is missing, as for a context that is too old.
    if (! preview.initialiseGL())
    {
        preview.releaseGL();
        glResourcesReady = false;
        postFallback();
        return;
    }

    glResourcesReady = true;
}

void VLZephanSceneBuilderComponent::renderOpenGL()
{
    if (! glResourcesReady)
        return;

    // No waiting here: the message thread may be held for this frame. The pacer has already
    // kept it a frame's time after the one before.
    framePacer.frameBegun();
    lastFrameBegunMs = juce::Time::getMillisecondCounterHiRes();
    ++framesBegun;
    videoPanel->getPreview().renderGL();
    framePacer.frameDone();
}

void VLZephanSceneBuilderComponent::openGLContextClosing()
{
    if (glResourcesReady.exchange (false))
        videoPanel->getPreview().releaseGL();
}

void VLZephanSceneBuilderComponent::postFallback()
{
    juce::MessageManager::callAsync ([safe = safeSelf] {
        if (auto* c = safe.getComponent())
            c->useSoftwareFallback();
    });
}

void VLZephanSceneBuilderComponent::useSoftwareFallback()
{
    if (fallbackDone.exchange (true))
        return;

    videoPanel->openGLSupported = false;
    framePacer.stop();
    openGLContext.detach();
    repaint();
}

void VLZephanSceneBuilderComponent::visibilityChanged() { armWatchdogWhenShowing(); }

void VLZephanSceneBuilderComponent::parentHierarchyChanged() { armWatchdogWhenShowing(); }

void VLZephanSceneBuilderComponent::armWatchdogWhenShowing()
{
    if (isShowing() && getPeer() != nullptr)
        watchdog.arm();
}

void VLZephanSceneBuilderComponent::GLContextWatchdog::arm()
{
    if (armed)
        return;

    armed = true;
    startTimer (contextWaitMs);
}

void VLZephanSceneBuilderComponent::GLContextWatchdog::timerCallback()
{
    stopTimer();

    if (! owner.contextMade)
        owner.useSoftwareFallback();
}
