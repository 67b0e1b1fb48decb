// The scene control column moving from a scene to a media slot: which pieces show, the name
// binding and the layout, done again for the new selection.

#include "ReportFigure.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/OverlayEditState.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>
#include <vector>

static void control_panel_rebuild_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    // A console the discovery found (its slot's model; the link is never opened): the column
    // shows a console's scene and media slot only while a slot holds it.
    const juce::String address ("127.0.0.101");
    s.session->getVideoConsoles().getDiscovery().applyReplies (
        { { address, peers::VideoConsoleDiscoveryPeer::replyXml ("Bench", "B1", "2.0.0"), QuenlorDevices::wifi } });
    const DeviceUID key { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };

    if (s.session->findHeldSessionInfo (key) == nullptr)
    {
        state.SkipWithError ("no slot took the console");
        return;
    }

    auto& model = s.session->getVideoConsoles().findQuenlorInfo (key);
    model.scenes[1].name.set ("INTERVIEW");
    model.mediaFiles[2].filePath.set ("/media/clip.mp4");
    model.mediaFiles[2].name.set ("clip.mp4");

    Property<DeviceUID> device { noDeviceUID };
    SceneEdit scene;
    KeyingState input;
    MediaSlotEdit media;
    OverlayEditState overlay;
    QuenlorTypes::NDISourceInfo camera;
    Property<UIVideoModeType> mode { UIVideoModeType::Idle };
    Property<bool> moveMode { false }, inspectMode { false };
    ControlPanel::MediaDroppedSignal dropped;
    VLZephanDialogues dialogues;
    std::vector<sigslot::scoped_connection> bindings;

    ControlPanel panel (VideoConsoleHandle (*s.session, device), scene, input, media, overlay, camera, mode, moveMode, inspectMode, dropped, dialogues);
    panel.setSize (300, 720);
    device.set (key);

    constexpr int warmUp = 10, rounds = 200;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        bindings.clear();
        media.slotIndex.set (-1);
        model.selectedItem.set (1);
        model.scenes[1].bindTo (scene.scene, &bindings);
        scene.sceneIndex.set (1);
        mode.set (UIVideoModeType::SceneEdit);

        // As the scene builder does it: the records first, the mode last.
        const auto start = juce::Time::getHighResolutionTicks();
        bindings.clear();
        scene.sceneIndex.set (-1);
        model.selectedItem.set (-1063);
        model.mediaFiles[2].bindTo (media.slot, &bindings);
        media.slotIndex.set (2);
        mode.set (UIVideoModeType::MediaFileEdit);
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    const auto movedToMedia = panel.nameEditor.defaultName.get() == "MEDIA C" && panel.deleteButton.isVisible();
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, movedToMedia ? micros[micros.size() / 2] : 0.0, "us", "the column did not show the media slot");
}
BENCHMARK (control_panel_rebuild_us)->Iterations (1);
