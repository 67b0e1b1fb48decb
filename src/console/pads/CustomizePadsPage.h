#pragma once

#include "console/pads/PadBankPanel.h"
#include "console/pads/PadTypeTab.h"
#include "console/pads/PadsFXPage.h"
#include "console/pads/PadsMidiPage.h"
#include "console/pads/PadsMixerPage.h"
#include "console/pads/PadsModeOverlay.h"
#include "console/pads/PadsSipPage.h"
#include "console/pads/PadsSoundPage.h"
#include "core/DeviceUID.h"
#include "engine/session/ConsoleHandle.h"
#include "model/ConsoleTypes.h"
#include "model/SoundPads.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

class FilePlayer;
class HidDevices;
class PadAssigner;
class SyncTree;

namespace juce
{
    class AudioFormatManager;
}

namespace VlSyncTypes
{
    class SIPPhoneBookEntries;
}

/** The console page on which the user edits the console's NIMBO Pads: the bank panel on the
    right, the row of pad type tabs on top, below it the page of the selected pad's type, and
    over everything the transfer-mode overlay and three confirmation dialogs.

    It keeps everything in step with one value, the index of the pad being edited
    (`effectsIndex` of the main component, -1 for none). Types change through the tabs; sound
    files go to the engine's PadAssigner, whose outcome the page follows. While the console is
    not in Transfer Mode the overlay covers the page and nothing is selected.

    The base holds all logic; the per-model variants build their bank panel, effect and mixer
    pages, lay out the tabs and set the overlay's texts. Message thread only. */
