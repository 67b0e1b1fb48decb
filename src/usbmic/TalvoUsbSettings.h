#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/Property_Base.h"

#include <memory>

/** The settings page of the Talvo USB and KV1 5th Gen microphones (kinds 30 and 31): the
    microphone's name and picture, and a button that opens the audio setup overlay.
    A stand-in until the page is built: it shows its name and the microphone's. */
class TalvoUsbSettings : public PlaceholderPage
{
public:
    /** overlayShown holds the pointer to the audio setup overlay's shown value, read at click time. */
    TalvoUsbSettings (Property<bool>* const& overlayShown, const juce::String& microphoneName, std::unique_ptr<juce::Drawable> picture)
        : PlaceholderPage ("TalvoUsbSettings " + microphoneName),
          overlayShownHolder (overlayShown),
          name (microphoneName),
          productPicture (std::move (picture))
    {
    }

    const juce::String& getMicrophoneName() const noexcept { return name; }

private:
    Property<bool>* const& overlayShownHolder;
    juce::String name;
    std::unique_ptr<juce::Drawable> productPicture;
};
