#pragma once

#include "core/Property_Base.h"
#include "engine/groups/StorageVolume.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class VLT2UIMode : int;
class PlektraQuickSetup;
class ShowSelectButton;
struct CurrentShowState;
struct ShowControlState;
struct SystemSettingsProperties;

/** The first page of a console: the console's picture and current show above a grid of large
    buttons, one per page of the console; pressing one sets the page mode. The buttons are
    disabled while the console disables its physical buttons. The variants add their own
    children and lay the buttons out. Message thread only. */
class VLT2HomePanel : public juce::Component,
                      protected SyncPropertyBase<int>::Listener,
                      protected SyncPropertyBase<TransferModeType>::Listener,
                      protected SyncPropertyBase<bool>::Listener,
                      protected SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>::Listener
{
public:
    /** A large button with a picture above its label; a click sets the page mode to its kind. */
    class HomeButton : public juce::Button
    {
    public:
        /** Kinds 1 to 4: "Audio Setup", "Transfer Recordings", "Customize NIMBO Pads",
            "Device Configuration"; any other kind has neither label nor picture. */
        HomeButton (Property<VLT2UIMode>& uiMode, int kind);

        static juce::String getTextForKind (int kind);

        int getKind() const noexcept { return kind; }
        const juce::Label& getLabel() const noexcept { return label; }
        const juce::Drawable* getIcon() const noexcept { return icon.get(); }
        juce::Rectangle<int> getLabelArea() const noexcept { return labelArea; }

        void clicked() override;
        void enablementChanged() override;
        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label label;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> labelArea;
        Property<VLT2UIMode>& uiMode;
        const int kind;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HomeButton)
    };

    static constexpr int buttonWidth = 258;

    VLT2HomePanel (Property<VLT2UIMode>& uiMode, CurrentShowState& showSelection, ShowControlState& showControl,
                   SystemSettingsProperties& systemProperties, VlSyncTypes::StorageVolume& storageVolume, Property<bool>& pagesAccessible);
    ~VLT2HomePanel() override;

    /** Enables the buttons as the console allows. */
    virtual void updateButtonStates();

    HomeButton& getAudioSetupButton() noexcept { return *audioSetupButton; }
    HomeButton& getPadsButton() noexcept { return *padsButton; }
    HomeButton& getConfigButton() noexcept { return *configButton; }
    ShowSelectButton& getShowSelector() noexcept { return *showSelector; }
    const juce::Drawable* getPicture() const noexcept { return picture.get(); }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
    juce::Rectangle<int> getButtonArea() const noexcept { return buttonArea; }
    int getColumnWidth() const noexcept { return columnWidth; }
    int getButtonMarginX() const noexcept { return buttonMarginX; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** A cell of the button grid made into a button's bounds: inset by the margins (a negative
        margin widens it), never of negative size. */
    juce::Rectangle<int> insetCell (juce::Rectangle<int> cell) const;

    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<TransferModeType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>*) override;

    std::unique_ptr<HomeButton> audioSetupButton, padsButton, configButton;
    SystemSettingsProperties& systemProperties;
    VlSyncTypes::StorageVolume& storageVolume;
    juce::Rectangle<int> buttonArea;
    int columnWidth = 0;
    int rowHeight = 204;
    int buttonMarginX = 0;
    int buttonMarginY = 10;

private:
    void updatePicture();

    CurrentShowState& showSelection;
    ShowControlState& showControl;
    juce::Rectangle<int> pictureArea;
    std::unique_ptr<ShowSelectButton> showSelector;
    std::unique_ptr<juce::Drawable> picture;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLT2HomePanel)
};

/** The home page of the main and compact consoles, with "Transfer Recordings": enabled while
    the console allows its buttons and either its storage is found on this computer or its
    first storage flag is set. */
class VLT2HomePanelVLT2Brisa : public VLT2HomePanel
{
public:
    VLT2HomePanelVLT2Brisa (Property<VLT2UIMode>& uiMode, CurrentShowState& showSelection, ShowControlState& showControl,
                            SystemSettingsProperties& systemProperties, VlSyncTypes::StorageVolume& storageVolume,
                            Property<bool>& pagesAccessible);
    ~VLT2HomePanelVLT2Brisa() override;

    HomeButton& getTransferButton() noexcept { return *transferButton; }

    void updateButtonStates() override;
    void resized() override;

private:
    std::unique_ptr<HomeButton> transferButton;
};

/** The streamer console's home page: no transfer button, the quick setup under the buttons. */
class VLT2HomePanelPlektra : public VLT2HomePanel
{
public:
    VLT2HomePanelPlektra (Property<VLT2UIMode>& uiMode, CurrentShowState& showSelection, ShowControlState& showControl,
                          SystemSettingsProperties& systemProperties, VlSyncTypes::StorageVolume& storageVolume,
                          Property<bool>& pagesAccessible, SyncTree& syncTree, sigslot::signal_st<bool>& presentationInfoRequested,
                          Property<bool>* presenterMode);
    ~VLT2HomePanelPlektra() override;

    PlektraQuickSetup& getQuickSetup() noexcept { return *quickSetup; }

    void resized() override;

private:
    std::unique_ptr<PlektraQuickSetup> quickSetup;
};