class CustomizePadsPage : public juce::Component,
                          public juce::DragAndDropContainer,
                          private juce::Button::Listener,
                          private SyncArray::Indexed<VlSyncTypes::Pad>::Listener,
                          private SyncPropertyBase<int>::Listener
{
public:
    static constexpr int effectNone = 6;
    static constexpr int bankPanelWidth = 284;
    static constexpr int tabRowHeight = 84;

    /** presenterMode: the streamer's presentation mode as its session record mirrors it (the
        model may go while the page is still shown), null for other consoles.
        The player and the settings root's section signal are kept for the variant's mixer
        page; padsPerBank and streamerEffectInput come from the variant. */
    CustomizePadsPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                       ConsoleHandle records, Property<DeviceUID>& deviceKey, HidDevices& hidDevices, PadAssigner& padAssigner,
                       Property<int>& selectedEffect, SyncTree& syncTree, Property<bool>& pageAccessible, Property<bool>* presenterMode,
                       sigslot::signal_st<bool>& overlayShown, SyncProperty<int>& selectedBank, FilePlayer& player,
                       sigslot::signal_st<>& stopPreviewSignal, int padsPerBank, bool streamerEffectInput);
    ~CustomizePadsPage() override;

    //==============================================================================
    /** Shows the type page of the selected pad and enables the tabs. */
    virtual void updateVisiblePage();
    /** The selected-pad index changed. */
    virtual void selectedPadChanged (int padIndex);

    /** Makes the selected pad a pad of this type (1 to 5), with that type's defaults. */
    void setPadType (int kind);
    /** Makes the pad a sound pad named "Sound n", creating it when missing. */
    void resetPadToSound (int padIndex);
    void updateQuickdialPadName();
    /** Clears the selected pad on the console, removes it and deselects. */
    void clearSelectedPad();
    void onPadFileDropped (std::pair<int, juce::String> drop);
    /** The assigner's outcome: a failure clears the pad being assigned unless it has a sound
        (which it keeps); either way that pad is selected again and no longer pending. */
    void onAssignerReport (int state);
    void onEffectPreviewRequest (std::pair<int, bool> request);
    void onTransferModeChanged (TransferModeType mode);
    void onReplaceRequested (std::function<void()> action);
    void onBankPadClicked (int padIndex);

    //==============================================================================
    PadBankPanel* getBankPanel() const noexcept { return bankPanel.get(); }
    PadsModeOverlay& getTransferOverlay() noexcept { return *transferOverlay; }
    PadTypeTab& getTab (int type) noexcept { return *tabs[(size_t) (type - 1)]; }
    int getNumVisibleTabs() const;
    bool areQuickdialsSupported() const noexcept { return quickdialsSupported; }
    juce::Component* getTypePage (int type) const;
    /** True while no pad page shows, nor the presentation notice, nor the transfer prompt: the
        content area then tells the user to pick a pad. */
    bool showsPickAPadHint() const;
    MultilineLabel& getPresentationLabel() noexcept { return *presentationLabel; }

    std::unique_ptr<VLDialogPopup> clearDialog, changeTypeDialog, replaceDialog;

    /** A dropped file may be taken (cleared while the sound page's file chooser is open). */
    Property<bool> fileDropsEnabled { true };
    /** The pad whose file is with the assigner, -1 for none. */
    Property<int> pendingAssignmentPad { -1 };
    Property<std::pair<int, bool>> effectPreviewRequest { std::pair<int, bool> { -1, false } };
    /** A pad tile took a dropped file: (pad index, the file's full path). */
    sigslot::signal_st<std::pair<int, juce::String>> padFileDropped;
    /** The sound page asks to confirm a replacement; the action runs once confirmed. */
    sigslot::signal_st<std::function<void()>> replaceRequested;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Called by the variants once their children exist. */
    void addBankPanel (std::unique_ptr<PadBankPanel> panel);
    void addTypePages (std::unique_ptr<PadsFXPage> effects, std::unique_ptr<PadsMixerPage> mixer, bool withQuickdials);
    void setTransferTexts (const juce::String& message, const juce::String& description);
    /** Builds a variant's bank panel (Panel; the streamer panels take their leading arguments
        `panelFirst`), its effect and mixer pages, and sets the overlay's texts. */
    template <typename Panel, typename Effects, typename Mixer, typename... PanelFirst>
    void buildChildren (const juce::String& message, const juce::String& description, bool withQuickdials, PanelFirst&... panelFirst);
    /** Puts the dialogs and the transfer overlay back on top once the variant's children
        are in. */
    void raiseOverlays();
    /** Lays out the tabs left to right in the row, each min(remaining, width); the last visible
        one takes the rest. */
    void layoutTabs (int count);
    /** The streamer's presentation mode is on. */
    bool isPresentationOn() const;
    /** Follows the streamer's presentation mode and applies it once. */
    void followPresentationMode();
    /** While presentation mode is on: hides the pages of types 1 to typesCovered, disables
        that many tabs and shows the notice. False (nothing done) while it is off. */
    bool showPresentationNotice (int typesCovered);

    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;
    juce::AudioFormatManager& formatManager;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    HidDevices& hidDevices;
    PadAssigner& padAssigner;
    Property<int>& selectedEffect;
    SyncTree& syncTree;
    Property<bool>& pageAccessible;
    Property<bool>* const presenterMode;
    sigslot::signal_st<bool>& overlayShown;
    SyncProperty<int>& selectedBank;
    FilePlayer& player;
    sigslot::signal_st<>& stopPreviewSignal;
    const int padsPerBank;
    const bool streamerEffectInput;

    std::unique_ptr<PadBankPanel> bankPanel;
    std::unique_ptr<PadsModeOverlay> transferOverlay;
    std::unique_ptr<PadsSoundPage> soundPage;
    std::unique_ptr<PadsFXPage> effectPage;
    std::unique_ptr<PadsMixerPage> mixerPage;
    std::unique_ptr<PadsMidiPage> midiPage;
    std::unique_ptr<PadsSipPage> quickdialPage;
    std::array<std::unique_ptr<PadTypeTab>, 5> tabs;
    std::unique_ptr<MultilineLabel> presentationLabel;
    std::unique_ptr<VlSyncTypes::SIPPhoneBookEntries> phoneBook;

    bool quickdialsSupported = false;
    juce::Rectangle<int> tabRow, contentArea;

