#include "console/ChanConfigPopup.h"

#include "engine/ApplicationSettings.h"
#include "console/SourceSetup.h"
#include "console/setup/AudioSetupArtwork.h"
#include "console/setup/ChannelColourControls.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/groups/ChannelReads.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/CurrentConsole.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleStateRecords.h"
#include "model/tables/ConsoleProductIds.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <algorithm>

namespace
{
    constexpr int headerHeight = 80;
    constexpr float panelCornerRadius = 8.0f;

    /** The pictures of a source's kind are drawn in white or in a default source colour: every
        one of these becomes the source's colour. */
    std::vector<juce::Colour> recolourableColours()
    {
        std::vector<juce::Colour> colours { getColour (1) };

        for (auto argb : { 0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu })
            colours.emplace_back (argb);

        for (int i = 0; i < numChannelColours; ++i)
            colours.push_back (getChannelColour (i));

        return colours;
    }

    std::unique_ptr<juce::Drawable> telephone() { return VelmaroResources::createDrawable ("pads/telephone.svg"); }
    std::unique_ptr<juce::Drawable> pairBadge (int pair) { return VelmaroResources::createDrawable ("setup/pair-badge-" + juce::String (pair) + ".svg"); }

    std::unique_ptr<juce::DrawableButton> makeArrow (const juce::String& resource, const juce::String& description)
    {
        auto arrow = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);

        if (auto image = VelmaroResources::createDrawable (resource))
            arrow->setImages (image.get());

        arrow->setDescription (juce::translate (description));
        arrow->setSize (22, 22);
        return arrow;
    }

    juce::Rectangle<int> shrunk (juce::Rectangle<int> r, int by)
    {
        return { r.getX() + by, r.getY() + by, juce::jmax (0, r.getWidth() - 2 * by), juce::jmax (0, r.getHeight() - 2 * by) };
    }

    /** Points a channel's source number at another channel, building it only the first time. */
    void showChannelSource (std::unique_ptr<SyncProperty<InputSourceType>>& property, SyncTree& device, int channel)
    {
        if (property != nullptr)
            VlSyncTypes::moveToIndex (*property, channel);
        else
            property = VlSyncTypes::makeChannelInputSource (&device, channel);
    }
}

