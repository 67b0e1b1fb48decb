#pragma once

#include "core/Property_Base.h"
#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>

enum class VLT2UIMode : int;
class ConfigurePadsButton;

/** What the channel configuration dialog shows for a channel that carries the sound pads: the
    pads of the bank selected on the console, each with its type icon in its colour and its
    name, and a button that leaves the dialog for the pad editor. Every change of the bank, of
    the pad array or of a shown pad's name, colour, type, activity or progress redraws the
    bank. The variants fix the number of pads per bank. Message thread only. */
class ChanPadsDisplay : public juce::Component,
                        private SyncPropertyBase<int>::Listener,
                        private SyncArray::Indexed<VlSyncTypes::Pad>::Listener,
                        private SyncPropertyBase<juce::String>::Listener,
                        private SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>::Listener,
                        private SyncPropertyBase<bool>::Listener,
                        private SyncPropertyBase<double>::Listener
{
public:
    static constexpr int maxSlots = 8;

    ChanPadsDisplay (VlSyncTypes::SoundPads& pads, SyncProperty<int>& selectedBank, sigslot::signal_st<bool>& channelConfigShowSignal,
                     Property<VLT2UIMode>& uiMode, int padsPerBank);
    ~ChanPadsDisplay() override;

    /** Rebuilds the slots of the selected bank. */
    void refresh();

    int getPadsPerBank() const noexcept { return padsPerBank; }
    const juce::Label& getLabel (int slot) const noexcept { return *slots[(size_t) slot].label; }
    juce::Rectangle<int> getSlotBounds (int slot) const noexcept { return slots[(size_t) slot].area; }
    juce::Rectangle<int> getIconBounds (int slot) const noexcept { return slots[(size_t) slot].iconArea; }
    const juce::Drawable* getIcon (int slot) const noexcept { return slots[(size_t) slot].icon.get(); }
    juce::Colour getSlotColour (int slot) const noexcept { return slots[(size_t) slot].colour; }
    ConfigurePadsButton& getConfigureButton() noexcept { return *configureButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Slot
    {
        juce::Rectangle<int> area, iconArea;
        std::unique_ptr<juce::Drawable> icon;
        std::unique_ptr<juce::Label> label;
        juce::Colour colour;
        bool midi = false;
    };

    void syncPropertyChanged (SyncPropertyBase<int>*) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<bool>*) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<double>*) override { refresh(); }
    void syncArrayElementAdded (SyncArray::Indexed<VlSyncTypes::Pad>*, const std::shared_ptr<VlSyncTypes::Pad>&) override;
    void syncArrayElementRemoved (SyncArray::Indexed<VlSyncTypes::Pad>*, const std::shared_ptr<VlSyncTypes::Pad>&) override;
    void syncArrayChanged (SyncArray::Indexed<VlSyncTypes::Pad>*) override { refresh(); }

    void listenTo (const std::shared_ptr<VlSyncTypes::Pad>& pad);
    void stopListening (VlSyncTypes::Pad& pad);

    VlSyncTypes::SoundPads& pads;
    SyncProperty<int>& selectedBank;
    const int padsPerBank;
    std::unique_ptr<ConfigurePadsButton> configureButton;
    std::array<Slot, maxSlots> slots;
    /** The pads listened to, by pad number, held until they are released. */
    std::map<int, std::shared_ptr<VlSyncTypes::Pad>> listenedPads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanPadsDisplay)
};

/** Eight pads per bank. */
class ChanPadsDisplayVLT2 : public ChanPadsDisplay
{
public:
    ChanPadsDisplayVLT2 (VlSyncTypes::SoundPads& padArray, SyncProperty<int>& bank, sigslot::signal_st<bool>& channelConfigShowSignal,
                         Property<VLT2UIMode>& uiMode)
        : ChanPadsDisplay (padArray, bank, channelConfigShowSignal, uiMode, 8)
    {
    }
};

/** Six pads per bank. */
class ChanPadsDisplayBrisa : public ChanPadsDisplay
{
public:
    ChanPadsDisplayBrisa (VlSyncTypes::SoundPads& padArray, SyncProperty<int>& bank, sigslot::signal_st<bool>& channelConfigShowSignal,
                          Property<VLT2UIMode>& uiMode)
        : ChanPadsDisplay (padArray, bank, channelConfigShowSignal, uiMode, 6)
    {
    }
};
