#pragma once

#include "console/setup/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ColouredDrawableButton;

/** The drop target of a channel strip: takes a source tile's card (assign, or exchange with
    the channel that has the source) or another strip (exchange the two channels). */
class ChanStripDropTarget : public juce::Component,
                            public juce::DragAndDropTarget
{
public:
    ChanStripDropTarget (Property<bool>& dropHover, SyncTree* tree, VlSyncTypes::Channel& channel, VlSyncTypes::ConsoleChannels& channels,
                         AudioSetup::SourceRecords& sources, int channelIndex);

    /** Whether a drag with this description may drop here: another strip, or one of the
        nineteen source names that this channel does not carry. Anything else is refused. */
    bool isInterestedIn (const juce::String& description) const;

    /** What entering with this description announces (untranslated). */
    juce::String announcementFor (const juce::String& description) const;

    /** Acts on a drop with this description. */
    void drop (const juce::String& description);

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    /** The channel a strip's description ("chan_<channel>_<source>") names; -1 when the
        description is not a strip's. */
    static int strippedChannel (const juce::String& description);
    void setHover (bool hovering);

    Property<bool>& dropHover;
    SyncTree* const tree;
    VlSyncTypes::Channel& channel;
    VlSyncTypes::ConsoleChannels& channels;
    AudioSetup::SourceRecords& sources;
    const int channelIndex;

    JUCE_DECLARE_NON_COPYABLE (ChanStripDropTarget)
};

//==============================================================================
/** One mixer channel on the audio setup page: the source's icons, the source colour as a
    footer band, on hover an unassign and a colour-picker button, a gear that opens the
    channel's configuration. A strip is dragged onto another to exchange the two channels. */
class ChanStrip : public juce::Component,
                  public juce::DragAndDropContainer,
                  protected SyncPropertyBase<InputSourceType>::Listener
{
public:
    /** The colour-wheel button that opens the channel's colour picker. */
    class PickerButton : public juce::Button
    {
    public:
        PickerButton (int channelIndex, SyncTree* tree);
        ~PickerButton() override;

        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Rectangle<int> iconArea { 27, 27 };
        std::unique_ptr<juce::Drawable> icon;
    };

    ChanStrip (int channelIndex, sigslot::signal_st<int>& channelConfigRequested, SyncTree* tree, VlSyncTypes::Channel& channel,
               VlSyncTypes::ConsoleChannels& channels, AudioSetup::SourceRecords& sources, Property<int>& colourPickerChannel,
               sigslot::signal_st<InputSourceType>& unassignSourceRequested);
    ~ChanStrip() override;

    /** Rebuilds the icons, the gear's visibility for the channel's current source. */
    virtual void updateSourceIcons();

    int getChannelIndex() const noexcept { return channelIndex; }
    int getSource() const { return AudioSetup::sourceOf (channel); }
    juce::Colour getStripColour() const noexcept { return stripColour; }
    bool isDragOver() const noexcept { return dragOver; }

    juce::Rectangle<int> getBodyArea() const noexcept { return bodyArea; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getNumberArea() const noexcept { return numberArea; }
    juce::Rectangle<int> getPairAreaFirst() const noexcept { return pairAreaFirst; }
    juce::Rectangle<int> getPairAreaSecond() const noexcept { return pairAreaSecond; }
    juce::Rectangle<int> getConfigureArea() const noexcept { return configureArea; }

    bool hasModeIcon() const noexcept { return modeIcon != nullptr; }
    bool hasNumberIcon() const noexcept { return numberIcon != nullptr; }
    bool hasPairIcons() const noexcept { return pairIconFirst != nullptr && pairIconSecond != nullptr; }
    const juce::Drawable* getModeIcon() const noexcept { return modeIcon.get(); }

    /** The drag description of the strip: "chan_<channel>_<source>". */
    juce::String getDragDescription() const;

    ChanStripDropTarget dropTarget;
    Property<bool> dropHover { false };
    std::unique_ptr<ColouredDrawableButton> configureButton, unassignButton;
    std::unique_ptr<PickerButton> pickerButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

protected:
    /** The handler of a source change; the variants run it once when they are built. */
    void sourceChanged();

    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void inputTypeChanged();
    void colourChanged();

    /** The variants' finishing of the layout: the icon inset and the drop target. */
    void finishLayout();

    /** Draws the icons of sources 0, 1, 3 to 18. */
    void paintIcons (juce::Graphics&);

    SyncTree* const tree;
    VlSyncTypes::Channel& channel;
    sigslot::signal_st<int>& channelConfigRequested;
    AudioSetup::SourceRecords& sources;
    Property<int>& colourPickerChannel;
    sigslot::signal_st<InputSourceType>& unassignSourceRequested;
    /** The record of the carried source (its colour is followed); null for none. */
    SourceState* currentSource = nullptr;
    juce::Colour stripColour;
    juce::Path footerPath;
    const int channelIndex;
    float cornerSize = 4.0f;
    bool dragOver = false;
    std::unique_ptr<juce::Drawable> modeIcon, numberIcon, pairIconFirst, pairIconSecond;
    juce::Rectangle<int> bodyArea, configureArea, iconArea, numberArea, pairAreaFirst, pairAreaSecond;
    float iconInset = 0.18f;

private:
    sigslot::scoped_connection hoverConnection, colourConnection;
    std::vector<sigslot::scoped_connection> inputTypeConnections;

    JUCE_DECLARE_NON_COPYABLE (ChanStrip)
};

class ChanStripVLT2 : public ChanStrip
{
public:
    ChanStripVLT2 (int channelIndex, sigslot::signal_st<int>& channelConfigRequested, SyncTree*, VlSyncTypes::Channel&,
                   VlSyncTypes::ConsoleChannels&, AudioSetup::SourceRecords&, Property<int>& colourPickerChannel,
                   sigslot::signal_st<InputSourceType>& unassignSourceRequested);

    void updateSourceIcons() override;
    void resized() override;
    void paint (juce::Graphics&) override;
};

class ChanStripBrisa : public ChanStrip
{
public:
    ChanStripBrisa (int channelIndex, sigslot::signal_st<int>& channelConfigRequested, SyncTree*, VlSyncTypes::Channel&,
                    VlSyncTypes::ConsoleChannels&, AudioSetup::SourceRecords&, Property<int>& colourPickerChannel,
                    sigslot::signal_st<InputSourceType>& unassignSourceRequested);

    void updateSourceIcons() override;
    void resized() override;
    void paint (juce::Graphics&) override;
};
