#include "console/calling/SIPFaderAssign.h"

#include "console/calling/SIPCommands.h"
#include "console/setup/AudioSetupArtwork.h"
#include "engine/groups/ChannelReads.h"
#include "model/ConsoleStateRecords.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>
#include <array>

namespace
{
    /** The pages of an incoming call that lead to the fader assignment. */
    constexpr std::array<SIPUtils::SIPConfigNav, 2> incomingPages { SIPUtils::SIPConfigNav::IncomingCall,
                                                                    SIPUtils::SIPConfigNav::IncomingSlotAssign };
    constexpr int faderTileWidth = 70;
    constexpr int faderTileGap = 4;

    std::unique_ptr<juce::Drawable> faderArtwork (const juce::String& name)
    {
        return VelmaroResources::createDrawable ("calling/" + name + ".svg");
    }

    std::unique_ptr<juce::Drawable> inputModeIcon (int mode)
    {
        switch (mode)
        {
            case 0: return faderArtwork ("mode-microphone");
            case 1: return AudioSetupArtwork::instrumentPlug();
            case 2: return faderArtwork ("mode-line");
            case 3: return faderArtwork ("mode-wireless");
            default: return nullptr;
        }
    }

    std::unique_ptr<juce::Drawable> numberBadge (int number)
    {
        return number >= 1 && number <= 4 ? faderArtwork ("badge-" + juce::String (number)) : nullptr;
    }

    /** How much of the icon area a source's picture leaves on each side. */
    float iconInsetFor (int source)
    {
        if (source >= 0 && source <= 6)
            return 0.21f;

        if (source == 8 || (source >= 13 && source <= 15))
            return 0.25f;

        if (source >= 16 && source <= 18)
            return 0.1f;

        return 0.18f;
    }
}

//==============================================================================
FaderSlotItem::FaderSlotItem (bool compact, int index, SyncProperty<InputSourceType>& source, SIPUtils::FaderInputSources& sources)
    : juce::Button ({}),
      compactModel (compact),
      channelIndex (index),
      channelSource (source),
      inputSources (sources)
{
    setOpaque (false);
    setTitle (juce::translate ("Channel") + " " + juce::String (channelIndex + 1));
    channelSource.addListener (this);

    for (auto& input : inputSources)
        inputTypeConnections.emplace_back (input.inputType.changed.connect ([this] (InputModeType) { rebuildIcons(); }));

    rebuildIcons();
    selectionRepaint = selected.changed.connect ([this] (bool) { repaint(); });
}

FaderSlotItem::~FaderSlotItem()
{
    channelSource.removeListener (this);
}

void FaderSlotItem::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    rebuildIcons();
}

void FaderSlotItem::rebuildIcons()
{
    const auto source = (int) channelSource.getValue();
    const auto isInput = source >= 0 && source <= 6;
    const auto mode = isInput ? (int) inputSources[(size_t) source].inputType.get() : -1;

    // A full synchronisation tells every tile of every input's mode: only a change of what
    // this tile shows builds its pictures again.
    if (shownKey == std::make_pair (source, mode))
        return;

    shownKey = { source, mode };
    mainIcon.reset();
    badge.reset();
    pairLeft.reset();
    pairRight.reset();
    mainIconName = {};
    badgeNumber = 0;
    pairNumbers = { 0, 0 };

    if (source == 2 && compactModel)
    {
        mainIcon = AudioSetupArtwork::whiteHeadset();
        mainIconName = "headset";
    }
    else if (isInput)
    {
        mainIcon = inputModeIcon (mode);
        mainIconName = mainIcon != nullptr ? "mode-" + juce::String (mode) : juce::String();

        if (source <= 3)
        {
            badgeNumber = source + 1;
            badge = numberBadge (badgeNumber);
        }
        else
        {
            pairNumbers = { source - 3, source - 2 };
            pairLeft = numberBadge (pairNumbers.first);
            pairRight = numberBadge (pairNumbers.second);
        }
    }
    else if (source >= 7 && source <= 15)
    {
        mainIcon = AudioSetupArtwork::sourceIcon (source);
        mainIconName = "source-" + juce::String (source);
    }
    else if (source >= 16 && source <= 18)
    {
        mainIcon = faderArtwork ("ringlo-slot-" + juce::String (source - 15));
        mainIconName = "source-" + juce::String (source);
    }

    resized();
    repaint();
}

