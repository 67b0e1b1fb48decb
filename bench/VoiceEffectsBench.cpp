#include "PaintTime.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include "console/pads/RobotInterface.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"

#include <benchmark/benchmark.h>

/** One paint of the 781 x 244 robot editor into an image, bound to an effect pad whose
    robot is the medium one: the gradient, the grille, the knob, the three pictures and the
    selected one's glow, and the lever switch. */
static void robot_editor_paint_us (benchmark::State& state)
{
    namespace ids = ConsoleIds;
    peers::SimulatedConsoleTree tree;
    juce::ValueTree padList (ids::SOUNDPADS), effects (ids::PADEFFECTS);
    padList.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 0 }, { ids::padType, (int) VlSyncTypes::Pad::padTypeEffect } }), nullptr);
    effects.appendChild (juce::ValueTree (ids::EFFECTS_PARAMETERS, { { ids::effectsIdx, 0 }, { ids::robotMix, 0.33333334 } }), nullptr);
    tree.deviceTree.appendChild (padList, nullptr);
    tree.deviceTree.appendChild (effects, nullptr);
    tree.receiveFullState();
    VlSyncTypes::SoundPads soundPads (&tree);
    Property<int> selectedPad { 0 };

    RobotInterface robot (&tree, selectedPad, soundPads);
    robot.setSize (781, 244);
    testsupport::drainMessageLoop();

    if (! robot.isBound() || ! robot.getTypeButton (1).isSelected())
    {
        state.SkipWithError ("the robot editor did not bind to the pad");
        return;
    }

    juce::Image image (juce::Image::ARGB, 781, 244, true);
    bench::reportPaintMicroseconds (state, robot, image);
}
BENCHMARK (robot_editor_paint_us)->Iterations (200);
