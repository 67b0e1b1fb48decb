// A press on the PTZ section's top segment, until the simulated console receives the camera's
// up flag over loopback: the section's write, the scene builder's camera copy, the console's
// model, and the OSC link's send.

#include "ReportFigure.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/MessageLoop.h"
#include "videoconsole/ui/sceneeditor/PTZPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ptzbench
{
    /** Takes the console's messages until one for the address with that text arrives (false
        after the time-out). */
    bool waitFor (peers::SimulatedVideoConsole& console, const juce::String& address, const juce::String& text)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            if (const auto m = console.nextMessage (100); m && m->address == address && m->message.size() > 0
                                                          && m->message[0].isString() && m->message[0].getString() == text)
                return true;

        return false;
    }
}

static void ptz_press_to_wire_ms (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.69");

    if (! console.start())
        return state.SkipWithError ("cannot listen on the loopback address");

    auto mirror = std::make_unique<QuenlorInfo>();
    auto remote = std::make_unique<QuenlorOscRemoteControl> (mirror.get());
    remote->setAddress ("Bench console", console.getAddress());

    if (! remote->connect() || ! console.acceptClient())
        return state.SkipWithError ("cannot connect");

    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));

    QuenlorTypes::NDISourceInfo camera;
    std::vector<sigslot::scoped_connection> links;
    mirror->ndiSources[1].bindTo (camera, &links);

    PTZPanel panel (camera);
    panel.setSize (260, 570);
    panel.active = true;

    const auto centre = panel.getPadBounds().toFloat().getCentre();
    const auto top = juce::Point<float> (centre.x, centre.y - 60.0f).roundToInt();
    const auto event = [&panel, top] {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), top.toFloat(), juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel, now, top.toFloat(), now, 1,
                                 false);
    };

    const juce::String address = "/show/ndisource/1/ptzUp";
    constexpr int warmUp = 5, rounds = 50;
    std::vector<double> millis;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        panel.mouseDown (event());

        if (! ptzbench::waitFor (console, address, "true"))
            return state.SkipWithError ("the console never received the up flag");

        if (i >= warmUp)
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);

        panel.mouseUp (event());

        if (! ptzbench::waitFor (console, address, "false"))
            return state.SkipWithError ("the console never received the release");
    }

    panel.active = false;
    std::sort (millis.begin(), millis.end());
    bench::reportFigure (state, millis[millis.size() / 2], "ms", "no press measured");
}
BENCHMARK (ptz_press_to_wire_ms)->Iterations (1);
