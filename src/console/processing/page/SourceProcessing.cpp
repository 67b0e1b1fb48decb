#include "console/processing/page/SourceProcessing.h"

#include "console/calling/SIPHostControl.h"
#include "console/processing/lists/ChannelPresets.h"
#include "console/processing/lists/EffectsBasicControls.h"
#include "console/processing/lists/HostedProducts.h"
#include "console/processing/lists/ProcessingAdvancedControls.h"
#include "console/processing/lists/ProcessingBasicControls.h"
#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

namespace
{
    constexpr int processingStripHeight = 46;

    void setEnabledAndAlpha (juce::Component& c, bool enabled)
    {
        c.setEnabled (enabled);
        c.setAlpha (enabled ? 1.0f : 0.4f);
    }

    /** The bottom strip's middle third of an area: where the bypass switch sits. */
    juce::Rectangle<int> middleThird (int width, int y, int height)
    {
        return { width / 3, y, juce::jmax (0, width - 2 * (width / 3)), height };
    }
}

SourceProcessing::SourceProcessing (SyncTree* tree, ChannelState& channelRecord, ChannelState& hostedRecord, Property<int>& productId,
                                    VlSyncTypes::FxPresets& presets, sigslot::signal_st<>& clearRequested)
    : device (tree),
      channelProcessing (channelRecord),
      hostedDeviceProcessing (hostedRecord),
      hostedDeviceProductId (productId),
      fxPresets (presets)
{
    setOpaque (false);
    clearConnection = clearRequested.connect ([this] { resetToDefaultPreset(); });
}

SourceProcessing::~SourceProcessing()
{
    clearConnection.disconnect();
    unbindBypass();
}

void SourceProcessing::unbindBypass()
{
    processingOnConnection.disconnect();

    if (bypassButton != nullptr)
        for (auto* record : { &channelProcessing, &hostedDeviceProcessing })
            unbindProperties (record->processingOn, bypassButton->active);
}

void SourceProcessing::bindBypass (ChannelState& record, std::function<void (bool)> onProcessingOnChanged)
{
    bindProperties (record.processingOn, bypassButton->active);
    processingOnConnection = record.processingOn.changed.connect (std::move (onProcessingOnChanged));
}

void SourceProcessing::resetToDefaultPreset()
{
    const auto preset = fxPresets.get (ChannelPresets::defaultPresetId);

    if (preset == nullptr || channel == nullptr)
        return;

    const auto applied = ChannelPresets::applyToChannel (device, *channel, preset->fxPresetContents.getValue(),
                                                         ChannelPresets::defaultPresetId, ChannelPresets::Purpose::reset);
    jassert (applied);   // a default preset with a value of the wrong kind is invalid data and is not applied
    juce::ignoreUnused (applied);
}

