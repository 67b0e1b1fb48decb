#pragma once

/** The sections of the scene builder's control column, of which at most one is open. The
    sections that open and close one another share one property of this type. */
enum class ToggleGroup : int
{
    InputSource = 0,
    SceneAudio = 1,
    MultiSource = 2,
    Key = 3,
    Media = 4,
    Overlay = 5,
    PtzControls = 6,
    CameraControls = 7,
    None = 8
};
