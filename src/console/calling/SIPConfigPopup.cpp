#include "console/calling/SIPConfigPopup.h"

#include "console/calling/SIPBookEntryPage.h"
#include "console/calling/SIPCallAddressPage.h"
#include "console/calling/SIPCallButtons.h"
#include "console/calling/SIPConfigHome.h"
#include "console/calling/SIPEnterCode.h"
#include "console/calling/SIPFaderAssign.h"
#include "console/calling/SIPHostingPage.h"
#include "console/calling/SIPIncomingCall.h"
#include "console/calling/SIPMakeACall.h"
#include "core/TextUtilities.h"
#include "engine/session/CurrentConsole.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>
#include <limits>

namespace
{
    using SIPUtils::SIPConfigNav;

    constexpr int margin = 20;
    constexpr int headingHeight = 40;
    constexpr int headingGap = 8;

    // Each of red, green and blue moved toward white: 255 - (255 - c) * factor.
    juce::Colour towardsWhite (juce::Colour c, float factor)
    {
        auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * factor); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    /** The slot of a console's accept echo: a number beyond int (1e10, 4294967295) is held at
        the nearest limit, never converted out of range or wrapped onto -1. */
    int echoedSlot (const juce::var& value)
    {
        constexpr auto lowest = std::numeric_limits<int>::min();
        constexpr auto highest = std::numeric_limits<int>::max();

        if (value.isDouble())
        {
            const auto d = (double) value;
            return std::isnan (d) ? 0 : (int) juce::jlimit ((double) lowest, (double) highest, d);
        }

        return (int) juce::jlimit<juce::int64> (lowest, highest, (juce::int64) value);
    }
}

//==============================================================================
SIPConfigComp::SIPConfigComp (SyncTree* t, sigslot::signal_st<bool>& visibility, sigslot::signal_st<int>& channels,
                              SIPUtils::SIPConfigNavigation& navigation, Property<int>& slot, Property<VLT2UIMode>& homePage,
                              Property<int>& configTab, Property<int>& configButton, CurrentConsole& console,
                              HidDevices& devices, ConsoleHandle consoleRecords, SIPUtils::WebJoinSettings webJoin)
    : tree (t),
      visibilityRequest (visibility),
      channelRequest (channels),
      navigationStack (navigation),
      selectedSlot (slot),
      hidDevices (devices),
      consoles (consoleRecords),
      calling (t),
      logo (SIPUtils::createRingloLogo())
{
    setOpaque (false);
    backButton.setTitle (juce::translate ("Back"));
    backButton.addListener (this);
    addAndMakeVisible (backButton);

    home = std::make_unique<SIPConfigHome> (tree, visibilityRequest, homePage, configTab, configButton, navigationStack, selectedSlot,
                                            calling);
    pages[SIPConfigNav::Home] = home.get();

    makeACall = std::make_unique<SIPMakeACall> (tree, navigationStack);
    pages[SIPConfigNav::MakeACall] = makeACall.get();
    enterCode = std::make_unique<SIPEnterCode> (navigationStack, selectedSlot, calling);
    pages[SIPConfigNav::EnterCode] = enterCode.get();
    hosting = std::make_unique<SIPHostingPage> (calling, webJoin);
    pages[SIPConfigNav::Hosting] = hosting.get();
    incomingCall = std::make_unique<SIPIncomingCall> (tree, navigationStack, calling);
    pages[SIPConfigNav::IncomingCall] = incomingCall.get();
    incomingSlotAssign = std::make_unique<SIPIncomingSlotAssign> (tree, navigationStack, visibilityRequest, calling, selectedSlot);
    pages[SIPConfigNav::IncomingSlotAssign] = incomingSlotAssign.get();
    replaceSlot = std::make_unique<SIPReplaceSlot> (tree, navigationStack, calling, selectedSlot);
    pages[SIPConfigNav::ReplaceSlot] = replaceSlot.get();
    callAddress = std::make_unique<SIPCallAddressPage> (navigationStack, selectedSlot, calling);
    pages[SIPConfigNav::CallAddress] = callAddress.get();
    bookEntry = std::make_unique<SIPBookEntryPage> (tree, navigationStack, selectedPhoneBookEntry, selectedSlot, deleteEntryRequest);
    pages[SIPConfigNav::BookEntry] = bookEntry.get();
    deleteEntryWarning = std::make_unique<SIPDeleteEntryWarning> (navigationStack, selectedPhoneBookEntry, deleteEntryRequest);
    pages[SIPConfigNav::DeleteEntryWarning] = deleteEntryWarning.get();

    for (auto& [id, page] : pages)
        addChildComponent (page);

    connections.emplace_back (makeACall->quickDialPressed.connect ([this] (int index) { editPhoneBookEntry (index); }));
    connections.emplace_back (navigationStack.changed.connect ([this] (const std::deque<SIPConfigNav>& stack) { showPageForTop (stack); }));
    // Also when the console's slot is released or filled again: the page is built on the
    // slot's records as they are then.
    connections.emplace_back (console.moved.connect ([this, &console] { rebuildFaderAssignPage (console.heldConsole (hidDevices)); }));
    rebuildFaderAssignPage (console.heldConsole (hidDevices));
    showPageForTop (navigationStack.get());
}