//==============================================================================
SourceProcessingVL::SourceProcessingVL (SyncTree* tree, sigslot::signal_st<bool>& leaveAdvanced, sigslot::signal_st<>& clearRequested,
                                        sigslot::signal_st<>& pressedSignal, VlSyncTypes::FxPresets& presets,
                                        Property<ChannelProcessorType>& selectedProcessor, Property<int>& productId,
                                        Property<bool>& inputSelected, Property<InputSourceType>& sourceType, ChannelState& channelRecord,
                                        ChannelState& hostedRecord, Property<bool>& hasProcessing, sigslot::signal_st<bool>& configShown,
                                        Property<VLT2UIMode>& page, sigslot::signal_st<bool>& ringloShown,
                                        SIPUtils::SIPConfigNavigation& navigation, Property<ChannelFXTypes>& selectedEffect,
                                        sigslot::signal_st<bool>& deletePromptShown, sigslot::signal_st<>& deleteConfirmed,
                                        sigslot::signal_st<bool>& overwritePromptShown,
                                        sigslot::signal_st<OverwriteActions>& overwriteRequested, sigslot::signal_st<>& savePresetRequested,
                                        SIPUtils::WebJoinSettings webJoin)
    : SourceProcessing (tree, channelRecord, hostedRecord, productId, presets, clearRequested),
      currentChannel (VlSyncTypes::makeCurrentChannel (tree)),
      inputSourceType (sourceType),
      hostedDeviceHasProcessing (hasProcessing),
      hostedInputSelected (inputSelected),
      pressed (pressedSignal),
      leaveAdvancedRequested (leaveAdvanced),
      configurationShown (configShown),
      pageSelection (page),
      ringloConfigurationShown (ringloShown),
      ringloNavigation (navigation)
{
    processingTab = std::make_unique<ProcessingTab> (viewMode, inputSourceType);
    effectsTab = std::make_unique<BasicTab> (1, viewMode);
    presetsTab = std::make_unique<PresetsTab> (viewMode);
    ringloTab = std::make_unique<RingloTab> (viewMode);
    addPresetButton = std::make_unique<AddPresetButton>();
    addPresetButton->setDescription (juce::translate ("Add preset"));
    padsLink = std::make_unique<GoToTab> ("More Effects on NIMBO Pads");
    ringloLink = std::make_unique<GoToTab> ("Ringlo Configuration");
    hostControl = std::make_unique<SIPHostControl> (tree, webJoin);
    effectsControls = std::make_unique<EffectsBasicControls> (tree, selectedEffect, pressed);
    presetSelector = std::make_unique<PresetSelector> (tree, deletePromptShown, deleteConfirmed, overwritePromptShown, overwriteRequested,
                                                       fxPresets);
    customName = juce::translate ("Custom");
    advancedToggle = std::make_unique<AdvancedToggleButtonVL> (advancedOn);
    bypassButton = std::make_unique<ProcessingBypassButtonVL> (pressed);
    basicControls = std::make_unique<ProcessingBasicControlsVL> (pressed, channelProcessing, hostedDeviceProcessing,
                                                                 hostedDeviceHasProcessing, hostedInputSelected);
    advancedControls = std::make_unique<ProcessingAdvancedControlsVL> (tree, selectedProcessor, pressed, hostedDeviceProductId,
                                                                       hostedInputSelected, channelProcessing, hostedDeviceProcessing,
                                                                       hostedDeviceHasProcessing);

    advancedToggle->addListener (this);
    addAndMakeVisible (*advancedToggle);

    for (auto* child : std::initializer_list<juce::Component*> { bypassButton.get(), basicControls.get(), advancedControls.get(),
                                                                 processingTab.get(), effectsTab.get(), presetsTab.get(), ringloTab.get(),
                                                                 addPresetButton.get(), padsLink.get(), ringloLink.get(),
                                                                 hostControl.get(), effectsControls.get(), presetSelector.get() })
        addChildComponent (*child);

    auto tabAction = [this] (SrcProcMode mode) {
        return [this, mode] {
            pressed();
            setMode (mode);
        };
    };
    processingTab->onClick = tabAction (srcProcProcessing);
    effectsTab->onClick = tabAction (srcProcEffects);
    ringloTab->onClick = tabAction (srcProcRinglo);
    presetsTab->onClick = [this] {
        pressed();

        if (viewMode.get() == srcProcProcessing)
            setMode (srcProcPresets);
        else if (viewMode.get() == srcProcPresets)
            setMode (srcProcProcessing);
    };
    addPresetButton->onClick = [this] { addPreset(); };

    padsLink->addListener (this);
    ringloLink->addListener (this);
    presetSelector->addMouseListener (this, true);
    currentChannel->systemChannelSelected.addListener (this);

    connections.emplace_back (viewMode.changed.connect ([this] (SrcProcMode mode) { applyMode (mode); }));
    connections.emplace_back (advancedOn.changed.connect ([this] (bool) { applyMode (viewMode.get()); }));
    connections.emplace_back (savePresetRequested.connect ([this] { addPreset(); }));

    auto onProductChanged = [this] {
        refreshEnablement();
        applyMode (viewMode.get());
        followCurrentChannel();
        connectToRecord();
    };
    connections.emplace_back (hostedDeviceProductId.changed.connect ([onProductChanged] (int) { onProductChanged(); }));
    connections.emplace_back (hostedInputSelected.changed.connect ([this] (bool) { followCurrentChannel(); }));
    connections.emplace_back (inputSourceType.changed.connect ([this] (InputSourceType) { followCurrentChannel(); }));

    onProductChanged();
    applyMode (srcProcProcessing);
}

