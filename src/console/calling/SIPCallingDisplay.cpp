#include "console/calling/SIPCallingDisplay.h"

#include "console/calling/SIPCommands.h"
#include "engine/groups/ChannelReads.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    using SIPUtils::SlotState;

    constexpr int logoHeight = 105;
    constexpr int minimumLevel = -24;
    constexpr int maximumLevel = 0;
    // The mixer's sources are 0 to 18; any other value names no input source.
    constexpr int numInputSources = 19;
}

SIPCallingDisplay::SIPCallingDisplay (SyncTree* t, SIPUtils::SIPConfigNavigation& navigation, sigslot::signal_st<bool>& visibility,
                                      SourceState& input)
    : tree (t),
      navigationStack (navigation),
      visibilityRequest (visibility),
      inputModel (input),
      network (t),
      currentChannel (VlSyncTypes::makeCurrentChannel (t)),
      logo (SIPUtils::createRingloLogo()),
      callButton (juce::translate ("Join a call")),
      disconnectButton (juce::translate ("Disconnect"), getColour (264), getColour (265)),
      tick (SIPUtils::CallingClock::get().createTick ([this] { timerCallback(); }))
{
    setOpaque (false);
    caption.setJustification (juce::Justification::centred);

    for (auto* child : std::initializer_list<juce::Component*> { &callButton, &disconnectButton, &level })
        addChildComponent (child);

    disconnectButton.setTitle (juce::translate ("Disconnect"));
    disconnectButton.onClick = [this] {
        if (slot != nullptr)
            SIPCommands::endCall (*slot);
    };
    callButton.onClick = [this] {
        visibilityRequest (true);
        auto pages = navigationStack.get();
        pages.push_back (SIPUtils::SIPConfigNav::MakeACall);
        navigationStack.set (pages);
    };

    connections.emplace_back (level.increaseRequested.connect ([this] { stepLevel (1); }));
    connections.emplace_back (level.decreaseRequested.connect ([this] { stepLevel (-1); }));
    connections.emplace_back (inputModel.inputDigitalGain.changed.connect ([this] (int) { showLevel(); }));

    currentChannel->systemChannelSelected.addListener (this);
    currentChannel->channelInputSource.addListener (this);

    for (auto* address : { &network.ipAddress, &network.wifiIpAddress, &network.cellIpAddress })
        address->addListener (this);

    followSelectedChannel();

    connections.emplace_back (slotState.changed.connect ([this] (SlotState s) { slotStateChanged (s); }));
    slotStateChanged (slotState.get());
    updateState();
    showLevel();
}

SIPCallingDisplay::~SIPCallingDisplay()
{
    tick->stop();

    for (auto* address : { &network.ipAddress, &network.wifiIpAddress, &network.cellIpAddress })
        address->removeListener (this);

    currentChannel->channelInputSource.removeListener (this);
    currentChannel->systemChannelSelected.removeListener (this);

    if (sourceCallSlot != nullptr)
        sourceCallSlot->removeListener (this);

    if (slot != nullptr)
        slot->sipSlotCallState.removeListener (this);

    connections.clear();
}

void SIPCallingDisplay::followSelectedChannel()
{
    if (sourceCallSlot != nullptr)
        sourceCallSlot->removeListener (this);

    const auto channel = currentChannel->systemChannelSelected.getValue();
    const auto source = channel >= 0 ? (int) VlSyncTypes::makeChannelInputSource (tree, channel)->getValue() : -1;

    // A channel without a source has no input source to follow (an index of -1 would read
    // the first input's node instead). The slot shown last stays bound. The value moves to
    // the new source rather than being built again (each property built registers with the
    // whole mirror).
    followingSource = source >= 0 && source < numInputSources;

    if (followingSource)
    {
        if (sourceCallSlot != nullptr)
            VlSyncTypes::moveToIndex (*sourceCallSlot, source);
        else
            sourceCallSlot = VlSyncTypes::makeInputSipCallSlot (tree, source);

        sourceCallSlot->addListener (this);
        followCallSlot();
    }

    updateState();
}

void SIPCallingDisplay::followCallSlot()
{
    if (! followingSource)
        return;

    const auto callSlot = sourceCallSlot->getValue();

    // -1 (or any number that names none of the three slots) keeps the slot shown last.
    if (SIPUtils::sourceTypeOfSlot (callSlot) >= 0)
    {
        if (slot != nullptr)
            slot->sipSlotCallState.removeListener (this);

        slot = std::make_unique<SIPSlotProperties> (tree, callSlot);
        slot->sipSlotCallState.addListener (this);
        boundSlot = callSlot;
        ++slotBinding;
    }

    updateState();
}

int SIPCallingDisplay::callStatus() const
{
    return slot != nullptr ? parseCallStatusJson (slot->sipSlotCallState.getValue()) : 0;
}

void SIPCallingDisplay::updateState()
{
    tick->stop();
    connectingStep = 0;

    if (slot == nullptr)
        return;

    // Set without comparing: the same state is shown again.
    slotState.forceSet (SIPUtils::deriveSlotState (tree, slot->sipCallSlotId.getValue(), slot->sipSlotCallState.getValue()));
}

