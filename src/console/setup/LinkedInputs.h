#pragma once

#include "console/setup/ChanSource.h"

/** The button between two neighbouring input tiles that links them into a pair. The page
    listens to it and decides what linking does; the button only follows the link state. */
class LinkButton : public juce::Button
{
public:
    LinkButton (int pairIndex, Property<ChannelLinkStates>& linkStates);
    ~LinkButton() override;

    int getPairIndex() const noexcept { return pairIndex; }
    juce::Colour getButtonColour() const noexcept { return buttonColour; }
    float getCornerSize() const noexcept { return cornerSize; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void followLinkStates (const ChannelLinkStates& states);

    std::unique_ptr<juce::Drawable> icon;
    const int pairIndex;
    float cornerSize = 4.0f;
    juce::Colour buttonColour;
    sigslot::scoped_connection linkConnection;

    JUCE_DECLARE_NON_COPYABLE (LinkButton)
};

/** The card of a linked pair: the two inputs' icons with the unlink button between them.
    Unlinking a pair that no channel carries turns the link off at once; one that a channel
    carries asks the page to confirm through `reassignRequested`. */
class LinkedSourceDragContainer : public SourceDragContainer,
                                  private juce::Button::Listener
{
public:
    class UnlinkButton : public juce::Button
    {
    public:
        UnlinkButton();
        ~UnlinkButton() override;

        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
    };

    LinkedSourceDragContainer (int sourceType, Property<ChannelLinkStates>& linkStates, VlSyncTypes::ConsoleChannels& channels,
                               Property<int>& colourPickerChannel, sigslot::signal_st<ReassignDialogVals>& reassignRequested);
    ~LinkedSourceDragContainer() override;

    void updateIcon() override;

    juce::Rectangle<int> getPairAreaFirst() const noexcept { return pairAreaFirst; }
    juce::Rectangle<int> getPairAreaSecond() const noexcept { return pairAreaSecond; }
    juce::Rectangle<int> getUnlinkArea() const noexcept { return unlinkArea; }

    UnlinkButton unlinkButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    VlSyncTypes::ConsoleChannels& channels;
    Property<ChannelLinkStates>& linkStates;
    sigslot::signal_st<ReassignDialogVals>& reassignRequested;
    std::unique_ptr<juce::Drawable> pairIconFirst, pairIconSecond;
    juce::Rectangle<int> pairAreaFirst, pairAreaSecond, unlinkArea;
    const int pairIndex;

    JUCE_DECLARE_NON_COPYABLE (LinkedSourceDragContainer)
};

/** The tile of a linked pair (sources 4 to 6), shown instead of its two inputs' tiles while
    the pair is linked. */
class LinkedChanSource : public ChanSource
{
public:
    LinkedChanSource (SyncTree* tree, VlSyncTypes::ConsoleChannels& channels, SourceState& pairRecord, int sourceType,
                      Property<int>& colourPickerChannel, sigslot::signal_st<InputSourceType>& unassignSourceRequested,
                      sigslot::signal_st<ReassignDialogVals>& reassignRequested, Property<ChannelLinkStates>& linkStates);

    LinkedSourceDragContainer* pairCard = nullptr;

    void resized() override;
};
