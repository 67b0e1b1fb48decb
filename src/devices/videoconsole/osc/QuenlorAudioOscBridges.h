#pragma once

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/AudioValueBridges.h"
#include "transport/osc/OscConnection.h"

#include <map>
#include <memory>
#include <vector>

/** The processing of one audio source: one bridge set per processor, in the order dsp, hpf,
    deesser, eq, gate, comp, aphex, pan. */
struct ProcessingBridgeSet
{
    AudioBridgeSet dsp, hpf, deesser, eq, gate, comp, aphex, pan;
};

/** One source's send into one output mix: level, mute, disabled, link. */
using SubmixBridgeSet = AudioBridgeSet;

/** Everything of one audio source that has an address. */
struct AudioSourceBridgeSet
{
    /** The source's own settings and its three events. */
    AudioBridgeSet settings;
    std::unique_ptr<ProcessingBridgeSet> processing;
    /** One per output mix, in mix-number order. */
    std::vector<std::unique_ptr<SubmixBridgeSet>> submixes;
    /** Sources 3 and 4 only. */
    std::unique_ptr<AudioBridgeSet> wireless;
    /** Sources 23 to 28 only. */
    std::unique_ptr<AudioBridgeSet> usbHosting;
};

/** Ties every audio value of a video console's model to its OSC address: the 33 sources'
    settings and events (/audioSource/n/key), their sends into the 14 output mixes
    (/submix/mix/n/key), the wireless and USB-hosted sources' device state
    (/wirelessAudioSource/n/key, /usbHostingAudioSource/n/key), every source's processing
    (/audioProcessing/n/kind/key) and the master compressor and delay
    (/masterAudioProcessing/kind/key). n is the source index + 1.

    A change of a bridged value made in the application sends one message; a received message
    sets the value and does not send it back. Other values that change with it (the sends
    linked to a source's stream send, a page writing in reaction) are sent like any other
    change. Building it sends nothing. Message thread only. */
class QuenlorAudioOscBridges
{
public:
    static constexpr int numSources = 33;
    static constexpr int numMixes = 14;

    /** The model and the connection must outlive the bridges. */
    QuenlorAudioOscBridges (QuenlorInfo& model, Osc::Connection& connection);
    ~QuenlorAudioOscBridges();

    //==============================================================================
    /** The entry of the audio receive routing: the six families in their address form
        (/audioSource/3/level) and their argument form ("/audioSource" with index, key and
        value). True when a family took the message. A source outside 0 to 32, a mix name,
        processing kind or key not in the tables, and leading arguments of the wrong type
        are not taken and touch nothing. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message);

    bool handleAudioSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition);
    bool handleSubmixMessage (const juce::String& mixName, int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition);
    /** Only sources 3 and 4. */
    bool handleWirelessSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition);
    /** Only sources 23 to 28. */
    bool handleUsbHostingSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition);
    bool handleProcessingMessage (int sourceIndex, const juce::String& kind, const juce::String& key, const juce::OSCMessage& message, int valuePosition);
    bool handleMasterProcessingMessage (const juce::String& kind, const juce::String& key, const juce::OSCMessage& message, int valuePosition);

    //==============================================================================
    /** Appends "/", sourceIndex + 1, "/". */
    static void appendSourceNumber (juce::String& address, int sourceIndex);

    juce::OSCMessage makeAudioSourceMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeSubmixMessage (int mix, int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeWirelessSourceMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeUsbHostingSourceMessage (int sourceIndex, int id, const juce::var& value) const;

    juce::OSCMessage makeDspMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeHpfMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeDeesserMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeEqMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeGateMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeCompMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeAphexMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makePanMessage (int sourceIndex, int id, const juce::var& value) const;
    juce::OSCMessage makeMasterCompMessage (int id, const juce::var& value) const;
    juce::OSCMessage makeMasterDelayMessage (int id, const juce::var& value) const;

    /** A source's index is its audio source type. */
    static bool isWirelessAudioSource (int sourceIndex) noexcept;
    static bool isUsbHostedAudioSource (int sourceIndex) noexcept;

    //==============================================================================
    using KeyTable = std::map<int, juce::String>;

    KeyTable audioSourceKeys, wirelessKeys, usbHostingKeys;
    KeyTable dspKeys, hpfKeys, deesserKeys, eqKeys, gateKeys, compKeys, aphexKeys, panKeys;
    KeyTable mixNames, submixKeys, delayKeys;

    std::vector<std::unique_ptr<AudioSourceBridgeSet>> sources;
    std::unique_ptr<AudioBridgeSet> masterCompBridges;
    std::unique_ptr<AudioBridgeSet> masterDelayBridges;

private:
    void createSourceBridges (int index, QuenlorInfo::AudioSource& source);
    void createProcessingBridges (int index, ChannelProcessingProperties& processing, ProcessingBridgeSet& set);
    void createMasterBridges (QuenlorInfo& model);

    /** The kind's key table and its bridge set of a source; null for an unknown kind. */
    std::pair<const KeyTable*, AudioBridgeSet*> processingKind (ProcessingBridgeSet& set, const juce::String& kind);

    /** The message of processor kind 0 to 7 (dsp, hpf, deesser, eq, gate, comp, aphex, pan). */
    juce::OSCMessage makeProcessingKindMessage (int kind, int sourceIndex, int id, const juce::var& value) const;

    void sendOut (const juce::OSCMessage& message);

    Osc::Connection& connection;

    JUCE_DECLARE_NON_COPYABLE (QuenlorAudioOscBridges)
};

/** The first id whose text equals the key exactly; -1 for none. */
int findKeyId (const std::map<int, juce::String>& table, const juce::String& key);

/** "/audioProcessing/n/kind/key" with the value as its one argument. */
juce::OSCMessage buildProcessingMessage (int sourceIndex, int id, const juce::String& kind, const std::map<int, juce::String>& keys, const juce::var& value);

/** "/masterAudioProcessing/kind/key" with the value as its one argument. */
juce::OSCMessage buildMasterProcessingMessage (int id, const juce::String& kind, const std::map<int, juce::String>& keys, const juce::var& value);