//==============================================================================
ChanConfigCompBase::ChanConfigCompBase (int panelVariant, SyncTree& tree, const ShownMixer& shown, sigslot::signal_st<bool>& showSignal,
                                        VlSyncTypes::CurrentChannel& current, Property<DeviceUID>& selected, Property<bool>& accessible,
                                        ChannelDialogLinks& dialogLinks)
    : variant (panelVariant),
      device (tree),
      mixer (shown),
      channelConfigShowSignal (showSignal),
      currentChannel (current),
      channelSelected (&tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0),
      boardType (&tree, { ConsoleIds::SYSTEM }, ConsoleIds::boardType, 0),
      selectedDevice (selected),
      pagesAccessible (accessible),
      links (dialogLinks),
      processingFlagA (dialogLinks.properties.sourceIsNine),
      processingFlagB (dialogLinks.properties.hostedKnownProduct)
{
    auto& pe = links.properties;

    closeButton = std::make_unique<CloseWindowButton>();
    closeButton->setSize (34, 34);
    closeButton->setDescription (juce::translate ("Close Channel Configuration"));
    backButton = std::make_unique<BackArrowButton>();
    backButton->setSize (34, 34);
    backButton->setDescription (juce::translate ("Back to Channel Configuration"));
    colourButton = std::make_unique<ColorPickButton> (&device, mixer, currentChannel, colourSignal, channelSourceChanged);
    colourButton->setDescription (juce::translate ("Color Selector"));
    colourSlider = std::make_unique<ColorPickSlider> (&device, mixer, currentChannel, colourSignal);
    previousArrow = makeArrow ("setup/chevron-left.svg", "Previous channel");
    nextArrow = makeArrow ("setup/chevron-right.svg", "Next channel");
    aphexView = std::make_unique<AphexProcessingVL> (processorType, &device, pressed, pe.stereoPan, pe.eqModes,
                                                     pe.sourceIsNine, pe.currentChannelProperties.processing,
                                                     pe.hostedChannelProperties.processing, pe.hostedKnownProduct,
                                                     pe.hostedProduct74);
    effectsView = std::make_unique<ChannelEffects> (&device, fxType);
    overwriteDialog = std::make_unique<VLDialogPopup> (1, &pagesAccessible);

    addAndMakeVisible (*closeButton);
    addChildComponent (*backButton);
    addAndMakeVisible (*colourButton);
    addChildComponent (*aphexView);
    addChildComponent (*effectsView);
    addChildComponent (*previousArrow);
    addChildComponent (*nextArrow);
    addChildComponent (*colourSlider);
    addChildComponent (*overwriteDialog);

    closeButton->onClick = [this] {
        channelConfigShowSignal (false);

        // A console on a host board keeps its selection.
        if (boardType.getValue() != 2)
            currentChannel.systemChannelSelected.setValue (-1);
    };
    backButton->onClick = [this] {
        if (processorType.get() != processorNone)
            processorType.set (processorNone);

        if (fxType.get() != channelFxNone)
            fxType.set (channelFxNone);
    };

    colourButton->addListener (this);
    previousArrow->addListener (this);
    nextArrow->addListener (this);

    auto warning = AudioSetupArtwork::warningSign();

    if (warning != nullptr)
        warning->replaceColour (juce::Colour (0xffd12a2a), getColour (118));

    auto& dialog = *overwriteDialog->component;
    dialog.setContentComponent (std::move (warning));
    dialog.setNumButtons (2);
    dialog.setFirstButtonText ("Overwrite");
    dialog.setSecondButtonText ("Cancel");
    dialog.setFirstButtonStyle (getColour (118));
    dialog.setSecondButtonStyle (getColour (2));
    dialog.setTitle ("Preset name already exists.\nOverwrite?");

    channelSelected.addPriorityListener (this);
    currentChannel.systemChannelSelected.addPriorityListener (this);
    connections.emplace_back (dismissSignal.connect ([this] { colourSlider->setVisible (false); }));

    // One of the two views at a time: choosing a processor leaves the effect, and the reverse.
    connections.emplace_back (processorType.changed.connect ([this] (ChannelProcessorType type) {
        if (type != processorNone)
            clearEffectSelection();
        else
            updateVisibility();
    }));
    connections.emplace_back (fxType.changed.connect ([this] (ChannelFXTypes type) {
        if (type != channelFxNone)
            clearProcessorSelection();
        else
            updateVisibility();
    }));

    if (isActive())
    {
        clearEffectSelection();
        clearProcessorSelection();
    }
}

ChanConfigCompBase::~ChanConfigCompBase()
{
    unbindChannelListeners();
    currentChannel.systemChannelSelected.removeListener (this);
    channelSelected.removeListener (this);
    colourButton->removeListener (this);
    previousArrow->removeListener (this);
    nextArrow->removeListener (this);
    connections.clear();
    removeAllChildren();
}

SourceSetupInputs ChanConfigCompBase::makeSourceSetupInputs()
{
    auto& engine = links.engine;
    auto& pe = links.properties;
    return { SourceBlockReferences::of (&device, pe, *engine.radio),
             *engine.network,
             OutputRoutingTargets { channelConfigShowSignal, links.navigationPage, links.navigationSection, links.navigationTab,
                                    links.routingOutput },
             pe.hostedProductCode,
             pe.hostedProduct26or28,
             pe.currentSourceType,
             pe.currentInputMode,
             pe.currentChannelProperties.inputMicrophoneType,
             *engine.soundPads,
             *engine.selectedBank,
             engine.uiMode,
             links.callingVisibilityRequest,
             links.sipConfigNavigation,
             links.callingInput };
}