SIPConfigComp::~SIPConfigComp()
{
    connections.clear();
    backButton.removeListener (this);
    removeAllChildren();
}

SIPConfigComp::FaderAssignVariant SIPConfigComp::faderAssignVariantFor (int productId) noexcept
{
    switch (productId)
    {
        case 0x30:
        case 0x37:
        case 0x72:
        case 0x78: return FaderAssignVariant::mainConsole;
        case 0x4F:
        case 0x50:
        case 0x73:
        case 0x79: return FaderAssignVariant::compactConsole;
        default: return FaderAssignVariant::none;
    }
}

juce::Component* SIPConfigComp::getPage (SIPConfigNav page) const
{
    if (page == SIPConfigNav::FaderAssign)
        return faderAssignPage.get();

    const auto found = pages.find (page);
    return found != pages.end() ? found->second : nullptr;
}

void SIPConfigComp::showPageForTop (const std::deque<SIPConfigNav>& stack)
{
    if (stack.empty())
        return;

    const auto top = stack.back();

    for (auto& [id, page] : pages)
        page->setVisible (id == top);

    if (faderAssignPage != nullptr)
        faderAssignPage->setVisible (top == SIPConfigNav::FaderAssign);
}

void SIPConfigComp::rebuildFaderAssignPage (const HeldConsole& held)
{
    if (faderAssignPage != nullptr)
        removeChildComponent (faderAssignPage.get());

    faderAssignPage.reset();
    faderAssignVariant = FaderAssignVariant::none;

    // The fader page works on the held main or compact console's records: none without them.
    if (held.mixer != nullptr)
        faderAssignVariant = faderAssignVariantFor (held.productId());

    if (faderAssignVariant == FaderAssignVariant::mainConsole)
        faderAssignPage = std::make_unique<SIPFaderAssignVLT2> (tree, held.mixer->channels, navigationStack, selectedSlot, visibilityRequest, channelRequest);
    else if (faderAssignVariant == FaderAssignVariant::compactConsole)
        faderAssignPage = std::make_unique<SIPFaderAssignBrisa> (tree, held.mixer->channels, navigationStack, selectedSlot, visibilityRequest, channelRequest);

    if (faderAssignPage != nullptr)
        addChildComponent (*faderAssignPage);

    resized();
    showPageForTop (navigationStack.get());
}

void SIPConfigComp::editPhoneBookEntry (int index)
{
    if (selectedPhoneBookEntry.get() != index)
        selectedPhoneBookEntry.set (index);

    SIPUtils::pushSipConfigPage (navigationStack, SIPConfigNav::BookEntry);
}

void SIPConfigComp::buttonClicked (juce::Button* button)
{
    if (button != &backButton)
        return;

    auto stack = navigationStack.get();

    if (! stack.empty())
    {
        if (selectedPhoneBookEntry.get() != -1)
            selectedPhoneBookEntry.set (-1);

        stack.pop_back();
        navigationStack.set (stack);

        if (! stack.empty())
            return;
    }

    // Back from the last page leaves the calling window for the channel the console shows.
    const auto channel = VlSyncTypes::makeCurrentChannel (tree)->systemChannelSelected.getValue();
    visibilityRequest (false);

    if (channel >= 0)
        channelRequest (channel);
}

