#include "videoconsole/ui/preview/RTSPComponent.h"

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/HelpPageLauncher.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"

#include <juce_opengl/juce_opengl.h>

extern "C"
{
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <functional>
#include <iostream>
#include <utility>

// How the preview looks where it draws with the toolkit rather than with OpenGL: its black and
// its notice. Kept together so that the video look can restyle it in one place.
namespace PreviewLook
{
    const juce::Colour background { 0xff000000 };
    const juce::Colour noticeText { 0xffffffff };
    constexpr float noticeFontHeight = 23.0f;

    void styleNotice (juce::Label& message, juce::HyperlinkButton& link)
    {
        message.setFont (makeVideoFont (noticeFontHeight));
        message.setColour (juce::Label::textColourId, noticeText);
        message.setJustificationType (juce::Justification::centred);

        // Underlined in place: a new style would drop the embedded typeface for a system one.
        auto linkFont = makeVideoFont (noticeFontHeight);
        linkFont.setUnderline (true);
        link.setFont (linkFont, false, juce::Justification::centred);
        link.setColour (juce::HyperlinkButton::textColourId, noticeText);
    }

    void layOutNotice (juce::Rectangle<int> bounds, juce::Label& message, juce::HyperlinkButton& link)
    {
        const auto top = (bounds.getHeight() - 100) / 2;
        message.setBounds (0, top, bounds.getWidth(), 30);
        link.setBounds (0, top + 65, bounds.getWidth(), 35);
    }
}

namespace PreviewShaders
{
    // No vertex buffer: a four-vertex strip over the whole viewport, its first picture row at
    // the top.
    const char* const vertex = R"(#version 150 core
const vec2 positions[4] = vec2[4] (vec2 (-1.0, -1.0), vec2 (-1.0, 1.0), vec2 (1.0, -1.0), vec2 (1.0, 1.0));
const vec2 coords[4] = vec2[4] (vec2 (0.0, 1.0), vec2 (0.0, 0.0), vec2 (1.0, 1.0), vec2 (1.0, 0.0));
out vec2 v_coord;
void main()
{
    gl_Position = vec4 (positions[gl_VertexID], 0.0, 1.0);
    v_coord = coords[gl_VertexID];
}
)";

    // BT.709, limited range to full range.
    const char* const fragment = R"(#version 150 core
uniform sampler2D y_tex;
uniform sampler2D u_tex;
uniform sampler2D v_tex;
in vec2 v_coord;
out vec4 fragcolor;
void main()
{
    vec3 yuv = vec3 (texture (y_tex, v_coord).r, texture (u_tex, v_coord).r, texture (v_tex, v_coord).r);
    yuv += vec3 (-0.0625, -0.5, -0.5);
    vec3 s = vec3 (255.0 / (235.0 - 16.0), 255.0 / (240.0 - 16.0), 255.0 / (240.0 - 16.0));
    float r = dot (yuv, vec3 (1.0, 0.0, 1.5748) * s);
    float g = dot (yuv, vec3 (1.0, -0.1873, -0.4681) * s);
    float b = dot (yuv, vec3 (1.0, 1.8556, 0.0) * s);
    fragcolor = vec4 (r, g, b, 1.0);
}
)";

    // The shader's name, or RTSPComponent::absentName when it does not compile.
    unsigned int compile (unsigned int type, const char* source)
    {
        using namespace juce::gl;

        const auto shader = glCreateShader (type);
        glShaderSource (shader, 1, &source, nullptr);
        glCompileShader (shader);

        GLint status = GL_FALSE;
        glGetShaderiv (shader, GL_COMPILE_STATUS, &status);

        if (status == GL_TRUE)
            return shader;

        std::cerr << "failed to compile shader" << std::endl;
        glDeleteShader (shader);
        return RTSPComponent::absentName;
    }
}

namespace PreviewTextures
{
    /** A new texture sampled linearly and clamped at its edges; its GL name, 0 when the driver
        gives none. */
    unsigned int make()
    {
        using namespace juce::gl;

        GLuint name = 0;
        glGenTextures (1, &name);
        glBindTexture (GL_TEXTURE_2D, name);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture (GL_TEXTURE_2D, 0);
        return name;
    }
}

