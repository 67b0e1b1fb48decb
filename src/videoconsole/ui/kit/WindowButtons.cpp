#include "videoconsole/ui/kit/WindowButtons.h"

#include "resources/VelmaroResources.h"

VLZWindowButton::VLZWindowButton (const char* iconResource) : juce::Button ({}), icon (VelmaroResources::createDrawable (iconResource)) {}

VLZWindowButton::~VLZWindowButton() = default;

void VLZWindowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    if (icon != nullptr)
        icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, iconOpacity (shouldDrawButtonAsDown));
}

VLZCloseButton::VLZCloseButton() : VLZWindowButton ("video/window-close.svg") {}

VLZMinimiseButton::VLZMinimiseButton() : VLZWindowButton ("video/window-minimise.svg") {}