SourceProcessingVL::~SourceProcessingVL()
{
    connections.clear();
    currentChannel->systemChannelSelected.removeListener (this);
    presetSelector->removeMouseListener (this);
    padsLink->removeListener (this);
    ringloLink->removeListener (this);
    advancedToggle->removeListener (this);
    unbindBypass();

    for (auto* record : { &channelProcessing, &hostedDeviceProcessing })
        unbindProperties (record->advancedProcessing, advancedOn);
}

ChannelState& SourceProcessingVL::recordInUse() const
{
    return hostedDeviceHasProcessing.get() && hostedInputSelected.get() ? hostedDeviceProcessing : channelProcessing;
}

void SourceProcessingVL::setMode (SrcProcMode mode)
{
    viewMode.set (mode);
}

void SourceProcessingVL::connectToRecord()
{
    unbindBypass();

    for (auto* record : { &channelProcessing, &hostedDeviceProcessing })
        unbindProperties (record->advancedProcessing, advancedOn);

    auto& record = recordInUse();
    bindBypass (record, [this] (bool active) { onProcessingOnChanged (active); });
    bindProperties (record.advancedProcessing, advancedOn);
    onProcessingOnChanged (record.processingOn.get());
}

void SourceProcessingVL::onProcessingOnChanged (bool active)
{
    basicControls->setBypassed (! active);
    advancedControls->setBypassed (! active);
    effectsControls->getEchoButton().setEnabled (active);
    effectsControls->getReverbButton().setEnabled (active);
    effectsControls->setAlpha (active ? 1.0f : 0.4f);
}

void SourceProcessingVL::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel->systemChannelSelected)
        followCurrentChannel();
}

void SourceProcessingVL::followCurrentChannel()
{
    const auto index = currentChannel->systemChannelSelected.getValue();

    // No current channel: the page keeps the last one and its bindings.
    if (index < 0)
        return;

    VlSyncTypes::showChannel (channel, device, index);

    // A channel on the USB host input whose device has processing shows that device's record.
    if ((int) channel->channelInputSource.getValue() == 9 && hostedDeviceHasProcessing.get())
        channel->setChannelIndex (9);

    const auto m = viewMode.get();
    const auto s = (int) inputSourceType.get();

    setEnabledAndAlpha (*this, s != 11);

    if (s > 6 && m == srcProcEffects)
        setMode (srcProcProcessing);
    else
        viewMode.forceSet (m);

    if (s >= 16 && s <= 18)
        setMode (srcProcRinglo);
    else if (m == srcProcRinglo)
        setMode (srcProcProcessing);

    refreshEnablement();
    connectToRecord();
}

void SourceProcessingVL::refreshEnablement()
{
    setEnabledAndAlpha (*advancedToggle, true);
    setEnabledAndAlpha (*presetsTab, true);

    if (! hostedInputSelected.get())
        return;

    const auto p = hostedDeviceProductId.get() & 0xffff;

    if (HostedProducts::hasFixedProcessing (p))
    {
        setEnabledAndAlpha (*advancedToggle, false);
        setEnabledAndAlpha (*presetsTab, false);
    }
    else if (HostedProducts::hasOwnAdvancedMode (p))
    {
        setEnabledAndAlpha (*presetsTab, false);
    }
}

void SourceProcessingVL::applyMode (SrcProcMode m)
{
    const auto a = advancedOn.get();
    const auto s = (int) inputSourceType.get();
    const auto h = hostedDeviceHasProcessing.get() && hostedInputSelected.get()
                && ! HostedProducts::hasOwnAdvancedMode (hostedDeviceProductId.get() & 0xffff);

    basicControls->setVisible (m == srcProcProcessing && ! a);
    advancedControls->setVisible (m == srcProcProcessing && a);
    effectsControls->setVisible (m == srcProcEffects);
    padsLink->setVisible (m == srcProcEffects);
    presetSelector->setVisible (m == srcProcPresets);
    addPresetButton->setVisible (m == srcProcPresets);
    hostControl->setVisible (m == srcProcRinglo);
    ringloLink->setVisible (m == srcProcRinglo);
    processingTab->setVisible (m != srcProcPresets);
    effectsTab->setVisible (m != srcProcPresets && (s < 7 || s == 11));
    ringloTab->setVisible (m != srcProcPresets && s >= 16 && s <= 18);
    presetsTab->setVisible (m == srcProcProcessing || m == srcProcPresets);
    advancedToggle->setVisible (m == srcProcProcessing);
    bypassButton->setVisible ((m == srcProcProcessing || m == srcProcEffects) && ! h);
    resized();
}

