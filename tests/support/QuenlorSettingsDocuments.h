#pragma once

#include <stdexcept>
#include <string>
#include <vector>

/** Hand-written video console settings documents, built from small pieces so that each test
    shows only what it varies. Every piece writes the values a console would; a test changes
    one with replaced(). */
namespace testsupport::settingsdoc
{
    inline std::string el (const std::string& name, const std::string& content)
    {
        return "<" + name + ">" + content + "</" + name + ">";
    }

    inline std::string el (const std::string& name, int value) { return el (name, std::to_string (value)); }

    /** A list element whose entries are named as the console's archive names them. */
    inline std::string list (const std::string& name, const std::vector<std::string>& entries)
    {
        std::string content;

        for (size_t i = 0; i < entries.size(); ++i)
            content += el ("value" + std::to_string (i), entries[i]);

        return el (name, content);
    }

    /** The text with the first occurrence of `from` (which must be there) replaced. */
    inline std::string replaced (std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find (from);

        if (at == std::string::npos)
            throw std::logic_error ("not in the document: " + from);

        return text.replace (at, from.size(), to);
    }

    /** The document around its sections; a negative version leaves "version" out. */
    inline std::string document (int version, const std::string& sections)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cereal>\r\n"
             + (version >= 0 ? el ("version", version) : std::string()) + sections + "</cereal>\r\n";
    }

    //==============================================================================
    inline std::string chromaKeys (bool withBoxEnable)
    {
        return el ("chroma_hue", "2.5") + el ("chroma_a", "0.5") + el ("chroma_b", "0.125") + el ("chroma_key_lift", "0.25")
             + el ("chroma_key_gain", "10") + el ("chroma_luma_sup", "0.5") + el ("chroma_luma_comp", "0.75")
             + el ("chroma_ycbcr_gain_x", "1.5") + el ("chroma_ycbcr_gain_y", "1.25") + el ("chroma_ycbcr_gain_z", "0.5")
             + el ("chroma_lift", "0.0625") + (withBoxEnable ? el ("chroma_box_enable", "true") : std::string())
             + el ("chroma_box_invert", "false") + el ("chroma_box_gain", "0.5") + el ("chroma_box_softness", "0.25")
             + el ("chroma_box_edge_x", "0.1") + el ("chroma_box_edge_y", "0.2") + el ("chroma_box_edge_width", "0.8")
             + el ("chroma_box_edge_height", "0.7") + el ("chroma_box_edge_corner_radius", "0.05");
    }

    inline std::string lumaKeys()
    {
        return el ("luma_key_lift", "0.25") + el ("luma_key_gain", "2") + el ("luma_ycbcr_gain_x", "0.5")
             + el ("luma_ycbcr_gain_y", "0.75") + el ("luma_ycbcr_gain_z", "1.5") + el ("luma_lift", "0.125")
             + el ("luma_box_gain", "3") + el ("luma_box_softness", "0.375") + el ("luma_box_edge_x", "0.1")
             + el ("luma_box_edge_y", "0.2") + el ("luma_box_edge_width", "0.6") + el ("luma_box_edge_height", "0.4")
             + el ("luma_box_edge_corner_radius", "0.02") + el ("luma_key_invert", "true") + el ("luma_matte_mode", "true");
    }

    /** A video input entry; key modes other than "none" carry the common keying keys and their
        mode's keys. */
    inline std::string videoInput (const std::string& name, const std::string& type = "hdmi 1",
                                   const std::string& keyMode = "none", int version = 1)
    {
        auto content = (version >= 0 ? el ("version", version) : std::string()) + el ("name", name) + el ("type", type)
                     + el ("key_mode", keyMode);

        if (keyMode == "chroma" || keyMode == "luma")
            content += el ("key_colour", "255") + el ("key_layer", "mediaFile|/media/matte.png") + el ("key_advanced", "true")
                     + el ("key_bypass", "false") + (keyMode == "chroma" ? chromaKeys (version < 1) : lumaKeys());

        return content;
    }

    inline std::string videoInputs (int count, const std::string& prefix = "Camera ")
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (videoInput (prefix + std::to_string (i + 1), "hdmi " + std::to_string (i % 4 + 1)));

        return list ("VideoInputs", entries);
    }

    inline std::string overlay (const std::string& name)
    {
        return el ("name", name) + el ("source", "mediaFile|/media/" + name + ".png")
             + el ("transform", "10,20,640,360|0.5,0.25,0.5,0.5|0,0,1920,1080|12.5") + el ("fade_enable", "false")
             + el ("fade_ms", 250);
    }

    inline std::string overlays (int count)
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (overlay ("Logo" + std::to_string (i + 1)));

        return list ("Overlays", entries);
    }

    inline std::string ndiSource (const std::string& nameAndAddress)
    {
        return el ("version", 2) + el ("ptzEnabled", "true") + el ("nameAndAddress", nameAndAddress);
    }

    inline std::string ndiSources (int count)
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (ndiSource ("CAM" + std::to_string (i + 1) + " (Studio)#|#192.168.1." + std::to_string (30 + i)));

        return list ("NDISources", entries);
    }

    inline std::string ndiSender (int version = 1)
    {
        auto content = el ("version", version) + el ("outputType", "program");

        if (version >= 1)
            content += el ("multicastIP", "239.255.1.2") + el ("multicastNetmask", "255.255.255.0") + el ("multicastTTL", "16")
                     + el ("connection", "multicast") + el ("hx", "h3") + el ("videoCodec", "h265") + el ("bitrate", "high")
                     + el ("audioCodec", "pcm") + el ("groupNames", "studio");

        return el ("NDISender", content);
    }

    inline std::string ndiReceiver()
    {
        return el ("NDIReceiver", el ("connection", "multicast") + el ("groupNames", "public,studio"));
    }

    inline std::string ndiGeneral (int version = 1)
    {
        return el ("NDIGeneral", el ("version", version) + el ("discoveryIP", "10.0.0.9") + el ("discoveryEnable", "true")
                                     + el ("bridgeName", "Bridge") + el ("bridgeIP", "10.0.0.1") + el ("bridgePort", "5991")
                                     + el (version >= 1 ? "bridgeEncryptionKey" : "bridgeEncriptionKey", "k3y")
                                     + el ("bridgeEnable", "true"));
    }

    /** Version 1 carries the old NDI keys; `complete` false leaves "ndiBridgePort" out. */
    inline std::string developer (int version = 2, bool complete = true)
    {
        auto content = el ("version", version);

        if (version < 1)
            content += el ("ndiSenderEnable", "true") + el ("ndiSenderVideoSource", 1);

        if (version < 2)
            content += el ("ndiDiscoveryEnable", "false") + el ("ndiDiscoveryIP", "") + el ("ndiBridgeEnable", "false")
                     + el ("ndiBridgeName", "") + el ("ndiBridgeIP", "")
                     + (complete ? el ("ndiBridgePort", "5990") : std::string()) + el ("ndiBridgeEncriptionKey", "")
                     + el ("ndiSenderGroupNames", "") + el ("ndiSenderHx", 0) + el ("ndiSenderVideoCodec", 0)
                     + el ("ndiSenderAudioCodec", 0) + el ("ndiSenderBitrate", 1) + el ("ndiSenderConnection", 0)
                     + el ("ndiSenderMulticastIP", "") + el ("ndiSenderMulticastNetmask", "") + el ("ndiSenderMulticastTTL", "")
                     + el ("ndiReceiverGroupNames", "") + el ("ndiReceiverConnection", "");

        return el ("Developer", content);
    }

    //==============================================================================
    inline std::string compressorKeys()
    {
        return el ("on", "true") + el ("threshold", "-18.5") + el ("ratio", "4") + el ("attack", "2") + el ("release", "40")
             + el ("gain", "3");
    }

    inline std::string channelProcessing (const std::string& depth = "10", int dspVersion = 1)
    {
        return el ("channelprocessing",
                   el ("dsp", el ("version", dspVersion) + el ("depth", depth) + el ("sparkle", "20") + el ("punch", "30")
                                  + el ("advanced", "true") + (dspVersion >= 1 ? el ("enabled", "true") : std::string()))
                       + el ("eq", el ("on", "true") + el ("lowOn", "true") + el ("lowShelf", "120") + el ("lowGain", "-3")
                                       + el ("lowQ", "0.4") + el ("midOn", "false") + el ("midBell", "500") + el ("midGain", "1.5")
                                       + el ("midQ", "0.6") + el ("highOn", "true") + el ("highBell", "9000")
                                       + el ("highGain", "2") + el ("highQ", "0.35"))
                       + el ("hpf", el ("on", "true") + el ("frequency", "80") + el ("slope", "18"))
                       + el ("noiseGate", el ("on", "true") + el ("threshold", "-50") + el ("attack", "20") + el ("hold", "60")
                                              + el ("release", "150") + el ("range", "12") + el ("hysteresis", "0.3"))
                       + el ("compressor", compressorKeys())
                       + el ("deesser", el ("on", "true") + el ("threshold", "-25") + el ("ratio", "2.5") + el ("attack", "0.5")
                                            + el ("release", "200") + el ("gain", "1") + el ("frequency", "6000"))
                       + el ("exciter", el ("on", "true") + el ("aETune", "3000") + el ("aEMix", "50") + el ("bBDrive", "40")
                                            + el ("bBTune", "80"))
                       + el ("panning", el ("on", "true") + el ("pan", "40") + el ("panL", "10") + el ("panR", "90")));
    }

    inline std::string sends (int count)
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (el ("level", "-6.5") + el ("mute", i == 1 ? "true" : "false") + el ("disabled", "false")
                               + el ("link", "false"));

        return list ("mixes", entries);
    }

    /** An audio source element; version 2 carries its position. `extra` is appended (the
        wireless transmitter element, for instance). */
    inline std::string audioSource (bool enabled, const std::string& name = "Mic", int version = 2, int position = 0,
                                    const std::string& extra = {}, int sendCount = 14)
    {
        auto content = el ("version", version) + el ("enabled", enabled ? "true" : "false");

        if (enabled)
            content += (version >= 2 ? el ("position", position) : std::string()) + el ("name", name) + el ("level", -12)
                     + el ("listen", "false") + el ("type", 2) + el ("p48", "true")
                     + (version >= 1 ? sends (sendCount) : std::string()) + channelProcessing() + extra;

        return content;
    }

    inline std::string wirelessTransmitter (const std::string& id)
    {
        return el ("nonvolatilewireless", el ("txrfid", id));
    }

    inline std::string audioSources (const std::vector<std::string>& entries) { return list ("audiosources", entries); }

    /** Every source enabled, named "Source k", at position k. */
    inline std::string allAudioSources (int count = 33)
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (audioSource (true, "Source " + std::to_string (i), 2, i,
                                            i == 3 || i == 4 ? wirelessTransmitter ("TX" + std::to_string (i)) : std::string()));

        return audioSources (entries);
    }

    inline std::string masks (const std::string& name, int count, int first = 1)
    {
        std::vector<std::string> entries;

        for (int i = 0; i < count; ++i)
            entries.push_back (std::to_string (first + i));

        return list (name, entries);
    }

    inline std::string audioSettings (int version = 9)
    {
        auto content = el ("version", version) + el ("phones1type", 1) + el ("phones2type", 2) + el ("rec_multi", 1)
                     + el ("usb_multi", 2) + el ("fixed_level", "true");

        if (version >= 2)
            content += masks ("outputmixselections", 13, 0);

        if (version >= 4)
            content += el ("rec_bypass_proc", "true");

        if (version >= 5)
            content += el ("hdmi_out_enabled", "true");

        if (version >= 6)
            content += masks ("scenes_audio_masks", 7, 100) + masks ("media_audio_masks", 7, 200) + masks ("inputs_audio_masks", 6, 300);

        if (version < 7)
            content += el ("mics_disabled", "false");

        if (version >= 8)
            content += el ("usb_bypass_proc", "true");

        if (version >= 9)
            content += el ("pgm_record_mode", 2);

        return el ("audiosettings", content);
    }

    inline std::string autoSwitching (int itemCount = 13)
    {
        std::vector<std::string> items;

        for (int i = 0; i < itemCount; ++i)
            items.push_back (el ("enabled", "true") + el ("priority", 2) + el ("links_mask", std::to_string (1ull << i)));

        return el ("autoswitching", el ("version", 1) + el ("min_hold", 3) + list ("autoswitch_items", items));
    }

    /** The audio mixer of the given version with the sources given (all 33 by default). */
    inline std::string audioMixer (int version = 4, const std::string& sources = allAudioSources())
    {
        auto content = el ("version", version);

        if (version >= 2)
            content += sources + audioSettings();

        if (version >= 3)
            content += el ("masterzazorudaz", compressorKeys())
                     + el ("masteraudiodelay", el ("on", "true") + el ("displayUnit", 0) + el ("valueMs", 120));

        if (version >= 4)
            content += autoSwitching();

        return el ("AudioMixer", content);
    }

    /** A document of the current version with every section filled. */
    inline std::string fullDocument (int version = 11)
    {
        return document (version, videoInputs (6) + overlays (7) + ndiSources (4) + ndiSender() + ndiReceiver() + ndiGeneral()
                                      + developer() + audioMixer());
    }
}