//==============================================================================
/** The picture drawn without shading a pixel, for a renderer that rasterises on the processor:
    each new picture is turned from BT.709 limited-range YUV into full-range RGB by FFmpeg's
    converter (bytes B, G, R, A, rows top first), uploaded to one texture and copied onto the
    viewport with a frame buffer blit. At the viewport's own size both are copies of memory,
    where shading the same pixels costs a software renderer most of its frame. On the OpenGL
    thread only, with the context current. */
class RTSPComponent::PictureCopy
{
public:
    ~PictureCopy() { sws_freeContext (converter); }

    /** Makes the texture and the frame buffer it is copied from; false when the driver gives
        neither. */
    bool create()
    {
        using namespace juce::gl;

        // One level, without mipmaps: a texture that would need them is incomplete, and the
        // driver would then have nothing to copy from.
        const auto made = PreviewTextures::make();
        texture = made != 0 ? made : absentName;
        GLuint name = 0;
        glGenFramebuffers (1, &name);
        frameBuffer = name != 0 ? name : absentName;

        return texture != absentName && frameBuffer != absentName;
    }

    void release()
    {
        using namespace juce::gl;

        if (frameBuffer != absentName)
        {
            const GLuint name = frameBuffer;
            glDeleteFramebuffers (1, &name);
        }

        if (texture != absentName)
        {
            const GLuint name = texture;
            glDeleteTextures (1, &name);
        }

        frameBuffer = texture = absentName;
        textureSize = {};
    }

    /** Converts and uploads the picture; false (the texture unchanged) when it cannot be
        converted. */
    bool upload (const AVFrame& picture)
    {
        using namespace juce::gl;

        const auto* rgb = convert (picture);

        if (rgb == nullptr)
            return false;

        const std::pair size { picture.width, picture.height };
        glBindTexture (GL_TEXTURE_2D, texture);
        glPixelStorei (GL_UNPACK_ROW_LENGTH, stride / 4);

        // A picture of the size before fills the texture it has; only a new size allocates
        // one. The format is left unsized so that the driver may keep the bytes in the order
        // they come in.
        if (textureSize == size)
        {
            glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, size.first, size.second, GL_BGRA, GL_UNSIGNED_BYTE, rgb);
        }
        else
        {
            glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, size.first, size.second, 0, GL_BGRA, GL_UNSIGNED_BYTE, rgb);
            textureSize = size;

            // Attached again once it has storage: a frame buffer over an empty texture is
            // incomplete.
            GLint readBound = 0;
            glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &readBound);
            glBindFramebuffer (GL_READ_FRAMEBUFFER, frameBuffer);
            glFramebufferTexture2D (GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            glBindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) readBound);
        }

        glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture (GL_TEXTURE_2D, 0);
        return true;
    }

    /** Copies the last picture uploaded onto the viewport. The texture's first row is the
        picture's top one, so the copy turns it upside down into GL's rows; a picture of the
        viewport's size goes pixel for pixel, any other is stretched smoothly. */
    void draw (const Viewport& v) const
    {
        using namespace juce::gl;

        const auto oneToOne = textureSize == std::pair { v.width, v.height };
        GLint readBound = 0;
        glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &readBound);
        glBindFramebuffer (GL_READ_FRAMEBUFFER, frameBuffer);
        glBlitFramebuffer (0, 0, textureSize.first, textureSize.second, v.x, v.y + v.height, v.x + v.width, v.y, GL_COLOR_BUFFER_BIT,
                           oneToOne ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) readBound);
    }

    unsigned int textureName() const noexcept { return texture; }

private:
    const juce::uint8* convert (const AVFrame& picture)
    {
        if (picture.width != width || picture.height != height || converter == nullptr)
        {
            sws_freeContext (converter);
            width = height = 0;
            // Not scaled: the streaming thread has scaled it to the viewport's size.
            converter = sws_getContext (picture.width, picture.height, AV_PIX_FMT_YUV420P, picture.width, picture.height, AV_PIX_FMT_BGRA,
                                        SWS_POINT, nullptr, nullptr, nullptr);

            if (converter == nullptr)
                return nullptr;

            const auto* bt709 = sws_getCoefficients (SWS_CS_ITU709);
            sws_setColorspaceDetails (converter, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
            width = picture.width;
            height = picture.height;
        }

        // Rows of whole 16 pixels and a row to spare: the converter's vector code writes a few
        // pixels past the end of a row, and its plain code two rows at a time.
        stride = ((width + 15) / 16) * 16 * 4;
        const auto bytes = (size_t) stride * (size_t) (height + 1);

        if (bytes > capacity)
        {
            pixels.allocate (bytes, false);
            capacity = bytes;
        }

        juce::uint8* const rows[4] { pixels.get(), nullptr, nullptr, nullptr };
        const int strides[4] { stride, 0, 0, 0 };

        if (sws_scale (converter, picture.data, picture.linesize, 0, picture.height, rows, strides) != picture.height)
            return nullptr;

        return pixels.get();
    }

    unsigned int texture = absentName, frameBuffer = absentName;
    std::pair<int, int> textureSize {};
    SwsContext* converter = nullptr;
    int width = 0, height = 0, stride = 0;
    juce::HeapBlock<juce::uint8> pixels;
    size_t capacity = 0;
};

