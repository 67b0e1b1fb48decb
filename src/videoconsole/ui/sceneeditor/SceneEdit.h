#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/ShowRecords.h"

/** The scene builder's editing record of one scene: the scene (bound to the console's scene
    while a saved scene is edited), which one it is and which of its layers are selected or
    under the pointer. Owned by the scene builder, shared by reference with its panels. */
struct SceneEdit
{
    QuenlorTypes::SceneInfo scene;

    /** The saved scene edited (0 to 6), or -1 for the live composition. */
    Property<int> sceneIndex { -1 };
    Property<int> selectedLayer { -1 };
    Property<int> hoveredLayer { -1 };

    /** True while the scene builder reloads the record. */
    bool reloading = false;
};
