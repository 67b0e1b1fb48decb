// libFuzzer target for the video console's audio receive routing: messages of the six audio
// families and the audio settings, in both forms, built from their own vocabulary (family
// names, source numbers around the edges, mix names, processing kinds, keys) with arguments of
// every type, handed to the audio bridges as the remote control's routing does. Besides
// memory safety and undefined behaviour it checks that nothing is sent back for a received
// message and that no source outside the model is ever reached.

#include "devices/videoconsole/osc/QuenlorAudioOscBridges.h"
#include "devices/videoconsole/osc/QuenlorAudioSettingsBridges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    const char* const families[] = { "/audioSource", "/wirelessAudioSource", "/usbHostingAudioSource", "/submix",
                                     "/audioProcessing", "/masterAudioProcessing", "/audio_settings", "/audiosource", "/submix2" };

    const char* const names[] = {
        "enable",
        "name",
        "level",
        "listen",
        "type",
        "p48",
        "position",
        "link",
        "unlink",
        "reset",
        "scene_mute",
        "scene_mute_ms",
        "state",
        "connected",
        "signal_quality",
        "battery_level",
        "charging",
        "record",
        "remote_mute",
        "gain_assist",
        "pad",
        "pid",
        "update_required",
        "hpf",
        "hfboost",
        "depth",
        "sparkle",
        "punch",
        "advanced",
        "processing",
        "on",
        "freq",
        "slope",
        "threshold",
        "ratio",
        "attack",
        "release",
        "gain",
        "low_on",
        "low_freq",
        "low_gain",
        "low_q",
        "mid_on",
        "high_freq",
        "hold",
        "range",
        "hysteresis",
        "ae_tune",
        "ae_mix",
        "bb_drive",
        "bb_tune",
        "pan",
        "panl",
        "panr",
        "display_unit",
        "value_ms",
        "mute",
        "disabled",
        "dsp",
        "deesser",
        "eq",
        "gate",
        "comp",
        "aphex",
        "delay",
        "stream",
        "phones1",
        "monitor",
        "ndi",
        "usb3Hosted",
        "hdmiOutputB",
        "phones1type",
        "usb_multi",
        "mics_disabled",
        "fixed_level",
        "outputmix_selection",
        "scene_audio_mask",
        "media_audio_mask",
        "input_audio_mask",
        "pgm_record_mode",
        "Enable",
        "",
    };

    const char* const numbers[] = { "0", "1", "3", "4", "5", "23", "24", "29", "30", "33", "34", "-1", "+2", " 2", "4294967297", "99999999999999999999", "" };

    template <typename T, size_t N>
    const T& pick (FuzzedDataProvider& in, const T (&table)[N])
    {
        return table[in.ConsumeIntegralInRange<size_t> (0, N - 1)];
    }

    juce::String text (FuzzedDataProvider& in)
    {
        if (in.ConsumeBool())
            return pick (in, names);

        // Only text the connection could deliver: its packet reader refuses malformed UTF-8.
        auto s = in.ConsumeRandomLengthString (24);

        for (auto& c : s)
            c = (char) (c & 0x7f);

        return juce::String (s.data(), s.size());
    }

    juce::String address (FuzzedDataProvider& in)
    {
        juce::String a (pick (in, families));

        for (auto n = in.ConsumeIntegralInRange (0, 4); n > 0; --n)
            a << "/" << (in.ConsumeBool() ? juce::String (pick (in, numbers)) : text (in));

        return a;
    }

    void addArguments (FuzzedDataProvider& in, juce::OSCMessage& m)
    {
        for (auto n = in.ConsumeIntegralInRange (0, 6); n > 0; --n)
        {
            switch (in.ConsumeIntegralInRange (0, 4))
            {
                case 0: m.addInt32 (in.ConsumeIntegral<juce::int32>()); break;
                case 1: m.addInt32 (in.ConsumeIntegralInRange<juce::int32> (-2, 40)); break;
                case 2: m.addFloat32 (in.ConsumeFloatingPoint<float>()); break;
                case 3: m.addString (text (in)); break;
                default: m.addBlob (juce::MemoryBlock (3)); break;
            }
        }
    }

    /** Counts what would be sent. */
    struct CountingConnection final : public Osc::Connection
    {
        bool send (const juce::OSCMessage&) override { return ++sent > 0; }
        bool send (const juce::OSCBundle&) override { return ++sent > 0; }
        int sent = 0;
    };

    struct Bridges
    {
        CountingConnection connection;
        QuenlorInfo model;
        QuenlorAudioOscBridges audio { model, connection };
        QuenlorAudioSettingsBridges settings { model.audioSettings, connection };
    };

    Bridges& bridges()
    {
        // One for the whole run, as the application keeps one per console.
        static auto* b = new Bridges();
        return *b;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& b = bridges();
    FuzzedDataProvider in (data, size);

    while (in.remaining_bytes() > 0)
    {
        try
        {
            juce::OSCMessage m { juce::OSCAddressPattern (address (in)) };
            addArguments (in, m);
            const auto a = m.getAddressPattern().toString();

            if (! b.audio.handleMessage (a, m))
                b.settings.handleMessage (a, m);
        }
        catch (const juce::OSCFormatError&)
        {
            // Not an address the connection could have delivered.
        }
    }

    require (b.connection.sent == 0);
    require (b.audio.sources.size() == 33);
    return 0;
}
