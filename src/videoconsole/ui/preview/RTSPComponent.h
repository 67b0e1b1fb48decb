#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class ApplicationSettings;

/** The live preview of the selected video console's programme picture.

    It owns the thread that receives and decodes the console's RTSP stream and draws the
    newest picture with OpenGL: three single-channel textures (Y, U, V) and a shader that turns
    BT.709 limited-range YUV into RGB. The thread scales each picture to the viewport's size
    before it hands it over, so that a picture is uploaded once, at the size it is shown at,
    and drawn texel for pixel. Where the context's renderer rasterises on the processor (a
    machine without a graphics driver), shading every pixel of the picture would cost most of
    a frame, so there the picture is converted to RGB by FFmpeg and copied onto the viewport
    instead (`PictureDrawing`). It owns no OpenGL context: its host attaches one to a component
    that holds the preview (the top-level one unless the host names another with
    setContextComponent) and calls initialiseGL, renderGL and releaseGL on its OpenGL thread
    with the context current. As that context covers the whole of its component, the preview
    sets its own viewport inside it.

    The host sets `active` while the preview is shown; the preview then streams from the
    console its handle names, while a slot holds it and unless it is a simulator, and starts
    again each time the handle's current console moves. Until a stream's first picture
    arrives, and whenever there is no stream, it draws black. While the host's OpenGL flag is
    false it paints itself black and shows a notice with a link to the help page.

    Everything but the three GL calls runs on the message thread. */
class RTSPComponent final : public juce::Component,
                            private juce::Timer
{
public:
    class StreamingThread;
    using UID = DeviceUID;

    /** What the preview takes from the application settings. */
    struct Settings
    {
        /** The stream's user name; with no user and no password the address carries none. */
        juce::String streamUser;
        /** The path of a file (a regular file of the user, mode 0600) whose first line is the
            stream's password; empty for none. */
        juce::String streamPasswordFile;
        /** Where "TROUBLESHOOT HELP" leads: an https:// address, or empty for nowhere. */
        juce::String helpPage;
    };

    static Settings settingsFrom (const ApplicationSettings& settings);

    /** The GL viewport, in physical pixels of the component the context is attached to, origin
        bottom left. */
    struct Viewport
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator== (const Viewport&) const = default;
    };

    /** The viewport of an area of the context's component (its coordinates, logical pixels)
        at a display scale: x = (x - 1) s rounded, y = (H - y - h - 1) s truncated,
        w s rounded, h s truncated, halves rounded away from zero. */
    static Viewport computeViewport (juce::Rectangle<int> areaInContextComponent, int contextComponentHeight, float scale);

    /** The GLSL sources of the picture's shaders (version 150 core). */
    static const char* vertexShaderSource() noexcept;
    static const char* fragmentShaderSource() noexcept;

    /** How the picture reaches the viewport. shaded: the three textures and the shader pair.
        copied: converted to RGB on the OpenGL thread and copied onto the viewport, no pixel
        shaded. chosenForRenderer: copied where the context's renderer is one that rasterises
        on the processor, shaded elsewhere. The shaders are built either way, so a context that
        refuses them shows the notice whichever way it would draw. */
    enum class PictureDrawing
    {
        chosenForRenderer,
        shaded,
        copied
    };

    /** Whether a renderer, by the name its context gives (GL_RENDERER), rasterises on the
        processor. */
    static bool rasterisesOnProcessor (const juce::String& rendererName);

    /** Marks a GL name or uniform location that is not there (the value of GL_INVALID_VALUE). */
    static constexpr unsigned int absentName = 1281;

    /** The handle gives the discovered consoles and follows the selected console; the
        key it follows and the OpenGL flag are the host's and must outlive the preview. */
    RTSPComponent (const VideoConsoleHandle&, Property<bool>& openGLAvailable,
                   Settings settings);
    ~RTSPComponent() override;

    /** Read when the host's context is created. */
    PictureDrawing pictureDrawing = PictureDrawing::chosenForRenderer;

    /** Set by the host while the preview is shown. */
    Property<bool> active { false };

    /** Follows the selected console while active, or stops following with false. */
    void setActive (bool on);

    /** Recomputes the viewport from where the preview sits in the context's component. */
    void updateViewport();

    /** The component the host's context is attached to: the preview or one of its parents, for
        as long as it holds the preview; null for the top-level component. Message thread. */
    void setContextComponent (juce::Component* attachedTo);

    void glAvailabilityChanged (bool available);

    /** How the preview asks its host for a frame: with each new picture, when a stream ends and
        when the viewport moves. Called from any thread; the host keeps it valid (or sets an
        empty one) for as long as the preview may stream. */
    void setFrameRequest (std::function<void()> request);

    // Called by the host on its OpenGL thread, with the context current. initialiseGL is true
    // when the preview can draw: both shaders compiled, the program linked and, where it copies
    // its pictures, their texture and frame buffer made.
    bool initialiseGL();
    void renderGL();
    void releaseGL();

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    Viewport getViewport() const noexcept;
    StreamingThread& getStreamingThread() noexcept { return *thread; }
    /** The Y, U and V textures' names (absentName before initialiseGL). */
    std::array<unsigned int, 3> getTextureNames() const noexcept;
    /** Whether the context's pictures are copied rather than shaded; on the OpenGL thread,
        after initialiseGL. */
    bool copiesPictures() const noexcept { return copying; }
    juce::HyperlinkButton& getHelpLink() noexcept { return helpLink; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }

private:
    void timerCallback() override { updateViewport(); }
    /** With true, streams from the console the handle names now when a slot holds it, it is
        discovered and is not a simulator; with false, or for any other, stops streaming.
        Another console's address restarts the stream. */
    void streamFromNamedConsole (bool streaming);

    VideoConsoleHandle console;
    Property<bool>& glAvailable;
    const Settings settings;

    juce::Label messageLabel;

    /** Opens the help page through the toolkit's launcher, never through a shell. */
    struct HelpLink final : juce::HyperlinkButton
    {
        using juce::HyperlinkButton::HyperlinkButton;
        void clicked() override;
        juce::String address;
    };

    HelpLink helpLink;

    juce::Component::SafePointer<juce::Component> contextComponent;

    std::unique_ptr<StreamingThread> thread;
    /** The address the thread was last started with. */
    juce::String streamedHost;

    // GL objects, touched on the OpenGL thread only.
    unsigned int vertexShader = absentName, fragmentShader = absentName, program = absentName,
                 vertexArray = absentName;
    std::array<unsigned int, 3> textures { absentName, absentName, absentName };
    std::array<std::pair<int, int>, 3> textureSizes {};
    /** Whether the textures are sampled nearest (they have the viewport's size) rather than
        linearly. */
    bool texelForPixel = false;
    std::array<int, 3> uniformLocations { (int) absentName, (int) absentName, (int) absentName };
    /** Whether the textures hold a picture, and the attempt of the stream it came from. */
    bool texturesHoldPicture = false;
    juce::uint64 uploadedAttempt = 0;
    class PictureCopy;
    std::unique_ptr<PictureCopy> copy;
    /** Whether this context's pictures go through the copy. */
    bool copying = false;

    std::atomic<int> viewportX { 0 }, viewportY { 0 }, viewportWidth { 0 }, viewportHeight { 0 };

    sigslot::scoped_connection movedConnection;
    sigslot::scoped_connection availabilityConnection;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (RTSPComponent)
};