void FaderSlotItem::resized()
{
    const auto source = shownKey.first;
    auto area = getLocalBounds();
    area.removeFromTop (10);
    area.removeFromBottom (20);
    area.removeFromTop (22);

    badgeArea = pairLeftArea = pairRightArea = {};

    if (badgeNumber > 0)
    {
        const auto row = area.removeFromTop (25);
        badgeArea = row.reduced ((row.getWidth() - 25) / 2, 0);
    }
    else if (pairNumbers.first > 0)
    {
        auto row = area.removeFromTop (25);
        const auto left = row.removeFromLeft (row.getWidth() / 2);
        pairLeftArea = juce::Rectangle<int> (25, 25).withCentre (left.getCentre());
        pairRightArea = juce::Rectangle<int> (25, 25).withCentre (row.getCentre());
    }

    const auto f = iconInsetFor (source);
    const auto dx = (int) ((float) area.getWidth() * f);
    const auto dy = (int) ((float) area.getHeight() * f);
    iconArea = { area.getX() + dx, area.getY() + dy, juce::jmax (0, area.getWidth() - 2 * dx), juce::jmax (0, area.getHeight() - 2 * dy) };
}

void FaderSlotItem::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (getColour (137), 0.0f, 0.0f, getColour (138), 0.0f, bounds.getHeight(), false));
    g.fillRoundedRectangle (bounds, 4.0f);

    const auto needsBadge = badgeNumber > 0 || pairNumbers.first > 0;
    const auto complete = mainIcon != nullptr && (badgeNumber > 0 ? badge != nullptr : pairNumbers.first <= 0 || (pairLeft != nullptr && pairRight != nullptr));

    if (! needsBadge || complete)
    {
        auto draw = [&g] (const std::unique_ptr<juce::Drawable>& icon, juce::Rectangle<int> area) {
            if (icon != nullptr)
                icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        };

        draw (mainIcon, iconArea);
        draw (badge, badgeArea);
        draw (pairLeft, pairLeftArea);
        draw (pairRight, pairRightArea);
    }

    if (selected.get())
    {
        g.setColour (getColour (1).withAlpha ((juce::uint8) 128));
        g.fillRoundedRectangle (bounds, 4.0f);
    }
}

//==============================================================================
SIPFaderAssign::SIPFaderAssign (SyncTree* tree, SIPUtils::FaderInputSources& sources, SIPUtils::SIPConfigNavigation& navigation,
                                Property<int>& slot, sigslot::signal_st<bool>& visibility, sigslot::signal_st<int>& channelsRequest)
    : navigationStack (navigation),
      selectedSlot (slot),
      visibilityRequest (visibility),
      channelRequest (channelsRequest),
      calling (tree),
      inputSources (sources),
      reassignButton (juce::translate ("Reassign Fader"), 16.0f, false, getColour (64), getColour (112), getColour (112))
{
    setOpaque (false);
    reassignButton.setTitle (juce::translate ("Reassign Fader"));
    reassignButton.addListener (this);
    addAndMakeVisible (reassignButton);

    for (int i = 0; i < VlSyncTypes::numConsoleChannels; ++i)
        channelSources[(size_t) i] = VlSyncTypes::makeChannelInputSource (tree, i);

    slotRepaint = selectedSlot.changed.connect ([this] (int) { repaint(); });
}

SIPFaderAssign::~SIPFaderAssign()
{
    reassignButton.removeListener (this);
    tiles.clear();
}

void SIPFaderAssign::buildTiles (bool compactModel, const std::vector<int>& hiddenChannels)
{
    for (int i = 0; i < VlSyncTypes::numConsoleChannels; ++i)
    {
        auto* tile = tiles.add (std::make_unique<FaderSlotItem> (compactModel, i, *channelSources[(size_t) i], inputSources));
        addChildComponent (tile);
        tile->setVisible (std::find (hiddenChannels.begin(), hiddenChannels.end(), i) == hiddenChannels.end());
        tile->onClick = [this, i] { select (i); };
    }
}

void SIPFaderAssign::select (int channelIndex)
{
    for (int i = 0; i < tiles.size(); ++i)
        tiles[i]->selected.set (i == channelIndex);
}