void SourceProcessingVL::buttonClicked (juce::Button* button)
{
    pressed();

    if (button == advancedToggle.get())
    {
        auto& record = recordInUse();

        if (! record.advancedProcessing.get())
            record.advancedProcessing.set (true);
        else
            leaveAdvancedRequested (true);
    }
    else if (button == padsLink.get())
    {
        configurationShown (false);
        pageSelection.set ((VLT2UIMode) 3);
    }
    else if (button == ringloLink.get())
    {
        SIPUtils::resetSipConfigNavigation (ringloNavigation);
        ringloConfigurationShown (true);
    }
}

void SourceProcessingVL::addPreset()
{
    pressed();

    if (channel == nullptr)
        return;

    auto preset = ChannelPresets::capture (*channel);
    preset.name = ChannelPresets::makeUniquePresetName (fxPresets, customName);

    if (auto element = fxPresets.getOrAdd (ChannelPresets::nextPresetId (fxPresets)))
        element->fxPresetContents.setValue (preset);

    resized();
}

void SourceProcessingVL::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

void SourceProcessingVL::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto b = juce::jmin (processingStripHeight, h);
    const auto bottomY = h - b;

    presetSelector->setBounds (0, 0, w, h - b);

    const auto t = juce::jmin (processingStripHeight, h - b);
    auto strip = juce::Rectangle<int> (0, 0, w, t);

    if (effectsTab->isVisible())
        effectsTab->setBounds (strip.removeFromRight (juce::jmin (w, (int) ((float) w * 0.5f))));

    if (ringloTab->isVisible())
    {
        const auto r = strip.getWidth();
        ringloTab->setBounds (strip.removeFromLeft (juce::jmin (r, (int) ((float) r * 0.5f))));
    }

    processingTab->setBounds (strip);

    padsLink->setBounds (0, bottomY, w, b);
    ringloLink->setBounds (0, bottomY, w, b);

    const auto leftWidth = juce::jmin (w, (w - 2) / 2);
    const auto rightWidth = juce::jmin (w - leftWidth, (w - 2) / 2);
    presetsTab->setBounds (0, bottomY, leftWidth, b);
    advancedToggle->setBounds (w - rightWidth, bottomY, rightWidth, b);
    addPresetButton->setBounds (w - rightWidth, bottomY, rightWidth, b);
    gapArea = { leftWidth, bottomY, w - rightWidth - leftWidth, b };

    const juce::Rectangle<int> middle (0, t, w, juce::jmax (0, bottomY - t));
    hostControl->setBounds (middle);
    const auto c = juce::jmin (processingStripHeight, middle.getHeight());
    bypassButton->setBounds (middleThird (w, middle.getBottom() - c, c));

    const auto lists = middle.withTrimmedBottom (c);
    basicControls->setBounds (lists);
    advancedControls->setBounds (lists);
    effectsControls->setBounds (lists);
    repaint();
}

void SourceProcessingVL::paint (juce::Graphics& g)
{
    g.setColour (getColour (90));
    g.fillRect (gapArea);
}

