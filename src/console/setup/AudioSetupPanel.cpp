#include "console/setup/AudioSetupPanel.h"

#include "console/setup/AudioSetupArtwork.h"
#include "core/FirmwareVersion.h"
#include "model/ConsoleIds.h"
#include "model/tables/CallingFirmware.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace AudioSetup
{
    namespace
    {
        juce::String input (int n) { return juce::translate ("Input") + " " + juce::String (n) + " "; }

        juce::String inputs (int a, int b)
        {
            return juce::translate ("Inputs") + " " + juce::String (a) + " + " + juce::String (b) + " ";
        }

        juce::String andWord() { return juce::translate ("and") + " "; }
    }

    LinkRequest makeLinkRequest (int link, const std::array<bool, 7>& a, const ChannelLinkStates& current)
    {
        LinkRequest request;
        auto state = current;
        state.resize (3, channelNotLinked);
        juce::String subject;
        int firstInput = 0;

        const auto add = [&request, &a] (int source) {
            if (a[(size_t) source])
                request.conflicts.push_back (source);
        };

        if (link == 0)
        {
            add (0), add (1), add (5);
            state[0] = channelLinked;
            state[1] = channelNotLinked;
            firstInput = 0;

            if (a[0])
                subject = input (1) + ((a[1] || a[5]) ? andWord() + (a[1] ? input (2) : inputs (2, 3)) : juce::String());
            else
                subject = a[1] ? input (2) : inputs (2, 3);
        }
        else if (link == 1)
        {
            add (1), add (4), add (2), add (6);
            state = { channelNotLinked, channelLinked, channelNotLinked };
            firstInput = 1;

            const auto first = a[1] ? input (2) : a[4] ? inputs (1, 2)
                                                       : juce::String();
            const auto second = a[2] ? input (3) : a[6] ? inputs (3, 4)
                                                        : juce::String();
            subject = first + ((first.isNotEmpty() && (a[2] || a[6])) ? andWord() : juce::String()) + second;
        }
        else
        {
            add (2), add (3), add (5);
            state[1] = channelNotLinked;
            state[2] = channelLinked;
            firstInput = 2;

            const auto first = a[2] ? input (3) : a[5] ? inputs (2, 3)
                                                       : juce::String();
            subject = first + ((first.isNotEmpty() && a[3]) ? andWord() : juce::String()) + (a[3] ? input (4) : juce::String());
        }

        request.newStates = state;

        if (request.conflicts.empty())
            return request;

        const auto bothOrNeither = a[(size_t) firstInput] == a[(size_t) firstInput + 1];
        const auto pairInWay = std::any_of (request.conflicts.begin(), request.conflicts.end(), [] (int s) { return InputSources::isPair (s); });
        const auto predicate = (bothOrNeither || pairInWay) ? "are already assigned." : "is already assigned.";

        request.message = subject + juce::translate (predicate) + "\n" + juce::translate ("Re-assigning will unpair any associated wireless TX devices.");
        return request;
    }

    bool firmwareHasCallSources (const juce::String& text) { return CallingFirmware::isOfferedBy (text); }
}

