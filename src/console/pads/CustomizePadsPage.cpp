#include "console/pads/CustomizePadsPage.h"

#include "console/pads/PadFileDrops.h"

#include "engine/PadAssigner.h"
#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleArrays.h"
#include "model/EffectsParameters.h"
#include "model/tables/ConsoleProductIds.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    using Pad = VlSyncTypes::Pad;

    /** Calling from a pad needs the console's calling features of firmware 1.6.0. */
    constexpr int firstQuickdialFirmware = 0x010600;

    juce::String padNumber (int index) { return juce::String (index + 1); }

    std::unique_ptr<juce::Drawable> warningIcon()
    {
        auto icon = VelmaroResources::createDrawable ("pads/change-warning.svg");

        if (icon != nullptr)
            icon->replaceColour (juce::Colour (0xffd12a2au), getColour (118));

        return icon;
    }
}

CustomizePadsPage::CustomizePadsPage (VlSyncTypes::SoundPads& padArray, Property<int>& selected, juce::AudioFormatManager& formats,
                                      ConsoleHandle s, Property<DeviceUID>& key, HidDevices& hid, PadAssigner& assigner,
                                      Property<int>& popupType, SyncTree& tree, Property<bool>& accessible, Property<bool>* presenter,
                                      sigslot::signal_st<bool>& overlay, SyncProperty<int>& bank, FilePlayer& filePlayer,
                                      sigslot::signal_st<>& stopPreview, int perBank, bool streamerInput)
    : pads (padArray),
      selectedPadIndex (selected),
      formatManager (formats),
      records (s),
      deviceKey (key),
      hidDevices (hid),
      padAssigner (assigner),
      selectedEffect (popupType),
      syncTree (tree),
      pageAccessible (accessible),
      presenterMode (presenter),
      overlayShown (overlay),
      selectedBank (bank),
      player (filePlayer),
      stopPreviewSignal (stopPreview),
      padsPerBank (perBank),
      streamerEffectInput (streamerInput)
{
    clearDialog = std::make_unique<VLDialogPopup> (0, &pageAccessible);
    transferOverlay = std::make_unique<PadsModeOverlay> (records, deviceKey);
    soundPage = std::make_unique<PadsSoundPage> (pads, selectedPadIndex, formatManager, records, deviceKey, padAssigner,
                                                 replaceRequested, fileDropsEnabled, pendingAssignmentPad);
    midiPage = std::make_unique<PadsMidiPage> (pads, selectedPadIndex);
    quickdialPage = std::make_unique<PadsSipPage> (syncTree, pads, selectedPadIndex);

    for (int type = 1; type <= 5; ++type)
        tabs[(size_t) (type - 1)] = std::make_unique<PadTypeTab> (type, selectedPadIndex, pads);

    presentationLabel = std::make_unique<MultilineLabel>();
    phoneBook = std::make_unique<VlSyncTypes::SIPPhoneBookEntries> (&syncTree);
    changeTypeDialog = std::make_unique<VLDialogPopup> (0, &pageAccessible);
    replaceDialog = std::make_unique<VLDialogPopup> (2, &pageAccessible);

    const auto kind = deviceKey.get().kind;

    if (kind == DeviceKind::mainConsole || kind == DeviceKind::compactConsole || kind == DeviceKind::streamerConsole)
    {
        auto& state = records.stateOf (deviceKey.get());
        connections.emplace_back (state.transferMode.changed.connect ([this] (TransferModeType m) { onTransferModeChanged (m); }));
        onTransferModeChanged (state.transferMode.get());
        checkQuickdialSupport();
    }

    addChildComponent (*soundPage);
    addChildComponent (*midiPage);
    presentationLabel->setText (juce::translate ("Presentation Mode is enabled.\nDisable for regular NIMBO Pad functionality."));
    presentationLabel->setFontPointHeight (16.0f);
    presentationLabel->setMaximumLines (2);
    presentationLabel->setJustification (juce::Justification::centred);
    addChildComponent (*presentationLabel);

    setupDialogs();
    addChildComponent (*transferOverlay);

    connections.emplace_back (selectedPadIndex.changed.connect ([this] (int i) {
        followSelectedPadType (i);
        selectedPadChanged (i);
    }));
    connections.emplace_back (padFileDropped.connect ([this] (std::pair<int, juce::String> d) { onPadFileDropped (std::move (d)); }));
    connections.emplace_back (replaceRequested.connect ([this] (std::function<void()> a) { onReplaceRequested (std::move (a)); }));

    // Only the ending counts: a report at the start would let the pending pad go before the
    // assignment is known to have worked. A request refused at once says so when it starts.
    connections.emplace_back (padAssigner.finished.connect ([this] (PadAssigner::State st) { onAssignerReport ((int) st); }));
    connections.emplace_back (padAssigner.started.connect ([this] (PadAssigner::State st) {
        if (st == PadAssigner::failed)
            onAssignerReport ((int) st);
    }));

    pads.addListener (this);

    for (auto& tab : tabs)
    {
        tab->addListener (this);

        if (tab->type <= 4)
            addAndMakeVisible (*tab);
    }

    connections.emplace_back (transferOverlay->visibilityRequested.connect ([this] (bool v) { applyOverlayAccessibility (v); }));

    for (auto* dialog : { clearDialog.get(), changeTypeDialog.get(), replaceDialog.get() })
    {
        connections.emplace_back (dialog->visibilityRequest.connect ([this] (bool v) {
            if (transferOverlay->isVisible())
                return;

            applyOverlayAccessibility (v);

            if (pageAccessible.get() == v)
                pageAccessible.set (! v);
        }));
    }

    connections.emplace_back (overlayShown.connect ([this] (bool v) { setAccessible (! v); }));
    connections.emplace_back (pageAccessible.changed.connect ([this] (bool v) { setAccessible (v); }));
    connections.emplace_back (effectPreviewRequest.changed.connect ([this] (std::pair<int, bool> r) { onEffectPreviewRequest (r); }));
    selectedBank.addPriorityListener (this);

    followSelectedPadType (selectedPadIndex.get());
    updateVisiblePage();
}

