#pragma once

#include "console/calling/SIPNavigation.h"
#include "console/calling/SIPWebJoin.h"
#include "core/DeviceUID.h"
#include "engine/CorvaneEngine.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/session/ConsoleHandle.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class CurrentConsole;
struct HeldConsole;
class HidDevices;
class SIPConfigHome;
class SIPMakeACall;
class SIPEnterCode;
class SIPHostingPage;
class SIPIncomingCall;
class SIPIncomingSlotAssign;
class SIPReplaceSlot;
class SIPCallAddressPage;
class SIPBookEntryPage;
class SIPDeleteEntryWarning;

/** The panel of the calling window: a heading with the back arrow and the calling logo, and
    one page per page id, of which exactly the page on top of the navigation stack is visible.
    Pages that are not built yet are absent: their id shows the heading alone. The fader
    assignment page exists only for the consoles that have faders, in the variant of the
    selected console. Message thread. */
class SIPConfigComp : public juce::Component,
                      private juce::Button::Listener
{
public:
    static constexpr int panelWidth = 780;
    static constexpr int panelHeight = 421;

    /** Which fader assignment page the selected console gets. */
    enum class FaderAssignVariant
    {
        none,
        mainConsole,
        compactConsole
    };

    SIPConfigComp (SyncTree* tree, sigslot::signal_st<bool>& visibilityRequest, sigslot::signal_st<int>& channelRequest,
                   SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot, Property<VLT2UIMode>& selectedHomePage,
                   Property<int>& selectedConfigTab, Property<int>& selectedConfigButton, CurrentConsole& console,
                   HidDevices& hidDevices, ConsoleHandle consoles, SIPUtils::WebJoinSettings webJoin);
    ~SIPConfigComp() override;

    /** The phone-book entry that the entry editor works on; -1 none. */
    Property<int> selectedPhoneBookEntry { -1 };
    /** Shared by the entry editor and its deletion warning. */
    sigslot::signal_st<int> deleteEntryRequest;

    /** Shows exactly the page of the stack's top; an empty stack changes nothing. */
    void showPageForTop (const std::deque<SIPUtils::SIPConfigNav>& stack);
    /** Chooses the fader assignment page for the device's product. */
    void rebuildFaderAssignPage (const HeldConsole& held);
    /** Opens the phone-book entry editor on an entry. */
    void editPhoneBookEntry (int index);

    /** The page of an id; null when it is not built. */
    juce::Component* getPage (SIPUtils::SIPConfigNav page) const;
    SIPConfigHome& getHomePage() noexcept { return *home; }
    FaderAssignVariant getFaderAssignVariant() const noexcept { return faderAssignVariant; }
    BackArrowButton& getBackButton() noexcept { return backButton; }
    /** Where every page goes, and where the logo is drawn. */
    juce::Rectangle<int> getPageArea() const;
    juce::Rectangle<float> getLogoArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The variant for a console's product id. */
    static FaderAssignVariant faderAssignVariantFor (int productId) noexcept;

private:
    void buttonClicked (juce::Button*) override;

    SyncTree* tree;
    sigslot::signal_st<bool>& visibilityRequest;
    sigslot::signal_st<int>& channelRequest;
    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedSlot;
    HidDevices& hidDevices;
    /** Where the fader page takes the source records of the console it is built for. */
    ConsoleHandle consoles;

    VlSyncTypes::SIPCalling calling;
    BackArrowButton backButton;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<SIPConfigHome> home;
    std::unique_ptr<SIPMakeACall> makeACall;
    std::unique_ptr<SIPEnterCode> enterCode;
    std::unique_ptr<SIPHostingPage> hosting;
    std::unique_ptr<SIPIncomingCall> incomingCall;
    std::unique_ptr<SIPIncomingSlotAssign> incomingSlotAssign;
    std::unique_ptr<SIPReplaceSlot> replaceSlot;
    std::unique_ptr<SIPCallAddressPage> callAddress;
    std::unique_ptr<SIPBookEntryPage> bookEntry;
    std::unique_ptr<SIPDeleteEntryWarning> deleteEntryWarning;
    std::map<SIPUtils::SIPConfigNav, juce::Component*> pages;
    std::unique_ptr<juce::Component> faderAssignPage;
    FaderAssignVariant faderAssignVariant = FaderAssignVariant::none;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPConfigComp)
};

/** The calling window: a hidden overlay over the main window's right-hand area that dims it
    and holds the calling panel in its middle. It is shown and hidden through its visibility
    request, never by Escape or a close button, and closes itself (resetting its pages) when
    the console selects another channel or changes the selected channel's source while it is
    showing, or when the console answers an accepted call. Message thread. */
class SIPConfigPopup : public juce::DialogWindow,
                       private SyncPropertyBase<int>::Listener,
                       private SyncPropertyBase<InputSourceType>::Listener,
                       private SyncPropertyBase<juce::String>::Listener
{
public:
    SIPConfigPopup (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot,
                    sigslot::signal_st<int>& channelRequest, Property<VLT2UIMode>& selectedHomePage, Property<int>& selectedConfigTab,
                    Property<int>& selectedConfigButton, CurrentConsole& console, HidDevices& hidDevices,
                    ConsoleHandle consoles, SIPUtils::WebJoinSettings webJoin);
    ~SIPConfigPopup() override;

    /** true shows the window, false hides it (the owner connects it). */
    sigslot::signal_st<bool> visibilityRequest;

    /** Hides the window and resets the pages to [Home]. */
    void closeAndReset();

    /** The selection left the console: the window hides if shown, its pages go back to
        [Home], and no phone-book entry stays chosen (its index was the console's). */
    void forgetDevice();

    SIPConfigComp& getPanel() noexcept { return *panel; }

    void closeButtonPressed() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    SIPUtils::SIPConfigNavigation& navigationStack;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    VlSyncTypes::SIPCalling calling;
    std::unique_ptr<SIPConfigComp> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPConfigPopup)
};