//==============================================================================
AudioSetupPanel::AudioSetupPanel (SyncTree* tree, AudioSetup::SourceRecords& sourceRecords, Property<bool>& accessible,
                                  DeviceStateProperties& output)
    : syncTree (tree),
      pagesAccessible (accessible),
      outputProperties (output),
      sources (sourceRecords),
      firmwareVersion (tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion, juce::String())
{
    colourChooser = std::make_unique<ChannelColorPopup> (colourPickerChannel, syncTree, sources);
    reassignDialog = std::make_unique<VLDialogPopup> (1, &pagesAccessible);

    setOpaque (false);

    for (int k = 0; k < 3; ++k)
    {
        linkButtons[(size_t) k] = std::make_unique<LinkButton> (k, linkStates);
        linkButtons[(size_t) k]->addListener (this);
        addAndMakeVisible (*linkButtons[(size_t) k]);
    }

    channels = VlSyncTypes::makeConsoleChannels (syncTree);

    for (auto& channel : *channels)
        channel->channelInputSource.addListener (this);

    for (int k = 0; k < 3; ++k)
    {
        const auto type = InputSources::firstPair + k;
        linkedTiles[(size_t) k] = std::make_unique<LinkedChanSource> (syncTree, *channels, sources[(size_t) type], type, colourPickerChannel,
                                                                      unassignSourceRequested, reassignRequested, linkStates);
        addChildComponent (*linkedTiles[(size_t) k]);
    }

    addChildComponent (*colourChooser);

    hint.setFont (getFont (13.0f, false));
    hint.setOpaque (false);
    hint.setEditable (false);
    hint.setJustificationType (juce::Justification::centred);
    hint.setColour (juce::Label::textColourId, getColour (64).withAlpha ((juce::uint8) 0x66));
    hint.setText (juce::translate ("Drag and drop input sources from the section below to the channel strips above"), juce::dontSendNotification);
    hint.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (hint);

    auto& dialog = *reassignDialog->component;
    dialog.setContentComponent (AudioSetupArtwork::warningSign());
    dialog.setNumButtons (2);
    dialog.setFirstButtonText (juce::translate ("Re-assign"));
    dialog.setFirstButtonStyle (getColour (114));
    dialog.setSecondButtonText (juce::translate ("Cancel"));
    dialog.setSecondButtonStyle (getColour (111));
    addChildComponent (*reassignDialog);

    connections.emplace_back (linkStates.changed.connect ([this] (const ChannelLinkStates& states) { updateLinks (states); }));
    connections.emplace_back (colourPickerChannel.changed.connect ([this] (int c) { highlightChannel (c); }));
    connections.emplace_back (pagesAccessible.changed.connect ([this] (bool flag) { setChildrenAccessible (flag); }));
    connections.emplace_back (reassignRequested.connect ([this] (const ReassignDialogVals& vals) { showReassignDialog (vals); }));
    outputProperties.multiMode.addListener (this);

    callSourcesEnabled = AudioSetup::firmwareHasCallSources (firmwareVersion.getValue());
    firmwareVersion.addListener (this);
}

AudioSetupPanel::~AudioSetupPanel()
{
    firmwareVersion.removeListener (this);
    outputProperties.multiMode.removeListener (this);

    for (auto& channel : *channels)
        channel->channelInputSource.removeListener (this);

    connections.clear();

    for (auto& button : linkButtons)
        button->removeListener (this);
}

void AudioSetupPanel::buildStripsAndTiles (const std::function<std::unique_ptr<ChanStrip> (int)>& makeStrip,
                                           const std::function<std::unique_ptr<ChanSource> (int, SourceState&)>& makeTile)
{
    for (int c = 0; c < VlSyncTypes::numConsoleChannels; ++c)
    {
        strips.push_back (makeStrip (c));
        addAndMakeVisible (*strips.back());
        strips.back()->setVisible (std::find (variant.skippedStrips.begin(), variant.skippedStrips.end(), c) == variant.skippedStrips.end());
    }

    for (int s = 0; s < InputSources::numSourceTypes; ++s)
    {
        if (InputSources::isPair (s))
            continue;

        tiles.push_back (makeTile (s, sources[(size_t) s]));
        addAndMakeVisible (*tiles.back());
    }

    // Overlays stay above the strips and tiles.
    colourChooser->toFront (false);
    reassignDialog->toFront (false);

    // A page built on a tree that has already arrived hears of no change until the next one:
    // show the links, the multi-mode tiles and the call row as the tree stands now.
    followChannelSources();
    updateLinks (linkStates.get());
    followOutputMultiMode();
    followFirmwareVersion();
}

ChanSource* AudioSetupPanel::getTile (int type) const
{
    if (InputSources::isPair (type))
        return linkedTiles[(size_t) (type - InputSources::firstPair)].get();

    for (auto& tile : tiles)
        if (tile->getSourceType() == type)
            return tile.get();

    return nullptr;
}

ChanStrip* AudioSetupPanel::getStrip (int channel) const
{
    return channel >= 0 && channel < (int) strips.size() ? strips[(size_t) channel].get() : nullptr;
}