CustomizePadsPage::~CustomizePadsPage()
{
    connections.clear();
    followSelectedPadType (-1);
    bankClickConnection.disconnect();
    pads.removeListener (this);
    selectedBank.removeListener (this);

    removeAllChildren();
    replaceDialog.reset();
    changeTypeDialog.reset();
    phoneBook.reset();
    presentationLabel.reset();

    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
        it->reset();

    quickdialPage.reset();
    midiPage.reset();
    mixerPage.reset();
    effectPage.reset();
    soundPage.reset();
    transferOverlay.reset();
    clearDialog.reset();
    bankPanel.reset();
}

void CustomizePadsPage::setupDialogs()
{
    auto& clear = *clearDialog->component;
    clear.setContentComponent (VelmaroResources::createDrawable ("pads/eraser.svg"));
    clear.setTitle (juce::translate ("Are you sure you want\nto clear this pad?"));
    clear.setMessage (juce::translate ("This cannot be undone"));
    clear.setNumButtons (2);
    clear.setFirstButtonText (juce::translate ("Yes! Clear the Pad."));
    clear.setSecondButtonText (juce::translate ("Cancel"));
    clear.setFirstButtonStyle (getColour (114));
    clear.setSecondButtonStyle (getColour (2));
    clear.setFirstButtonCallback ([this] { clearSelectedPad(); });

    auto& change = *changeTypeDialog->component;
    change.setContentComponent (warningIcon());
    change.setTitle (juce::translate ("Changing the pad type will\noverwrite this pad."));
    change.setMessage (juce::translate ("This cannot be undone"));
    change.setNumButtons (2);
    change.setFirstButtonText (juce::translate ("Yes! Overwrite the Pad."));
    change.setSecondButtonText (juce::translate ("Cancel"));
    change.setFirstButtonStyle (getColour (114));
    change.setSecondButtonStyle (getColour (2));

    auto& replace = *replaceDialog->component;
    replace.setTitle (juce::translate ("Replace NIMBO Pad?"));
    replace.setMessage (juce::translate ("(this cannot be undone)"));
    replace.setNumButtons (2);
    replace.setFirstButtonText (juce::translate ("Replace"));
    replace.setSecondButtonText (juce::translate ("Cancel"));
    replace.setFirstButtonStyle (getColour (116));
    replace.setSecondButtonStyle (getColour (2));

    for (auto* dialog : { clearDialog.get(), changeTypeDialog.get(), replaceDialog.get() })
        addChildComponent (*dialog);
}

