#include "console/setup/ChanSource.h"

#include "console/setup/AudioSetupArtwork.h"
#include "engine/groups/InputAssignment.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace AudioSetup
{
    void startDrag (juce::DragAndDropContainer& container, juce::Component& dragged, const juce::String& description)
    {
        auto image = dragged.createComponentSnapshot (dragged.getLocalBounds(), true, 1.0f);
        image.multiplyAllAlphas (0.6f);
        container.startDragging (description, &dragged, juce::ScaledImage (image), true);
    }

    void closeColourPicker (Property<int>& colourPickerChannel)
    {
        if (colourPickerChannel.get() != -1)
            colourPickerChannel.set (-1);
    }
}

//==============================================================================
SourceDragContainer::SourceDragContainer (int type, Property<int>& pickerChannel)
    : sourceType (type),
      colourPickerChannel (pickerChannel)
{
    setInterceptsMouseClicks (true, true);
    setComponentID ("device");
}

SourceDragContainer::~SourceDragContainer() = default;

juce::Rectangle<int> SourceDragContainer::iconSizeFor (int type)
{
    switch (type)
    {
        case 7:
        case 9: return { 24, 35 };
        case 8: return { 22, 24 };
        case 10: return { 28, 41 };
        case 11: return { 32, 29 };
        case 12: return { 26, 26 };
        case 13: return { 20, 21 };
        case 14: return { 17, 17 };
        case 15: return { 15, 17 };
        case 16:
        case 17:
        case 18: return { 52, 50 };
        default: return { 30, 50 };
    }
}

void SourceDragContainer::updateIcon()
{
    if (sourceType == 0 || sourceType == 1 || sourceType == 3)
        icon = AudioSetupArtwork::inputCard (sourceType);
    else
        icon = AudioSetupArtwork::sourceIcon (sourceType);

    sourceName = getSourceIdName (sourceType);
    iconArea.setSize (iconSizeFor (sourceType).getWidth(), iconSizeFor (sourceType).getHeight());
    setDescription (sourceName);
}

void SourceDragContainer::resized()
{
    iconArea.setPosition (getWidth() / 2 - iconArea.getWidth() / 2, getHeight() / 2 - iconArea.getHeight() / 2);
}

void SourceDragContainer::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (138), 0.0f, getColour (137), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 4.0f);

    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SourceDragContainer::mouseDown (const juce::MouseEvent&)
{
    AudioSetup::closeColourPicker (colourPickerChannel);
}

void SourceDragContainer::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown() && ! isDragAndDropActive())
        startDraggingCard();
}

void SourceDragContainer::startDraggingCard()
{
    AudioSetup::startDrag (*this, *this, getDescription());
}

//==============================================================================
SourceDragContainerVLT2::SourceDragContainerVLT2 (int type, Property<int>& pickerChannel)
    : SourceDragContainer (type, pickerChannel)
{
    updateIcon();
}

void SourceDragContainerVLT2::updateIcon()
{
    SourceDragContainer::updateIcon();

    if (sourceType == 2)
        icon = AudioSetupArtwork::inputCard (2);

    resized();
    repaint();
}

SourceDragContainerBrisa::SourceDragContainerBrisa (int type, Property<int>& pickerChannel)
    : SourceDragContainer (type, pickerChannel)
{
    updateIcon();
}

void SourceDragContainerBrisa::updateIcon()
{
    SourceDragContainer::updateIcon();

    if (sourceType == 2)
        icon = AudioSetupArtwork::whiteHeadset();

    resized();
    repaint();
}