LinkButton* AudioSetupPanel::getLinkButton (int link) const
{
    return link >= 0 && link < 3 ? linkButtons[(size_t) link].get() : nullptr;
}

//==============================================================================
void AudioSetupPanel::assignSource (const std::vector<int>& release, int source, int channel, const ChannelLinkStates& states)
{
    VlSyncTypes::clearChannelsUsingSources (syncTree, release);
    linkStates.set (states);

    if (channel >= 0 && channel < VlSyncTypes::numConsoleChannels)
        (*channels)[(size_t) channel]->channelInputSource.setValue ((InputSourceType) source);

    AudioSetup::giveFreeColourIfUnset (sources, source);
}

void AudioSetupPanel::showReassignDialog (const ReassignDialogVals& vals)
{
    auto& dialog = *reassignDialog->component;
    dialog.setTitle (vals.message);
    dialog.setFirstButtonCallback ([this, vals] { assignSource (vals.sourcesToUnassign, vals.newSource, (int) vals.channel, vals.linkStates); });
    dialog.setSecondButtonCallback ({});
    reassignDialog->visibilityRequest (true);
}

void AudioSetupPanel::buttonClicked (juce::Button* button)
{
    for (int k = 0; k < 3; ++k)
        if (button == linkButtons[(size_t) k].get())
            linkButtonPressed (k);
}

void AudioSetupPanel::linkButtonPressed (int link)
{
    std::array<bool, 7> carried {};

    for (int s = 0; s < 7; ++s)
        carried[(size_t) s] = AudioSetup::isCarried (*channels, s);

    auto request = AudioSetup::makeLinkRequest (link, carried, linkStates.get());

    if (request.conflicts.empty())
    {
        linkStates.set (request.newStates);
        return;
    }

    int target = -1;

    for (int c = 0; c < VlSyncTypes::numConsoleChannels && target < 0; ++c)
        if (AudioSetup::sourceOf (*(*channels)[(size_t) c]) == request.conflicts.front())
            target = c;

    const auto pair = InputSources::firstPair + link;
    auto& dialog = *reassignDialog->component;
    dialog.setTitle (request.message);
    dialog.setFirstButtonCallback ([this, request, pair, target] {
        assignSource (request.conflicts, pair, target, request.newStates);
        AudioSetup::reapplyMicrophoneType (syncTree, pair);
    });
    dialog.setSecondButtonCallback ({});
    reassignDialog->visibilityRequest (true);
}

void AudioSetupPanel::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    followChannelSources();
}

void AudioSetupPanel::followChannelSources()
{
    ChannelLinkStates states;

    for (int s = InputSources::firstPair; s <= InputSources::lastPair; ++s)
        states.push_back (AudioSetup::isCarried (*channels, s) ? channelLinked : channelNotLinked);

    linkStates.set (states);
}

void AudioSetupPanel::updateLinks (const ChannelLinkStates& l)
{
    const auto linked = [&l] (int k) { return k < (int) l.size() && l[(size_t) k] == channelLinked; };
    const auto unlinked = [&l] (int k) { return k < (int) l.size() && l[(size_t) k] == channelNotLinked; };

    const bool inputShown[] { unlinked (0), unlinked (0) && unlinked (1), unlinked (1) && unlinked (2), unlinked (2) };

    for (int i = 0; i < 4; ++i)
        if (auto* tile = getTile (i))
            tile->setVisible (i < variant.inputCount && inputShown[i]);

    for (int k = 0; k < 3; ++k)
    {
        linkButtons[(size_t) k]->setVisible (k < variant.linkCount && unlinked (k));
        linkedTiles[(size_t) k]->setVisible (k < variant.linkCount && linked (k));
    }

    resized();
    repaint();
}

void AudioSetupPanel::highlightChannel (int c)
{
    for (auto& strip : strips)
        strip->setAlpha (c == -1 || strip->getChannelIndex() == c ? 1.0f : 0.3f);

    colourChooser->setVisible (c != -1);
}

void AudioSetupPanel::mouseDown (const juce::MouseEvent& e)
{
    if (colourPickerChannel.get() != -1 && ! colourChooser->getBounds().contains (e.getPosition()))
        colourPickerChannel.set (-1);
}