//==============================================================================
void CustomizePadsPage::addBankPanel (std::unique_ptr<PadBankPanel> panel)
{
    bankPanel = std::move (panel);
    addAndMakeVisible (*bankPanel, 0);
    bankClickConnection = bankPanel->padClicked.connect ([this] (int i) { onBankPadClicked (i); });

    // The panel follows the overlay from now on; tell it where things stand.
    transferOverlay->visibilityRequested (transferOverlay->isVisible());
}

void CustomizePadsPage::addTypePages (std::unique_ptr<PadsFXPage> effects, std::unique_ptr<PadsMixerPage> mixer, bool withQuickdials)
{
    effectPage = std::move (effects);
    mixerPage = std::move (mixer);

    // Below the tabs, the overlay and the dialogs.
    addChildComponent (*effectPage, 0);
    addChildComponent (*mixerPage, 0);

    if (withQuickdials)
        addChildComponent (*quickdialPage, 0);

    updateVisiblePage();
}

void CustomizePadsPage::raiseOverlays()
{
    // The dialogs over everything the page shows, and the transfer overlay over them.
    for (auto* c : std::initializer_list<juce::Component*> { presentationLabel.get(), clearDialog.get(), changeTypeDialog.get(),
                                                             replaceDialog.get(), transferOverlay.get() })
        c->toFront (false);
}

void CustomizePadsPage::setTransferTexts (const juce::String& message, const juce::String& description)
{
    transferOverlay->setMessage (message);
    transferOverlay->setContinueDescription (description);
}

void CustomizePadsPage::checkQuickdialSupport()
{
    const auto info = hidDevices.getDeviceInfo (deviceKey.get().id);

    if (! info.has_value())
        return;

    const auto firmware = (info->versionMajor << 16) | (info->versionMinor << 8) | info->versionPatch;
    quickdialsSupported = ! ConsoleProductIds::isStreamerConsole (info->productId) && firmware >= firstQuickdialFirmware;
}

int CustomizePadsPage::getNumVisibleTabs() const
{
    int n = 0;

    for (auto& tab : tabs)
        n += tab->isVisible() && tab->getParentComponent() == this ? 1 : 0;

    return n;
}

juce::Component* CustomizePadsPage::getTypePage (int type) const
{
    switch (type)
    {
        case Pad::padTypeSound: return soundPage.get();
        case Pad::padTypeEffect: return effectPage.get();
        case Pad::padTypeMixer: return mixerPage.get();
        case Pad::padTypeTrigger: return midiPage.get();
        case Pad::padTypeRinglo: return quickdialPage.get();
        default: return nullptr;
    }
}

std::shared_ptr<VlSyncTypes::Pad> CustomizePadsPage::selectedPad() const
{
    return pads.get (selectedPadIndex.get());
}

void CustomizePadsPage::followSelectedPadType (int padIndex)
{
    if (followedPad != nullptr)
        followedPad->padType.removeListener (&padTypeFollower);

    followedPad = pads.get (padIndex);

    if (followedPad != nullptr)
        followedPad->padType.addListener (&padTypeFollower);
}

void CustomizePadsPage::reannounceSelection()
{
    const auto value = selectedPadIndex.get();
    selectedPadIndex.changing (value);
    selectedPadIndex.changed (value);
}

