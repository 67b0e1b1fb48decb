#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "support/GLHostWindow.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/UIVideoModeType.h"
#include "videoconsole/ui/transform/TransformHandleParent.h"

#include <vector>

namespace testsupport
{
    /** What the scene builder window gives the panels and displays it hosts, for their tests
        without the window: the editing records and the console they edit, `mode`,
        `inspectMode` and the pads' move flag, and the transform editors' handle parent, over
        the GL host's context. The window itself binds the records from the console's
        selection; here the test chooses what they edit. */
    class SceneBuilderStandIn : public GLHostWindow, public TransformHandleParent
    {
    public:
        using GLHostWindow::GLHostWindow;

        /** The scene builder's edit of one scene and the console it edits. */
        SceneEdit sceneEdit;
        Property<DeviceUID> selectedDevice { noDeviceUID };

        /** What the scene builder edits, whether the pads move and swap the edited item, and
            whether the console is in inspect mode. */
        Property<UIVideoModeType> uiVideoMode { UIVideoModeType::Idle };
        Property<bool> moveMode { false }, inspectMode { false };

        /** Edits scene a (0 to 6) of the console's mirror, its record bound both ways to the
            edit (the console's values first), or the live composition for -1 (nothing bound). */
        void chooseScene (QuenlorInfo& mirror, int a)
        {
            sceneBindings.clear();
            sceneEdit.reloading = true;

            if (juce::isPositiveAndBelow (a, (int) mirror.scenes.size()))
                mirror.scenes[(size_t) a].bindTo (sceneEdit.scene, &sceneBindings);

            sceneEdit.sceneIndex.set (a);
            sceneEdit.reloading = false;
        }

        /** The scene builder's edit of one media slot. */
        MediaSlotEdit mediaSlotEdit;

        /** Edits media slot m (0 to 6) of the console's mirror, its record bound both ways to
            the edit (the console's values first), or none for -1. */
        void chooseMediaSlot (QuenlorInfo& mirror, int m)
        {
            mediaBindings.clear();

            if (juce::isPositiveAndBelow (m, (int) mirror.mediaFiles.size()))
                mirror.mediaFiles[(size_t) m].bindTo (mediaSlotEdit.slot, &mediaBindings);

            mediaSlotEdit.slotIndex.set (m);
        }

        /** The keyed input's record, kept bound both ways to console input i (0 to 5) of the
            mirror by chooseInput (the console's values first); -1 binds nothing. */
        KeyingState keying;

        void chooseInput (QuenlorInfo& mirror, int i)
        {
            inputBindings.clear();

            if (juce::isPositiveAndBelow (i, (int) mirror.videoInputs.size()))
                mirror.videoInputs[(size_t) i].bindTo (keying.input, &inputBindings);
        }

    private:
        std::vector<sigslot::scoped_connection> sceneBindings;
        std::vector<sigslot::scoped_connection> mediaBindings;
        std::vector<sigslot::scoped_connection> inputBindings;
    };

    /** The GL host as a handle parent alone, for the transform editor over a bare preview. */
    class HandleParentHostWindow : public GLHostWindow, public TransformHandleParent
    {
    public:
        using GLHostWindow::GLHostWindow;
    };
}