//==============================================================================
SourceProcessingPK::SourceProcessingPK (SyncTree* tree, ChannelState& channelRecord, ChannelState& hostedRecord, VlSyncTypes::FxPresets& presets,
                                        sigslot::signal_st<>& clearRequested, Property<int>& source, Property<bool>& leavePrompt,
                                        Property<bool>& mode, Property<int>& productId, Property<ChannelProcessorType>& selectedProcessor)
    : SourceProcessing (tree, channelRecord, hostedRecord, productId, presets, clearRequested),
      sourceType (source),
      leaveAdvancedPrompt (leavePrompt),
      advancedMode (mode)
{
    advancedToggle = std::make_unique<AdvancedToggleButton> (advancedMode);
    bypassButton = std::make_unique<ProcessingBypassButton>();
    basicControls = std::make_unique<ProcessingBasicControlsPK> (sourceType, channelProcessing, hostedDeviceProcessing);
    advancedControls = std::make_unique<ProcessingAdvancedControlsPK> (sourceType, selectedProcessor, channelProcessing,
                                                                       hostedDeviceProcessing, hostedDeviceProductId);
    advancedToggle->addListener (this);
    addAndMakeVisible (*advancedToggle);
    addChildComponent (*bypassButton);
    addChildComponent (*basicControls);
    addChildComponent (*advancedControls);

    connections.emplace_back (sourceType.changed.connect ([this] (int t) {
        const auto& record = t == 6 ? hostedDeviceProcessing : channelProcessing;

        if (advancedMode.get() != record.advancedProcessing.get())
            advancedMode.set (record.advancedProcessing.get());

        connectSignals();
    }));
    connections.emplace_back (hostedDeviceProductId.changed.connect ([this] (int) { connectSignals(); }));
    connections.emplace_back (advancedMode.changed.connect ([this] (bool) { connectSignals(); }));
    connectSignals();
}

SourceProcessingPK::~SourceProcessingPK()
{
    connections.clear();
    advancedToggle->removeListener (this);
    unbindBypass();
}

void SourceProcessingPK::connectSignals()
{
    const auto generation = ++rebindGeneration;

    unbindBypass();
    boundRecord = nullptr;
    basicControls->setVisible (! advancedMode.get());
    advancedControls->setVisible (advancedMode.get());

    const auto t = sourceType.get();
    ChannelState* record = nullptr;

    if (t == 6)
    {
        const auto ownAdvancedMode = HostedProducts::hasOwnAdvancedMode (hostedDeviceProductId.get() & 0xffff);
        setEnabledAndAlpha (*advancedToggle, ownAdvancedMode);
        bypassButton->setVisible (ownAdvancedMode);

        if (! ownAdvancedMode)
        {
            advancedMode.set (true);

            // Forcing the mode ran a whole rebinding of its own: that one stands.
            if (generation != rebindGeneration)
                return;
        }

        record = &hostedDeviceProcessing;
    }
    else if (t >= 0 && t <= 3)
    {
        setEnabledAndAlpha (*advancedToggle, true);
        bypassButton->setVisible (true);
        record = &channelProcessing;
    }
    else
    {
        return;
    }

    bindBypass (*record, [this] (bool active) { onProcessingOnChanged (active); });
    boundRecord = record;
    onProcessingOnChanged (record->processingOn.get());
}

void SourceProcessingPK::onProcessingOnChanged (bool active)
{
    basicControls->setBypassed (! active);
    advancedControls->setBypassed (! active);
}

void SourceProcessingPK::buttonClicked (juce::Button* button)
{
    if (button != advancedToggle.get())
        return;

    if (! advancedMode.get())
        advancedMode.set (true);
    else if (sourceType.get() == 6)
        advancedMode.set (false);
    else
        leaveAdvancedPrompt.set (true);
}

void SourceProcessingPK::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto title = juce::jmin (processingStripHeight, h);
    titleBar = { 0, 0, w, title };

    const auto rest = h - title;
    const auto switchHeight = juce::jmin (processingStripHeight, rest);
    advancedToggle->setBounds (0, h - switchHeight, w, switchHeight);

    const juce::Rectangle<int> middle (0, title, w, rest - switchHeight);
    const auto c = juce::jmin (processingStripHeight, middle.getHeight());
    bypassButton->setBounds (middleThird (w, middle.getBottom() - c, c));
    basicControls->setBounds (middle.withTrimmedBottom (c));
    advancedControls->setBounds (middle.withTrimmedBottom (c));
    repaint();
}

void SourceProcessingPK::paint (juce::Graphics& g)
{
    const auto bar = titleBar.toFloat();
    juce::Path outline;
    outline.addRoundedRectangle (bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(), 4.0f, 4.0f, true, true, false, false);
    g.setGradientFill (processingButtonGradient (bar, false));
    g.fillPath (outline);
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawText (juce::translate ("Processing"), titleBar, juce::Justification::centred, true);
}
