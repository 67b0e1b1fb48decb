#pragma once

#include "console/pads/PadButton.h"
#include "console/streamer/PresentationSelector.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SoundPads.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class ColorsSliderLookAndFeel;

namespace juce
{
    class AudioFormatManager;
}

/** The right-hand column of the pad editor: the tiles of the console's current bank, the
    bank switcher, the selected pad's name (editable), its colour and "Clear".

    A tile click asks the editor to select its pad (`padClicked`); the panel never changes
    the selection. Name, colour and bank are written to the console, and the label, slider and
    grid follow when the console reports them back. The grid is rebuilt on a bank change, an
    array change and, on the streamer, a change of presentation mode; the rebuild is deferred
    to the next message, so a tile is never deleted while its own click or drop is running.

    Variants fix the geometry (`PadBankPanelVLT2`, `PadBankPanelBrisa`) and add the
    presentation-mode switch (`PadBankPanelPlektra`, `PadBankPanelPlektra_Legacy`). Message
    thread only. */
class PadBankPanel : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::Label::Listener,
                     public SyncArray::Indexed<VlSyncTypes::Pad>::Listener,
                     public SyncPropertyBase<int>::Listener,
                     private juce::AsyncUpdater
{
public:
    /** An icon above a one-line caption; kind 0 "Icon", 1 "Pin", 2 "Clear". */
    class EditPadButton : public juce::Button
    {
    public:
        explicit EditPadButton (int kind);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        const juce::Label& getCaption() const noexcept { return caption; }
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

        const int kind;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label caption;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditPadButton)
    };

    /** presenterMode: the streamer's presentation mode as its session record mirrors it, null
        on other consoles. */
    PadBankPanel (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, sigslot::signal_st<bool>& clearDialogVisibility,
                  SyncProperty<int>& selectedBank, ConsoleHandle records, Property<DeviceUID>& deviceKey,
                  juce::AudioFormatManager& formatManager, sigslot::signal_st<std::pair<int, juce::String>>& padFileDropped,
                  Property<bool>& fileDropsEnabled, Property<bool>* presenterMode,
                  sigslot::signal_st<bool>& overlayVisibility, int padCount, int padsPerBank, int bankCount);
    ~PadBankPanel() override;

    /** Rebuilds the tiles of the current bank, on the next message. */
    void rebuildPadButtons();
    /** Runs a pending rebuild now. */
    void flushRebuild() { handleUpdateNowIfNeeded(); }

    /** The name may be edited by double-click; the pencil shows only for a typed pad. */
    void setNameEditable (bool typed);
    void selectedPadChanged (int index);
    void updateNameLabel();
    void showPadColour (int colourIndex);
    void updateBankLabel();

    /** The bank the bank buttons go to from `current`: one empty bank after the last used one
        may be visited; stepping past either end wraps. */
    int nextBank (int current, bool up, int bankCount, int padsPerBank) const;
    /** The bank shown: the console's, a bank beyond the panel's count shown as the nearest one
        (the console's value is left as it is until the user steps). */
    int getShownBank() const;
    /** The highest bank above 0 holding a pad, or 0. */
    int lastUsedBank (int bankCount, int padsPerBank) const;

    /** A tile was clicked, with its pad index. */
    sigslot::signal_st<int> padClicked;
    /** Tiles report their shown name here and the selected pad's colour index. */
    sigslot::signal_st<juce::String> padNameChanged;
    sigslot::signal_st<int> padColourChanged;

    const int padCount, padsPerBank, bankCount;

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Slider& getColourSlider() noexcept { return colourSlider; }
    juce::Button& getRenameButton() noexcept { return renameButton; }
    EditPadButton& getClearButton() noexcept { return clearButton; }
    juce::Button& getPreviousBankButton() noexcept { return previousBankButton; }
    juce::Button& getNextBankButton() noexcept { return nextBankButton; }
    juce::Label& getBankLabel() noexcept { return bankLabel; }
    const std::vector<std::unique_ptr<PadButton>>& getPadButtons() const noexcept { return padButtons; }
    juce::Rectangle<int> getGridArea() const noexcept { return gridArea; }
    bool isPresentationMode() const noexcept { return presentationMode; }

    // Listener callbacks.
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void syncArrayChanged (SyncArray::Indexed<VlSyncTypes::Pad>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

protected:
    /** The presentation mode the next rebuild uses (the streamer's flag). */
    virtual bool readPresentationMode() const { return false; }

    void layoutHeader();
    void layoutPresentationSelector (juce::Component* selector);
    void layoutPadGrid();

    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;
    sigslot::signal_st<bool>& clearDialogVisibility;
    SyncProperty<int>& selectedBank;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    juce::AudioFormatManager& formatManager;
    sigslot::signal_st<std::pair<int, juce::String>>& padFileDropped;
    Property<bool>& fileDropsEnabled;
    Property<bool>* const presenterMode;
    sigslot::signal_st<bool>& overlayVisibility;

    bool presentationMode = false;
    juce::Rectangle<int> gridArea, bankArea;
    int padHeight = 0, padWidth = 0;

private:
    void handleAsyncUpdate() override;
    std::shared_ptr<VlSyncTypes::Pad> selectedPad() const;

    juce::Label nameLabel;
    juce::Slider colourSlider;
    ColouredDrawableButton renameButton { ColouredDrawableButton::rectangle };
    EditPadButton clearButton { 2 };
    ColouredDrawableButton previousBankButton { ColouredDrawableButton::rectangle };
    ColouredDrawableButton nextBankButton { ColouredDrawableButton::rectangle };
    juce::Label bankLabel;
    std::vector<std::unique_ptr<PadButton>> padButtons;
    std::unique_ptr<ColorsSliderLookAndFeel> colourSliderLookAndFeel;
    sigslot::scoped_connection selectedPadConnection, overlayConnection;
    std::vector<sigslot::scoped_connection> tileConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadBankPanel)
};