void AudioSetupPanel::setChildrenAccessible (bool accessible)
{
    for (auto* child : getChildren())
        if (child != reassignDialog.get())
            child->setAccessible (accessible);
}

bool AudioSetupPanel::isMultiMode() const
{
    const auto mode = (int) outputProperties.multiMode.getValue();
    return mode >= 3 && mode <= 5;
}

void AudioSetupPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*)
{
    followOutputMultiMode();
}

void AudioSetupPanel::followOutputMultiMode()
{
    for (int s = 12; s <= 15; ++s)
        if (auto* tile = getTile (s))
            tile->setVisible (isMultiMode());

    resized();
}

void AudioSetupPanel::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    followFirmwareVersion();
}

void AudioSetupPanel::followFirmwareVersion()
{
    callSourcesEnabled = AudioSetup::firmwareHasCallSources (firmwareVersion.getValue());

    for (int s = inputSourceFirstCallSlot; s <= inputSourceLastCallSlot; ++s)
        if (auto* tile = getTile (s))
            tile->setVisible (callSourcesEnabled);

    resized();
}

//==============================================================================
void AudioSetupPanel::layOut (const VariantLayout& layout)
{
    const auto w = getWidth(), h = getHeight();

    reassignDialog->setBounds (getLocalBounds());

    const auto t = juce::jmin (h, 240);
    stripArea = { 0, 0, w, t };
    colourChooser->setBounds (0, 0, w, t);
    sourceArea = { 0, t, w, h - t };

    // Strips.
    const auto stripHeight = juce::jmin (t, 220);
    const auto bandStart = (w - layout.stripBand) / 2;
    auto x = bandStart;
    const auto bandEnd = bandStart + layout.stripBand;
    int placed = 0;

    for (auto& strip : strips)
    {
        const auto c = strip->getChannelIndex();

        if (std::find (layout.skippedStrips.begin(), layout.skippedStrips.end(), c) != layout.skippedStrips.end())
            continue;

        const auto width = juce::jmax (0, juce::jmin (78, bandEnd - x));
        strip->setBounds (x, 0, width, stripHeight);
        ++placed;
        x += width + (placed == layout.wideGapAfter ? layout.wideGap : layout.gap);
    }

    // Rows of the source area.
    const auto hb = sourceArea.getHeight();
    const auto r1 = juce::jmin (hb, 120);
    const auto r2 = juce::jmin (hb - r1, 120);
    const auto hintHeight = juce::jmin (hb - r1 - r2, 49);
    const auto r3 = hb - r1 - r2 - hintHeight;

    // Row 1: the inputs, the link buttons in the gaps and the pair tiles over two inputs.
    const auto row1Start = (w - layout.row1Band) / 2;
    std::array<juce::Rectangle<int>, 4> inputBounds;

    for (int i = 0; i < 4; ++i)
    {
        inputBounds[(size_t) i] = { row1Start + i * (78 + 33), t, 78, r1 };

        if (auto* tile = getTile (i))
            tile->setBounds (i < layout.inputCount ? inputBounds[(size_t) i] : juce::Rectangle<int>());
    }

    for (int k = 0; k < 3; ++k)
    {
        if (k >= layout.linkCount)
        {
            linkButtons[(size_t) k]->setBounds ({});
            linkedTiles[(size_t) k]->setBounds ({});
            continue;
        }

        const auto gapStart = inputBounds[(size_t) k].getRight();
        linkButtons[(size_t) k]->setBounds (gapStart + 3, t + juce::jmin (r1, 93) - juce::jmin (r1, 45), 27, juce::jmin (r1, 20));
        linkedTiles[(size_t) k]->setBounds (inputBounds[(size_t) k].getUnion (inputBounds[(size_t) k + 1]));
    }

    // Row 2.
    struct Slot
    {
        int source, width, gapAfter;
    };

    const auto row2Y = t + r1;
    std::vector<Slot> row2;
    int rowX = 0, rowEnd = w;

    if (isMultiMode())
    {
        row2 = { { 10, 78, 42 }, { 7, 78, 23 }, { 8, 46, 8 }, { 12, 46, 8 }, { 13, 46, 8 }, { 14, 46, 8 }, { 15, 46, 23 }, { 9, 78, 23 }, { 11, 78, 0 } };
        rowX = juce::jmin (100, w);
    }
    else
    {
        row2 = { { 10, 78, 23 }, { 7, 78, 23 }, { 8, 78, 23 }, { 9, 78, 23 }, { 11, 78, 0 } };
        rowX = (w - 482) / 2;
        rowEnd = rowX + 482;

        for (int s = 12; s <= 15; ++s)
            if (auto* tile = getTile (s))
                tile->setBounds ({});
    }

    for (auto& slot : row2)
    {
        auto* tile = getTile (slot.source);

        if (tile == nullptr)
            continue;

        const auto width = juce::jmax (0, juce::jmin (slot.width, rowEnd - rowX));
        tile->setBounds (rowX, row2Y, width, r2);
        rowX += width;
        rowX += juce::jmax (0, juce::jmin (slot.gapAfter, rowEnd - rowX));
    }

    // Row 3: the call sources.
    const auto row3Y = row2Y + r2;
    const auto row3Start = (w - 280) / 2;

    for (int s = inputSourceFirstCallSlot; s <= inputSourceLastCallSlot; ++s)
        if (auto* tile = getTile (s))
            tile->setBounds (callSourcesEnabled ? juce::Rectangle<int> (row3Start + (s - inputSourceFirstCallSlot) * (78 + 23), row3Y, 78, r3)
                                                : juce::Rectangle<int>());

    hint.setBounds (0, row3Y + r3, w, hintHeight);
}