bool RTSPComponent::rasterisesOnProcessor (const juce::String& renderer)
{
    // Mesa's renderers without a graphics processor, as they name themselves.
    for (const auto* name : { "llvmpipe", "softpipe", "Software Rasterizer", "swrast" })
        if (renderer.containsIgnoreCase (name))
            return true;

    return false;
}

const char* RTSPComponent::vertexShaderSource() noexcept { return PreviewShaders::vertex; }

const char* RTSPComponent::fragmentShaderSource() noexcept { return PreviewShaders::fragment; }

RTSPComponent::Settings RTSPComponent::settingsFrom (const ApplicationSettings& s)
{
    return { s.videoConsoleStreamUser.get(), s.videoConsoleStreamPasswordFile.get(), s.videoConsolePreviewHelpPage.get() };
}

RTSPComponent::Viewport RTSPComponent::computeViewport (juce::Rectangle<int> area, int topLevelHeight, float scale)
{
    const auto s = (double) scale;
    Viewport v;
    v.x = (int) std::lround ((area.getX() - 1) * s);
    v.y = (int) ((topLevelHeight - area.getY() - area.getHeight() - 1) * s);
    v.width = (int) std::lround (area.getWidth() * s);
    v.height = (int) (area.getHeight() * s);
    return v;
}

void RTSPComponent::HelpLink::clicked()
{
    openHelpPage (address);
}

RTSPComponent::RTSPComponent (const VideoConsoleHandle& s, Property<bool>& openGLAvailable, Settings newSettings)
    : console (s),
      glAvailable (openGLAvailable),
      settings (std::move (newSettings)),
      messageLabel ({}, "MISSING OPENGL SUPPORT"),
      helpLink ("TROUBLESHOOT HELP", juce::URL()),
      thread (std::make_unique<StreamingThread>()),
      copy (std::make_unique<PictureCopy>())
{
    helpLink.address = settings.helpPage;

    setOpaque (true);
    PreviewLook::styleNotice (messageLabel, helpLink);
    addChildComponent (messageLabel);
    addChildComponent (helpLink);

    activeConnection = active.changed.connect ([this] (bool on) { setActive (on); });
    availabilityConnection = glAvailable.changed.connect ([this] (bool available) { glAvailabilityChanged (available); });

    // A host without OpenGL from the start shows the notice from the start.
    glAvailabilityChanged (glAvailable.get());
}

RTSPComponent::~RTSPComponent()
{
    movedConnection.disconnect();
    streamFromNamedConsole (false);
    setVisible (false);
    activeConnection.disconnect();
    availabilityConnection.disconnect();
    thread.reset();
    stopTimer();
}

void RTSPComponent::setActive (bool on)
{
    movedConnection.disconnect();

    // The stream is the console's own: it starts again each time the current console moves.
    if (on)
        movedConnection = console.moved().connect ([this] { streamFromNamedConsole (true); });

    streamFromNamedConsole (on);
    setVisible (on);
}

void RTSPComponent::streamFromNamedConsole (bool streaming)
{
    auto stopStreaming = [this] {
        stopTimer();
        thread->stop();
        streamedHost.clear();
    };

    // A key no slot holds moves nothing when it moves to another such key: it streams nothing.
    if (! streaming || ! console.isHeld())
    {
        stopStreaming();
        return;
    }

    const auto record = console.discovery().findDevice (console.key().id);

    // A console that cannot be streamed from ends the stream of the one selected before, so
    // its picture never stands for this one.
    if (! record || record->isSimulator)
    {
        stopStreaming();
        return;
    }

    startTimer (500);
    updateViewport();

    if (thread->isThreadRunning() && record->ipAddress != streamedHost)
        thread->stop();

    streamedHost = record->ipAddress;
    thread->host.set (record->ipAddress);
    thread->setCredential (settings.streamUser, settings.streamPasswordFile);
    thread->start();
}

