#pragma once

#include "model/ConsoleStateRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ASLookAndFeel;
class ConfigRotarySlider;

/** The basic view of a channel's processing: the Depth, Sparkle and Punch knobs, each bound
    two-way to the record in use (0 to 100). The variants choose the record: the channel's
    own or the hosted device's. Message thread only. */
class ProcessingBasicControls : public juce::Component
{
public:
    ProcessingBasicControls (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~ProcessingBasicControls() override;

    /** Drops the knob bindings and binds the knobs to the record the variant chooses. */
    virtual void updateBinding() = 0;
    void unbindFromChannels();
    void setBypassed (bool bypassed);

    ConfigRotarySlider& getKnob (int index) const { return *knobs[(size_t) index]; }
    juce::Label& getLabel (int index) const { return *labels[(size_t) index]; }
    ASLookAndFeel& getKnobLookAndFeel() const { return *lookAndFeel; }
    /** The record the knobs are bound to; null while unbound. */
    ChannelState* getBoundRecord() const noexcept { return boundRecord; }

    void resized() override;

protected:
    void bindTo (ChannelState& record);

    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;

private:
    std::array<std::unique_ptr<ConfigRotarySlider>, 3> knobs;
    std::array<std::unique_ptr<juce::Label>, 3> labels;
    std::unique_ptr<ASLookAndFeel> lookAndFeel;
    ChannelState* boundRecord = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingBasicControls)
};

/** The main and compact consoles' knobs: the hosted device's record while the current channel
    is the USB host input and the device has processing of its own. */
class ProcessingBasicControlsVL : public ProcessingBasicControls
{
public:
    ProcessingBasicControlsVL (sigslot::signal_st<>& pressed, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                               Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedInputSelected);
    ~ProcessingBasicControlsVL() override;

    void updateBinding() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    sigslot::signal_st<>& pressed;
    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
    sigslot::scoped_connection processingConnection, inputConnection;
};

/** The streamer console's knobs: the hosted device's record for source type 6, the channel's
    for 0 to 3, unbound for anything else. */
class ProcessingBasicControlsPK : public ProcessingBasicControls
{
public:
    ProcessingBasicControlsPK (Property<int>& sourceType, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~ProcessingBasicControlsPK() override;

    void updateBinding() override;

private:
    Property<int>& sourceType;
    sigslot::scoped_connection sourceConnection;
};
