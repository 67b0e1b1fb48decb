#include "model/SoundPads.h"

#include "model/ConsoleIds.h"

namespace VlSyncTypes
{
    Pad::Pad (SyncTree* tree, const SyncTreePath& path, int childPosition, int index)
        : padColourIndex (tree, childPosition, path, ConsoleIds::padColourIndex, 0),
          padActive (tree, childPosition, path, ConsoleIds::padActive, false),
          padLoop (tree, childPosition, path, ConsoleIds::padLoop, false),
          padReplay (tree, childPosition, path, ConsoleIds::padReplay, false),
          padType (tree, childPosition, path, ConsoleIds::padType, padTypeNone),
          padName (tree, childPosition, path, ConsoleIds::padName, {}),
          padProgress (tree, childPosition, path, ConsoleIds::padProgress, 0.0),
          padProgressRequestSignal (tree, childPosition, path, ConsoleIds::padProgressRequestSignal, 0.0),
          padFilePath (tree, childPosition, path, ConsoleIds::padFilePath, {}),
          padPlayMode (tree, childPosition, path, ConsoleIds::padPlayMode, playModeToggle),
          padEnvStart (tree, childPosition, path, ConsoleIds::padEnvStart, 0.0),
          padEnvFadeIn (tree, childPosition, path, ConsoleIds::padEnvFadeIn, 0.0),
          padEnvFadeOut (tree, childPosition, path, ConsoleIds::padEnvFadeOut, 0.0),
          padEnvStop (tree, childPosition, path, ConsoleIds::padEnvStop, 0.0),
          padTransportReqSignal (tree, childPosition, path, ConsoleIds::padTransportReqSignal, TransportIds {}),
          padMixerMode (tree, childPosition, path, ConsoleIds::padMixerMode, mixerModeCensor),
          padMixerTriggerMode (tree, childPosition, path, ConsoleIds::padMixerTriggerMode, triggerModeMomentary),
          padMixerCensorCustom (tree, childPosition, path, ConsoleIds::padMixerCensorCustom, false),
          padMixerCensorFilePath (tree, childPosition, path, ConsoleIds::padMixerCensorFilePath, {}),
          padMixerFadeInSeconds (tree, childPosition, path, ConsoleIds::padMixerFadeInSeconds, 0.0f),
          padMixerFadeOutSeconds (tree, childPosition, path, ConsoleIds::padMixerFadeOutSeconds, 0.0f),
          padMixerFadeExcludeHost (tree, childPosition, path, ConsoleIds::padMixerFadeExcludeHost, false),
          padMixerBackChannelMic2 (tree, childPosition, path, ConsoleIds::padMixerBackChannelMic2, false),
          padMixerBackChannelMic3 (tree, childPosition, path, ConsoleIds::padMixerBackChannelMic3, false),
          padMixerBackChannelMic4 (tree, childPosition, path, ConsoleIds::padMixerBackChannelMic4, false),
          padMixerBackChannelUsb1Comms (tree, childPosition, path, ConsoleIds::padMixerBackChannelUsb1Comms, false),
          padMixerBackChannelUsb2Main (tree, childPosition, path, ConsoleIds::padMixerBackChannelUsb2Main, false),
          padMixerBackChannelBluetooth (tree, childPosition, path, ConsoleIds::padMixerBackChannelBluetooth, false),
          padMixerBackChannelRinglo1 (tree, childPosition, path, ConsoleIds::padMixerBackChannelRinglo1, false),
          padMixerBackChannelRinglo2 (tree, childPosition, path, ConsoleIds::padMixerBackChannelRinglo2, false),
          padMixerBackChannelRinglo3 (tree, childPosition, path, ConsoleIds::padMixerBackChannelRinglo3, false),
          padEffectInput (tree, childPosition, path, ConsoleIds::padEffectInput, 0),
          padEffectTriggerMode (tree, childPosition, path, ConsoleIds::padEffectTriggerMode, triggerModeMomentary),
          padSIPPhoneBookEntry (tree, childPosition, path, ConsoleIds::padSIPPhoneBookEntry, 0),
          padSIPCallSlot (tree, childPosition, path, ConsoleIds::padSIPCallSlot, 0),
          padTriggerMode (tree, childPosition, path, ConsoleIds::padTriggerMode, triggerModeLatching),
          padTriggerSend (tree, childPosition, path, ConsoleIds::padTriggerSend, triggerSendBoth),
          padTriggerType (tree, childPosition, path, ConsoleIds::padTriggerType, triggerTypeControlChange),
          padTriggerCustom (tree, childPosition, path, ConsoleIds::padTriggerCustom, false),
          padTriggerControl (tree, childPosition, path, ConsoleIds::padTriggerControl, index),
          padTriggerChannel (tree, childPosition, path, ConsoleIds::padTriggerChannel, 1),
          padTriggerOn (tree, childPosition, path, ConsoleIds::padTriggerOn, 127),
          padTriggerOff (tree, childPosition, path, ConsoleIds::padTriggerOff, 0),
          padIsInternal (tree, childPosition, path, ConsoleIds::padIsInternal, false),
          padGain (tree, childPosition, path, ConsoleIds::padGain, -12.0f),
          padIdx (tree, childPosition, path, ConsoleIds::padIdx, index)
    {
    }

    const juce::Identifier& Pad::indexProperty()
    {
        return ConsoleIds::padIdx;
    }

    SoundPads::SoundPads (SyncTree* tree)
        : SyncArray::Indexed<Pad> (tree, { ConsoleIds::SOUNDPADS, ConsoleIds::PAD })
    {
    }
}