void RTSPComponent::updateViewport()
{
    auto* drawnIn = contextComponent != nullptr ? contextComponent.getComponent() : getTopLevelComponent();
    const auto area = drawnIn->getLocalArea (nullptr, getScreenBounds());

    // A component on no known display (not on screen yet) is taken at scale 1.
    auto scale = 1.0f;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        scale = (float) display->scale;

    const auto v = computeViewport (area, drawnIn->getHeight(), scale);

    if (v == getViewport())
        return;

    viewportX = v.x;
    viewportY = v.y;
    viewportWidth = v.width;
    viewportHeight = v.height;
    // The pictures decoded from now on come at this size; until the next one the picture
    // shown is stretched to it.
    thread->setShownSize (v.width, v.height);
    thread->wantFrame();
}

void RTSPComponent::setContextComponent (juce::Component* attachedTo)
{
    contextComponent = attachedTo;
    updateViewport();
}

void RTSPComponent::setFrameRequest (std::function<void()> request)
{
    thread->setFrameRequest (std::move (request));
}

RTSPComponent::Viewport RTSPComponent::getViewport() const noexcept
{
    return { viewportX.load(), viewportY.load(), viewportWidth.load(), viewportHeight.load() };
}

std::array<unsigned int, 3> RTSPComponent::getTextureNames() const noexcept
{
    return textures;
}

void RTSPComponent::glAvailabilityChanged (bool available)
{
    messageLabel.setVisible (! available);
    helpLink.setVisible (! available);
    repaint();
}

void RTSPComponent::paint (juce::Graphics& g)
{
    if (! glAvailable.get())
        g.fillAll (PreviewLook::background);
}

void RTSPComponent::resized()
{
    updateViewport();
    PreviewLook::layOutNotice (getLocalBounds(), messageLabel, helpLink);
}

//==============================================================================
bool RTSPComponent::initialiseGL()
{
    using namespace juce::gl;

    for (auto& texture : textures)
        texture = PreviewTextures::make();

    textureSizes = {};
    texelForPixel = false;
    texturesHoldPicture = false;

    if ((vertexShader = PreviewShaders::compile (GL_VERTEX_SHADER, PreviewShaders::vertex)) == absentName)
        return false;

    if ((fragmentShader = PreviewShaders::compile (GL_FRAGMENT_SHADER, PreviewShaders::fragment)) == absentName)
        return false;

    const auto linked = glCreateProgram();
    glAttachShader (linked, vertexShader);
    glAttachShader (linked, fragmentShader);
    glLinkProgram (linked);

    GLint status = GL_FALSE;
    glGetProgramiv (linked, GL_LINK_STATUS, &status);
    program = linked;

    if (status != GL_TRUE)
        return false;

    uniformLocations = { glGetUniformLocation (linked, "y_tex"), glGetUniformLocation (linked, "u_tex"),
                         glGetUniformLocation (linked, "v_tex") };

    GLuint array = 0;
    glGenVertexArrays (1, &array);
    vertexArray = array;

    const auto* renderer = reinterpret_cast<const char*> (glGetString (GL_RENDERER));
    copying = pictureDrawing == PictureDrawing::copied
           || (pictureDrawing == PictureDrawing::chosenForRenderer && rasterisesOnProcessor (renderer != nullptr ? renderer : ""));

    return ! copying || copy->create();
}

