#include "console/calling/SIPIncomingCall.h"

#include "console/calling/SIPCommands.h"
#include "engine/groups/InputAssignment.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    using SIPUtils::SIPConfigNav;

    constexpr int numSlots = 3;

    bool isSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float points, bool bold,
                   juce::Justification justification = juce::Justification::centred)
    {
        g.setColour (getColour (64));
        g.setFont (getFontWithPointHeight (points, bold));
        g.drawText (text, area, justification, true);
    }

    /** The caller may be long, or hold line breaks: it gets as many lines as the area takes,
        the last ending with an ellipsis, and nothing is drawn outside the area. */
    void drawCaller (juce::Graphics& g, const juce::String& caller, juce::Rectangle<int> area, float points)
    {
        const auto font = getFontWithPointHeight (points, true);
        const auto lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        g.setColour (getColour (64));
        g.setFont (font);
        g.drawFittedText (caller, area, juce::Justification::centred, lines, 1.0f);
    }

    /** An empty notice (the console's idle value) is no call and changes nothing; one that
        does not read keeps the call shown. False for the empty notice alone. */
    bool takeNotice (const juce::String& text, int& callId, juce::String& caller)
    {
        if (text.isEmpty())
            return false;

        if (const auto notice = SIPCommands::readIncomingCallNotice (text))
        {
            callId = notice->callId;
            caller = notice->caller;
        }

        return true;
    }

    std::array<std::unique_ptr<SIPSlotProperties>, numSlots> makeSlots (SyncTree* tree)
    {
        std::array<std::unique_ptr<SIPSlotProperties>, numSlots> slots;

        for (int i = 0; i < numSlots; ++i)
            slots[(size_t) i] = std::make_unique<SIPSlotProperties> (tree, i);

        return slots;
    }

    std::unique_ptr<BasicVLButton> makeTextButton (const juce::String& text, int top, int bottom)
    {
        auto button = std::make_unique<BasicVLButton> (text, getColour (top), getColour (bottom));
        button->setTitle (text);
        return button;
    }
}

//==============================================================================
SIPIncomingCall::SIPIncomingCall (SyncTree*, SIPUtils::SIPConfigNavigation& navigation, VlSyncTypes::SIPCalling& c)
    : navigationStack (navigation),
      calling (c),
      acceptButton (std::make_unique<DrawableVLButton> (VelmaroResources::createDrawable ("calling/accept-tick.svg"), getColour (262),
                                                        getColour (263))),
      declineButton (std::make_unique<DrawableVLButton> (VelmaroResources::createDrawable ("setup/cross.svg"), getColour (264),
                                                         getColour (265)))
{
    setOpaque (false);
    acceptButton->setTitle (juce::translate ("Accept"));
    declineButton->setTitle (juce::translate ("Decline"));

    for (auto* b : { acceptButton.get(), declineButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    calling.sipIncomingCallDetails.addListener (this);
}

SIPIncomingCall::~SIPIncomingCall()
{
    calling.sipIncomingCallDetails.removeListener (this);
    acceptButton->removeListener (this);
    declineButton->removeListener (this);
}

void SIPIncomingCall::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property != &calling.sipIncomingCallDetails)
        return;

    if (takeNotice (property->getValue(), callId, callerText))
        repaint();
}

void SIPIncomingCall::buttonClicked (juce::Button* button)
{
    if (button == acceptButton.get())
        SIPUtils::pushSipConfigPage (navigationStack, SIPConfigNav::IncomingSlotAssign);
    else if (button == declineButton.get())
        SIPCommands::refuseIncomingCall (calling, callId);   // the window closes on the console's answer
}

juce::Rectangle<int> SIPIncomingCall::getCallerArea() const
{
    return { 0, 45, getWidth(), juce::jmax (0, juce::jmin (getHeight() - 45, 150)) };
}

void SIPIncomingCall::paint (juce::Graphics& g)
{
    drawLine (g, juce::translate ("Incoming Connection"), { 0, 10, getWidth(), 35 }, 18.0f, true);
    drawCaller (g, callerText, getCallerArea(), 28.0f);
}

void SIPIncomingCall::resized()
{
    const auto w = getWidth();
    const auto buttonWidth = juce::jmax (0, (int) (0.45 * (w - 40)));
    const auto y = getHeight() - 20 - 75;
    declineButton->setBounds (20, y, buttonWidth, 75);
    acceptButton->setBounds (w - 20 - buttonWidth, y, buttonWidth, 75);
}