void AudioSetupPanel::paint (juce::Graphics& g)
{
    const auto strip = stripArea.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (132), strip.getY(), getColour (0), strip.getBottom()));
    g.fillRect (stripArea);

    g.setColour (getColour (135));
    g.fillRect (sourceArea);

    g.setColour (getColour (136));
    const auto x = (float) (sourceArea.getWidth() - 830) / 2.0f;
    const auto y = (float) (getHeight() - 49);
    g.drawLine (x, y, x + 830.0f, y, 1.0f);
}

//==============================================================================
AudioSetupPanelVLT2::AudioSetupPanelVLT2 (SyncTree* tree, AudioSetup::SourceRecords& sourceRecords, Property<bool>& accessible,
                                          DeviceStateProperties& output, sigslot::signal_st<int>& channelConfigRequested)
    : AudioSetupPanel (tree, sourceRecords, accessible, output)
{
    buildStripsAndTiles (
        [&, this] (int c) {
            return std::make_unique<ChanStripVLT2> (c, channelConfigRequested, syncTree, *(*channels)[(size_t) c], *channels, sources,
                                                    colourPickerChannel, unassignSourceRequested);
        },
        [this] (int s, SourceState& record) {
            return std::make_unique<ChanSourceVLT2> (syncTree, *channels, record, s, colourPickerChannel, unassignSourceRequested);
        });
}

void AudioSetupPanelVLT2::resized()
{
    layOut (variant);
}

AudioSetupPanelBrisa::AudioSetupPanelBrisa (SyncTree* tree, AudioSetup::SourceRecords& sourceRecords, Property<bool>& accessible,
                                            DeviceStateProperties& output, sigslot::signal_st<int>& channelConfigRequested)
    : AudioSetupPanel (tree, sourceRecords, accessible, output)
{
    variant.stripBand = 672;
    variant.skippedStrips = { 4, 5 };
    variant.wideGapAfter = 4;
    variant.wideGap = 79;
    variant.gap = 9;
    variant.row1Band = 303;
    variant.inputCount = 3;
    variant.linkCount = 1;

    buildStripsAndTiles (
        [&, this] (int c) {
            return std::make_unique<ChanStripBrisa> (c, channelConfigRequested, syncTree, *(*channels)[(size_t) c], *channels, sources,
                                                     colourPickerChannel, unassignSourceRequested);
        },
        [this] (int s, SourceState& record) {
            return std::make_unique<ChanSourceBrisa> (syncTree, *channels, record, s, colourPickerChannel, unassignSourceRequested);
        });
}

void AudioSetupPanelBrisa::resized()
{
    layOut (variant);
}