void ChanConfigCompBase::finishBuilding (std::unique_ptr<SourceSetupBase> setup, std::unique_ptr<PageDotsBase> dots)
{
    auto& pe = links.properties;
    sourceSetup = std::move (setup);
    processingOverview = std::make_unique<SourceProcessingVL> (
        &device, links.advancedOffPrompt, clearRelay, pressed, *links.engine.fxPresets, processorType,
        pe.hostedProductCode, pe.sourceIsNine, pe.currentSourceType, pe.currentChannelProperties.processing,
        pe.hostedChannelProperties.processing, pe.hostedKnownProduct, channelConfigShowSignal, links.engine.uiMode,
        links.callingVisibilityRequest, links.sipConfigNavigation, fxType, links.presetDeletePrompt, deleteConfirmedRelay,
        overwriteDialog->visibilityRequest, overwriteRequest, savePresetRelay,
        SIPUtils::WebJoinSettings { links.engine.settings->webJoinAddress, links.engine.settings->webJoinHostText });
    pageDots = std::move (dots);

    // Under the header's buttons, the slider and the overwrite question.
    addAndMakeVisible (*pageDots, 0);
    addAndMakeVisible (*processingOverview, 0);
    addAndMakeVisible (*sourceSetup, 0);
    previousArrow->setVisible (true);
    nextArrow->setVisible (true);

    for (auto [from, to] : { std::pair { &links.savePresetRequested, &savePresetRelay }, std::pair { &links.advancedOffConfirmed, &clearRelay },
                             std::pair { &links.presetDeleteConfirmed, &deleteConfirmedRelay } })
    {
        connections.emplace_back (from->connect ([this, relay = to] {
            if (isActive())
                (*relay)();
        }));
    }

    connections.emplace_back (overwriteRequest.connect ([this] (const OverwriteActions& actions) {
        if (! isActive())
            return;

        overwriteDialog->component->setFirstButtonCallback (actions[0]);
        overwriteDialog->component->setSecondButtonCallback (actions[1]);
    }));
    connections.emplace_back (colourSignal.connect ([this] (juce::Colour colour) {
        if (isActive())
            recolour (colour);
    }));
    // Another device on the USB 2 port: back to the overview.
    connections.emplace_back (pe.hostedProductCode.changed.connect ([this] (int) {
        backButton->triggerClick();
        updateVisibility();
    }));

    backButton->triggerClick();
    updateVisibility();
    resized();
}

bool ChanConfigCompBase::isActive() const
{
    return selectedDevice.get().kind == variant;
}

int ChanConfigCompBase::getShownSourceType() const
{
    return shownChannelSource != nullptr ? (int) shownChannelSource->getValue() : -1;
}

ChannelState* ChanConfigCompBase::getShownChannel() const noexcept
{
    auto* records = mixer.get();

    if (records == nullptr || shownChannelIndex < 0 || shownChannelIndex >= (int) records->processing.size())
        return nullptr;

    return &records->processing[(size_t) shownChannelIndex];
}

void ChanConfigCompBase::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &channelSelected)
    {
        if (channelSelected.getValue() != currentChannel.systemChannelSelected.getValue())
            currentChannel.systemChannelSelected.setValue (channelSelected.getValue());

        return;
    }

    followCurrentChannel();
}

void ChanConfigCompBase::followCurrentChannel()
{
    if (! isActive())
        return;

    const auto channel = currentChannel.systemChannelSelected.getValue();

    if (channelSelected.getValue() != channel)
        channelSelected.setValue (channel);

    // No channel: the panel keeps what it shows.
    if (channel < 0 || channel >= VlSyncTypes::numConsoleChannels)
        return;

    unbindChannelListeners();
    showChannelSource (shownChannelSource, device, channel);
    shownChannelIndex = channel;
    bindChannelListeners();
    updateSourceImages();
    updateVisibility();
}

void ChanConfigCompBase::bindChannelListeners()
{
    if (! isActive() || shownChannelSource == nullptr)
        return;

    shownChannelSource->addListener (this);

    // This follows the input type of the channel's source.
    syncPropertyChanged (shownChannelSource.get());
}

void ChanConfigCompBase::unbindChannelListeners()
{
    if (shownChannelSource != nullptr)
        shownChannelSource->removeListener (this);

    inputTypeConnection.disconnect();
}

void ChanConfigCompBase::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    if (! isActive() || shownChannelSource == nullptr)
        return;

    // The pictures follow the input type of the source the channel carries now.
    inputTypeConnection.disconnect();

    if (auto* source = getShownSource())
        inputTypeConnection = source->inputType.changed.connect ([this] (InputModeType) {
            if (isActive())
                updateSourceImages();
        });

    updateSourceImages();
    updateVisibility();
    channelSourceChanged (currentChannel.systemChannelSelected.getValue());
}

