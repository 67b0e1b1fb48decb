#include "processors/ProcessorSelector.h"

#include "processors/ProcessorPanel.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    const juce::Colour arrowColour { 0xffbdff00u };
    const juce::Colour arrowDownColour { 0xff87b600u };
}

AphexProcessorSelectorBase::IncrementButton::IncrementButton (bool right) : juce::Button ({}), pointsRight (right)
{
}

void AphexProcessorSelectorBase::IncrementButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    arrow.clear();
    if (pointsRight)
        arrow.addTriangle (w, h / 2.0f, 0.0f, 0.0f, 0.0f, h);
    else
        arrow.addTriangle (0.0f, h / 2.0f, w, 0.0f, w, h);
}

void AphexProcessorSelectorBase::IncrementButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? arrowDownColour : arrowColour);
    g.fillPath (arrow);
}

//==============================================================================
AphexProcessorSelectorBase::AphexProcessorSelectorBase (Property<ChannelProcessorType>& selected)
    : selectedProcessor (selected)
{
    previousButton.setOpaque (false);
    nextButton.setOpaque (false);
    previousButton.setDescription (juce::translate ("Previous processor"));
    nextButton.setDescription (juce::translate ("Next processor"));
    setOpaque (false);

    previousButton.onClick = [this] {
        const auto v = (int) selectedProcessor.get() - 1;
        selectedProcessor.set ((ChannelProcessorType) (v < 0 ? processorPanning : v));
    };
    nextButton.onClick = [this] {
        selectedProcessor.set ((ChannelProcessorType) (((int) selectedProcessor.get() + 1) % channelProcessorCount));
    };
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);

    nameLabel.setOpaque (false);
    nameLabel.setFont (getFontWithPointHeight (16.0f, false));
    nameLabel.setEditable (false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, arrowColour);
    addAndMakeVisible (nameLabel);

    selectedConnection = selectedProcessor.changed.connect ([this] (ChannelProcessorType p) { updateName (p); });
    updateName (selectedProcessor.get());
}

AphexProcessorSelectorBase::~AphexProcessorSelectorBase() = default;

juce::String AphexProcessorSelectorBase::processorName (int processor)
{
    switch (processor)
    {
        case processorHighPass: return "HIGH-PASS FILTER";
        case processorDeEsser: return "DE-ESSER";
        case processorNoiseGate: return "NOISE GATE";
        case processorCompressor: return " COMPRESSOR ";
        case processorEqualiser: return "EQUALIZER";
        case processorExciter: return "EXCITER";
        case processorPanning: return "PANNING";
        default: return {};
    }
}

void AphexProcessorSelectorBase::updateName (ChannelProcessorType processor)
{
    if (processor >= 0 && processor < channelProcessorCount)
        nameLabel.setText (juce::translate (processorName (processor)), juce::dontSendNotification);

    setDescription (nameLabel.getText());
    repaint();
}

void AphexProcessorSelectorBase::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
}

void AphexProcessorSelectorBase::resized()
{
    auto area = juce::Rectangle<int> (10, 0, std::max (0, getWidth() - 20), getHeight());
    const auto inset = (getHeight() - 23) / 2;

    previousButton.setBounds (area.removeFromLeft (std::min (area.getWidth(), 14)).reduced (0, inset));
    nextButton.setBounds (area.removeFromRight (std::min (area.getWidth(), 14)).reduced (0, inset));
    nameLabel.setBounds (area);
}

void AphexProcessorSelectorBase::showArrows (bool shown)
{
    previousButton.setVisible (shown);
    nextButton.setVisible (shown);
}

//==============================================================================
AphexProcessorSelectorVL::AphexProcessorSelectorVL (Property<ChannelProcessorType>& selected, SyncTree* tree,
                                                    Property<bool>& hasProcessing, Property<bool>& inputSelected)
    : AphexProcessorSelectorBase (selected),
      hostedDeviceHasProcessing (hasProcessing),
      hostedInputSelected (inputSelected),
      currentChannelIndex (tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0)
{
    currentChannelIndex.addListener (this);

    if (currentChannelIndex.getValue() >= 0)
        refreshArrows();

    processingConnection = hostedDeviceHasProcessing.changed.connect ([this] (bool) { refreshArrows(); });
    inputConnection = hostedInputSelected.changed.connect ([this] (bool) { refreshArrows(); });
}

AphexProcessorSelectorVL::~AphexProcessorSelectorVL()
{
    currentChannelIndex.removeListener (this);
}

void AphexProcessorSelectorVL::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannelIndex && currentChannelIndex.getValue() >= 0)
        refreshArrows();
}

void AphexProcessorSelectorVL::refreshArrows()
{
    showArrows (! (hostedInputSelected.get() && hostedDeviceHasProcessing.get()));
}

//==============================================================================
AphexProcessorSelectorPK::AphexProcessorSelectorPK (Property<ChannelProcessorType>& selected, Property<int>& source)
    : AphexProcessorSelectorBase (selected),
      sourceType (source)
{
    sourceConnection = sourceType.changed.connect ([this] (int type) { showArrows (type != StreamerRecordRule::hostedSourceType); });
}
