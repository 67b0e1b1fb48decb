#pragma once

#include "console/processing/effects/ChannelEffects.h"
#include "console/processing/page/SourceProcessing.h"
#include "console/calling/SIPNavigation.h"
#include "processors/AphexProcessing.h"
#include "model/ConsoleStateRecords.h"
#include "processors/ChannelProcessorType.h"
#include "console/setup/ChannelColourControls.h"
#include "core/DeviceUID.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/session/ConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BackArrowButton;
struct ChannelState;
class CloseWindowButton;
class CorvaneEngine;
class CorvanePropertyEngine;
class CurrentConsole;
struct HeldConsole;
class HidDevices;
class SourceSetupBase;
class VLDialogPopup;
struct SourceSetupInputs;

/** What the channel configuration dialog takes from the application for the pages it hosts:
    the engine's console groups, the property engine's current channel, and the main window's
    preset prompts, navigation values and calling window. */
struct ChannelDialogLinks
{
    CorvaneEngine& engine;
    CorvanePropertyEngine& properties;
    sigslot::signal_st<>& advancedOffConfirmed;
    sigslot::signal_st<>& savePresetRequested;
    sigslot::signal_st<>& presetDeleteConfirmed;
    /** The processing page asks (true) for the prompt before advanced processing is left. */
    sigslot::signal_st<bool>& advancedOffPrompt;
    /** The preset list asks (true) for the confirmation before a preset is deleted. */
    sigslot::signal_st<bool>& presetDeletePrompt;
    Property<int>& navigationPage;
    Property<int>& navigationSection;
    Property<int>& navigationTab;
    Property<int>& routingOutput;
    sigslot::signal_st<bool>& callingVisibilityRequest;
    SIPUtils::SIPConfigNavigation& sipConfigNavigation;
    SourceState& callingInput;
};

/** The per-channel editor of the main and compact consoles: which source the channel carries
    with its setup and colour, the channel's processing overview and, one level down, its
    APHEX processing or its voice effects. The user steps through the channels with arrows and
    page dots.

    `ChanConfigCompBase` holds the logic; the variants fix the console's channels, pictures and
    blocks. A panel acts only while the selected device is of its console kind (`variant`).
    Message thread only. */
