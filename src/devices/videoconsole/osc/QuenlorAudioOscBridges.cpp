#include "devices/videoconsole/osc/QuenlorAudioOscBridges.h"

#include "devices/videoconsole/model/AudioSourceTypes.h"
#include "devices/videoconsole/osc/OscSend.h"

#include <cstring>

namespace
{
    juce::OSCMessage makeMessage (juce::String address, const juce::var& value)
    {
        // A row missing from its table leaves the address ending in "/"; it goes without it.
        if (address.endsWithChar ('/'))
            address = address.dropLastCharacters (1);

        juce::OSCMessage message { juce::OSCAddressPattern (address) };
        addOscArgumentFromVar (message, value);
        return message;
    }

    juce::String textOf (const std::map<int, juce::String>& table, int id)
    {
        const auto found = table.find (id);
        return found != table.end() ? found->second : juce::String();
    }

    bool isSourceIndex (int index) noexcept
    {
        return juce::isPositiveAndBelow (index, QuenlorAudioOscBridges::numSources);
    }

    /** The text before the first "/" of rest, which keeps what follows it; with no "/" the
        name is empty and rest stays whole. */
    juce::String splitName (juce::String& rest)
    {
        const auto slash = rest.indexOfChar ('/');

        if (slash < 0)
            return {};

        auto name = rest.substring (0, slash);
        rest = rest.substring (slash + 1);
        return name;
    }

    /** The leading arguments of the argument form must have their types: an index is an
        int32, a name or key a string. */
    bool hasLeadingArguments (const juce::OSCMessage& message, const char* tags)
    {
        for (int i = 0; tags[i] != 0; ++i)
        {
            if (i >= message.size())
                return false;

            const auto& argument = message[i];

            if (tags[i] == 'i' ? ! argument.isInt32() : ! argument.isString())
                return false;
        }

        return true;
    }
}

int findKeyId (const std::map<int, juce::String>& table, const juce::String& key)
{
    for (const auto& [id, text] : table)
        if (text == key)
            return id;

    return -1;
}

juce::OSCMessage buildProcessingMessage (int sourceIndex, int id, const juce::String& kind, const std::map<int, juce::String>& keys, const juce::var& value)
{
    juce::String address ("/audioProcessing");
    QuenlorAudioOscBridges::appendSourceNumber (address, sourceIndex);
    return makeMessage (address + kind + "/" + textOf (keys, id), value);
}

juce::OSCMessage buildMasterProcessingMessage (int id, const juce::String& kind, const std::map<int, juce::String>& keys, const juce::var& value)
{
    return makeMessage ("/masterAudioProcessing/" + kind + "/" + textOf (keys, id), value);
}

//==============================================================================
bool QuenlorAudioOscBridges::isWirelessAudioSource (int sourceIndex) noexcept { return ::isWirelessAudioSource (sourceIndex); }
bool QuenlorAudioOscBridges::isUsbHostedAudioSource (int sourceIndex) noexcept { return ::isUsbHostedAudioSource (sourceIndex); }

