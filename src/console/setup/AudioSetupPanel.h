#pragma once

#include "console/setup/ChanStrip.h"
#include "console/setup/ChannelColorPopup.h"
#include "console/setup/LinkedInputs.h"
#include "model/SystemAndOutputProperties.h"

#include <array>

class VLDialogPopup;

namespace AudioSetup
{
    /** What pressing a link button asks for, given which sources 0 to 6 some channel carries
        and the current link states: the sources in the way (most important first), the link
        states after linking, and the question when something is in the way. */
    struct LinkRequest
    {
        std::vector<int> conflicts;
        ChannelLinkStates newStates;
        juce::String message;
    };

    LinkRequest makeLinkRequest (int link, const std::array<bool, 7>& carried, const ChannelLinkStates& current);

    /** Whether a console with this firmware version text offers the call sources (1.6.0 or
        later; an empty or unreadable text counts as 0.0.0). */
    bool firmwareHasCallSources (const juce::String& firmwareVersion);
}

/** The audio setup page of the nine-channel consoles: channel strips above, source tiles
    below. Dropping a tile on a strip assigns the source; link buttons join neighbouring inputs
    into pairs; a strip's picker opens the colour chooser over the strips. Whatever would take
    a source away from a channel first asks through the re-assign dialog.

    The variants build the model's strips and tiles and lay them out. Message thread only. */
class AudioSetupPanel : public juce::Component,
                        protected juce::Button::Listener,
                        protected SyncPropertyBase<InputSourceType>::Listener,
                        protected SyncPropertyBase<OutputMultiModeType>::Listener,
                        protected SyncPropertyBase<juce::String>::Listener
{
public:
    /** `sources` are the source records of the console the page is for, the ones its model
        works on (the slot's, through the console handle); the page reads and writes them and
        keeps none of its own. `pagesAccessible` is the engine's flag, false while a pop-up is
        shown; the re-assign dialog sets it while it is shown. */
    AudioSetupPanel (SyncTree* tree, AudioSetup::SourceRecords& sources, Property<bool>& pagesAccessible,
                     DeviceStateProperties& outputProperties);
    ~AudioSetupPanel() override;

    /** Releases the sources (written at once), stores the link states, gives the channel the
        source and, when the source's colour is unset, the first free colour. */
    void assignSource (const std::vector<int>& sourcesToRelease, int source, int channel, const ChannelLinkStates& states);

    void showReassignDialog (const ReassignDialogVals& vals);

    /** The tile of a source 0 to 18 (the pair tiles for 4 to 6); null for any other. */
    ChanSource* getTile (int sourceType) const;
    ChanStrip* getStrip (int channel) const;
    LinkButton* getLinkButton (int link) const;
    /** The source records the page works on: those of the console it is for. */
    AudioSetup::SourceRecords& getSourceRecords() const noexcept { return sources; }
    bool areCallSourcesEnabled() const noexcept { return callSourcesEnabled; }
    juce::Rectangle<int> getStripArea() const noexcept { return stripArea; }
    juce::Rectangle<int> getSourceArea() const noexcept { return sourceArea; }

    SyncTree* const syncTree;
    Property<int> colourPickerChannel { -1 };
    sigslot::signal_st<InputSourceType> unassignSourceRequested;
    sigslot::signal_st<ReassignDialogVals> reassignRequested;
    Property<ChannelLinkStates> linkStates { ChannelLinkStates { channelNotLinked, channelNotLinked, channelNotLinked } };

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    /** What differs between the two consoles' layouts. */
    struct VariantLayout
    {
        int stripBand = 792;
        /** Strips not placed (the compact console's channels 5 and 6). */
        std::vector<int> skippedStrips;
        /** The wider gap, after the strip of this position among the placed ones. */
        int wideGapAfter = 6;
        int wideGap = 29;
        int gap = 8;
        int row1Band = 411;
        int inputCount = 4;
        int linkCount = 3;
    };

    /** Builds the variant's strips and tiles (the factories make one of each), then shows the
        page as the tree stands. */
    void buildStripsAndTiles (
        const std::function<std::unique_ptr<ChanStrip> (int channel)>& makeStrip,
        const std::function<std::unique_ptr<ChanSource> (int source, SourceState& record)>& makeTile);

    void layOut (const VariantLayout& layout);

    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    VariantLayout variant;

private:
    void linkButtonPressed (int link);
    void followChannelSources();
    void updateLinks (const ChannelLinkStates& states);
    void highlightChannel (int channel);
    void setChildrenAccessible (bool accessible);
    void followOutputMultiMode();
    void followFirmwareVersion();
    bool isMultiMode() const;

    Property<bool>& pagesAccessible;
    DeviceStateProperties& outputProperties;

protected:
    std::unique_ptr<VlSyncTypes::ConsoleChannels> channels;
    AudioSetup::SourceRecords& sources;

private:
    std::vector<std::unique_ptr<ChanStrip>> strips;
    std::vector<std::unique_ptr<ChanSource>> tiles;
    std::array<std::unique_ptr<LinkButton>, 3> linkButtons;
    std::array<std::unique_ptr<LinkedChanSource>, 3> linkedTiles;
    SyncProperty<juce::String> firmwareVersion;

public:
    std::unique_ptr<ChannelColorPopup> colourChooser;
    juce::Label hint;
    std::unique_ptr<VLDialogPopup> reassignDialog;

private:
    juce::Rectangle<int> stripArea, sourceArea;
    bool callSourcesEnabled = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (AudioSetupPanel)
};

/** The main console's page: nine strips, four inputs with three links. */
class AudioSetupPanelVLT2 : public AudioSetupPanel
{
public:
    AudioSetupPanelVLT2 (SyncTree* tree, AudioSetup::SourceRecords& sources, Property<bool>& pagesAccessible,
                         DeviceStateProperties& outputProperties, sigslot::signal_st<int>& channelConfigRequested);

    void resized() override;
};

/** The compact console's page: channels 5 and 6 hidden, three inputs with one link (input 3
    is its headset input). */
class AudioSetupPanelBrisa : public AudioSetupPanel
{
public:
    AudioSetupPanelBrisa (SyncTree* tree, AudioSetup::SourceRecords& sources, Property<bool>& pagesAccessible,
                          DeviceStateProperties& outputProperties, sigslot::signal_st<int>& channelConfigRequested);

    void resized() override;
};
