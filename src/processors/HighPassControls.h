#pragma once

#include "processors/ProcessorPanel.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

/** The high-pass filter, in two faces. For a console channel: a frequency knob and a slope
    knob. For a USB device hosted on the console's second USB input, which has only fixed
    filters: one "60Hz" switch (the filter's own on switch) or the two choices "75Hz" and
    "150Hz", as the device allows. A switch only ever sets its flag; switching the filter off
    is the power button's business. */
class HighPassControlsBase : public ProcessorPanel
{
public:
    HighPassControlsBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                          Property<bool>& hostedDeviceHasFixedHighPass);
    ~HighPassControlsBase() override;

    void connectToChannel() override;
    /** Unties the controls from both records. */
    void disconnectFromChannel();
    /** Chooses which face is visible. */
    void refreshEnabled();
    void updateEnabled (bool on);
    void resized() override;

    /** True when the device hosted on the second USB input offers only its 60 Hz filter. */
    Property<bool>& hostedDeviceHasFixedHighPass;

    DeviceConfigPropertyButton highPass60Button, highPass75Button, highPass150Button;
    juce::Label highPass60Label, highPass75Label, highPass150Label;
    FrequencyRotary frequencyKnob;
    SlopeRotary slopeKnob;

private:
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighPassControlsBase)
};

/** The main and compact consoles' high-pass panel; it also attaches again whenever the
    console selects another channel. */
class HighPassControlsVL final : public HighPassControlsBase,
                                 private SyncPropertyBase<int>::Listener
{
public:
    HighPassControlsVL (SyncTree* tree, Property<bool>& hostedInputSelected, ChannelState& channelProcessing,
                        ChannelState& hostedDeviceProcessing, Property<bool>& hostedDeviceHasProcessing,
                        Property<bool>& hostedDeviceHasFixedHighPass);
    ~HighPassControlsVL() override;

    /** The console's selected channel ("systemChannelSelected"); -1 or less: none. */
    SyncProperty<int> currentChannelIndex;

private:
    void syncPropertyChanged (SyncPropertyBase<int>* property) override;
    void reattach();

    ConsoleRecordRule rule;
};

class HighPassControlsPK final : public HighPassControlsBase
{
public:
    HighPassControlsPK (Property<int>& sourceType, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                        Property<bool>& hostedDeviceHasFixedHighPass);

private:
    StreamerRecordRule rule;
};