//==============================================================================
void CustomizePadsPage::updateVisiblePage()
{
    const auto index = selectedPadIndex.get();
    const auto pad = pads.get (index);
    const int type = pad != nullptr ? (int) pad->padType.getValue() : 0;

    if (bankPanel != nullptr)
    {
        bankPanel->setNameEditable (pad != nullptr && type != 0);
        bankPanel->rebuildPadButtons();
    }

    const auto bank = bankPanel != nullptr ? bankPanel->getShownBank() : selectedBank.getValue();
    const bool outside = bank != index / padsPerBank;
    const bool shown = pad != nullptr && ! outside;

    for (int t = 1; t <= 5; ++t)
        if (auto* page = getTypePage (t))
            page->setVisible (shown && type == t);

    for (auto& tab : tabs)
        tab->setEnabled (shown && type != 0);

    presentationLabel->setVisible (false);
    setDescription ({});
    repaint();
}

void CustomizePadsPage::selectedPadChanged (int padIndex)
{
    updateVisiblePage();

    const auto pad = pads.get (padIndex);

    if (pad != nullptr && pad->padType.getValue() == Pad::padTypeEffect)
        effectPreviewRequest.set ({ padIndex, true });
    else
        effectPreviewRequest.set ({ effectPreviewRequest.get().first, false });
}

void CustomizePadsPage::buttonClicked (juce::Button* button)
{
    auto* tab = dynamic_cast<PadTypeTab*> (button);

    if (tab == nullptr)
        return;

    const auto pad = selectedPad();
    const int current = pad != nullptr ? (int) pad->padType.getValue() : Pad::padTypeSound;
    const bool hasContent = pad != nullptr && (current != Pad::padTypeSound || pad->padFilePath.getValue().isNotEmpty());
    const int kind = tab->type;

    if (kind == current)
        return;

    if (kind == Pad::padTypeSound || hasContent)
    {
        changeTypeDialog->component->setFirstButtonCallback ([this, kind] { setPadType (kind); });
        changeTypeDialog->visibilityRequest (true);
    }
    else if (pad != nullptr)
    {
        setPadType (kind);
    }
}

void CustomizePadsPage::setPadType (int kind)
{
    const auto i = selectedPadIndex.get();

    if (auto old = pads.get (i))
    {
        if (old->padType.getValue() == Pad::padTypeEffect)
        {
            // The values reach the tree when the temporary set goes (its properties write what
            // is still pending as they are destroyed).
            VlSyncTypes::PadEffects effects (&syncTree);

            if (auto e = effects.get (i))
                e->resetToDefaults();
        }

        padAssigner.clearPad (deviceKey.get(), i);
        pads.remove (i);
    }

    auto pad = pads.getOrAdd (i);
    pad->padIdx.setValue (i);
    pad->padType.setValue ((Pad::PadTypeIds) kind);

    switch (kind)
    {
        case Pad::padTypeSound:
            pad->padName.setValue (juce::translate ("Sound") + padNumber (i));
            pad->padEnvStart.setValue (0.0);
            pad->padEnvStop.setValue (1.0);
            pad->padEnvFadeIn.setValue (0.0);
            pad->padEnvFadeOut.setValue (1.0);
            break;

        case Pad::padTypeEffect:
            pad->padName.setValue (juce::translate ("Effect") + padNumber (i));
            pad->padEffectInput.setValueNow (streamerEffectInput ? 7 : 0);
            pad->padEffectTriggerMode.setValueNow (Pad::triggerModeLatching);
            break;

        case Pad::padTypeMixer: pad->padName.setValue (juce::translate ("Mixer") + padNumber (i)); break;
        case Pad::padTypeTrigger: pad->padName.setValue (juce::translate ("Trigger") + padNumber (i)); break;
        case Pad::padTypeRinglo: pad->padName.setValue (juce::translate ("Ringlo") + padNumber (i)); break;
        default: break;
    }

    // The removal deselected the pad: select it again, and make every page rebind to the new
    // record even when the index did not change.
    selectedPadIndex.set (i);
    reannounceSelection();

    if (kind == Pad::padTypeRinglo)
        updateQuickdialPadName();
}

