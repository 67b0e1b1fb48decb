#pragma once

#include "model/ConsoleArrays.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace VlSyncTypes
{
    struct Channel;
    class CurrentChannel;
}

/** The two actions of the preset overwrite question: "Overwrite", then "Cancel". */
using OverwriteActions = std::array<std::function<void()>, 2>;

/** The preset view of a console channel's processing: the console's channel-processing
    presets, one row per preset by ascending id. A click applies the row's preset to the
    current channel; the current channel's preset is drawn selected; a user preset (id above 2)
    can be renamed in place (double-click its name) and deleted with its trash button after
    the owner's confirmation.

    Rows are rebuilt whenever the array changes, so prompts that answer later look everything
    up again by id. Message thread only. */
class PresetSelector : public juce::Component,
                       private juce::Button::Listener,
                       private juce::Label::Listener,
                       private SyncArray::Indexed<VlSyncTypes::FxPreset>::Listener,
                       private SyncPropertyBase<int>::Listener
{
public:
    class DeletePresetButton : public juce::Button
    {
    public:
        DeletePresetButton();
        ~DeletePresetButton() override;

        juce::Drawable* getIcon() const noexcept { return icon.get(); }
        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
    };

    class PresetItem : public juce::Button,
                       private juce::Label::Listener,
                       private SyncPropertyBase<VlSyncEffects::ChannelProcessingPreset>::Listener,
                       private SyncPropertyBase<int>::Listener
    {
    public:
        PresetItem (SyncTree* device, int id, std::shared_ptr<VlSyncTypes::FxPreset> preset, VlSyncTypes::CurrentChannel& currentChannel,
                    bool deletable, VlSyncTypes::FxPresets& fxPresets);
        ~PresetItem() override;

        /** Emitted with the preset's id when the user asks to delete it. */
        sigslot::signal_st<int> deleteRequested;

        void setSelected (bool);

        int getId() const noexcept { return id; }
        bool isSelected() const noexcept { return selected; }
        bool isDeletable() const noexcept { return deletable; }
        juce::Label& getNameLabel() noexcept { return nameLabel; }
        DeletePresetButton& getDeleteButton() noexcept { return *deleteButton; }
        std::shared_ptr<VlSyncTypes::FxPreset> getPreset() const { return preset.lock(); }

        void mouseUp (const juce::MouseEvent&) override;
        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        void labelTextChanged (juce::Label*) override;
        void editorShown (juce::Label*, juce::TextEditor&) override;
        void syncPropertyChanged (SyncPropertyBase<VlSyncEffects::ChannelProcessingPreset>*) override;
        void syncPropertyChanged (SyncPropertyBase<int>*) override;
        void requestDelete();

        std::array<std::unique_ptr<VlSyncTypes::Channel>, 9> channels;
        juce::Label nameLabel;
        const int id;
        std::weak_ptr<VlSyncTypes::FxPreset> preset;
        VlSyncTypes::CurrentChannel& currentChannel;
        const bool deletable;
        bool selected = false;
        std::unique_ptr<DeletePresetButton> deleteButton;
        VlSyncTypes::FxPresets& fxPresets;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetItem)
    };

    PresetSelector (SyncTree* device, sigslot::signal_st<bool>& deletePromptShown, sigslot::signal_st<>& deleteConfirmed,
                    sigslot::signal_st<bool>& overwritePromptShown, sigslot::signal_st<OverwriteActions>& overwriteRequested,
                    VlSyncTypes::FxPresets& fxPresets);
    ~PresetSelector() override;

    /** Writes the preset into the current channel (see ChannelPresets::applyToChannel). */
    void applyPreset (int id, const std::shared_ptr<VlSyncTypes::FxPreset>& element);

    const std::vector<std::unique_ptr<PresetItem>>& getItems() const noexcept { return items; }
    PresetItem* findItem (int id) const;
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }
    int getPendingDeleteId() const noexcept { return pendingDeleteId; }
    VlSyncTypes::Channel* getChannel() const noexcept { return channel.get(); }

    void resized() override;

private:
    void rebuild();
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void syncArrayChanged (SyncArray::Indexed<VlSyncTypes::FxPreset>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void onDeleteRequested (int id);
    void onConfirmDelete();
    void renamePreset (PresetItem& item);

    SyncTree* device;
    VlSyncTypes::FxPresets& fxPresets;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    sigslot::signal_st<bool>& deletePromptShown;
    sigslot::signal_st<bool>& overwritePromptShown;
    sigslot::signal_st<OverwriteActions>& overwriteRequested;
    std::shared_ptr<VlSyncTypes::Channel> channel;
    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<PresetItem>> items;
    std::vector<sigslot::scoped_connection> itemConnections;
    int pendingDeleteId = -1;
    sigslot::scoped_connection confirmConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};
