#include "videoconsole/ui/pickers/SwitchToButton.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

SwitchToButton::SwitchToButton (const VideoConsoleHandle& s, Property<MediaPlayMode>& mode, Property<int>& slot)
    : juce::Button ({}), console (s), current (console.info()), playMode (mode), slotIndex (slot), selector (s)
{
    selector.mediaSlotIndex = -1;
    setColour (textColourId, juce::Colour (chosenTextColour));

    onClick = [this] {
        selector.mediaSlotIndex = slotIndex.get();
        selector.showMenu (*this, 0, 0);
    };

    // The window's current console, bound once: when it moves, the names that differ are
    // announced here, and with no console the button names nothing of the last one.
    auto& model = current;
    const auto follow = [this] (auto& property) {
        nameConnections.emplace_back (property.changed.connect ([this] (const auto&) { updateText(); }));
    };

    follow (playMode);

    for (auto& input : model.videoInputs)
        follow (input.name);

    for (auto& scene : model.scenes)
        follow (scene.name);

    for (auto& file : model.mediaFiles)
    {
        follow (file.name);
        follow (file.filePath);
    }

    updateText();
}

SwitchToButton::~SwitchToButton()
{
    nameConnections.clear();
}

void SwitchToButton::updateText()
{
    auto& model = current;
    const auto mode = playMode.get();
    juce::String shownText;
    unset = false;

    if (mode.type == 2 && juce::isPositiveAndBelow (mode.index, (int) model.videoInputs.size()))
        shownText = model.videoInputs[(size_t) mode.index].name.get();
    else if (mode.type == 3 && juce::isPositiveAndBelow (mode.index, (int) model.scenes.size()))
        shownText = model.scenes[(size_t) mode.index].name.get();
    else if (mode.type == 4 && juce::isPositiveAndBelow (mode.index, (int) model.mediaFiles.size()))
    {
        const auto& slot = model.mediaFiles[(size_t) mode.index];
        const auto path = slot.filePath.get();

        // A slot holding no file or a sound cannot show a picture to switch to.
        if (path.isEmpty() || isAudioFileName (path))
        {
            shownText = juce::translate ("SELECT");
            unset = true;
        }
        else
        {
            shownText = slot.name.get();
        }
    }

    setButtonText (shownText);
    setColour (textColourId, juce::Colour (unset ? unsetTextColour : chosenTextColour));
    repaint();
}

void SwitchToButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto colour = findColour (textColourId);
    g.setColour (colour);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) std::max (getWidth() - 1, 0), (float) std::max (getHeight() - 1, 0), 3.0f, 1.0f);

    g.setFont (makeVideoFont (14.0f));
    g.drawText (getButtonText(), getLocalBounds().withTrimmedLeft (std::min (11, getWidth())), juce::Justification::centredLeft, true);

    const auto x0 = (float) (getWidth() - 30);
    const auto ym = (float) (getHeight() / 2);
    juce::Path chevron;
    chevron.startNewSubPath (x0 + 3.0f, ym - 2.0f);
    chevron.lineTo (x0 + 10.0f, ym + 3.0f);
    chevron.lineTo (x0 + 17.0f, ym - 2.0f);
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
