#pragma once

#include "console/setup/SourceBlockVLBase.h"

#include <memory>
#include <vector>

class MicSelector;
class MicConfigToggle;

/** The microphone source block of the compact console (and, through SourceBlockMicVLT2, of the
    main console): the microphone type selector, phantom power and phase switches for wired
    microphones, the gain of the input's mode, and the pairing of a wireless transmitter to
    the input with the transmitter's gain assist or pad.

    It follows the channel the console has selected and that channel's source, and, while
    the input is set to a wireless transmitter, the console's receiver. What it shows always
    comes back from the console; its buttons only write. Message thread only. */
class SourceBlockMic : public SourceBlockVLBase
{
public:
    /** `currentSourceType` and `currentInputMode` are the property engine's; `colourSignal`
        carries the colour of the channel's source; `micType` is the current input's
        "inputMicrophoneType" as the engine holds it. */
    SourceBlockMic (const SourceBlockReferences& references, Property<InputSourceType>& currentSourceType,
                    Property<InputModeType>& currentInputMode, sigslot::signal_st<juce::Colour>& colourSignal, Property<int>& micType);
    ~SourceBlockMic() override;

    void refreshGain() override;
    void stepGain (int delta) override;
    void updateControls() override;
    void resized() override;

    using SourceBlockVLBase::syncPropertyChanged;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>*) override;

    /** The pair button's action: pair a transmitter to source `source`, or forget the one
        paired to the input. */
    void pairOrUnpair (int source);

    /** The gain-assist button's action: the next gain-assist mode, or the pad, of the
        transmitter paired to the input. */
    void stepGainAssist();

    MicSelector& getSelector() noexcept { return *selector; }
    MicConfigToggle& getPowerToggle() noexcept { return *powerToggle; }
    MicConfigToggle& getPhaseToggle() noexcept { return *phaseToggle; }
    bool isWiredMicrophoneShown() const noexcept { return isWiredMicrophone; }
    bool isWirelessShown() const noexcept { return isWireless; }
    /** How often the microphone-type handler has run. */
    int getMicrophoneTypeHandlerRuns() const noexcept { return microphoneTypeHandlerRuns; }

protected:
    /** Steps the gain of the input's mode; sources above 6 have blocks of their own. */
    void stepGainOfMode (int delta);

    Property<InputSourceType>& currentSourceType;
    Property<InputModeType>& currentInputMode;
    Property<int>& micType;

private:
    struct GainTarget
    {
        Property<int>& value;
        int minimum, maximum;
    };

    GainTarget gainTargetOfMode();
    void followCurrentChannel (int channel);
    void followSource();
    void refreshSourceState();
    void onMicrophoneTypeChanged();
    template <typename Fn>
    void forEachWirelessProperty (Fn&& fn);
    void rewireWirelessListeners();
    void removeWirelessListeners();
    void updateWirelessDisplay();

    sigslot::signal_st<juce::Colour>& colourSignal;
    std::unique_ptr<MicSelector> selector;
    std::unique_ptr<MicConfigToggle> powerToggle, phaseToggle;
    bool isWiredMicrophone = false;
    bool isWireless = false;
    int microphoneTypeHandlerRuns = 0;

    sigslot::scoped_connection micTypeConnection;
    std::vector<sigslot::scoped_connection> toggleBindings;
    std::vector<sigslot::scoped_connection> gainConnections;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockMic)
};

/** The main console's microphone block: its headset input is a microphone input like the
    others, so source 2's gain steps here too. */
class SourceBlockMicVLT2 : public SourceBlockMic
{
public:
    using SourceBlockMic::SourceBlockMic;

    void stepGain (int delta) override;
};
