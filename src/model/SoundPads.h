#pragma once

#include "model/SyncArray.h"
#include "model/SyncProperty.h"
#include "model/SyncSignal.h"
#include "model/tables/ConsolePlaces.h"

namespace VlSyncTypes
{
    /** One sound pad of the console: every property of its "PAD" node.

        Built by the pad array for the node at a child position; every member binds to that
        node, and a member whose property is missing writes its default into it (the two
        signals excepted: they write only when they fire). A pad created locally thus starts
        with its index in "padIdx" and "padTriggerControl". */
    struct Pad
    {
        enum PadTypeIds : int
        {
            padTypeNone = 0,
            padTypeSound = 1,
            padTypeEffect = 2,
            padTypeMixer = 3,
            padTypeTrigger = 4,
            padTypeRinglo = 5
        };

        enum PlayModeIds : int
        {
            playModeToggle = 0,
            playModeHold = 1,
            playModeOneShot = 2
        };

        enum MixerMode : int
        {
            mixerModeCensor = 0,
            mixerModeHushwire = 1,
            mixerModeFadeInOut = 2,
            mixerModeBackChannel = 3,
            mixerModeDucking = 4
        };

        enum TriggerMode : int
        {
            triggerModeMomentary = 0,
            triggerModeLatching = 1
        };

        enum TriggerType : int
        {
            triggerTypeControlChange = 0,
            triggerTypeNote = 1
        };

        /** With a momentary trigger: press, release, both; with a latching one: on, off, both. */
        enum TriggerSend : int
        {
            triggerSendPressOrOn = 0,
            triggerSendReleaseOrOff = 1,
            triggerSendBoth = 2
        };

        /** A request code for the pad's player; the console decides what each code does. */
        enum TransportIds : int
        {};

        Pad (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();
        static constexpr int places = ConsolePlaces::pads;

        SyncProperty<int> padColourIndex;
        SyncProperty<bool> padActive;
        SyncProperty<bool> padLoop;
        SyncProperty<bool> padReplay;
        SyncProperty<PadTypeIds> padType;
        SyncProperty<juce::String> padName;
        SyncProperty<double> padProgress;
        SyncSignal<double> padProgressRequestSignal;
        SyncProperty<juce::String> padFilePath;
        SyncProperty<PlayModeIds> padPlayMode;
        SyncProperty<double> padEnvStart;
        SyncProperty<double> padEnvFadeIn;
        SyncProperty<double> padEnvFadeOut;
        SyncProperty<double> padEnvStop;
        SyncSignal<TransportIds> padTransportReqSignal;
        SyncProperty<MixerMode> padMixerMode;
        SyncProperty<TriggerMode> padMixerTriggerMode;
        SyncProperty<bool> padMixerCensorCustom;
        SyncProperty<juce::String> padMixerCensorFilePath;
        SyncProperty<float> padMixerFadeInSeconds;
        SyncProperty<float> padMixerFadeOutSeconds;
        SyncProperty<bool> padMixerFadeExcludeHost;
        SyncProperty<bool> padMixerBackChannelMic2;
        SyncProperty<bool> padMixerBackChannelMic3;
        SyncProperty<bool> padMixerBackChannelMic4;
        SyncProperty<bool> padMixerBackChannelUsb1Comms;
        SyncProperty<bool> padMixerBackChannelUsb2Main;
        SyncProperty<bool> padMixerBackChannelBluetooth;
        SyncProperty<bool> padMixerBackChannelRinglo1;
        SyncProperty<bool> padMixerBackChannelRinglo2;
        SyncProperty<bool> padMixerBackChannelRinglo3;
        SyncProperty<int> padEffectInput;
        SyncProperty<TriggerMode> padEffectTriggerMode;
        SyncProperty<int> padSIPPhoneBookEntry;
        SyncProperty<int> padSIPCallSlot;
        SyncProperty<TriggerMode> padTriggerMode;
        SyncProperty<TriggerSend> padTriggerSend;
        SyncProperty<TriggerType> padTriggerType;
        SyncProperty<bool> padTriggerCustom;
        SyncProperty<int> padTriggerControl;
        SyncProperty<int> padTriggerChannel;
        SyncProperty<int> padTriggerOn;
        SyncProperty<int> padTriggerOff;
        SyncProperty<bool> padIsInternal;
        SyncProperty<float> padGain;
        SyncProperty<int> padIdx;

        JUCE_DECLARE_NON_COPYABLE (Pad)
    };

    /** The console's sound pads: one record per "PAD" node under "SOUNDPADS", keyed by "padIdx". */
    class SoundPads : public SyncArray::Indexed<Pad>
    {
    public:
        explicit SoundPads (SyncTree* tree);
    };
}