//==============================================================================
QuenlorAudioOscBridges::QuenlorAudioOscBridges (QuenlorInfo& model, Osc::Connection& connectionToUse)
    : connection (connectionToUse)
{
    audioSourceKeys = { { 0, "enable" }, { 1, "name" }, { 2, "level" }, { 3, "listen" }, { 4, "type" }, { 5, "p48" }, { 6, "position" }, { 7, "link" }, { 8, "unlink" }, { 9, "reset" }, { 10, "scene_mute" }, { 11, "scene_mute_ms" } };
    wirelessKeys = { { 0, "state" }, { 1, "type" }, { 2, "connected" }, { 3, "signal_quality" }, { 4, "battery_level" }, { 5, "charging" }, { 6, "record" }, { 7, "remote_mute" }, { 8, "gain_assist" }, { 9, "pad" } };
    usbHostingKeys = { { 0, "pid" }, { 1, "update_required" }, { 2, "hpf" }, { 3, "pad" }, { 4, "hfboost" } };
    dspKeys = { { 0, "depth" }, { 1, "sparkle" }, { 2, "punch" }, { 3, "advanced" }, { 4, "processing" } };
    hpfKeys = { { 0, "on" }, { 3, "freq" }, { 4, "slope" } };
    deesserKeys = { { 0, "on" }, { 1, "threshold" }, { 2, "ratio" }, { 3, "attack" }, { 4, "release" }, { 5, "gain" }, { 6, "freq" } };
    eqKeys = { { 0, "on" }, { 1, "low_on" }, { 2, "low_freq" }, { 3, "low_gain" }, { 4, "low_q" }, { 5, "mid_on" }, { 6, "mid_freq" }, { 7, "mid_gain" }, { 8, "mid_q" }, { 9, "high_on" }, { 10, "high_freq" }, { 11, "high_gain" }, { 12, "high_q" } };
    gateKeys = { { 0, "on" }, { 1, "threshold" }, { 2, "attack" }, { 3, "hold" }, { 4, "release" }, { 5, "range" }, { 6, "hysteresis" } };
    compKeys = { { 0, "on" }, { 1, "threshold" }, { 2, "ratio" }, { 3, "attack" }, { 4, "release" }, { 5, "gain" } };
    aphexKeys = { { 0, "on" }, { 1, "ae_tune" }, { 2, "ae_mix" }, { 3, "bb_drive" }, { 4, "bb_tune" } };
    panKeys = { { 0, "on" }, { 1, "pan" }, { 2, "panl" }, { 3, "panr" } };
    mixNames = { { 0, "stream" }, { 1, "phones1" }, { 2, "phones2" }, { 3, "monitor" }, { 4, "recording" }, { 5, "bluetooth" }, { 6, "usb1" }, { 7, "usb1chat" }, { 8, "usbsecondary" }, { 9, "usb3Hosted" }, { 10, "usb4Hosted" }, { 11, "hdmiOutputA" }, { 12, "hdmiOutputB" }, { 13, "ndi" } };
    submixKeys = { { 0, "level" }, { 1, "mute" }, { 2, "disabled" }, { 3, "link" } };
    delayKeys = { { 0, "on" }, { 1, "display_unit" }, { 2, "value_ms" } };

    for (int i = 0; i < numSources; ++i)
        createSourceBridges (i, model.audioSources[(size_t) i]);

    createMasterBridges (model);
}

QuenlorAudioOscBridges::~QuenlorAudioOscBridges()
{
    // Backwards: the master sets, then the sources from the last.
    masterDelayBridges.reset();
    masterCompBridges.reset();

    while (! sources.empty())
        sources.pop_back();
}

void QuenlorAudioOscBridges::sendOut (const juce::OSCMessage& message)
{
    // A reported value is not sent back: its own bridge is blocked while it is applied. What
    // changes with it (the sends that follow the stream send's mute, a page writing in
    // reaction) comes from other bridges, and goes out like any change made here.
    connection.send (message);
}

void QuenlorAudioOscBridges::appendSourceNumber (juce::String& address, int sourceIndex)
{
    address << "/" << (juce::int64) sourceIndex + 1 << "/";
}