//==============================================================================
SIPIncomingSlotAssign::SIPIncomingSlotAssign (SyncTree* t, SIPUtils::SIPConfigNavigation& navigation, sigslot::signal_st<bool>& visibility,
                                              VlSyncTypes::SIPCalling& c, Property<int>& selected)
    : tree (t),
      navigationStack (navigation),
      visibilityRequest (visibility),
      calling (c),
      selectedSlot (selected),
      slots (makeSlots (t)),
      dropButton (makeTextButton (juce::translate ("Drop"), 264, 265))
{
    setOpaque (false);

    for (int i = 0; i < VlSyncTypes::numConsoleChannels; ++i)
        channels[(size_t) i].emplace (tree, i);

    dropButton->addListener (this);
    addAndMakeVisible (*dropButton);

    for (int i = 0; i < numSlots; ++i)
    {
        auto& button = slotButtons[(size_t) i];
        button = std::make_unique<BasicVLButton> (juce::String (i + 1), 26.0f, true, getColour (64), getColour (112), getColour (112));
        addAndMakeVisible (*button);
    }

    for (auto& channel : channels)
        channel->channelInputSource.addListener (this);

    calling.sipIncomingCallDetails.addListener (this);

    for (auto& slot : slots)
        slot->sipSlotCallState.addListener (this);

    for (int i = 0; i < numSlots; ++i)
        evaluateSlot (i);

    readNotice();
}

SIPIncomingSlotAssign::~SIPIncomingSlotAssign()
{
    for (auto& slot : slots)
        slot->sipSlotCallState.removeListener (this);

    calling.sipIncomingCallDetails.removeListener (this);

    for (auto& channel : channels)
        channel->channelInputSource.removeListener (this);

    dropButton->removeListener (this);
}

void SIPIncomingSlotAssign::readNotice()
{
    if (takeNotice (calling.sipIncomingCallDetails.getValue(), callId, callerText))
        repaint();
}

void SIPIncomingSlotAssign::evaluateSlot (int slot)
{
    if (! isSlot (slot))
        return;

    auto& button = *slotButtons[(size_t) slot];
    const auto available = ! VlSyncTypes::findChannelsUsingSource (tree, 16 + slot).empty();
    const auto state = parseCallStatusJson (slots[(size_t) slot]->sipSlotCallState.getValue());
    juce::String status;

    if (available && state == 0)
    {
        button.setTextColour (getColour (64));
        button.setGradientColours (getColour (262), getColour (263));
        button.onClick = [this, slot] { acceptInto (slot); };
        status = juce::translate ("Ready");
    }
    else if (available)
    {
        button.setTextColour (getColour (64));
        button.setGradientColours (getColour (264), getColour (265));
        button.onClick = [this, slot] {
            selectedSlot.set (slot);
            SIPUtils::pushSipConfigPage (navigationStack, SIPConfigNav::ReplaceSlot);
        };
        status = juce::translate ("Call Active");
    }
    else
    {
        const auto plate = getColour (266);
        button.setTextColour (darkenedColour (getColour (64)));
        button.setGradientColours (darkenedColour (plate).withAlpha ((juce::uint8) 0x4C), plate.withAlpha ((juce::uint8) 0x4C));
        button.onClick = [this, slot] {
            selectedSlot.set (slot);
            SIPUtils::pushSipConfigPage (navigationStack, SIPConfigNav::FaderAssign);
        };
        status = juce::translate ("Unavailable");
    }

    button.setDescription (status);

    if (statusTexts[(size_t) slot] != status)
    {
        statusTexts[(size_t) slot] = status;
        repaint();
    }
}

void SIPIncomingSlotAssign::acceptInto (int slot)
{
    // A notice that no longer reads sends nothing, but the call flow still ends.
    if (SIPCommands::acceptIncomingCall (calling, slot))
        slots[(size_t) slot]->sipSlotCallIsHost.setValue (true);

    visibilityRequest (false);
    selectedSlot.set (-1);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPIncomingSlotAssign::buttonClicked (juce::Button* button)
{
    if (button != dropButton.get())
        return;

    SIPCommands::refuseIncomingCall (calling, callId);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPIncomingSlotAssign::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property == &calling.sipIncomingCallDetails)
    {
        readNotice();
        return;
    }

    for (int i = 0; i < numSlots; ++i)
        if (property == &slots[(size_t) i]->sipSlotCallState)
            evaluateSlot (i);
}

void SIPIncomingSlotAssign::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    for (int i = 0; i < numSlots; ++i)
        evaluateSlot (i);
}

