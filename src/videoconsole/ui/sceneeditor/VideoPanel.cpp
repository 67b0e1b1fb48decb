#include "videoconsole/ui/sceneeditor/VideoPanel.h"

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"
#include "videoconsole/ui/sceneeditor/KeyingDisplay.h"
#include "videoconsole/ui/sceneeditor/MediaDisplay.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"

VideoPanel::VideoPanel (const VideoConsoleHandle& console, SceneEdit& scene, KeyingState& keying,
                        OverlayEditState& overlay, MediaSlotEdit& media, Property<UIVideoModeType>& m,
                        RTSPComponent::Settings previewSettings)
    : mode (m)
{
    preview = std::make_unique<RTSPComponent> (console, openGLSupported, std::move (previewSettings));
    compositionDisplay = std::make_unique<CompositionDisplay> (console, scene);
    keyingDisplay = std::make_unique<KeyingDisplay> (keying);
    overlayDisplay = std::make_unique<OverlayDisplay> (overlay);
    mediaDisplay = std::make_unique<MediaDisplay> (media);

    addAndMakeVisible (*preview);

    for (auto* d : std::initializer_list<juce::Component*> { compositionDisplay.get(), keyingDisplay.get(), overlayDisplay.get(),
                                                             mediaDisplay.get() })
        addChildComponent (d);

    activeConnection = active.changed.connect ([this] (bool a) { activeChanged (a); });
}

VideoPanel::~VideoPanel()
{
    modeConnection.disconnect();
    activeConnection.disconnect();
    mediaDisplay.reset();
    overlayDisplay.reset();
    keyingDisplay.reset();
    compositionDisplay.reset();
    preview.reset();
}

void VideoPanel::activeChanged (bool a)
{
    preview->active.set (a);
    modeConnection.disconnect();

    if (a)
    {
        modeConnection = mode.changed.connect ([this] (UIVideoModeType m) { setMode (m); });
        setMode (mode.get());
    }
}

void VideoPanel::setMode (UIVideoModeType m)
{
    const std::pair<Property<bool>*, juce::Component*> displays[] {
        { &compositionDisplay->active, compositionDisplay.get() },
        { &keyingDisplay->active, keyingDisplay.get() },
        { &overlayDisplay->active, overlayDisplay.get() },
        { &mediaDisplay->active, mediaDisplay.get() },
    };
    const UIVideoModeType shownBy[] { UIVideoModeType::SceneEdit, UIVideoModeType::VideoInputEdit, UIVideoModeType::OverlayEdit,
                                      UIVideoModeType::MediaFileEdit };

    for (size_t i = 0; i < std::size (displays); ++i)
    {
        const auto on = m == shownBy[i];
        displays[i].first->set (on);
        displays[i].second->setVisible (on);
    }
}

void VideoPanel::resized()
{
    const auto bounds = getLocalBounds();
    preview->setBounds (bounds);

    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                         .getTransformToFit (QuenlorTypes::frameRectangle.toFloat(), bounds.toFloat());

    for (auto* d : std::initializer_list<juce::Component*> { compositionDisplay.get(), keyingDisplay.get(), overlayDisplay.get() })
    {
        d->setBounds (QuenlorTypes::frameRectangle);
        d->setTransform (fit);
    }

    mediaDisplay->setBounds (bounds);
}