//==============================================================================
void QuenlorAudioOscBridges::createSourceBridges (int i, QuenlorInfo::AudioSource& s)
{
    auto set = std::make_unique<AudioSourceBridgeSet>();
    set->settings.prepare ([this, i] (int id, const juce::var& v) { sendOut (makeAudioSourceMessage (i, id, v)); }, audioSourceKeys.size());

    set->settings.add (0, s.enabled);
    set->settings.add (6, s.position);
    set->settings.add (1, s.name);
    set->settings.add (2, s.level);
    set->settings.add (3, s.listen);
    set->settings.add (4, s.type);
    set->settings.add (5, s.p48);
    set->settings.add (10, s.sceneMute);
    set->settings.add (11, s.sceneMuteMs);
    set->settings.addEvent (7, s.link);
    set->settings.addEvent (8, s.unlink);
    set->settings.addEvent (9, s.reset);

    set->processing = std::make_unique<ProcessingBridgeSet>();
    createProcessingBridges (i, s.processing, *set->processing);

    for (int m = 0; m < numMixes; ++m)
    {
        auto& send = s.submixes[(size_t) m];
        auto sendSet = std::make_unique<SubmixBridgeSet>();
        sendSet->prepare ([this, mixAndSource = m * 256 + i] (int id, const juce::var& v) {
            sendOut (makeSubmixMessage (mixAndSource >> 8, mixAndSource & 0xff, id, v));
        },
                          submixKeys.size());

        sendSet->add (0, send.level);
        sendSet->add (1, send.mute);
        sendSet->add (2, send.disabled);
        sendSet->add (3, send.link);
        set->submixes.push_back (std::move (sendSet));
    }

    if (isWirelessAudioSource (i))
    {
        auto& w = s.wireless;
        set->wireless = std::make_unique<AudioBridgeSet>();
        set->wireless->prepare ([this, i] (int id, const juce::var& v) { sendOut (makeWirelessSourceMessage (i, id, v)); }, wirelessKeys.size());
        set->wireless->add (0, w.state);
        set->wireless->add (1, w.type);
        set->wireless->add (2, w.connected);
        set->wireless->add (3, w.signalQuality);
        set->wireless->add (4, w.batteryLevel);
        set->wireless->add (5, w.charging);
        set->wireless->add (6, w.record);
        set->wireless->add (7, w.remoteMute);
        set->wireless->add (8, w.autoGainMode);
        set->wireless->add (9, w.pad);
    }

    if (isUsbHostedAudioSource (i))
    {
        auto& u = s.usbHosting;
        set->usbHosting = std::make_unique<AudioBridgeSet>();
        set->usbHosting->prepare ([this, i] (int id, const juce::var& v) { sendOut (makeUsbHostingSourceMessage (i, id, v)); },
                                  usbHostingKeys.size());
        set->usbHosting->add (0, u.pid);
        set->usbHosting->add (1, u.updateRequired);
        set->usbHosting->add (2, u.hpf);
        set->usbHosting->add (4, u.hfboost);
        set->usbHosting->add (3, u.pad);
    }

    sources.push_back (std::move (set));
}