void SIPIncomingSlotAssign::paint (juce::Graphics& g)
{
    drawLine (g, juce::translate ("Incoming Connection"), titleArea, 22.0f, true);
    drawLine (g, juce::translate ("Please select a Ringlo channel for"), promptArea, 18.0f, false, juce::Justification::centredBottom);
    drawCaller (g, callerText, callerArea, 18.0f);

    for (int i = 0; i < numSlots; ++i)
        drawLine (g, statusTexts[(size_t) i], statusAreas[(size_t) i], 16.0f, false);
}

void SIPIncomingSlotAssign::resized()
{
    const auto w = getWidth();
    titleArea = { 0, 20, w, 35 };
    promptArea = { 0, 63, w, 35 };
    callerArea = { 0, 98, w, 35 };

    const auto buttonWidth = juce::jmax (0, (w - 60) / 3);
    constexpr int buttonY = 153, buttonHeight = 50, bandHeight = 50, statusHeight = 20;

    for (int i = 0; i < numSlots; ++i)
    {
        const auto x = 20 + i * (buttonWidth + 10);
        slotButtons[(size_t) i]->setBounds (x, buttonY, buttonWidth, buttonHeight);
        statusAreas[(size_t) i] = { x, buttonY + buttonHeight + (bandHeight - statusHeight) / 2, buttonWidth, statusHeight };
    }

    dropButton->setBounds ((w - 250) / 2, buttonY + buttonHeight + bandHeight + 10, 250, 50);
}

//==============================================================================
SIPReplaceSlot::SIPReplaceSlot (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigation, VlSyncTypes::SIPCalling& c,
                                Property<int>& selected)
    : navigationStack (navigation),
      calling (c),
      selectedSlot (selected),
      icon (VelmaroResources::createDrawable ("recordings/warning-circle.svg")),
      backButton (std::make_unique<BasicVLButton> (juce::translate ("Back"), 16.0f, false, getColour (64), getColour (112), getColour (112))),
      replaceButton (makeTextButton (juce::translate ("Replace"), 264, 265)),
      slots (makeSlots (tree))
{
    setOpaque (false);
    backButton->setTitle (juce::translate ("Back"));
    backButton->onClick = [this] { SIPUtils::popSipConfigPage (navigationStack); };
    replaceButton->onClick = [this] { replace(); };
    addAndMakeVisible (*backButton);
    addAndMakeVisible (*replaceButton);
    calling.sipIncomingCallDetails.addListener (this);
}

SIPReplaceSlot::~SIPReplaceSlot()
{
    calling.sipIncomingCallDetails.removeListener (this);
}

void SIPReplaceSlot::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property != &calling.sipIncomingCallDetails)
        return;

    callerText = {};

    if (const auto notice = SIPCommands::readIncomingCallNotice (property->getValue()))
        callerText = notice->caller;

    repaint();
}

void SIPReplaceSlot::replace()
{
    // Without a slot chosen there is no call to replace: a slot group bound to -1 would
    // address the first slot and end its call.
    const auto slot = selectedSlot.get();

    if (! isSlot (slot))
        return;

    // A caller who has gone (the console's empty notice) or a notice that no longer reads
    // leaves nothing to put in the slot's place: the call the slot carries is kept.
    if (SIPCommands::readIncomingCallNotice (calling.sipIncomingCallDetails.getValue()).has_value())
    {
        auto& group = *slots[(size_t) slot];
        group.sipSlotCallDisconnect.setValue (true);

        if (SIPCommands::acceptIncomingCall (calling, slot))
            group.sipSlotCallIsHost.setValue (true);
    }

    SIPUtils::resetSipConfigNavigation (navigationStack);
}

juce::AttributedString SIPReplaceSlot::buildText() const
{
    const auto regular = getFontWithPointHeight (18.0f, false);
    const auto colour = getColour (64);
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (juce::translate ("Ringlo slot "), regular, colour);
    text.append (juce::String (selectedSlot.get() + 1), regular, colour);
    text.append (juce::translate (" is active."), regular, colour);
    text.append ("\n", regular, colour);
    text.append (juce::translate ("Disconnect and replace with "), regular, colour);
    text.append (callerText, getFontWithPointHeight (18.0f, true), colour);
    return text;
}

void SIPReplaceSlot::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    // A long caller wraps within the text area and is cut at its edges.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (textArea);
    buildText().draw (g, textArea.toFloat());
}

void SIPReplaceSlot::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    iconArea = { (w - 65) / 2, 10, 65, 65 };
    textArea = { 0, 75, w, juce::jmax (0, h - 70 - 75) };

    const auto buttonWidth = juce::jmax (0, (w - 115) / 2);
    const auto y = h - 20 - 50;
    backButton->setBounds (50, y, buttonWidth, 50);
    replaceButton->setBounds (50 + buttonWidth + 15, y, buttonWidth, 50);
}
