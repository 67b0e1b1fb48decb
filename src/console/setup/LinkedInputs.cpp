#include "console/setup/LinkedInputs.h"

#include "console/setup/AudioSetupArtwork.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

//==============================================================================
LinkButton::LinkButton (int index, Property<ChannelLinkStates>& linkStates)
    : juce::Button ({}),
      icon (AudioSetupArtwork::chainLink()),
      pairIndex (index),
      buttonColour (getColour (127))
{
    setDescription (juce::translate ("Link inputs " + juce::String (pairIndex + 1) + " and " + juce::String (pairIndex + 2)));
    linkConnection = linkStates.changed.connect ([this] (const ChannelLinkStates& states) { followLinkStates (states); });
    followLinkStates (linkStates.get());
}

LinkButton::~LinkButton() = default;

void LinkButton::followLinkStates (const ChannelLinkStates& states)
{
    if (pairIndex >= (int) states.size())
        return;

    switch (states[(size_t) pairIndex])
    {
        case channelNotLinked:
            buttonColour = getColour (127);
            cornerSize = 4.0f;
            break;

        case channelLinked:
            buttonColour = getColour (128);
            cornerSize = 0.0f;
            break;

        default:
            cornerSize = 4.0f;
            break;
    }
}

void LinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? darkenedColour (buttonColour) : buttonColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);

    const auto iconBounds = icon->getDrawableBounds();
    const auto area = juce::Rectangle<float> (iconBounds.getWidth(), iconBounds.getHeight()).withCentre (getLocalBounds().toFloat().getCentre());
    icon->drawWithin (g, area, juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

//==============================================================================
LinkedSourceDragContainer::UnlinkButton::UnlinkButton()
    : juce::Button ({}),
      icon (AudioSetupArtwork::chainLink())
{
}

LinkedSourceDragContainer::UnlinkButton::~UnlinkButton() = default;

void LinkedSourceDragContainer::UnlinkButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    iconArea = { 3, (h - (w - 6)) / 2, juce::jmax (0, w - 6), juce::jmax (0, w - 6) };
}

void LinkedSourceDragContainer::UnlinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto colour = getColour (128);
    g.fillAll (down ? darkenedColour (colour) : colour);
    icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

//==============================================================================
LinkedSourceDragContainer::LinkedSourceDragContainer (int type, Property<ChannelLinkStates>& states, VlSyncTypes::ConsoleChannels& consoleChannels,
                                                      Property<int>& pickerChannel, sigslot::signal_st<ReassignDialogVals>& reassign)
    : SourceDragContainer (type, pickerChannel),
      channels (consoleChannels),
      linkStates (states),
      reassignRequested (reassign),
      pairIndex (type - InputSources::firstPair)
{
    unlinkButton.addListener (this);
    addAndMakeVisible (unlinkButton);

    static const char* const numbers[][2] { { "1", "2" }, { "2", "3" }, { "3", "4" } };
    const auto* pair = numbers[juce::jlimit (0, 2, pairIndex)];
    unlinkButton.setDescription (juce::translate ("Unlink inputs " + juce::String (pair[0]) + " and " + juce::String (pair[1])));

    updateIcon();
}

LinkedSourceDragContainer::~LinkedSourceDragContainer()
{
    unlinkButton.removeListener (this);
}

void LinkedSourceDragContainer::updateIcon()
{
    pairIconFirst = AudioSetupArtwork::inputCard (pairIndex);
    pairIconSecond = AudioSetupArtwork::inputCard (pairIndex + 1);
    sourceName = getSourceIdName (sourceType);
    setDescription (sourceName);
    resized();
    repaint();
}

void LinkedSourceDragContainer::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto x0 = (w - 125) / 2;
    const auto block = w - 2 * x0;
    const auto d = block / 2 - 11;

    pairAreaFirst = { x0, 0, d, h };
    unlinkArea = { x0 + d, 0, block - 2 * d, h };
    pairAreaSecond = { x0 + d + (block - 2 * d), 0, d, h };
    unlinkButton.setBounds (unlinkArea);
}

void LinkedSourceDragContainer::paint (juce::Graphics& g)
{
    juce::Path cards;
    const auto first = pairAreaFirst.toFloat(), second = pairAreaSecond.toFloat();
    cards.addRoundedRectangle (first.getX(), first.getY(), first.getWidth(), first.getHeight(), 4.0f, 4.0f, true, false, true, false);
    cards.addRoundedRectangle (second.getX(), second.getY(), second.getWidth(), second.getHeight(), 4.0f, 4.0f, false, true, false, true);

    g.setGradientFill (juce::ColourGradient::vertical (getColour (138), 0.0f, getColour (137), (float) getHeight()));
    g.fillPath (cards);

    const auto drawAtOwnSize = [&g] (const std::unique_ptr<juce::Drawable>& d, juce::Rectangle<int> area) {
        if (d == nullptr)
            return;

        const auto b = d->getDrawableBounds();
        d->drawWithin (g, juce::Rectangle<float> (b.getWidth(), b.getHeight()).withCentre (area.toFloat().getCentre()),
                       juce::RectanglePlacement::centred, 1.0f);
    };

    drawAtOwnSize (pairIconFirst, pairAreaFirst);
    drawAtOwnSize (pairIconSecond, pairAreaSecond);
}

void LinkedSourceDragContainer::buttonClicked (juce::Button* button)
{
    if (button != &unlinkButton)
        return;

    auto states = linkStates.get();

    if (pairIndex < 0 || pairIndex >= (int) states.size())
        return;

    states[(size_t) pairIndex] = channelNotLinked;

    int carrier = -1;

    for (int c = 0; c < VlSyncTypes::numConsoleChannels && carrier < 0; ++c)
        if (AudioSetup::sourceOf (*channels[(size_t) c]) == sourceType)
            carrier = c;

    if (carrier < 0)
    {
        linkStates.set (states);
        return;
    }

    static const char* const pairs[] { " 1 + 2 ", " 2 + 3 ", " 3 + 4 " };

    ReassignDialogVals vals;
    vals.message = juce::translate ("Inputs") + pairs[pairIndex] + juce::translate ("are already assigned.") + "\n"
                 + juce::translate ("Re-assigning will unpair any associated wireless TX devices.");
    vals.channel = carrier;
    vals.sourcesToUnassign = { sourceType };
    vals.newSource = pairIndex;
    vals.linkStates = states;
    reassignRequested (vals);
}

//==============================================================================
LinkedChanSource::LinkedChanSource (SyncTree* t, VlSyncTypes::ConsoleChannels& c, SourceState& record, int type,
                                    Property<int>& picker, sigslot::signal_st<InputSourceType>& unassignRequested,
                                    sigslot::signal_st<ReassignDialogVals>& reassign, Property<ChannelLinkStates>& linkStates)
    : ChanSource (t, c, record, type, picker, unassignRequested)
{
    auto card = std::make_unique<LinkedSourceDragContainer> (type, linkStates, c, picker, reassign);
    pairCard = card.get();
    addCard (std::move (card));
}

void LinkedChanSource::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();
    nameLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 22)));
    iconArea = area.removeFromTop (juce::jmin (area.getHeight(), 71));
    auto barBand = area.removeFromTop (juce::jmin (area.getHeight(), 10));
    const auto x = (w - 125) / 2;
    barArea = barBand.removeFromBottom (juce::jmin (barBand.getHeight(), 5)).withX (x).withWidth (juce::jmax (0, w - 2 * x));

    if (dragCard != nullptr)
        dragCard->setBounds (iconArea);
}