void QuenlorAudioOscBridges::createProcessingBridges (int i, ChannelProcessingProperties& p, ProcessingBridgeSet& set)
{
    // The kind, source and id packed in one int (see makeProcessingKindMessage).
    enum Maker
    {
        dsp,
        hpf,
        deesser,
        eq,
        gate,
        comp,
        aphex,
        pan
    };

    auto prepare = [this, i] (AudioBridgeSet& kindSet, Maker kind, const KeyTable& keys) {
        kindSet.prepare ([this, kindAndSource = (int) kind * 256 + i] (int id, const juce::var& v) {
            sendOut (makeProcessingKindMessage (kindAndSource >> 8, kindAndSource & 0xff, id, v));
        },
                         keys.size());
    };

    prepare (set.dsp, dsp, dspKeys);
    prepare (set.hpf, hpf, hpfKeys);
    prepare (set.deesser, deesser, deesserKeys);
    prepare (set.eq, eq, eqKeys);
    prepare (set.gate, gate, gateKeys);
    prepare (set.comp, comp, compKeys);
    prepare (set.aphex, aphex, aphexKeys);
    prepare (set.pan, pan, panKeys);

    set.dsp.add (0, p.dsp.depth);
    set.dsp.add (1, p.dsp.sparkle);
    set.dsp.add (2, p.dsp.punch);
    set.dsp.add (3, p.dsp.advancedProcessing);
    set.dsp.add (4, p.dsp.processingOn);

    set.hpf.add (0, p.hpf.on);
    set.hpf.add (3, p.hpf.frequency);
    set.hpf.add (4, p.hpf.slope);

    set.deesser.add (0, p.deesser.on);
    set.deesser.add (1, p.deesser.threshold);
    set.deesser.add (2, p.deesser.ratio);
    set.deesser.add (3, p.deesser.attack);
    set.deesser.add (4, p.deesser.release);
    set.deesser.add (5, p.deesser.gain);
    set.deesser.add (6, p.deesser.frequency);

    set.eq.add (0, p.eq.on);
    set.eq.add (1, p.eq.lowOn);
    set.eq.add (2, p.eq.lowShelf);
    set.eq.add (3, p.eq.lowGain);
    set.eq.add (4, p.eq.lowQ);
    set.eq.add (5, p.eq.midOn);
    set.eq.add (6, p.eq.midBell);
    set.eq.add (7, p.eq.midGain);
    set.eq.add (8, p.eq.midQ);
    set.eq.add (9, p.eq.highOn);
    set.eq.add (10, p.eq.highBell);
    set.eq.add (11, p.eq.highGain);
    set.eq.add (12, p.eq.highQ);

    set.gate.add (0, p.noiseGate.on);
    set.gate.add (1, p.noiseGate.threshold);
    set.gate.add (2, p.noiseGate.attack);
    set.gate.add (3, p.noiseGate.hold);
    set.gate.add (4, p.noiseGate.release);
    set.gate.add (5, p.noiseGate.range);
    set.gate.add (6, p.noiseGate.hysteresis);

    set.comp.add (0, p.compressor.on);
    set.comp.add (1, p.compressor.threshold);
    set.comp.add (2, p.compressor.ratio);
    set.comp.add (3, p.compressor.attack);
    set.comp.add (4, p.compressor.release);
    set.comp.add (5, p.compressor.gain);

    set.aphex.add (0, p.exciter.on);
    set.aphex.add (1, p.exciter.aETune);
    set.aphex.add (2, p.exciter.aEMix);
    set.aphex.add (3, p.exciter.bBDrive);
    set.aphex.add (4, p.exciter.bBTune);

    set.pan.add (0, p.panning.on);
    set.pan.add (1, p.panning.pan);
    set.pan.add (2, p.panning.panL);
    set.pan.add (3, p.panning.panR);
}

void QuenlorAudioOscBridges::createMasterBridges (QuenlorInfo& model)
{
    auto& z = model.masterZazorudaz;
    masterCompBridges = std::make_unique<AudioBridgeSet>();
    masterCompBridges->prepare ([this] (int id, const juce::var& v) { sendOut (makeMasterCompMessage (id, v)); }, compKeys.size());
    masterCompBridges->add (0, z.on);
    masterCompBridges->add (1, z.threshold);
    masterCompBridges->add (2, z.ratio);
    masterCompBridges->add (3, z.attack);
    masterCompBridges->add (4, z.release);
    masterCompBridges->add (5, z.gain);

    masterDelayBridges = std::make_unique<AudioBridgeSet>();
    masterDelayBridges->prepare ([this] (int id, const juce::var& v) { sendOut (makeMasterDelayMessage (id, v)); }, delayKeys.size());
    masterDelayBridges->add (0, model.masterAudioDelayEnabled);
    masterDelayBridges->add (1, model.masterAudioDelayDisplayUnit);
    masterDelayBridges->add (2, model.masterAudioDelayValueMs);
}

//==============================================================================
juce::OSCMessage QuenlorAudioOscBridges::makeAudioSourceMessage (int sourceIndex, int id, const juce::var& value) const
{
    juce::String address ("/audioSource");
    appendSourceNumber (address, sourceIndex);
    return makeMessage (address + textOf (audioSourceKeys, id), value);
}

juce::OSCMessage QuenlorAudioOscBridges::makeSubmixMessage (int mix, int sourceIndex, int id, const juce::var& value) const
{
    auto address = "/submix/" + textOf (mixNames, mix);
    appendSourceNumber (address, sourceIndex);
    return makeMessage (address + textOf (submixKeys, id), value);
}

