#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/media/ClipEditingWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct MediaSlotEdit;

/** The media layer of the scene builder's picture: while a sound clip's slot is edited, a large
    audio icon and the clip's envelope near the bottom. Its owner sizes it to the picture and
    sets `active` while the media slot is edited. Message thread only; must not outlive the
    `MediaSlotEdit`. */
class MediaDisplay : public juce::Component
{
public:
    /** The sound clip's view: the icon and the trim and fade envelope. */
    class AudioDisplay : public juce::Component
    {
    public:
        explicit AudioDisplay (QuenlorTypes::MediaFileInfo& slot);
        ~AudioDisplay() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** The view follows the slot, and shows, while true. */
        Property<bool> active { false };

        std::unique_ptr<juce::Drawable> icon;
        QuenlorAudioEnvelope envelope;

    private:
        sigslot::scoped_connection activeConnection;
    };

    /** The video clip's view: the start and end envelope. Nothing activates it yet: the display
        decides only the sound clip's view. */
    class VideoDisplay : public juce::Component
    {
    public:
        explicit VideoDisplay (QuenlorTypes::MediaFileInfo& slot);
        ~VideoDisplay() override;

        void resized() override;

        Property<bool> active { false };

        QuenlorVideoEnvelope envelope;

    private:
        sigslot::scoped_connection activeConnection;
    };

    explicit MediaDisplay (MediaSlotEdit&);
    ~MediaDisplay() override;

    void resized() override;

    Property<bool> active { false };

    AudioDisplay& getAudioDisplay() noexcept { return *audioDisplay; }
    VideoDisplay& getVideoDisplay() noexcept { return *videoDisplay; }

    /** Where an envelope lies in a view of the size: over a 10-px strip 39 px in from each side
        and 54 px above the bottom. */
    static juce::Rectangle<int> envelopeBounds (int width, int height);

private:
    void onActiveChanged (bool);
    void refresh();

    MediaSlotEdit& media;
    std::unique_ptr<AudioDisplay> audioDisplay;
    std::unique_ptr<VideoDisplay> videoDisplay;
    sigslot::scoped_connection slotIndexConnection, filePathConnection, activeConnection;
};