void CustomizePadsPage::resetPadToSound (int padIndex)
{
    auto pad = pads.getOrAdd (padIndex);
    pad->padIdx.setValue (padIndex);
    pad->padType.setValue (Pad::padTypeSound);
    pad->padEnvStart.setValue (0.0);
    pad->padEnvStop.setValue (1.0);
    pad->padEnvFadeIn.setValue (0.0);
    pad->padEnvFadeOut.setValue (1.0);
    pad->padName.setValue (juce::translate ("Sound") + " " + padNumber (padIndex));
}

void CustomizePadsPage::updateQuickdialPadName()
{
    const auto pad = selectedPad();

    if (pad == nullptr || pad->padType.getValue() != Pad::padTypeRinglo)
        return;

    const auto entry = pad->padSIPPhoneBookEntry.getValue();

    if (entry != -1 && phoneBook->size() > 0 && phoneBook->contains (entry))
        pad->padName.setValue (phoneBook->get (entry)->entryName.getValue());
    else
        pad->padName.setValue (juce::translate ("Ringlo") + padNumber (selectedPadIndex.get()));
}

void CustomizePadsPage::clearSelectedPad()
{
    const auto i = selectedPadIndex.get();

    if (pads.contains (i))
    {
        padAssigner.clearPad (deviceKey.get(), i);
        pads.remove (i);
    }

    if (selectedPadIndex.get() != -1)
        selectedPadIndex.set (-1);
}

void CustomizePadsPage::onPadFileDropped (std::pair<int, juce::String> drop)
{
    const auto [i, path] = drop;
    selectedPadIndex.set (i);

    const auto pad = pads.get (i);

    if (pad != nullptr && pad->padFilePath.getValue().isNotEmpty())
    {
        auto& replace = *replaceDialog->component;
        replace.resetCallbacks();
        replace.setFirstButtonCallback ([this, i = i, path = path] {
            // A sound pad keeps its sound until the new one has taken its place; a pad of
            // another type (a custom censor sound) becomes a sound pad first.
            if (const auto p = pads.get (i); p == nullptr || p->padType.getValue() != Pad::padTypeSound)
            {
                clearSelectedPad();
                resetPadToSound (i);
            }

            startAssignment (i, path);
        });
        replaceDialog->visibilityRequest (true);
        return;
    }

    resetPadToSound (i);
    startAssignment (i, path);
    reannounceSelection();
}

void CustomizePadsPage::startAssignment (int padIndex, const juce::String& path)
{
    PadFileDrops::startAssignment (padAssigner, pendingAssignmentPad, deviceKey.get(), padIndex, path);
}

void CustomizePadsPage::onAssignerReport (int state)
{
    const auto p = pendingAssignmentPad.get();

    if (state == PadAssigner::failed)
    {
        selectedPadIndex.set (p);

        // A pad that has a sound keeps it: the assigner lets go of a sound only once its new
        // one is in place. A pad made for this file, still without a sound, goes again.
        if (const auto pad = pads.get (p); pad != nullptr && pad->padFilePath.getValue().isNotEmpty())
            reannounceSelection();
        else
            clearSelectedPad();
    }
    else
    {
        selectedPadIndex.set (p);
        reannounceSelection();
    }

    if (p != -1)
        pendingAssignmentPad.set (-1);
}

void CustomizePadsPage::onEffectPreviewRequest (std::pair<int, bool> request)
{
    const auto [i, on] = request;

    if (i == -1)
        return;

    if (auto pad = pads.get (i))
        pad->padActive.setValueNow (on);

    if (! on)
        effectPreviewRequest.set ({ -1, false });
}

void CustomizePadsPage::onTransferModeChanged (TransferModeType mode)
{
    const bool covered = mode != transferModePadFolderFound;
    transferOverlay->visibilityRequested (covered);

    if (covered && selectedPadIndex.get() != -1)
        selectedPadIndex.set (-1);

    selectedEffect.set (effectNone);
}

void CustomizePadsPage::onReplaceRequested (std::function<void()> action)
{
    auto& replace = *replaceDialog->component;
    replace.resetCallbacks();
    replace.setFirstButtonCallback (std::move (action));
    replaceDialog->visibilityRequest (true);
}

void CustomizePadsPage::onBankPadClicked (int padIndex)
{
    if (! pads.contains (padIndex))
        resetPadToSound (padIndex);

    selectedPadIndex.set (padIndex);
}