void ChanConfigCompBase::stepChannel (int step, std::initializer_list<int> skipped)
{
    const auto current = currentChannel.systemChannelSelected.getValue();
    const auto count = VlSyncTypes::numConsoleChannels;

    // One pass over the channels at most: a console whose channels all lack a source stays.
    for (int k = 1; k <= count; ++k)
    {
        const auto i = ((current + step * k) % count + count) % count;

        if (std::find (skipped.begin(), skipped.end(), i) != skipped.end())
            continue;

        showChannelSource (steppedChannelSource, device, i);

        if ((int) steppedChannelSource->getValue() == -1)
            continue;

        if (processorType.get() != processorNone)
            processorType.set (processorNone);

        if (fxType.get() != channelFxNone)
            fxType.set (channelFxNone);

        if (i != current)
            currentChannel.systemChannelSelected.setValue (i);

        return;
    }
}

void ChanConfigCompBase::buttonClicked (juce::Button* button)
{
    if (button != colourButton.get())
        dismissSignal();

    if (button == previousArrow.get())
        showPreviousChannel();
    else if (button == nextArrow.get())
        showNextChannel();
    else if (button == colourButton.get())
        toggleColourSlider();
}

void ChanConfigCompBase::toggleColourSlider()
{
    if (! isActive())
        return;

    if (colourSlider->isVisible())
    {
        colourSlider->setVisible (false);
        return;
    }

    colourSlider->setVisible (true);
    colourSlider->toFront (true);

    if (auto* source = getShownSource())
        colourSlider->selectColour (source->inputColour.get());
}

void ChanConfigCompBase::clearEffectSelection()
{
    if (! isActive())
        return;

    if (fxType.get() != channelFxNone)
        fxType.set (channelFxNone);

    updateVisibility();
}

void ChanConfigCompBase::clearProcessorSelection()
{
    if (! isActive())
        return;

    if (processorType.get() != processorNone)
        processorType.set (processorNone);

    updateVisibility();
}

void ChanConfigCompBase::mouseDown (const juce::MouseEvent& e)
{
    if (colourSlider->isVisible() && ! colourSlider->getBounds().contains (e.getEventRelativeTo (this).getPosition()))
        dismissSignal();
}

void ChanConfigCompBase::updateVisibility()
{
    if (processorType.get() != processorNone && fxType.get() != channelFxNone)
    {
        processorType.set (processorNone);
        fxType.set (channelFxNone);
    }

    const auto processor = processorType.get();
    const auto fx = fxType.get();
    const auto overview = processor == processorNone && fx == channelFxNone;

    closeButton->setVisible (overview);
    backButton->setVisible (! overview);

    if (sourceSetup != nullptr)
        sourceSetup->setVisible (overview);

    if (processingOverview != nullptr)
        processingOverview->setVisible (overview);

    aphexView->setVisible (processor != processorNone && fx == channelFxNone);
    effectsView->setVisible (processor == processorNone && fx != channelFxNone);

    if (processingFlagA.get() && processingFlagB.get())
    {
        effectsView->setEnabled (false);
        aphexView->setEnabled (true);
    }
    else if (auto* shown = getShownChannel())
    {
        const auto t = getShownSourceType();
        const auto bypassed = ! shown->processingOn.get();
        const auto advanced = shown->advancedProcessing.get();
        const auto digital = (t >= 7 && t <= 10) || (t >= 12 && t <= 15);

        effectsView->setEnabled (t != 11 && ! digital && ! bypassed);
        aphexView->setEnabled (t != 11 && ! bypassed && advanced);
    }

    for (auto* view : std::initializer_list<juce::Component*> { aphexView.get(), effectsView.get() })
        view->setAlpha (view->isEnabled() ? 1.0f : 0.4f);

    repaint();
}

void ChanConfigCompBase::chooseSharedSourceImages (int t, int m)
{
    if (t == 0 || t == 1)
    {
        sourceIcon = AudioSetupArtwork::inputTypeIcon (m);
        badge = AudioSetupArtwork::badge (t + 1);
    }
    else if (t == 4)
    {
        sourceIcon = AudioSetupArtwork::inputTypeIcon (m);
        badge = pairBadge (1);
    }
    else if (t >= 7 && t <= 15)
    {
        sourceIcon = AudioSetupArtwork::sourceIcon (t);
    }
    else if (t >= 16 && t <= 18)
    {
        sourceIcon = telephone();
        badge = AudioSetupArtwork::badge (t - 15);
    }
}