void SIPCallingDisplay::slotStateChanged (SlotState state)
{
    caption.clear();
    caption.setJustification (juce::Justification::centred);
    callButton.setVisible (false);
    disconnectButton.setVisible (false);
    level.setVisible (false);

    const auto online = SIPUtils::hasNetworkAddress (network);
    callButton.setEnabled (online);
    callButton.setAlpha (online ? 1.0f : 0.5f);

    switch (state)
    {
        case SlotState::NotAssigned: break;

        case SlotState::Ready:
            callButton.setVisible (true);
            caption.append ("Seamless high-quality IP audio for\nlive broadcasts, podcasts, and\nstreaming.", getFontWithPointHeight (16.0f, false),
                            getColour (64));
            break;

        case SlotState::Connecting:
            disconnectButton.setVisible (true);
            tick->start (SIPUtils::connectingTickMs);
            break;

        case SlotState::OnAir:
            SIPUtils::buildOnAirCaption (caption, slot != nullptr ? slot->sipSlotCallAddress.getValue() : juce::String(),
                                         slot != nullptr && slot->sipSlotCallIsHost.getValue(), getColour (269));
            disconnectButton.setVisible (true);
            level.setVisible (true);
            break;

        case SlotState::FailedCheckAddress:
        case SlotState::FailedHostRejected:
        case SlotState::FailedHostOffline:
        {
            caption.append (juce::translate (SIPUtils::failureText (state)), getFontWithPointHeight (16.0f, false), getColour (67));

            // Only the failure that was shown is cleared: if the slot was rebound or its state
            // moved on (a new call being set up), the console's state stays as it is.
            const auto binding = slotBinding;
            const auto shownText = slot != nullptr ? slot->sipSlotCallState.getValue() : juce::String();
            SIPUtils::scheduleFailureFallback (
                *this,
                [this, binding, shownText] { return slot != nullptr && slotBinding == binding && slot->sipSlotCallState.getValue() == shownText; },
                [this] {
                    SIPCommands::clearFailedCall (*slot);
                    slotState.set (SlotState::Ready);
                });
            break;
        }
    }

    resized();
    repaint();
}

void SIPCallingDisplay::timerCallback()
{
    const auto address = slot != nullptr ? slot->sipSlotCallAddress.getValue() : juce::String();
    connectingStep = SIPUtils::buildConnectingCaption (caption, SIPUtils::stripCallingPrefix (address), connectingStep);
    repaint();
}

void SIPCallingDisplay::showLevel()
{
    const auto gain = inputModel.inputDigitalGain.get();

    if (level.gain.get() != gain)
        level.gain.set (gain);

    // The control starts at 0 too: tell it once more so that a level of 0 is drawn.
    if (gain == 0)
        level.gain.forceSet (level.gain.get());
}

void SIPCallingDisplay::stepLevel (int delta)
{
    const auto next = juce::jlimit (minimumLevel, maximumLevel, inputModel.inputDigitalGain.get() + delta);
    inputModel.inputDigitalGain.set (next);
}

void SIPCallingDisplay::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel->systemChannelSelected)
        followSelectedChannel();
    else if (followingSource && property == sourceCallSlot.get())
        followCallSlot();
}

void SIPCallingDisplay::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    // The selected channel took another source: follow it to that source's slot.
    followSelectedChannel();
}

void SIPCallingDisplay::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (slot != nullptr && property == &slot->sipSlotCallState)
    {
        updateState();
        return;
    }

    // A network address came or went: the state is shown again, testing the network anew.
    slotState.forceSet (slotState.get());
}

void SIPCallingDisplay::paint (juce::Graphics& g)
{
    if (logo != nullptr)
        logo->drawWithin (g, logoArea.reduced (20).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    caption.draw (g, captionArea.toFloat());
}

void SIPCallingDisplay::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    logoArea = { 0, 0, w, juce::jmin (h, logoHeight) };
    auto rest = juce::Rectangle<int> (0, logoArea.getBottom(), w, h - logoArea.getHeight());

    switch (callStatus())
    {
        case 0:
        {
            captionArea = rest.removeFromTop (juce::jmin (rest.getHeight(), 75));
            callButton.setBounds (rest.removeFromBottom (juce::jmin (rest.getHeight(), 150)).reduced (10));
            break;
        }

        case 1:
        case 2:
        case 3:
        {
            rest.removeFromBottom (juce::jmin (rest.getHeight(), 10));
            const auto strip = rest.removeFromBottom (juce::jmin (rest.getHeight(), 50));
            disconnectButton.setBounds (10, strip.getY(), juce::jmax (0, w - 20), strip.getHeight());

            if (callStatus() != 1)
            {
                rest.removeFromBottom (juce::jmin (rest.getHeight(), 10));
                level.setBounds (rest.removeFromBottom (juce::jmin (rest.getHeight(), 100)));
                rest.removeFromBottom (juce::jmin (rest.getHeight(), 10));
            }

            captionArea = rest;
            break;
        }

        default: break;
    }
}
