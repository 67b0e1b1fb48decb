#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** A new icon of one of the video console's 33 audio sources, drawn in black for the caller
    to recolour; a value that names no source gets a default drawing. */
std::unique_ptr<juce::Drawable> createAudioSourceIcon (int sourceType);

/** The square button of an audio source: the source's icon on a rounded background in a mix
    colour, and, when it has a hover icon, that icon in a ring while the mouse is over it. Its
    click is the owner's. Message thread only. */
class VLZephanAudioSourceButton : public juce::Button
{
public:
    explicit VLZephanAudioSourceButton (std::unique_ptr<juce::Drawable> hoverIcon);
    ~VLZephanAudioSourceButton() override;

    /** The source shown (33 and any other value outside 0 to 32: none). */
    Property<QuenlorTypes::AudioSourceType> type { QuenlorTypes::AudioSourceType (33) };
    Property<juce::Colour> colour { juce::Colour (0x00000000u) };

    float getIconInsetRatio() const noexcept { return iconInsetRatio; }
    const juce::Drawable* getSourceIcon() const noexcept { return sourceIcon.get(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void setType (int sourceType);

    std::unique_ptr<juce::Drawable> hoverIcon, sourceIcon;
    float iconInsetRatio = 0.125f;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanAudioSourceButton)
};