juce::OSCMessage QuenlorAudioOscBridges::makeWirelessSourceMessage (int sourceIndex, int id, const juce::var& value) const
{
    juce::String address ("/wirelessAudioSource");
    appendSourceNumber (address, sourceIndex);
    return makeMessage (address + textOf (wirelessKeys, id), value);
}

juce::OSCMessage QuenlorAudioOscBridges::makeUsbHostingSourceMessage (int sourceIndex, int id, const juce::var& value) const
{
    juce::String address ("/usbHostingAudioSource");
    appendSourceNumber (address, sourceIndex);
    return makeMessage (address + textOf (usbHostingKeys, id), value);
}

juce::OSCMessage QuenlorAudioOscBridges::makeProcessingKindMessage (int kind, int s, int id, const juce::var& v) const
{
    switch (kind)
    {
        case 0: return makeDspMessage (s, id, v);
        case 1: return makeHpfMessage (s, id, v);
        case 2: return makeDeesserMessage (s, id, v);
        case 3: return makeEqMessage (s, id, v);
        case 4: return makeGateMessage (s, id, v);
        case 5: return makeCompMessage (s, id, v);
        case 6: return makeAphexMessage (s, id, v);
        default: return makePanMessage (s, id, v);
    }
}

juce::OSCMessage QuenlorAudioOscBridges::makeDspMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "dsp", dspKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeHpfMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "hpf", hpfKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeDeesserMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "deesser", deesserKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeEqMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "eq", eqKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeGateMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "gate", gateKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeCompMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "comp", compKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeAphexMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "aphex", aphexKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makePanMessage (int s, int id, const juce::var& v) const { return buildProcessingMessage (s, id, "pan", panKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeMasterCompMessage (int id, const juce::var& v) const { return buildMasterProcessingMessage (id, "comp", compKeys, v); }
juce::OSCMessage QuenlorAudioOscBridges::makeMasterDelayMessage (int id, const juce::var& v) const { return buildMasterProcessingMessage (id, "delay", delayKeys, v); }

//==============================================================================
bool QuenlorAudioOscBridges::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    // The argument form: the bare family name, then index, names and key as arguments.
    if (address == "/audioSource")
        return hasLeadingArguments (message, "is") && handleAudioSourceMessage (message[0].getInt32(), message[1].getString(), message, 2);

    if (address == "/wirelessAudioSource")
        return hasLeadingArguments (message, "is") && handleWirelessSourceMessage (message[0].getInt32(), message[1].getString(), message, 2);

    if (address == "/usbHostingAudioSource")
        return hasLeadingArguments (message, "is") && handleUsbHostingSourceMessage (message[0].getInt32(), message[1].getString(), message, 2);

    if (address == "/audioProcessing")
        return hasLeadingArguments (message, "iss") && handleProcessingMessage (message[0].getInt32(), message[1].getString(), message[2].getString(), message, 3);

    if (address == "/submix")
        return hasLeadingArguments (message, "sis") && handleSubmixMessage (message[0].getString(), message[1].getInt32(), message[2].getString(), message, 3);

    if (address == "/masterAudioProcessing")
        return hasLeadingArguments (message, "ss") && handleMasterProcessingMessage (message[0].getString(), message[1].getString(), message, 2);

    // The address form: the source number counts from 1.
    auto rest = [&address] (const char* prefix) { return address.substring ((int) std::strlen (prefix)); };

    if (address.startsWith ("/audioSource/"))
    {
        auto r = rest ("/audioSource/");
        const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (r));
        return handleAudioSourceMessage (index, r, message, 0);
    }

    if (address.startsWith ("/wirelessAudioSource/"))
    {
        auto r = rest ("/wirelessAudioSource/");
        const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (r));
        return handleWirelessSourceMessage (index, r, message, 0);
    }

    if (address.startsWith ("/usbHostingAudioSource/"))
    {
        auto r = rest ("/usbHostingAudioSource/");
        const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (r));
        return handleUsbHostingSourceMessage (index, r, message, 0);
    }

    if (address.startsWith ("/audioProcessing/"))
    {
        auto r = rest ("/audioProcessing/");
        const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (r));
        const auto kind = splitName (r);
        return handleProcessingMessage (index, kind, r, message, 0);
    }

    if (address.startsWith ("/submix/"))
    {
        auto r = rest ("/submix/");
        const auto mix = splitName (r);
        const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (r));
        return handleSubmixMessage (mix, index, r, message, 0);
    }

    if (address.startsWith ("/masterAudioProcessing/"))
    {
        auto r = rest ("/masterAudioProcessing/");
        const auto kind = splitName (r);
        return handleMasterProcessingMessage (kind, r, message, 0);
    }

    return false;
}

