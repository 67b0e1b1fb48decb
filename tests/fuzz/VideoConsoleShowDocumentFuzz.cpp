// libFuzzer target for the show document the video console sends on "/show": the input is the
// text of the message's one string argument, handed to the remote control's receive routing
// as the connection delivers it on the message thread. The seeds are whole generated shows,
// so mutations reach every list, the settings sections and the settings reader behind them.
// Besides memory safety and undefined behaviour it checks that the model keeps its ranges
// and that the link's sending is on again after every document.

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
    void holds (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    QuenlorOscRemoteControl& showRemote()
    {
        // One for the whole run, as the application keeps one per console; never freed.
        static auto* r = new QuenlorOscRemoteControl();
        return *r;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& r = showRemote();
    std::string bytes (reinterpret_cast<const char*> (data), size);

    // Only text the connection could deliver: its packet reader refuses malformed UTF-8 and
    // a string ends at its first zero byte.
    if (! juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        for (auto& c : bytes)
            c = (char) (c & 0x7f);

    juce::OSCMessage message { juce::OSCAddressPattern ("/show") };
    message.addString (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
    holds (r.handleOscMessage (message));
    holds (r.oscConnection.sendingEnabled);

    for (const auto& scene : r.model.scenes)
        for (size_t j = 0; j < scene.layers.size(); ++j)
            holds (scene.layers[j].index.value == -1 || scene.layers[j].index.value == (int) j);

    for (size_t i = 0; i < r.model.streamList.streams.size(); ++i)
        holds (r.model.streamList.streams[i].id.value == -1 || r.model.streamList.streams[i].id.value == (int) i);

    holds (! r.model.streamList.streamClearInProgress.value);
    holds ((int) r.model.streamList.streamQuality.value >= 0 && (int) r.model.streamList.streamQuality.value <= 2);
    return 0;
}
