#include "console/SourceSetup.h"

#include "console/calling/SIPCallingDisplay.h"
#include "console/setup/ChanPadsDisplay.h"
#include "console/setup/SourceBlockMic.h"
#include "engine/groups/ChannelReads.h"

namespace
{
    /** The digital blocks, in building order. */
    constexpr int digitalSources[] { 10, 7, 8, 12, 13, 14, 15 };
}

SourceSetupBase::SourceSetupBase (SyncTree& syncTree, sigslot::signal_st<>& dismiss, Property<juce::Colour>& sourceColour,
                                  sigslot::signal_st<juce::Colour>& colour, const juce::String& displayName, const SourceSetupInputs& in)
    : tree (syncTree),
      dismissSignal (dismiss),
      colourSignal (colour),
      inputs (in),
      currentChannel (VlSyncTypes::makeCurrentChannel (&syncTree))
{
    for (auto source : digitalSources)
        digitalBlocks.push_back (std::make_unique<SourceBlockDigital> (inputs.blocks, source, inputs.network, displayName, inputs.routing));

    usb2Block = std::make_unique<SourceBlockUSB2> (inputs.blocks, inputs.hostedProductCode, colourSignal, inputs.network, displayName,
                                                   inputs.routing, inputs.hostedProduct26or28);
    callingDisplay = std::make_unique<SIPCallingDisplay> (&tree, inputs.sipConfigNavigation, inputs.callingVisibilityRequest, inputs.callingInput);

    for (auto& block : digitalBlocks)
        addBlock (*block);

    addBlock (*usb2Block);
    // A press on a call is no press beside the dialog's pop-up parts.
    addChildComponent (*callingDisplay);

    currentChannel->systemChannelSelected.addListener (this);
    colourConnection = sourceColour.changed.connect ([this] (juce::Colour c) { colourSignal (c); });
    colourSignal (sourceColour.get());
}

SourceSetupBase::~SourceSetupBase()
{
    currentChannel->systemChannelSelected.removeListener (this);
    colourConnection.disconnect();

    if (shownChannelSource != nullptr)
        shownChannelSource->removeListener (this);

    for (auto* block : getBlocks())
        block->removeMouseListener (this);

    removeAllChildren();
    micBlock.reset();
    padsDisplay.reset();
    callingDisplay.reset();
    usb2Block.reset();
    digitalBlocks.clear();
    shownChannelSource.reset();
    currentChannel.reset();
}

void SourceSetupBase::addBlock (juce::Component& block)
{
    addChildComponent (block);
    block.addMouseListener (this, true);
}

std::vector<juce::Component*> SourceSetupBase::getBlocks() const
{
    std::vector<juce::Component*> blocks;

    for (auto& block : digitalBlocks)
        blocks.push_back (block.get());

    for (auto* c : std::initializer_list<juce::Component*> { usb2Block.get(), callingDisplay.get(), padsDisplay.get(), micBlock.get() })
        if (c != nullptr)
            blocks.push_back (c);

    return blocks;
}

juce::Component* SourceSetupBase::getVisibleBlock() const
{
    for (auto* c : getChildren())
        if (c->isVisible())
            return c;

    return nullptr;
}

SourceBlockDigital* SourceSetupBase::getDigitalBlock (int source) const
{
    for (auto& block : digitalBlocks)
        if (block->getType() == source)
            return block.get();

    return nullptr;
}

int SourceSetupBase::getShownSource() const
{
    return shownChannelSource != nullptr ? (int) shownChannelSource->getValue() : -1;
}

void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<int>*)
{
    dismissSignal();
    showSelectedChannel();
}

void SourceSetupBase::showSelectedChannel()
{
    const auto channel = currentChannel->systemChannelSelected.getValue();

    if (channel < 0 || channel >= VlSyncTypes::numConsoleChannels)
        return;

    if (shownChannelSource != nullptr)
        shownChannelSource->removeListener (this);

    shownChannelSource = VlSyncTypes::makeChannelInputSource (&tree, channel);
    shownChannelSource->addListener (this);
    updateVisibleBlock();
}

void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    if (shownChannelSource != nullptr)
        updateVisibleBlock();
}

void SourceSetupBase::updateVisibleBlock()
{
    if (shownChannelSource == nullptr)
        return;

    const auto t = getShownSource();

    for (auto& block : digitalBlocks)
        block->setVisible (block->getType() == t);

    usb2Block->setVisible (t == 9);
    callingDisplay->setVisible (t >= 16 && t <= 18);

    if (padsDisplay != nullptr)
        padsDisplay->setVisible (t == 11);
}

void SourceSetupBase::mouseDown (const juce::MouseEvent&)
{
    dismissSignal();
}

void SourceSetupBase::resized()
{
    for (auto* block : getBlocks())
        block->setBounds (getLocalBounds());
}

//==============================================================================
SourceSetupVLT2::SourceSetupVLT2 (SyncTree& syncTree, sigslot::signal_st<>& dismiss, Property<juce::Colour>& sourceColour,
                                  sigslot::signal_st<juce::Colour>& colour, const SourceSetupInputs& in)
    : SourceSetupBase (syncTree, dismiss, sourceColour, colour, "Velmaro Tarsen II", in)
{
    micBlock = std::make_unique<SourceBlockMicVLT2> (inputs.blocks, inputs.currentSourceType, inputs.currentInputMode, colourSignal,
                                                     inputs.micType);
    padsDisplay = std::make_unique<ChanPadsDisplayVLT2> (inputs.pads, inputs.selectedBank, inputs.routing.channelConfigShowSignal,
                                                         inputs.uiMode);
    addBlock (*micBlock);
    addBlock (*padsDisplay);
    showSelectedChannel();
}

void SourceSetupVLT2::updateVisibleBlock()
{
    if (shownChannelSource == nullptr)
        return;

    SourceSetupBase::updateVisibleBlock();
    const auto t = getShownSource();
    micBlock->setVisible (t >= 0 && t <= 6);
}

//==============================================================================
SourceSetupBrisa::SourceSetupBrisa (SyncTree& syncTree, sigslot::signal_st<>& dismiss, Property<juce::Colour>& sourceColour,
                                    sigslot::signal_st<juce::Colour>& colour, const SourceSetupInputs& in)
    : SourceSetupBase (syncTree, dismiss, sourceColour, colour, "Velmaro Brisa", in)
{
    headsetBlock = std::make_unique<SourceBlockHeadset> (inputs.blocks, inputs.network, "Velmaro Brisa", inputs.routing);
    micBlock = std::make_unique<SourceBlockMic> (inputs.blocks, inputs.currentSourceType, inputs.currentInputMode, colourSignal,
                                                 inputs.micType);
    padsDisplay = std::make_unique<ChanPadsDisplayBrisa> (inputs.pads, inputs.selectedBank, inputs.routing.channelConfigShowSignal,
                                                          inputs.uiMode);
    addBlock (*micBlock);
    addBlock (*padsDisplay);
    addBlock (*headsetBlock);
    showSelectedChannel();
}

SourceSetupBrisa::~SourceSetupBrisa()
{
    headsetBlock->removeMouseListener (this);
    removeChildComponent (headsetBlock.get());
}

void SourceSetupBrisa::updateVisibleBlock()
{
    if (shownChannelSource == nullptr)
        return;

    SourceSetupBase::updateVisibleBlock();
    const auto t = getShownSource();
    micBlock->setVisible (t >= 0 && t <= 6 && t != 2);
    headsetBlock->setVisible (t == 2);
    resized();
}

void SourceSetupBrisa::resized()
{
    SourceSetupBase::resized();
    headsetBlock->setBounds (getLocalBounds());
}