void ChanConfigCompBase::updateSourceImages()
{
    sourceIcon.reset();
    badge.reset();
    const auto* source = getShownSource();
    const auto mode = source != nullptr ? (int) source->inputType.get() : -1;
    chooseSharedSourceImages (getShownSourceType(), mode);
    applySourceImages();
}

void ChanConfigCompBase::applySourceImages()
{
    plainIcon = sourceIcon != nullptr ? sourceIcon->createCopy() : nullptr;
    plainBadge = badge != nullptr ? badge->createCopy() : nullptr;
    const auto* source = getShownSource();
    recolour (source != nullptr ? source->inputColour.get() : getColour (1));
    resized();
}

void ChanConfigCompBase::recolour (juce::Colour colour)
{
    // From the pictures as chosen, so that any earlier colour is replaced too.
    sourceIcon = plainIcon != nullptr ? plainIcon->createCopy() : nullptr;
    badge = plainBadge != nullptr ? plainBadge->createCopy() : nullptr;

    for (auto* drawable : { sourceIcon.get(), badge.get() })
        if (drawable != nullptr)
            for (auto from : recolourableColours())
                drawable->replaceColour (from, colour);

    repaint();
}

bool ChanConfigCompBase::hasBadgeArea (int t) const
{
    return t == 0 || t == 1 || t == 4 || (t >= 16 && t <= 18);
}

void ChanConfigCompBase::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton->setBounds (21, 11, 34, 34);
    backButton->setBounds (21, 11, 34, 34);
    overwriteDialog->setBounds (0, 0, w, h);
    colourButton->setBounds (w - 82, 10, 62, 34);
    colourSlider->setBounds (w - 532, 44, 512, 35);

    const auto x0 = (w - 173) / 2;
    const auto dotsWidth = w - 2 * x0;

    if (pageDots != nullptr)
        pageDots->setBounds (x0, 63, dotsWidth, 7);

    previousArrow->setBounds (x0 + 27, 24, 22, 22);
    nextArrow->setBounds (x0 + dotsWidth - 49, 24, 22, 22);

    effectsView->setBounds (0, headerHeight, w, h - headerHeight);
    const auto aphexX = (w - 760) / 2;
    aphexView->setBounds (aphexX, headerHeight, w - 2 * aphexX, juce::jmin (335, h - headerHeight));

    const auto inner = juce::Rectangle<int> (40, headerHeight, juce::jmax (0, w - 77), juce::jmax (0, h - headerHeight - 24));
    sourceSetupArea = inner.withWidth (juce::jmin (344, inner.getWidth()));
    processingArea = inner.withTrimmedLeft (juce::jmax (0, inner.getWidth() - 344));

    if (sourceSetup != nullptr)
        sourceSetup->setBounds (sourceSetupArea);

    if (processingOverview != nullptr)
        processingOverview->setBounds (processingArea);

    const auto t = getShownSourceType();
    const juce::Rectangle<int> area (w / 2 - 42, 2, 85, 60);
    badgeArea = {};
    sourceIconArea = area;

    if (hasBadgeArea (t))
    {
        badgeArea = shrunk (area.withWidth (42), 5);
        sourceIconArea = shrunk (area.withTrimmedLeft (42), 5);
    }
    else if ((t >= 7 && t <= 15) || (variant == 2 && t == 2))
    {
        sourceIconArea = shrunk (area, 7);
    }

    repaint();
}

