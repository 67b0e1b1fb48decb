#pragma once

#include "console/setup/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The draggable card of a source tile: the source's icon on a grey card. Dragging it carries
    the source's identifier name; pressing it closes the colour picker. */
class SourceDragContainer : public juce::Component,
                            public juce::DragAndDropContainer
{
public:
    SourceDragContainer (int sourceType, Property<int>& colourPickerChannel);
    ~SourceDragContainer() override;

    /** Takes the icon, name and icon size of the source type. */
    virtual void updateIcon();

    const juce::String& getSourceName() const noexcept { return sourceName; }
    int getSourceType() const noexcept { return sourceType; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    /** The on-screen size of the card's icon for a source type. */
    static juce::Rectangle<int> iconSizeFor (int sourceType);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

protected:
    /** Starts dragging the card with its name as description and its faded snapshot. */
    void startDraggingCard();

    juce::String sourceName;
    const int sourceType;
    Property<int>& colourPickerChannel;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;

    JUCE_DECLARE_NON_COPYABLE (SourceDragContainer)
};

class SourceDragContainerVLT2 : public SourceDragContainer
{
public:
    SourceDragContainerVLT2 (int sourceType, Property<int>& colourPickerChannel);

    /** Input 3 is the console's third combo input. */
    void updateIcon() override;
};

class SourceDragContainerBrisa : public SourceDragContainer
{
public:
    SourceDragContainerBrisa (int sourceType, Property<int>& colourPickerChannel);

    /** Input 3 is the compact console's headset input. */
    void updateIcon() override;
};

//==============================================================================
/** One source tile of the audio setup page: its name (for sources 7 to 18), its card and a
    colour bar showing the source's colour while a channel uses the source or a pair built on
    it. It also takes its source off every channel when a strip's unassign button asks. */
class ChanSource : public juce::Component,
                   protected SyncPropertyBase<InputSourceType>::Listener
{
public:
    ChanSource (SyncTree* tree, VlSyncTypes::ConsoleChannels& channels, SourceState& sourceRecord, int sourceType,
                Property<int>& colourPickerChannel, sigslot::signal_st<InputSourceType>& unassignSourceRequested);
    ~ChanSource() override;

    int getSourceType() const noexcept { return sourceType; }
    bool isAssigned() const noexcept { return assigned; }
    juce::Colour getBarColour() const noexcept { return barColour; }
    juce::Rectangle<int> getBarArea() const noexcept { return barArea; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    juce::Label nameLabel;
    /** The variant's card. */
    std::unique_ptr<SourceDragContainer> dragCard;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    /** Follows the channels' sources: the bar shows the colour while the source is in use. */
    void updateAssignment();
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void colourChanged();

    /** The variant's card, built, laid out and shown. */
    void addCard (std::unique_ptr<SourceDragContainer> card);

    SyncTree* const tree;
    VlSyncTypes::ConsoleChannels& channels;
    SourceState& sourceRecord;
    const int sourceType;
    Property<int>& colourPickerChannel;
    juce::Colour barColour;
    juce::Rectangle<int> barArea;
    bool assigned = false;
    juce::Rectangle<int> iconArea;

private:
    void unassign (InputSourceType type);

    sigslot::scoped_connection unassignConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE (ChanSource)
};

class ChanSourceVLT2 : public ChanSource
{
public:
    ChanSourceVLT2 (SyncTree*, VlSyncTypes::ConsoleChannels&, SourceState&, int sourceType, Property<int>& colourPickerChannel,
                    sigslot::signal_st<InputSourceType>& unassignSourceRequested);
};

class ChanSourceBrisa : public ChanSource
{
public:
    ChanSourceBrisa (SyncTree*, VlSyncTypes::ConsoleChannels&, SourceState&, int sourceType, Property<int>& colourPickerChannel,
                     sigslot::signal_st<InputSourceType>& unassignSourceRequested);
};

namespace AudioSetup
{
    /** Starts a drag from a component: the description, a snapshot of the component with its
        children at 60 % alpha, other windows of the application allowed. */
    void startDrag (juce::DragAndDropContainer& container, juce::Component& dragged, const juce::String& description);

    /** Sets the channel picker to none (-1) when it is not already. */
    void closeColourPicker (Property<int>& colourPickerChannel);
}
