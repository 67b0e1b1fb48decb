#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SoundPads.h"
#include "ui/toolkit/dialogs/FileChoosers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PadAssigner;

namespace juce
{
    class AudioFormatManager;
}

/** The page of a sound pad: "Choose File" and a file dropped on the page put a sound on the
    selected pad, "Export" copies the pad's sound to a folder, and three buttons set how the
    pad plays. Files go only through the engine's PadAssigner; a drop on a pad that already
    has a sound asks the editor to confirm first (`replaceRequested`). Message thread only. */
class PadsSoundPage : public juce::Component,
                      public juce::FileDragAndDropTarget,
                      private juce::Button::Listener,
                      private SyncPropertyBase<VlSyncTypes::Pad::PlayModeIds>::Listener,
                      private SyncPropertyBase<juce::String>::Listener
{
public:
    /** An icon over a caption: "Choose File" (an open folder) or "Export" (a tray). */
    class FileButton : public juce::Button
    {
    public:
        FileButton (const char* iconName, juce::String caption, bool dimWhenDisabled);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        const juce::String& getCaption() const noexcept { return caption; }
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds, textBounds;
        const juce::String caption;
        const bool dimWhenDisabled;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileButton)
    };

    class ChooseFileButton : public FileButton
    {
    public:
        ChooseFileButton();
    };

    class ExportButton : public FileButton
    {
    public:
        ExportButton();
    };

    /** A button that follows one property of the selected pad, shows its value as an icon
        over a caption and changes the property itself when clicked. */
    template <typename T>
    class PlayModeButton : public juce::Button,
                           private SyncPropertyBase<T>::Listener
    {
    public:
        ~PlayModeButton() override;

        /** Binds to the pad at the selected index (none: the button keeps its last look). */
        void setPad (int padIndex);

        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        const juce::Label& getLabel() const noexcept { return label; }
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }
        const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return currentPad; }

    protected:
        struct Look
        {
            const char* caption;
            const char* icon;
            bool recoloured;
        };

        PlayModeButton (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, Look initial, const char* descriptionPrefix,
                        const char* announcementSuffix);

        /** The followed property of a pad. */
        virtual SyncProperty<T>& followed (VlSyncTypes::Pad&) const = 0;
        /** The look of a value; a null caption keeps the present look. */
        virtual Look lookOf (T value) const = 0;
        virtual void clicked (VlSyncTypes::Pad&) = 0;
        /** Lays the icon out in the height left above the label. */
        virtual void layoutIcon (int width, int height) = 0;

        void resized() override;
        void syncPropertyChanged (SyncPropertyBase<T>*) override;
        void show (Look look);
        /** Stops following the bound pad; every variant calls it as it goes. */
        void release();

        VlSyncTypes::SoundPads& pads;
        Property<int>& selectedPadIndex;
        std::shared_ptr<VlSyncTypes::Pad> currentPad;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label label;

    private:
        const char* const descriptionPrefix;
        const char* const announcementSuffix;
        sigslot::scoped_connection padConnection;
    };

    /** "Toggle", "Hold", "One Shot": the pad's "padPlayMode". */
    class HoldButton : public PlayModeButton<VlSyncTypes::Pad::PlayModeIds>
    {
    public:
        HoldButton (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
        ~HoldButton() override { release(); }

    private:
        SyncProperty<VlSyncTypes::Pad::PlayModeIds>& followed (VlSyncTypes::Pad& p) const override { return p.padPlayMode; }
        Look lookOf (VlSyncTypes::Pad::PlayModeIds value) const override;
        void clicked (VlSyncTypes::Pad&) override;
        void layoutIcon (int width, int height) override;
    };

    /** "Loop", "Loop Off": the pad's "padLoop". */
    class LoopButton : public PlayModeButton<bool>
    {
    public:
        LoopButton (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
        ~LoopButton() override { release(); }

    private:
        SyncProperty<bool>& followed (VlSyncTypes::Pad& p) const override { return p.padLoop; }
        Look lookOf (bool value) const override;
        void clicked (VlSyncTypes::Pad&) override;
        void layoutIcon (int width, int height) override;
    };

    /** "Replay", "Continue": the pad's "padReplay". */
    class ReplayButton : public PlayModeButton<bool>
    {
    public:
        ReplayButton (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
        ~ReplayButton() override { release(); }

    private:
        SyncProperty<bool>& followed (VlSyncTypes::Pad& p) const override { return p.padReplay; }
        Look lookOf (bool value) const override;
        void clicked (VlSyncTypes::Pad&) override;
        void layoutIcon (int width, int height) override;
    };

    PadsSoundPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                   ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner,
                   sigslot::signal_st<std::function<void()>>& replaceRequested, Property<bool>& fileDropsEnabled,
                   Property<int>& pendingAssignmentPad);
    ~PadsSoundPage() override;

    /** Binds the page to the pad of that index (-1: none). */
    void setPad (int padIndex);
    void updateButtonStates();

    ChooseFileButton& getChooseFileButton() noexcept { return *chooseFileButton; }
    ExportButton& getExportButton() noexcept { return *exportButton; }
    HoldButton& getHoldButton() noexcept { return *holdButton; }
    LoopButton& getLoopButton() noexcept { return *loopButton; }
    ReplayButton& getReplayButton() noexcept { return *replayButton; }
    const juce::Label& getDragLabel() const noexcept { return dragLabel; }
    const juce::String& getDraggedFileName() const noexcept { return draggedFileName; }
    bool isDragging() const noexcept { return dragging.get(); }
    const juce::File& getExportDirectory() const noexcept { return exportDirectory; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PlayModeIds>*) override { updateButtonStates(); }
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override { updateButtonStates(); }

    void showDragOverlay (bool shown);
    void releasePad();
    void chooseSoundFile();
    void chooseExportFolder();
    /** Opens a chooser with drops kept away until its answer. */
    void openChooser (const FileChoosers::Request& request, std::function<void (PadsSoundPage&, const juce::File&)> onChosen);

    Property<bool> dragging { false };
    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;
    juce::AudioFormatManager& formatManager;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    PadAssigner& padAssigner;
    sigslot::signal_st<std::function<void()>>& replaceRequested;
    Property<bool>& fileDropsEnabled;
    Property<int>& pendingAssignmentPad;
    std::shared_ptr<VlSyncTypes::Pad> currentPad;

    std::unique_ptr<ChooseFileButton> chooseFileButton;
    std::unique_ptr<ExportButton> exportButton;
    std::unique_ptr<HoldButton> holdButton;
    std::unique_ptr<LoopButton> loopButton;
    std::unique_ptr<ReplayButton> replayButton;
    std::unique_ptr<juce::Drawable> dragIcon;
    juce::Label dragLabel;
    juce::Rectangle<int> panelBounds, dragIconBounds, dragTextBounds;
    juce::String draggedFileName;
    juce::File exportDirectory;
    std::unique_ptr<FileChoosers::Handle> chooser;
    sigslot::scoped_connection selectedPadConnection, draggingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsSoundPage)
};