private:
    void buttonClicked (juce::Button*) override;
    void syncArrayElementRemoved (SyncArray::Indexed<VlSyncTypes::Pad>*, const std::shared_ptr<VlSyncTypes::Pad>&) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void presentationModeChanged();

    void setupDialogs();
    /** The file goes to the assigner for the pad, which is pending while it does. */
    void startAssignment (int padIndex, const juce::String& path);
    void applyOverlayAccessibility (bool covered);
    void checkQuickdialSupport();
    /** Emits the selected index's two signals again with its value, so every page rebinds. */
    void reannounceSelection();
    std::shared_ptr<VlSyncTypes::Pad> selectedPad() const;

    /** The selected pad's type, which the console may change too: the page shown follows. */
    struct PadTypeFollower : public SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>::Listener
    {
        explicit PadTypeFollower (CustomizePadsPage& p) : page (p) {}
        void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*) override { page.updateVisiblePage(); }

        CustomizePadsPage& page;
    };

    void followSelectedPadType (int padIndex);

    PadTypeFollower padTypeFollower { *this };
    std::shared_ptr<VlSyncTypes::Pad> followedPad;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection bankClickConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomizePadsPage)
};

//==============================================================================
/** The variants take the base's first thirteen arguments, then the application's player and
    the settings root's section signal, which only their mixer page uses. */
class CustomizePadsPageVLT2 : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPageVLT2 (Args&&... args) : CustomizePadsPage (std::forward<Args> (args)..., 8, false)
    {
        build();
    }

    void resized() override;

private:
    void build();
};

class CustomizePadsPageBrisa : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPageBrisa (Args&&... args) : CustomizePadsPage (std::forward<Args> (args)..., 6, false)
    {
        build();
    }

    void resized() override;

private:
    void build();
};

/** The streamer's pad pages share their behaviour: while presentation mode is on, the notice
    covers the pages of the first `typesCovered` types. */
class CustomizePadsPageStreamer : public CustomizePadsPage
{
public:
    /** presentationInfoRequest: the shell's request that shows (true) the presentation mode's
        information pop-up; the bank panel's information button sends it. */
    template <typename... Args>
    CustomizePadsPageStreamer (int covered, sigslot::signal_st<bool>& presentationInfoRequest, Args&&... args)
        : CustomizePadsPage (std::forward<Args> (args)..., 4, true),
          typesCovered (covered),
          presentationInfo (presentationInfoRequest)
    {
    }

    void updateVisiblePage() override;
    void selectedPadChanged (int padIndex) override;
    void resized() override;

protected:
    /** Builds the children with the bank panel of type Panel. */
    template <typename Panel>
    void buildStreamer();

    const int typesCovered;
    sigslot::signal_st<bool>& presentationInfo;
};

/** The streamer's pad page for firmware newer than 1.1.4. */
class CustomizePadsPagePlektra : public CustomizePadsPageStreamer
{
public:
    template <typename... Args>
    explicit CustomizePadsPagePlektra (sigslot::signal_st<bool>& presentationInfoRequest, Args&&... args)
        : CustomizePadsPageStreamer (5, presentationInfoRequest, std::forward<Args> (args)...)
    {
        build();
    }

private:
    void build();
};

/** The streamer's pad page for firmware up to 1.1.4. */
class CustomizePadsPagePlektra_Legacy : public CustomizePadsPageStreamer
{
public:
    template <typename... Args>
    explicit CustomizePadsPagePlektra_Legacy (sigslot::signal_st<bool>& presentationInfoRequest, Args&&... args)
        : CustomizePadsPageStreamer (4, presentationInfoRequest, std::forward<Args> (args)...)
    {
        build();
    }

private:
    void build();
};