// Every handler refuses a source it does not have before it looks at anything else, so no
// message can reach past the bridges.

bool QuenlorAudioOscBridges::handleAudioSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    const auto id = findKeyId (audioSourceKeys, key);

    if (! isSourceIndex (sourceIndex) || id < 0)
        return false;

    sources[(size_t) sourceIndex]->settings.setFromMessage (id, message, valuePosition);
    return true;
}

bool QuenlorAudioOscBridges::handleSubmixMessage (const juce::String& mixName, int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    const auto mix = findKeyId (mixNames, mixName);
    const auto id = findKeyId (submixKeys, key);

    if (! isSourceIndex (sourceIndex) || mix < 0 || id < 0)
        return false;

    sources[(size_t) sourceIndex]->submixes[(size_t) mix]->setFromMessage (id, message, valuePosition);
    return true;
}

bool QuenlorAudioOscBridges::handleWirelessSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    if (! isWirelessAudioSource (sourceIndex))
        return false;

    const auto id = findKeyId (wirelessKeys, key);

    if (id < 0)
        return false;

    sources[(size_t) sourceIndex]->wireless->setFromMessage (id, message, valuePosition);
    return true;
}

bool QuenlorAudioOscBridges::handleUsbHostingSourceMessage (int sourceIndex, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    if (! isUsbHostedAudioSource (sourceIndex))
        return false;

    const auto id = findKeyId (usbHostingKeys, key);

    if (id < 0)
        return false;

    sources[(size_t) sourceIndex]->usbHosting->setFromMessage (id, message, valuePosition);
    return true;
}

std::pair<const QuenlorAudioOscBridges::KeyTable*, AudioBridgeSet*> QuenlorAudioOscBridges::processingKind (ProcessingBridgeSet& set, const juce::String& kind)
{
    if (kind == "dsp") return { &dspKeys, &set.dsp };
    if (kind == "hpf") return { &hpfKeys, &set.hpf };
    if (kind == "deesser") return { &deesserKeys, &set.deesser };
    if (kind == "eq") return { &eqKeys, &set.eq };
    if (kind == "gate") return { &gateKeys, &set.gate };
    if (kind == "comp") return { &compKeys, &set.comp };
    if (kind == "aphex") return { &aphexKeys, &set.aphex };
    if (kind == "pan") return { &panKeys, &set.pan };
    return { nullptr, nullptr };
}

bool QuenlorAudioOscBridges::handleProcessingMessage (int sourceIndex, const juce::String& kind, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    if (! isSourceIndex (sourceIndex))
        return false;

    const auto [keys, set] = processingKind (*sources[(size_t) sourceIndex]->processing, kind);

    if (keys == nullptr)
        return false;

    const auto id = findKeyId (*keys, key);

    if (id < 0)
        return false;

    set->setFromMessage (id, message, valuePosition);
    return true;
}

bool QuenlorAudioOscBridges::handleMasterProcessingMessage (const juce::String& kind, const juce::String& key, const juce::OSCMessage& message, int valuePosition)
{
    const auto isComp = kind == "comp";

    if (! isComp && kind != "delay")
        return false;

    const auto id = findKeyId (isComp ? compKeys : delayKeys, key);

    if (id < 0)
        return false;

    (isComp ? masterCompBridges : masterDelayBridges)->setFromMessage (id, message, valuePosition);
    return true;
}