//==============================================================================
ChanSource::ChanSource (SyncTree* syncTree, VlSyncTypes::ConsoleChannels& consoleChannels, SourceState& record, int type,
                        Property<int>& pickerChannel, sigslot::signal_st<InputSourceType>& unassignSourceRequested)
    : tree (syncTree),
      channels (consoleChannels),
      sourceRecord (record),
      sourceType (type),
      colourPickerChannel (pickerChannel),
      barColour (getColour (3))
{
    colourConnection = sourceRecord.inputColour.changed.connect ([this] (juce::Colour) { colourChanged(); });

    for (auto& channel : channels)
        channel->channelInputSource.addListener (this);

    setDescription (getSourceDisplayName (sourceType));

    // A colour the user chose on the console stays; only a blank input gets its default.
    if (sourceType >= 0 && sourceType <= 3 && AudioSetup::isUnsetColour (sourceRecord.inputColour.get()))
        sourceRecord.inputColour.set (getFourColourTable()[sourceType]);

    nameLabel.setText (getSourceDisplayName (sourceType), juce::dontSendNotification);
    nameLabel.setFont (getFontWithPointHeight (13.0f, false));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setEditable (false);
    nameLabel.setColour (juce::Label::textColourId, getColour (1));
    nameLabel.setColour (juce::Label::backgroundColourId, getColour (3));
    nameLabel.setColour (juce::Label::outlineColourId, getColour (3));
    nameLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (nameLabel);
    nameLabel.setVisible (sourceType >= 7 && sourceType <= 18);

    unassignConnection = unassignSourceRequested.connect ([this] (InputSourceType t) { unassign (t); });

    barColour = sourceRecord.inputColour.get();

    // A page built on a tree that has already arrived hears of no change until the next one:
    // show who uses the source now.
    updateAssignment();
}

ChanSource::~ChanSource()
{
    for (auto& channel : channels)
        channel->channelInputSource.removeListener (this);
}

void ChanSource::addCard (std::unique_ptr<SourceDragContainer> card)
{
    dragCard = std::move (card);
    addAndMakeVisible (*dragCard);
    resized();
}

void ChanSource::updateAssignment()
{
    if (VlSyncTypes::findChannelsUsingSource (tree, sourceType).empty())
    {
        barColour = getColour (3);
        assigned = false;
    }
    else
    {
        barColour = sourceRecord.inputColour.get();
        assigned = true;
    }

    repaint();
    resized();
}

void ChanSource::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    updateAssignment();
}

void ChanSource::colourChanged()
{
    barColour = sourceRecord.inputColour.get();
    repaint();
}

void ChanSource::unassign (InputSourceType type)
{
    if ((int) type != sourceType)
        return;

    VlSyncTypes::clearChannelsUsingSources (tree, VlSyncTypes::findChannelsUsingSource (tree, type));
    assigned = false;
}

void ChanSource::mouseDown (const juce::MouseEvent&)
{
    AudioSetup::closeColourPicker (colourPickerChannel);
}

void ChanSource::resized()
{
    auto area = getLocalBounds();
    nameLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 22)));
    iconArea = area.removeFromTop (juce::jmin (area.getHeight(), 71));
    auto barBand = area.removeFromTop (juce::jmin (area.getHeight(), 10));
    barArea = barBand.removeFromBottom (juce::jmin (barBand.getHeight(), 5));

    if (dragCard != nullptr)
        dragCard->setBounds (iconArea);
}

void ChanSource::paint (juce::Graphics& g)
{
    g.setColour (barColour);
    g.fillRoundedRectangle (barArea.toFloat(), 2.0f);
}

//==============================================================================
ChanSourceVLT2::ChanSourceVLT2 (SyncTree* t, VlSyncTypes::ConsoleChannels& c, SourceState& r, int type, Property<int>& picker,
                                sigslot::signal_st<InputSourceType>& unassignRequested)
    : ChanSource (t, c, r, type, picker, unassignRequested)
{
    addCard (std::make_unique<SourceDragContainerVLT2> (type, picker));
}

ChanSourceBrisa::ChanSourceBrisa (SyncTree* t, VlSyncTypes::ConsoleChannels& c, SourceState& r, int type, Property<int>& picker,
                                  sigslot::signal_st<InputSourceType>& unassignRequested)
    : ChanSource (t, c, r, type, picker, unassignRequested)
{
    addCard (std::make_unique<SourceDragContainerBrisa> (type, picker));
}
