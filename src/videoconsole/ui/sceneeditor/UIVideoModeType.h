#pragma once

/** What the scene builder is editing, computed by the scene builder from the console's state;
    its panels only read it. */
enum class UIVideoModeType : int
{
    Idle = 0,
    /** The console's button mode forbids editing. */
    SceneSetup = 1,
    /** An empty scene slot is selected: it is to be made a template or a custom scene. */
    EmptyScene = 2,
    /** A scene is edited, or a new scene is being built. */
    SceneEdit = 3,
    /** A keying menu is open on the console. */
    KeyingSetup = 4,
    VideoInputEdit = 5,
    MediaFileEdit = 6,
    OverlayEdit = 7,
    /** The fade-to-black button is edited. */
    FadeToBlack = 8
};