void CustomizePadsPage::syncArrayElementRemoved (SyncArray::Indexed<VlSyncTypes::Pad>*, const std::shared_ptr<VlSyncTypes::Pad>& pad)
{
    const auto i = selectedPadIndex.get();

    if (i != -1 && pad != nullptr && pad->padIdx.getValue() == i)
        selectedPadIndex.set (-1);
}

void CustomizePadsPage::presentationModeChanged()
{
    selectedPadIndex.set (-1);
    updateVisiblePage();
}

void CustomizePadsPage::syncPropertyChanged (SyncPropertyBase<int>*)
{
    updateVisiblePage();
}

//==============================================================================
void CustomizePadsPage::applyOverlayAccessibility (bool covered)
{
    for (auto* c : std::initializer_list<juce::Component*> { bankPanel.get(), effectPage.get(), mixerPage.get(), quickdialPage.get(),
                                                             soundPage.get(), midiPage.get() })
        if (c != nullptr)
            c->setAccessible (! covered);

    for (auto& tab : tabs)
        tab->setAccessible (! covered);
}

bool CustomizePadsPage::isPresentationOn() const
{
    return presenterMode != nullptr && presenterMode->get();
}

void CustomizePadsPage::followPresentationMode()
{
    if (presenterMode == nullptr)
        return;

    connections.emplace_back (presenterMode->changed.connect ([this] (bool) { presentationModeChanged(); }));
    presentationModeChanged();
}

bool CustomizePadsPage::showPresentationNotice (int typesCovered)
{
    if (! isPresentationOn())
        return false;

    for (int t = 1; t <= typesCovered; ++t)
        if (auto* page = getTypePage (t))
            page->setVisible (false);

    for (int t = 0; t < typesCovered; ++t)
        tabs[(size_t) t]->setEnabled (false);

    presentationLabel->setVisible (true);
    setDescription (presentationLabel->getText());
    repaint();
    return true;
}

void CustomizePadsPage::resized()
{
    const auto bounds = getLocalBounds();

    for (auto* c : std::initializer_list<juce::Component*> { transferOverlay.get(), clearDialog.get(), changeTypeDialog.get(),
                                                             replaceDialog.get() })
        c->setBounds (bounds);

    const auto w = getWidth(), h = getHeight();
    const auto panelWidth = std::min (w, bankPanelWidth);

    if (bankPanel != nullptr)
        bankPanel->setBounds (w - panelWidth, 0, panelWidth, h);

    const auto left = w - panelWidth;
    tabRow = { 0, 0, left, std::min (h, tabRowHeight) };
    const auto t = tabRow.getHeight();
    contentArea = { 0, t, left, h - t };

    for (auto* page : std::initializer_list<juce::Component*> { soundPage.get(), effectPage.get(), mixerPage.get(), midiPage.get() })
        if (page != nullptr)
            page->setBounds (contentArea);

    const auto noticeTop = std::min (h - t, 169);
    presentationLabel->setBounds (0, t + noticeTop, left, std::min (h - t - noticeTop, 50));
}

void CustomizePadsPage::layoutTabs (int count)
{
    const auto tabWidth = tabRow.getWidth() / count;
    auto row = tabRow;

    for (int i = 0; i < count; ++i)
        tabs[(size_t) i]->setBounds (i == count - 1 ? row : row.removeFromLeft (std::min (row.getWidth(), tabWidth)));
}

void CustomizePadsPage::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));

    if (bankPanel != nullptr)
    {
        const auto b = bankPanel->getBounds().toFloat();
        g.setGradientFill (juce::ColourGradient::vertical (getColour (132), b.getY(), getColour (131), b.getBottom()));
        g.fillRect (b);
    }

    // With no pad of the bank shown selected the area was empty, with no clue what to do.
    if (showsPickAPadHint())
    {
        g.setColour (getColour (64).withMultipliedAlpha (0.6f));
        g.setFont (getFontWithPointHeight (18.0f, false));
        g.drawFittedText (juce::translate ("Select a NIMBO Pad to edit it"), contentArea.reduced (20), juce::Justification::centred, 2);
    }
}