class PadBankPanelVLT2 : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelVLT2 (Args&&... args) : PadBankPanel (std::forward<Args> (args)..., 64, 8, 8)
    {
    }

    void resized() override;
};

class PadBankPanelBrisa : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelBrisa (Args&&... args) : PadBankPanel (std::forward<Args> (args)..., 48, 6, 8)
    {
    }

    void resized() override;
};

/** The streamer panels: the tiles turn into the presentation actions while the console's
    presentation mode is on. They take the settings root's overlay signal first, for their
    presentation-mode switch; the older firmware shows the switch, the newer keeps its strip
    empty. */
class PadBankPanelStreamer : public PadBankPanel
{
public:
    template <typename... Args>
    PadBankPanelStreamer (bool showSelector, sigslot::signal_st<bool>& overlayShown, Args&&... args)
        : PadBankPanel (std::forward<Args> (args)...)
    {
        attachPresentation (showSelector, overlayShown);
    }

    void resized() override;

    PresentationSelector* getPresentationSelector() const noexcept { return presentationSelector.get(); }

protected:
    bool readPresentationMode() const override;

private:
    void attachPresentation (bool showSelector, sigslot::signal_st<bool>& overlayShown);

    std::unique_ptr<PresentationSelector> presentationSelector;
    sigslot::scoped_connection presenterModeConnection;
};

class PadBankPanelPlektra : public PadBankPanelStreamer
{
public:
    template <typename... Args>
    explicit PadBankPanelPlektra (sigslot::signal_st<bool>& overlayShown, Args&&... args)
        : PadBankPanelStreamer (false, overlayShown, std::forward<Args> (args)..., 64, 4, 15)
    {
    }
};

class PadBankPanelPlektra_Legacy : public PadBankPanelStreamer
{
public:
    template <typename... Args>
    explicit PadBankPanelPlektra_Legacy (sigslot::signal_st<bool>& overlayShown, Args&&... args)
        : PadBankPanelStreamer (true, overlayShown, std::forward<Args> (args)..., 8, 4, 1)
    {
    }
};