void RTSPComponent::renderGL()
{
    using namespace juce::gl;

    const auto v = getViewport();

    if (v.width == 0 || v.height == 0)
        return;

    glViewport (v.x, v.y, v.width, v.height);

    // Clears and draws stay inside the preview: the context covers more than the preview.
    glEnable (GL_SCISSOR_TEST);
    glScissor (v.x, v.y, v.width, v.height);

    auto clearToBlack = [] {
        juce::OpenGLHelpers::clear (PreviewLook::background);
        glDisable (GL_SCISSOR_TEST);
    };

    if (thread->threadShouldExit() || ! thread->isStreaming || program == absentName || vertexArray == absentName
        || (copying && copy->textureName() == absentName))
    {
        texturesHoldPicture = false;
        clearToBlack();
        return;
    }

    juce::uint64 pictureAttempt = 0;
    auto* picture = thread->takeNewestPicture (pictureAttempt);

    // Until this attempt's first picture has come the textures hold nothing of it: empty, the
    // picture of a stream that broke, or another console's.
    if (picture == nullptr && ! (texturesHoldPicture && uploadedAttempt == thread->attempt.load()))
    {
        clearToBlack();
        return;
    }

    if (copying)
    {
        if (picture != nullptr)
        {
            // A picture that cannot be converted leaves the texture without this stream's.
            texturesHoldPicture = copy->upload (*picture);
            uploadedAttempt = pictureAttempt;
            thread->doneWithPicture();
        }

        if (texturesHoldPicture)
            copy->draw (v);
        else
            juce::OpenGLHelpers::clear (PreviewLook::background);

        glDisable (GL_SCISSOR_TEST);
        return;
    }

    // The program is current before its sampler uniforms are set.
    glUseProgram (program);
    glDisable (GL_DEPTH_TEST);

    // A picture of the viewport's own size (the streaming thread scales them to it) is drawn
    // texel for pixel: filtering between texels would change nothing but cost the most of a
    // software renderer's frame. Any other size is stretched smoothly.
    const auto lumaSize = picture != nullptr ? std::pair { picture->width, picture->height } : textureSizes[0];
    const auto oneToOne = lumaSize == std::pair { v.width, v.height };
    const auto filter = (GLint) (oneToOne ? GL_NEAREST : GL_LINEAR);

    for (int i = 0; i < 3; ++i)
    {
        glActiveTexture ((GLenum) (GL_TEXTURE0 + i));
        glBindTexture (GL_TEXTURE_2D, textures[(size_t) i]);
        glUniform1i (uniformLocations[(size_t) i], i);

        if (texelForPixel != oneToOne)
        {
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }

        if (picture != nullptr)
        {
            const auto shift = i == 0 ? 0 : 1;
            const std::pair<int, int> size { picture->width >> shift, picture->height >> shift };
            glPixelStorei (GL_UNPACK_ROW_LENGTH, picture->linesize[i]);

            // A picture of the size before fills the texture it has; only a new size
            // allocates one.
            if (textureSizes[(size_t) i] == size)
            {
                glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, size.first, size.second, GL_RED, GL_UNSIGNED_BYTE, picture->data[i]);
            }
            else
            {
                glTexImage2D (GL_TEXTURE_2D, 0, GL_R8, size.first, size.second, 0, GL_RED, GL_UNSIGNED_BYTE, picture->data[i]);
                textureSizes[(size_t) i] = size;
            }
        }
    }

    texelForPixel = oneToOne;

    if (picture != nullptr)
    {
        texturesHoldPicture = true;
        uploadedAttempt = pictureAttempt;
        thread->doneWithPicture();
    }

    // No clear first: the strip covers the whole viewport with opaque pixels.
    glBindVertexArray (vertexArray);
    glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);

    for (int i = 0; i < 3; ++i)
    {
        glActiveTexture ((GLenum) (GL_TEXTURE0 + i));
        glBindTexture (GL_TEXTURE_2D, 0);
    }

    glActiveTexture (GL_TEXTURE0);
    glBindVertexArray (0);
    glUseProgram (0);
    glEnable (GL_DEPTH_TEST);
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
    glDisable (GL_SCISSOR_TEST);
}

void RTSPComponent::releaseGL()
{
    using namespace juce::gl;

    auto release = [] (unsigned int& name, auto deleter) {
        if (name != absentName)
            deleter (name);

        name = absentName;
    };

    release (vertexShader, [] (GLuint n) { glDeleteShader (n); });
    release (fragmentShader, [] (GLuint n) { glDeleteShader (n); });
    release (program, [] (GLuint n) { glDeleteProgram (n); });
    release (vertexArray, [] (GLuint n) { glDeleteVertexArrays (1, &n); });

    for (auto& texture : textures)
        release (texture, [] (GLuint n) { glDeleteTextures (1, &n); });

    copy->release();
    copying = false;

    uniformLocations = { (int) absentName, (int) absentName, (int) absentName };
    textureSizes = {};
    texturesHoldPicture = false;
}