juce::Rectangle<int> SIPConfigComp::getPageArea() const
{
    return getLocalBounds().reduced (margin).withTrimmedTop (headingHeight + headingGap);
}

juce::Rectangle<float> SIPConfigComp::getLogoArea() const
{
    const auto width = juce::jmax (0, getWidth() - 140);
    return juce::Rectangle<int> (70, margin, width, headingHeight).toFloat();
}

void SIPConfigComp::paint (juce::Graphics& g)
{
    const auto base = getColour (0);
    g.setGradientFill (juce::ColourGradient (towardsWhite (base, 0.9090909f), 0.0f, 0.0f, towardsWhite (base, 0.8333333f), 0.0f,
                                             (float) getHeight(), false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    if (logo != nullptr)
        logo->drawWithin (g, getLogoArea(), juce::RectanglePlacement::centred, 1.0f);
}

void SIPConfigComp::resized()
{
    const auto heading = getLocalBounds().reduced (margin).withHeight (headingHeight);
    backButton.setBounds (juce::Rectangle<int> (32, 32).withCentre (heading.withWidth (50).getCentre()));

    const auto area = getPageArea();

    for (auto& [id, page] : pages)
        page->setBounds (area);

    if (faderAssignPage != nullptr)
        faderAssignPage->setBounds (area);
}

//==============================================================================
SIPConfigPopup::SIPConfigPopup (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigation, Property<int>& selectedSlot,
                                sigslot::signal_st<int>& channelRequest, Property<VLT2UIMode>& selectedHomePage, Property<int>& configTab,
                                Property<int>& configButton, CurrentConsole& console, HidDevices& hidDevices,
                                ConsoleHandle consoles, SIPUtils::WebJoinSettings webJoin)
    : juce::DialogWindow ("SIPConfig", juce::Colours::transparentBlack, false, false, 1.0f),
      navigationStack (navigation),
      currentChannel (VlSyncTypes::makeCurrentChannel (tree)),
      calling (tree)
{
    panel = std::make_unique<SIPConfigComp> (tree, visibilityRequest, channelRequest, navigationStack, selectedSlot, selectedHomePage,
                                             configTab, configButton, console, hidDevices, consoles, webJoin);
    setOpaque (false);
    setDropShadowEnabled (false);
    setDraggable (false);
    setResizable (false, false);
    setTitleBarButtonsRequired (0, false);
    setContentNonOwned (panel.get(), false);
    setVisible (false);

    currentChannel->systemChannelSelected.addListener (this);
    currentChannel->channelInputSource.addListener (this);
    calling.sipIncomingCallAccept.addListener (this);
}

SIPConfigPopup::~SIPConfigPopup()
{
    calling.sipIncomingCallAccept.removeListener (this);
    currentChannel->channelInputSource.removeListener (this);
    currentChannel->systemChannelSelected.removeListener (this);
    clearContentComponent();
    panel.reset();
}

void SIPConfigPopup::closeAndReset()
{
    visibilityRequest (false);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPConfigPopup::forgetDevice()
{
    if (panel->selectedPhoneBookEntry.get() != -1)
        panel->selectedPhoneBookEntry.set (-1);

    if (isVisible())
        visibilityRequest (false);

    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPConfigPopup::closeButtonPressed() {}

void SIPConfigPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}

void SIPConfigPopup::resized()
{
    if (panel != nullptr)
        panel->setBounds ((getWidth() - SIPConfigComp::panelWidth) / 2, (getHeight() - SIPConfigComp::panelHeight) / 2,
                          SIPConfigComp::panelWidth, SIPConfigComp::panelHeight);
}

void SIPConfigPopup::syncPropertyChanged (SyncPropertyBase<int>*)
{
    if (isShowing())
        closeAndReset();
}

void SIPConfigPopup::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    if (isShowing())
        closeAndReset();
}

void SIPConfigPopup::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    juce::var answer;

    if (property != &calling.sipIncomingCallAccept || ! parseBoundedJson (property->getValue(), answer))
        return;

    // A declined call closes the window; an accepted one only brings it back home.
    if (echoedSlot (answer["sip_slot"]) == -1)
        closeAndReset();
    else
        SIPUtils::resetSipConfigNavigation (navigationStack);
}