bool CustomizePadsPage::showsPickAPadHint() const
{
    for (int t = 1; t <= 5; ++t)
        if (auto* page = getTypePage (t); page != nullptr && page->isVisible())
            return false;

    return ! presentationLabel->isVisible() && ! transferOverlay->isVisible();
}

//==============================================================================
namespace
{
    juce::String consoleMessage (const juce::String& name)
    {
        return juce::translate ("Your") + " " + name + " " + juce::translate ("will be\n placed into Transfer Mode");
    }
}

template <typename Panel, typename Effects, typename Mixer, typename... PanelFirst>
void CustomizePadsPage::buildChildren (const juce::String& message, const juce::String& description, bool withQuickdials,
                                       PanelFirst&... panelFirst)
{
    setTransferTexts (message, description);
    addBankPanel (std::make_unique<Panel> (panelFirst..., pads, selectedPadIndex, clearDialog->visibilityRequest, selectedBank, records,
                                           deviceKey, formatManager, padFileDropped, fileDropsEnabled, presenterMode,
                                           transferOverlay->visibilityRequested));
    addTypePages (std::make_unique<Effects> (pads, selectedPadIndex, selectedEffect, syncTree),
                  std::make_unique<Mixer> (pads, selectedPadIndex, formatManager, records, deviceKey, padAssigner, pendingAssignmentPad,
                                           player, stopPreviewSignal, syncTree),
                  withQuickdials);
}

void CustomizePadsPageVLT2::build()
{
    buildChildren<PadBankPanelVLT2, PadsFXPageVLT2, PadsMixerPageVLT2> (
        consoleMessage ("Velmaro Tarsen II"), juce::translate ("Continue: Your Velmaro Tarsen 2 will be placed into Transfer Mode."), true);
    tabs[4]->setVisible (quickdialsSupported);
    addChildComponent (*tabs[4]);
    raiseOverlays();
}

void CustomizePadsPageVLT2::resized()
{
    CustomizePadsPage::resized();
    layoutTabs (quickdialsSupported ? 5 : 4);
    tabs[4]->setVisible (quickdialsSupported);
    quickdialPage->setBounds (contentArea);
}

void CustomizePadsPageBrisa::build()
{
    buildChildren<PadBankPanelBrisa, PadsFXPageBrisa, PadsMixerPageBrisa> (
        consoleMessage ("Velmaro Brisa"), juce::translate ("Continue: Your Velmaro Brisa will be placed into Transfer Mode."), true);
    addAndMakeVisible (*tabs[4]);
    raiseOverlays();
}

void CustomizePadsPageBrisa::resized()
{
    CustomizePadsPage::resized();
    layoutTabs (5);
    quickdialPage->setBounds (contentArea);
}

//==============================================================================
template <typename Panel>
void CustomizePadsPageStreamer::buildStreamer()
{
    buildChildren<Panel, PadsFXPagePlektra, PadsMixerPagePlektra> (
        juce::translate ("Your Plektra") + " " + juce::translate ("will be\n placed into Transfer Mode"),
        juce::translate ("Continue: Your Plektra will be placed into Transfer Mode."), false, presentationInfo);
    followPresentationMode();
    raiseOverlays();
}

void CustomizePadsPageStreamer::updateVisiblePage()
{
    if (! showPresentationNotice (typesCovered))
        CustomizePadsPage::updateVisiblePage();
}

void CustomizePadsPageStreamer::selectedPadChanged (int padIndex)
{
    updateVisiblePage();

    if (! isPresentationOn())
        CustomizePadsPage::selectedPadChanged (padIndex);
}

void CustomizePadsPageStreamer::resized()
{
    CustomizePadsPage::resized();
    layoutTabs (4);
}

void CustomizePadsPagePlektra::build()
{
    buildStreamer<PadBankPanelPlektra>();
}

void CustomizePadsPagePlektra_Legacy::build()
{
    buildStreamer<PadBankPanelPlektra_Legacy>();
}