class ChanConfigCompBase : public juce::Component,
                           protected juce::Button::Listener,
                           protected SyncPropertyBase<InputSourceType>::Listener,
                           protected SyncPropertyBase<int>::Listener
{
public:
    /** `mixer` is the dialog's: the records of the console it shows. */
    ChanConfigCompBase (int variant, SyncTree& device, const ShownMixer& mixer, sigslot::signal_st<bool>& channelConfigShowSignal,
                        VlSyncTypes::CurrentChannel& currentChannel, Property<DeviceUID>& selectedDevice, Property<bool>& pagesAccessible,
                        ChannelDialogLinks& links);
    ~ChanConfigCompBase() override;

    //==============================================================================
    /** The shown channel's source changed (the channel index): its colour is read again. */
    sigslot::signal_st<int> channelSourceChanged;
    /** The colour of the shown channel's source, from the colour slider or the source setup. */
    sigslot::signal_st<juce::Colour> colourSignal;
    /** Asks open pop-up parts to close. */
    sigslot::signal_st<> dismissSignal;
    /** Emitted by the processing pages on every press on them. */
    sigslot::signal_st<> pressed;
    Property<ChannelProcessorType> processorType { processorNone };
    Property<ChannelFXTypes> fxType { channelFxNone };
    /** A preset selector asks whether to overwrite a preset: the actions for "Overwrite" and
        "Cancel". */
    sigslot::signal_st<OverwriteActions> overwriteRequest;

    /** This panel's console kind is the selected device's. */
    bool isActive() const;
    /** Shows the channel the console has selected now (nothing for none). */
    void followCurrentChannel();

    virtual void updateSourceImages();
    virtual void updateVisibility();
    virtual void bindChannelListeners();
    virtual void unbindChannelListeners();
    virtual void showPreviousChannel() = 0;
    virtual void showNextChannel() = 0;
    virtual void toggleColourSlider();
    virtual void clearEffectSelection();
    virtual void clearProcessorSelection();

    //==============================================================================
    int getVariant() const noexcept { return variant; }
    /** The shown console's record of the channel shown; null before the panel showed one. */
    ChannelState* getShownChannel() const noexcept;
    /** The shown console's record of the shown channel's source; null for none. */
    SourceState* getShownSource() const noexcept { return mixer.findSource (getShownSourceType()); }
    /** The source the shown channel carries, as the console's tree says; -1 for none. */
    int getShownSourceType() const;
    const juce::Drawable* getSourceIcon() const noexcept { return sourceIcon.get(); }
    const juce::Drawable* getBadge() const noexcept { return badge.get(); }
    juce::Rectangle<int> getSourceIconArea() const noexcept { return sourceIconArea; }
    juce::Rectangle<int> getBadgeArea() const noexcept { return badgeArea; }
    CloseWindowButton& getCloseButton() noexcept { return *closeButton; }
    BackArrowButton& getBackButton() noexcept { return *backButton; }
    ColorPickButton& getColourButton() noexcept { return *colourButton; }
    ColorPickSlider& getColourSlider() noexcept { return *colourSlider; }
    juce::Button& getPreviousArrow() noexcept { return *previousArrow; }
    juce::Button& getNextArrow() noexcept { return *nextArrow; }
    AphexProcessingVL& getAphexView() noexcept { return *aphexView; }
    ChannelEffects& getEffectsView() noexcept { return *effectsView; }
    VLDialogPopup& getOverwriteDialog() noexcept { return *overwriteDialog; }
    SourceSetupBase& getSourceSetup() noexcept { return *sourceSetup; }
    SourceProcessingVL& getProcessingOverview() noexcept { return *processingOverview; }
    PageDotsBase& getPageDots() noexcept { return *pageDots; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Builds what the variants share once they made their source setup and page dots, and
        settles the overview. */
    void finishBuilding (std::unique_ptr<SourceSetupBase> setup, std::unique_ptr<PageDotsBase> dots);
    SourceSetupInputs makeSourceSetupInputs();

    /** Sets the channel `step` (+1 or -1) channels on that carries a source, skipping the
        given channels; one pass at most: when none carries one, nothing changes. */
    void stepChannel (int step, std::initializer_list<int> skipped);

    /** The icon and badge of a source by the rule both consoles share. */
    void chooseSharedSourceImages (int sourceType, int inputMode);
    /** Keeps what was chosen as the pictures to recolour, recolours them in the source's
        colour, lays out and repaints. */
    void applySourceImages();
    /** Whether the source splits the icon area into a badge and an icon. */
    virtual bool hasBadgeArea (int sourceType) const;

    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    std::unique_ptr<juce::Drawable> sourceIcon, badge;

private:
    void recolour (juce::Colour colour);

    const int variant;
    SyncTree& device;
    const ShownMixer& mixer;
    sigslot::signal_st<bool>& channelConfigShowSignal;
    VlSyncTypes::CurrentChannel& currentChannel;
    SyncProperty<int> channelSelected;
    SyncProperty<int> boardType;
    Property<DeviceUID>& selectedDevice;
    Property<bool>& pagesAccessible;
    ChannelDialogLinks& links;
    Property<bool>& processingFlagA;
    Property<bool>& processingFlagB;
    // The channels' source numbers are the tree's: the slot's channel records do not hold
    // them. One value each, moved rather than built again (every property built registers
    // with the whole mirror): the shown channel's, followed, and one the arrows read through.
    std::unique_ptr<SyncProperty<InputSourceType>> shownChannelSource, steppedChannelSource;
    int shownChannelIndex = -1;
    /** The shown source's input mode, followed for the pictures. */
    sigslot::scoped_connection inputTypeConnection;
    /** The pictures as chosen, before any recolouring. */
    std::unique_ptr<juce::Drawable> plainIcon, plainBadge;

    std::unique_ptr<CloseWindowButton> closeButton;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<ColorPickButton> colourButton;
    std::unique_ptr<ColorPickSlider> colourSlider;
    std::unique_ptr<juce::DrawableButton> previousArrow, nextArrow;
    std::unique_ptr<AphexProcessingVL> aphexView;
    std::unique_ptr<ChannelEffects> effectsView;
    std::unique_ptr<VLDialogPopup> overwriteDialog;
    std::unique_ptr<SourceSetupBase> sourceSetup;
    /** The main window's preset answers, passed on to this panel's processing page only while
        the panel is the active one: both panels' pages must not save or delete twice. */
    sigslot::signal_st<> savePresetRelay, clearRelay, deleteConfirmedRelay;
    std::unique_ptr<SourceProcessingVL> processingOverview;
    std::unique_ptr<PageDotsBase> pageDots;

    juce::Rectangle<int> badgeArea, sourceIconArea, sourceSetupArea, processingArea;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanConfigCompBase)
};