void ChanConfigCompBase::paint (juce::Graphics& g)
{
    if (! isActive())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (137), 0.0f, getColour (138), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, panelCornerRadius);

    if (processorType.get() == processorNone && fxType.get() == channelFxNone)
    {
        g.setColour (getColour (91));
        g.fillRoundedRectangle (sourceSetupArea.toFloat(), 4.6f);
        g.fillRoundedRectangle (processingArea.toFloat(), 4.6f);
    }

    if (sourceIcon != nullptr && ! sourceIconArea.isEmpty())
        sourceIcon->drawWithin (g, sourceIconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (badge != nullptr && ! badgeArea.isEmpty())
        badge->drawWithin (g, badgeArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ChanConfigVLT2::ChanConfigVLT2 (SyncTree& tree, const ShownMixer& shown, sigslot::signal_st<bool>& showSignal,
                                VlSyncTypes::CurrentChannel& current,
                                Property<DeviceUID>& selected, Property<bool>& accessible, ChannelDialogLinks& dialogLinks)
    : ChanConfigCompBase (1, tree, shown, showSignal, current, selected, accessible, dialogLinks)
{
    auto inputs = makeSourceSetupInputs();
    finishBuilding (std::make_unique<SourceSetupVLT2> (tree, dismissSignal, dialogLinks.properties.currentColour, colourSignal, inputs),
                    std::make_unique<PageDotsVLT2> (&tree, shown, current, colourSignal, channelSourceChanged));
}

void ChanConfigVLT2::updateSourceImages()
{
    sourceIcon.reset();
    badge.reset();
    const auto t = getShownSourceType();
    const auto* source = getShownSource();
    const auto mode = source != nullptr ? (int) source->inputType.get() : -1;

    // Inputs 3 and 4 are microphone inputs like 1 and 2; pairs 2+3 and 3+4 like 1+2.
    if (t == 2 || t == 3)
    {
        sourceIcon = AudioSetupArtwork::inputTypeIcon (mode);
        badge = AudioSetupArtwork::badge (t + 1);
    }
    else if (t == 5 || t == 6)
    {
        sourceIcon = AudioSetupArtwork::inputTypeIcon (mode);
        badge = pairBadge (t - 3);
    }
    else
    {
        chooseSharedSourceImages (t, mode);
    }

    applySourceImages();
}

bool ChanConfigVLT2::hasBadgeArea (int t) const
{
    return ChanConfigCompBase::hasBadgeArea (t) || (t >= 2 && t <= 6);
}

void ChanConfigVLT2::showPreviousChannel()
{
    stepChannel (-1, {});
}

void ChanConfigVLT2::showNextChannel()
{
    stepChannel (1, {});
}

//==============================================================================
ChanConfigBrisa::ChanConfigBrisa (SyncTree& tree, const ShownMixer& shown, sigslot::signal_st<bool>& showSignal,
                                  VlSyncTypes::CurrentChannel& current,
                                  Property<DeviceUID>& selected, Property<bool>& accessible, ChannelDialogLinks& dialogLinks)
    : ChanConfigCompBase (2, tree, shown, showSignal, current, selected, accessible, dialogLinks)
{
    auto inputs = makeSourceSetupInputs();
    finishBuilding (std::make_unique<SourceSetupBrisa> (tree, dismissSignal, dialogLinks.properties.currentColour, colourSignal, inputs),
                    std::make_unique<PageDotsBrisa> (&tree, shown, current, colourSignal, channelSourceChanged));
}

void ChanConfigBrisa::updateSourceImages()
{
    sourceIcon.reset();
    badge.reset();
    const auto t = getShownSourceType();
    const auto* source = getShownSource();
    const auto mode = source != nullptr ? (int) source->inputType.get() : -1;

    // Input 2 is the headset; inputs 3, 5 and 6 do not exist on this console.
    if (t == 2)
        sourceIcon = AudioSetupArtwork::whiteHeadset();
    else if (t != 3 && t != 5 && t != 6)
        chooseSharedSourceImages (t, mode);

    applySourceImages();
}

void ChanConfigBrisa::showPreviousChannel()
{
    stepChannel (-1, { 4, 5 });
}

void ChanConfigBrisa::showNextChannel()
{
    stepChannel (1, { 4, 5 });
}

//==============================================================================
ChanConfigPopup::ChanConfigPopup (SyncTree& tree, ConsoleHandle consoleRecords, HidDevices& devices, CurrentConsole& console,
                                  Property<bool>& accessible, sigslot::signal_st<bool>& showSignal, ChannelDialogLinks dialogLinks)
    : juce::DialogWindow ("Channel Configuration", getColour (3), true, false, 1.0f),
      device (tree),
      consoles (consoleRecords),
      hidDevices (devices),
      selectedDevice (console.followedKey()),
      pagesAccessible (accessible),
      channelConfigShowSignal (showSignal),
      links (dialogLinks),
      currentChannel (VlSyncTypes::makeCurrentChannel (&tree))
{
    setOpaque (false);
    setTitleBarHeight (0);
    setDraggable (false);
    setResizable (false, false);
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::transparentBlack);

    connections.emplace_back (channelConfigShowSignal.connect ([this] (bool shown) {
        if (pagesAccessible.get() == shown)
            pagesAccessible.set (! shown);

        // Shown for the channel the console has selected now, even when it was selected before.
        if (shown && content != nullptr)
            content->followCurrentChannel();

        setVisible (shown);

        if (shown)
            toFront (true);
    }));
    connections.emplace_back (console.moved.connect ([this, &console] { checkDevice (console.heldConsole (hidDevices)); }));
    checkDevice (console.heldConsole (hidDevices));
}

ChanConfigPopup::~ChanConfigPopup()
{
    connections.clear();
    removeAllChildren();
    compactPanel.reset();
    mainPanel.reset();
}

ChanConfigVLT2& ChanConfigPopup::getMainPanel()
{
    if (mainPanel == nullptr)
    {
        mainPanel = std::make_unique<ChanConfigVLT2> (device, shownMixer, channelConfigShowSignal, *currentChannel, selectedDevice, pagesAccessible, links);
        adoptPanel (*mainPanel);
    }

    return *mainPanel;
}

ChanConfigBrisa& ChanConfigPopup::getCompactPanel()
{
    if (compactPanel == nullptr)
    {
        compactPanel = std::make_unique<ChanConfigBrisa> (device, shownMixer, channelConfigShowSignal, *currentChannel, selectedDevice, pagesAccessible, links);
        adoptPanel (*compactPanel);
    }

    return *compactPanel;
}

void ChanConfigPopup::adoptPanel (juce::Component& panel)
{
    // The main console's panel below the compact one's, whichever comes first.
    const auto below = &panel == mainPanel.get() && compactPanel != nullptr ? getIndexOfChildComponent (compactPanel.get()) : -1;
    juce::Component::addChildComponent (panel, below);
    resized();
}

void ChanConfigPopup::checkDevice (const HeldConsole& held)
{
    const auto panels = [this] { return std::array<ChanConfigCompBase*, 2> { mainPanel.get(), compactPanel.get() }; };

    // The colour slider open over the last console's channel goes with it.
    for (auto* panel : panels())
        if (panel != nullptr)
            panel->dismissSignal();

    if (held.mixer == nullptr)
    {
        // No main or compact console in a slot under the key (none, another kind of device, a
        // console to be updated first): the records of the last one are no one's to show.
        shownMixer.clear();
        channelConfigShowSignal (false);
        return;
    }

    // The panel shows the records of the console selected now, before it shows its channel.
    shownMixer.show (*held.mixer);
    content = held.isMainConsole() ? static_cast<ChanConfigCompBase*> (&getMainPanel()) : &getCompactPanel();

    for (auto* panel : panels())
        if (panel != nullptr)
            panel->setVisible (panel == content);

    content->followCurrentChannel();
    resized();
}

void ChanConfigPopup::resized()
{
    const auto x = (getWidth() - panelWidth) / 2;
    const auto y = (getHeight() - panelHeight) / 2;

    for (auto* panel : { static_cast<juce::Component*> (mainPanel.get()), static_cast<juce::Component*> (compactPanel.get()) })
        if (panel != nullptr)
            panel->setBounds (x, y, panelWidth, panelHeight);
}

void ChanConfigPopup::paint (juce::Graphics& g)
{
    // The shown panel paints all of its bounds opaque but its rounded corners: the backdrop
    // under the rest would be painted over at once (the panel is repainted whole at every step
    // through the channels).
    if (content != nullptr && content->isVisible() && content->isActive())
        for (auto covered : getOpaquePanelArea (content->getBounds()))
            g.excludeClipRegion (covered);

    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}

juce::RectangleList<int> ChanConfigPopup::getOpaquePanelArea (juce::Rectangle<int> panelBounds)
{
    const auto inner = panelBounds.reduced (1);
    const auto corner = (int) panelCornerRadius;
    juce::RectangleList<int> area (inner.reduced (corner, 0));
    area.add (inner.reduced (0, corner));
    return area;
}

void ChanConfigPopup::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto panel = juce::Rectangle<int> ((getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight);

    if (! panel.contains (position))
    {
        for (auto* built : { static_cast<ChanConfigCompBase*> (mainPanel.get()), static_cast<ChanConfigCompBase*> (compactPanel.get()) })
            if (built != nullptr)
                built->dismissSignal();
    }
}

void ChanConfigPopup::closeButtonPressed()
{
}
