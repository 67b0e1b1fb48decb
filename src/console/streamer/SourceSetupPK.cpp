#include "console/streamer/SourceSetupPK.h"

#include "console/setup/SourceBlockPK.h"
#include "model/ConsoleIds.h"

SourceSetupPK::SourceSetupPK (SyncTree* tree, Property<int>& configured, SourceState& currentInput, Property<InputModeType>& comboMode,
                              SourceState& hostedDevice, Property<bool>& hostedProduct74, sigslot::signal_st<juce::Colour>& blockColourSignal,
                              RadioProperties& radio, Property<int>& hostedProductCode, Property<bool>& hostedProduct26or28)
    : configuredChannel (configured),
      comboInputMode (comboMode),
      // The default every reader of the selected channel gives it: the first to read a
      // console that lacks it writes its default there, which the others then read.
      selectedChannel (tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0)
{
    micBlock = std::make_unique<SourceBlockPKMic> (currentInput, blockColourSignal);
    instBlock = std::make_unique<SourceBlockPKInst> (currentInput);
    headsetBlock = std::make_unique<SourceBlockPKHeadset> (currentInput);
    wifiBlock = std::make_unique<SourceBlockPKWifi> (currentInput, tree, radio);
    usb2Block = std::make_unique<SourceBlockPKUSB2> (hostedDevice, blockColourSignal, hostedProduct26or28, hostedProduct74, hostedProductCode,
                                                     configuredChannel);

    setOpaque (false);

    for (juce::Component* block : { (juce::Component*) micBlock.get(), (juce::Component*) instBlock.get(), (juce::Component*) headsetBlock.get(),
                                    (juce::Component*) wifiBlock.get(), (juce::Component*) usb2Block.get() })
        addChildComponent (*block);

    configuredConnection = configuredChannel.changed.connect ([this] (int) { updateVisibleBlock(); });
    modeConnection = comboInputMode.changed.connect ([this] (InputModeType) { updateVisibleBlock(); });
    selectedChannel.addListener (this);

    if (selectedChannel.getValue() >= 0)
        updateVisibleBlock();
}

SourceSetupPK::~SourceSetupPK()
{
    selectedChannel.removeListener (this);
    configuredConnection.disconnect();
    modeConnection.disconnect();
    usb2Block.reset();
    wifiBlock.reset();
    headsetBlock.reset();
    instBlock.reset();
    micBlock.reset();
}

void SourceSetupPK::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &selectedChannel && selectedChannel.getValue() >= 0)
        updateVisibleBlock();
}

void SourceSetupPK::updateVisibleBlock()
{
    if (configuredChannel.get() == usb2Channel)
    {
        usb2Block->setVisible (true);
        micBlock->setVisible (false);
        instBlock->setVisible (false);
        headsetBlock->setVisible (false);
        wifiBlock->setVisible (false);
        return;
    }

    const int selected = selectedChannel.getValue();
    const bool instrument = (int) comboInputMode.get() == 1;
    micBlock->setVisible (selected == 0 && ! instrument);
    instBlock->setVisible (selected == 0 && instrument);
    headsetBlock->setVisible (selected == 1);
    wifiBlock->setVisible (selected == 2);
    usb2Block->setVisible (false);
}

juce::Component* SourceSetupPK::getVisibleBlock() const
{
    for (auto* child : getChildren())
        if (child->isVisible())
            return child;

    return nullptr;
}

void SourceSetupPK::resized()
{
    for (auto* child : getChildren())
        child->setBounds (getLocalBounds());
}
