// libFuzzer target for what the video console sends the application: random messages handed
// to the remote control's receive routing, as the connection delivers them on the message
// thread. Half the inputs are built from the console's own vocabulary (addresses, keys, value
// texts), so they reach deep into the families; the other half are raw OSC packets decoded as
// the reader thread decodes them. Besides memory safety and undefined behaviour it checks that
// no received text lets a non-finite number or an out-of-range radius into the model.

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "transport/osc/OscPacket.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    const char* const prefixes[] = {
        "/show/",
        "/show/scene/1/",
        "/show/scene/7/",
        "/show/scene/8/",
        "/show/scene/1/layer/1/",
        "/show/scene/3/layer/10/",
        "/show/scene/2/layer/",
        "/show/scene/",
        "/show/ndisource/",
        "/show/ndisource/3/",
        "/show/stream/",
        "/show/MediaFiles/1/",
        "/show/MediaFiles/7/",
        "/show/OverlayFiles/1/",
        "/show/stream/1/",
        "/show/stream/25/",
        "/device/wired/",
        "/device/wifi/",
        "/device/bt",
        "/device/buttons/",
        "/device/buttons/111/",
        "/device/pipLayout/",
        "/device/pipLayout/2/",
        "/wifiAPs/",
        "/showlist/",
        "/diskStatus/",
        "/device/",
        "/videoIn/",
        "/videoIn/1/",
        "/videoIn/6/",
        "/show/OverlayFiles/7/",
        "/logs/",
        "/auto_switching/",
        "/audio_settings/",
        "/developer/",
        "/",
        "",
    };

    const char* const keys[] = {
        "name",
        "layout",
        "border_enable",
        "border_size",
        "border_colour",
        "cornerRadius",
        "source",
        "source_file",
        "transform",
        "ptzPreset",
        "clear",
        "next_scene",
        "record",
        "recordEnabled",
        "live",
        "liveEnabled",
        "activeTimes",
        "sceneTransitionStatus",
        "transition",
        "transition_data",
        "invert_wipe",
        "transition_time",
        "hdmiOut/1",
        "hdmiOut/2",
        "usbOut/1",
        "switchingMode",
        "videoInRec",
        "FtbEnable",
        "onAirMode",
        "pvwcurrent",
        "frameRate",
        "showfile",
        "unsavedScene",
        "mediaPath",
        "logoFile",
        "logoEnable",
        "logoPosition",
        "scanComplete",
        "entry",
        "target_locked",
        "1/name",
        "4/ptzZoomIn",
        "-1/x",
        "4294967297/name",
        "status",
        "dhcp",
        "static",
        "fanSpeed",
        "usb1Role",
        "updateMode",
        "time_zone",
        "timeDateTime",
        "brightness/buttons",
        "colour",
        "flash",
        "numColumns",
        "element",
        "type",
        "enabled",
        "stream_key",
        "bit_rate",
        "add",
        "delete",
        "file_path",
        "media_in_start",
        "media_out_end",
        "press_mode",
        "replay",
        "next_scene_type",
        "transition_time",
        "state",
        "prepare",
        "crashlogs_present",
        "min_hold",
        "brightness/display",
        "time24H",
        "bt/discover",
        "key_mode",
        "chroma_key_colour",
        "eng_luma_box_edge_W",
        "sub_source",
        "fixed_level",
        "phones1type",
        "connect",
        "scan",
    };

    const char* const wholeAddresses[] = {
        "/show",
        "/pipLayouts",
        "/menuSelected",
        "/uiButtonMode",
        "/device/target_locked",
        "/meters/values",
        "/mediameta",
        "/device/wired/dhcp",
        "/device/wired/static",
        "/ndistreams",
        "/logs",
        "/state",
        "/element",
        "/factoryReset",
        "/show/current",
        "/show/moveScene",
        "/show/moveSceneLayer",
        "/show/moveMediaFile",
    };

    const char* const texts[] = {
        "",
        "true",
        "false",
        "none",
        "fade",
        "wipe",
        "videoInput",
        "mediaButton",
        "media",
        "scene",
        "videoIn",
        "overlay",
        "00:00:00",
        "00:01:05",
        "nan",
        "inf",
        "-inf",
        "1e999",
        "1 2",
        "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 600",
        "| | |",
        "FF00FF00",
        "-2147483649",
        "2147483648",
        "0x10",
        "\u300012.5",   // after an ideographic space
        "camera3",
        "recordStream",
        "studioLeft",
        "scene@3",
        "videoIn@-2147483648",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
        "{\"a\":[1,{\"b\":null}]}",
    };

    template <typename T, size_t N>
    const T& pick (FuzzedDataProvider& in, const T (&table)[N])
    {
        return table[in.ConsumeIntegralInRange<size_t> (0, N - 1)];
    }

    juce::String text (FuzzedDataProvider& in)
    {
        if (in.ConsumeBool())
            return juce::String::fromUTF8 (pick (in, texts));

        // Only text the connection could deliver: its packet reader refuses malformed UTF-8.
        auto s = in.ConsumeRandomLengthString (64);

        if (! juce::CharPointer_UTF8::isValidString (s.data(), (int) s.size()))
            for (auto& c : s)
                c = (char) (c & 0x7f);

        return juce::String::fromUTF8 (s.data(), (int) s.size());
    }

    juce::String address (FuzzedDataProvider& in)
    {
        switch (in.ConsumeIntegralInRange (0, 3))
        {
            case 0: return juce::String (pick (in, wholeAddresses));
            case 1: return juce::String (pick (in, prefixes)) + pick (in, keys);
            case 2: return juce::String (pick (in, prefixes)) + text (in);
            default: return "/" + text (in);
        }
    }

    void addArguments (FuzzedDataProvider& in, juce::OSCMessage& m)
    {
        for (auto n = in.ConsumeIntegralInRange (0, 5); n > 0; --n)
        {
            switch (in.ConsumeIntegralInRange (0, 3))
            {
                case 0: m.addInt32 (in.ConsumeIntegral<juce::int32>()); break;
                case 1: m.addFloat32 (in.ConsumeFloatingPoint<float>()); break;
                case 2: m.addString (text (in)); break;
                default: m.addBlob (juce::MemoryBlock (4)); break;
            }
        }
    }

    QuenlorOscRemoteControl& remote()
    {
        // One for the whole run, as the application keeps one per console; never freed, so
        // the run ends without tearing down the link's machinery.
        static auto* r = new QuenlorOscRemoteControl();
        return *r;
    }

    void checkModel (QuenlorOscRemoteControl& r)
    {
        for (const auto* scene : { &r.model.scenes[0], &r.model.scenes[6] })
        {
            require (std::isfinite (scene->cornerRadius.value));

            for (const auto& layer : scene->layers)
            {
                const auto& t = layer.transform.value;
                require (t.value >= 0.0f && t.value <= 540.0f);
                require (std::isfinite (t.rectF.getX()) && std::isfinite (t.rectF.getY()));
                require (std::isfinite (t.rectF.getWidth()) && std::isfinite (t.rectF.getHeight()));
                require (layer.index.value >= -1 && layer.index.value <= 9);
            }
        }

        for (const auto& slot : r.model.mediaFiles)
            for (const auto point : { slot.mediaInStart.value, slot.mediaInEnd.value, slot.mediaOutStart.value, slot.mediaOutEnd.value })
                require (std::isfinite (point));

        for (size_t i = 0; i < r.model.streamList.streams.size(); ++i)
            require (r.model.streamList.streams[i].id.value == -1 || r.model.streamList.streams[i].id.value == (int) i);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& r = remote();
    FuzzedDataProvider in (data, size);

    if (in.ConsumeBool())
    {
        const auto packet = in.ConsumeRemainingBytes<char>();

        try
        {
            auto decoded = Osc::PacketReader::read (packet.data(), packet.size());

            if (auto* message = std::get_if<juce::OSCMessage> (&decoded))
                r.handleOscMessage (*message);
            else
                for (const auto& element : std::get<juce::OSCBundle> (decoded))
                    if (element.isMessage())
                        r.handleOscMessage (element.getMessage());
        }
        catch (const juce::OSCFormatError&)
        {
        }
    }

    while (in.remaining_bytes() > 0)
    {
        try
        {
            juce::OSCMessage m { juce::OSCAddressPattern (address (in)) };
            addArguments (in, m);
            r.handleOscMessage (m);
        }
        catch (const juce::OSCFormatError&)
        {
            // Not an address the connection could have delivered.
        }
    }

    checkModel (r);
    return 0;
}
