#pragma once

#include "processors/ChannelProcessorType.h"
#include "model/EffectsParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DeviceConfigButton;

namespace VlSyncTypes
{
    class CurrentChannel;
}

/** The effects view of a console channel's processing: "Echo" and "Reverb" buttons that light
    while the current channel's echo or reverb is on, and open the matching editor through
    `selectedEffect`. A current channel outside the console's nine channels leaves the buttons
    as they were. Message thread only. */
class EffectsBasicControls : public juce::Component,
                             private SyncPropertyBase<bool>::Listener,
                             private SyncPropertyBase<int>::Listener
{
public:
    static constexpr int numChannels = 9;

    EffectsBasicControls (SyncTree* device, Property<ChannelFXTypes>& selectedEffect, sigslot::signal_st<>& pressed);
    ~EffectsBasicControls() override;

    /** Shows the current channel's echo and reverb switches on the buttons. */
    void refresh();

    DeviceConfigButton& getEchoButton() const { return *echoButton; }
    DeviceConfigButton& getReverbButton() const { return *reverbButton; }
    juce::Label& getEchoLabel() noexcept { return echoLabel; }
    juce::Label& getReverbLabel() noexcept { return reverbLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    sigslot::signal_st<>& pressed;
    std::array<std::unique_ptr<VlSyncEffects::Echo<0>>, numChannels> echoes;
    std::array<std::unique_ptr<VlSyncEffects::Reverb<0>>, numChannels> reverbs;
    std::unique_ptr<DeviceConfigButton> echoButton, reverbButton;
    juce::Label echoLabel, reverbLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsBasicControls)
};