/** The main console's panel: nine channels, inputs 1 to 4 with round badges, pairs with wide
    ones. */
class ChanConfigVLT2 : public ChanConfigCompBase
{
public:
    ChanConfigVLT2 (SyncTree& device, const ShownMixer& mixer, sigslot::signal_st<bool>& channelConfigShowSignal,
                    VlSyncTypes::CurrentChannel& currentChannel,
                    Property<DeviceUID>& selectedDevice, Property<bool>& pagesAccessible, ChannelDialogLinks& links);

    void updateSourceImages() override;
    void showPreviousChannel() override;
    void showNextChannel() override;

protected:
    bool hasBadgeArea (int sourceType) const override;
};

/** The compact console's panel: channels 4 and 5 do not exist; input 2 is its headset. */
class ChanConfigBrisa : public ChanConfigCompBase
{
public:
    ChanConfigBrisa (SyncTree& device, const ShownMixer& mixer, sigslot::signal_st<bool>& channelConfigShowSignal,
                     VlSyncTypes::CurrentChannel& currentChannel,
                     Property<DeviceUID>& selectedDevice, Property<bool>& pagesAccessible, ChannelDialogLinks& links);

    void updateSourceImages() override;
    void showPreviousChannel() override;
    void showNextChannel() override;
};

//==============================================================================
/** The channel configuration dialog over the main window: a dimmed backdrop with the panel of
    the selected console centred on it (780 x 421). Both panels are built once; a selected
    device without information hides the dialog, one of neither console keeps the panel shown
    before. It lives inside the main window like the application's other pop-ups, so that its
    backdrop dims the window without a compositing window manager. Message thread only. */
class ChanConfigPopup : public juce::DialogWindow
{
public:
    static constexpr int panelWidth = 780;
    static constexpr int panelHeight = 421;

    /** The part of a panel's bounds that the panel paints opaque: all but its rounded corners
        and its outermost pixels, which smoothing leaves not quite opaque. The backdrop is not
        drawn under it. */
    static juce::RectangleList<int> getOpaquePanelArea (juce::Rectangle<int> panelBounds);

    /** The dialog shows the records of the selected console, which it takes through `consoles`
        on each `moved` of the current console, and lets go of while no console is under the
        key. */
    ChanConfigPopup (SyncTree& device, ConsoleHandle consoles, HidDevices& hidDevices, CurrentConsole& console,
                     Property<bool>& pagesAccessible, sigslot::signal_st<bool>& channelConfigShowSignal, ChannelDialogLinks links);
    ~ChanConfigPopup() override;

    VlSyncTypes::CurrentChannel& getCurrentChannel() noexcept { return *currentChannel; }
    /** The records of the console the dialog shows: the selected console's slot's. */
    const ShownMixer& getShownMixer() const noexcept { return shownMixer; }
    /** Each console family's panel is built when a console of that family is first selected
        (or when asked for here): most users never see the other family's. */
    ChanConfigVLT2& getMainPanel();
    ChanConfigBrisa& getCompactPanel();
    /** The panel shown; null before a console was selected. */
    ChanConfigCompBase* getContent() const noexcept { return content; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void closeButtonPressed() override;

private:
    void checkDevice (const HeldConsole& held);
    void adoptPanel (juce::Component& panel);

    SyncTree& device;
    ConsoleHandle consoles;
    ShownMixer shownMixer;
    HidDevices& hidDevices;
    Property<DeviceUID>& selectedDevice;
    Property<bool>& pagesAccessible;
    sigslot::signal_st<bool>& channelConfigShowSignal;
    ChannelDialogLinks links;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    std::unique_ptr<ChanConfigVLT2> mainPanel;
    std::unique_ptr<ChanConfigBrisa> compactPanel;
    ChanConfigCompBase* content = nullptr;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanConfigPopup)
};
