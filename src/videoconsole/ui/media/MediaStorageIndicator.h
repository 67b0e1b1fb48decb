#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuenlorInfo;

/** The strip at the top of the media library: the selected console's media storage with its
    name, a fill bar and the bytes used of the total, or a request to insert a card when none
    is mounted. It is bound once to the window's current console; choosing no console keeps the
    last drawing. Message thread. */
class MediaLibraryPanel::uSDComponent : public juce::Component
{
public:
    uSDComponent (const VideoConsoleHandle&);
    ~uSDComponent() override;

    bool isPresent() const noexcept { return present; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getUsageText() const noexcept { return usageText; }
    float getUsage() const noexcept { return usage; }

    /** The fill of the bar for a width, and its colour. */
    juce::Rectangle<int> getFillBounds() const;
    juce::Colour getFillColour() const;

    void paint (juce::Graphics&) override;

private:
    void refresh();

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<juce::Drawable> cardIcon;
    bool present = false;
    juce::String title, usageText;
    float usage = 0.0f;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE (uSDComponent)
};

/** The storage's name, or when it has none "MEDIA STORAGE" on consoles with internal storage
    and "MICRO SD" on the others. */
juce::String getMediaStorageLabel (const VideoConsoleHandle&, DeviceUID);