void SIPFaderAssign::buttonClicked (juce::Button* button)
{
    if (button != &reassignButton)
        return;

    FaderSlotItem* chosen = nullptr;

    for (auto* tile : tiles)
        if (tile->selected.get())
        {
            chosen = tile;
            break;
        }

    const auto slot = selectedSlot.get();

    // Without a slot 0 to 2 the channel would lose its source and the console would take the
    // accept as a refusal: the user's fader cleared and the call dropped.
    if (chosen == nullptr || slot < 0 || slot > 2)
        return;

    const auto channelIndex = chosen->getChannelIndex();
    channelSources[(size_t) channelIndex]->setValue ((InputSourceType) (inputSourceFirstCallSlot + slot));

    // Reached from an incoming call, the call is accepted on the slot and its channel's window
    // opens; reached from a home tile's "Assign to Fader", only the fader changes, and the
    // audio setup page shows it on its strip. A call that happens to ring meanwhile stays
    // the user's to answer.
    const auto& stack = navigationStack.get();
    const auto forIncomingCall = std::find_first_of (stack.begin(), stack.end(), incomingPages.begin(), incomingPages.end()) != stack.end();

    if (forIncomingCall)
        SIPCommands::acceptIncomingCall (calling, slot);

    visibilityRequest (false);

    if (forIncomingCall)
        channelRequest (channelIndex);

    selectedSlot.set (-1);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

juce::AttributedString SIPFaderAssign::getHeading() const
{
    const auto regular = getFontWithPointHeight (18.0f, false);
    const auto bold = getFontWithPointHeight (18.0f, true);
    const auto colour = getColour (64);

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append ("Select a fader channel to", regular, colour);
    text.append ("\n", regular, colour);
    text.append ("assign ", regular, colour);
    text.append ("Ringlo ", bold, colour);
    text.append (juce::String (selectedSlot.get() + 1), bold, colour);
    return text;
}

void SIPFaderAssign::paint (juce::Graphics& g)
{
    getHeading().draw (g, textBand.toFloat());
}

void SIPFaderAssign::resized()
{
    auto area = getLocalBounds();
    const auto band = (int) ((float) getHeight() * 0.27f);
    textBand = area.removeFromTop (band);
    const auto buttonBand = area.removeFromBottom (juce::jmin (area.getHeight(), band));
    tileRow = area;
    reassignButton.setBounds ((getWidth() - 250) / 2, buttonBand.getY() + (buttonBand.getHeight() - 50) / 2, 250, 50);
}

void SIPFaderAssign::layOutTiles (int stripWidth)
{
    const auto strip = tileRow.withSizeKeepingCentre (juce::jmin (stripWidth, tileRow.getWidth()), tileRow.getHeight());
    auto x = strip.getX();

    for (auto* tile : tiles)
    {
        if (! tile->isVisible())
            continue;

        tile->setBounds (x, strip.getY(), faderTileWidth, strip.getHeight());
        x += faderTileWidth + faderTileGap;
    }
}

//==============================================================================
SIPFaderAssignVLT2::SIPFaderAssignVLT2 (SyncTree* tree, SIPUtils::FaderInputSources& sources, SIPUtils::SIPConfigNavigation& navigation,
                                        Property<int>& slot,
                                        sigslot::signal_st<bool>& visibility, sigslot::signal_st<int>& channelsRequest)
    : SIPFaderAssign (tree, sources, navigation, slot, visibility, channelsRequest)
{
    buildTiles (false, {});
}

void SIPFaderAssignVLT2::resized()
{
    SIPFaderAssign::resized();
    layOutTiles (stripWidth);
}

SIPFaderAssignBrisa::SIPFaderAssignBrisa (SyncTree* tree, SIPUtils::FaderInputSources& sources, SIPUtils::SIPConfigNavigation& navigation,
                                          Property<int>& slot,
                                          sigslot::signal_st<bool>& visibility, sigslot::signal_st<int>& channelsRequest)
    : SIPFaderAssign (tree, sources, navigation, slot, visibility, channelsRequest)
{
    buildTiles (true, { 4, 5 });
}

void SIPFaderAssignBrisa::resized()
{
    SIPFaderAssign::resized();
    layOutTiles (stripWidth);
}
