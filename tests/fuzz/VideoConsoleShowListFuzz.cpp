// libFuzzer target for the show list the video console sends, one "/showlist/<n>" message per
// show after a "/showlist/clear": any run of clears and entries of any length, handed to the
// remote control's receive routing as the connection delivers them, then the list published
// once the burst is through. Besides memory safety it checks the published list against the
// rule: the entries numbered 1 or more since the last clear, in arrival order, one a line, as
// many as fit the list's bound and none after the first that did not.

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fuzzer/FuzzedDataProvider.h>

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

    QuenlorOscRemoteControl& remote()
    {
        // The message loop that publishes the list, and one remote control for the whole run,
        // as the application keeps one per console; never freed, so nothing of them is torn
        // down at exit.
        static auto* messageLoop = new juce::ScopedJuceInitialiser_GUI();
        static auto* r = new QuenlorOscRemoteControl();
        juce::ignoreUnused (messageLoop);
        return *r;
    }

    /** Text the connection could deliver: valid UTF-8 without a zero byte. */
    juce::String deliverable (std::string s)
    {
        for (auto& c : s)
            c = (char) ((c & 0x7f) == 0 ? ' ' : c & 0x7f);

        return juce::String::fromUTF8 (s.data(), (int) s.size());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& r = remote();
    FuzzedDataProvider in (data, size);

    // What the list must read when the burst is through (the message before it may have left
    // any list; a clear starts this one).
    std::string expected;
    bool cut = false;
    r.handleOscMessage (juce::OSCMessage ("/showlist/clear"));

    while (in.remaining_bytes() > 0)
    {
        if (in.ConsumeIntegralInRange (0, 15) == 0)
        {
            r.handleOscMessage (juce::OSCMessage ("/showlist/clear"));
            expected.clear();
            cut = false;
            continue;
        }

        const auto number = in.ConsumeIntegralInRange (-2, 40000);
        juce::String texts[4];

        for (auto& t : texts)
            t = deliverable (in.ConsumeRandomLengthString (in.ConsumeBool() ? 64 : 1 << 20));

        juce::OSCMessage entry ("/showlist/" + juce::String (number));

        for (const auto& t : texts)
            entry.addString (t);

        r.handleOscMessage (entry);

        if (number < 1 || cut)
            continue;

        const auto line = (texts[0] + "(" + texts[1] + ")[" + texts[2] + "][" + texts[3] + "]").toStdString();
        const auto grown = expected.size() + (expected.empty() ? 0 : 1) + line.size();

        if (grown > QuenlorOscRemoteControl::maxShowListBytes)
        {
            cut = true;
            continue;
        }

        expected += (expected.empty() ? "" : "\n") + line;
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    const auto published = r.model.showList.value.toStdString();
    holds (published.size() <= QuenlorOscRemoteControl::maxShowListBytes);
    holds (published == expected);
    return 0;
}
