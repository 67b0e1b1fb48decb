#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/sceneeditor/UIVideoModeType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CompositionDisplay;
class KeyingDisplay;
class MediaDisplay;
class OverlayDisplay;
class VideoConsoleHandle;
struct KeyingState;
struct MediaSlotEdit;
struct OverlayEditState;
struct SceneEdit;

/** The scene builder's picture: the console's live preview with, over it, the one editing
    display the scene builder's mode calls for (a scene's composition, a key, a media clip or an
    overlay). While active the preview streams and the panel follows the mode; inactive, the
    preview stops and the displays stay as they were. The owner's OpenGL renderer drives the
    preview's GL steps through getPreview. Message thread. */
class VideoPanel : public juce::Component
{
public:
    VideoPanel (const VideoConsoleHandle&, SceneEdit& scene, KeyingState& keying,
                OverlayEditState& overlay, MediaSlotEdit& media, Property<UIVideoModeType>& mode,
                RTSPComponent::Settings previewSettings = {});
    ~VideoPanel() override;

    Property<bool> active { false };
    Property<bool> openGLSupported { true };

    RTSPComponent& getPreview() noexcept { return *preview; }
    CompositionDisplay& getCompositionDisplay() noexcept { return *compositionDisplay; }
    KeyingDisplay& getKeyingDisplay() noexcept { return *keyingDisplay; }
    OverlayDisplay& getOverlayDisplay() noexcept { return *overlayDisplay; }
    MediaDisplay& getMediaDisplay() noexcept { return *mediaDisplay; }

    void resized() override;

private:
    void activeChanged (bool a);
    void setMode (UIVideoModeType m);

    Property<UIVideoModeType>& mode;
    std::unique_ptr<RTSPComponent> preview;
    std::unique_ptr<CompositionDisplay> compositionDisplay;
    std::unique_ptr<KeyingDisplay> keyingDisplay;
    std::unique_ptr<OverlayDisplay> overlayDisplay;
    std::unique_ptr<MediaDisplay> mediaDisplay;
    sigslot::scoped_connection modeConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoPanel)
};
