#include "ui/toolkit/widgets/HpfControl.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"

std::unique_ptr<juce::Drawable> createInputMarker (int marker)
{
    static constexpr const char* names[] = { "toolkit/input-marker-mic.svg", "toolkit/input-marker-1.svg", "toolkit/input-marker-2.svg" };

    if (marker < 0 || marker >= (int) std::size (names))
        return {};

    return VelmaroResources::createDrawable (names[marker]);
}

HpfControl::HpfControl (int marker) : ColouredDrawableButton (roundedRectangle)
{
    setButtonStyle (juce::DrawableButton::ImageAboveTextLabel);
    setClickingTogglesState (true);

    markerIcon = createInputMarker (marker);

    if (markerIcon != nullptr)
        markerIcon->replaceColour (getColour (0), getColour (64));
}

HpfControl::~HpfControl()
{
    markerIcon.reset();
}

juce::Rectangle<int> HpfControl::getMarkerArea() const
{
    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (markerTop, area.getHeight()));
    area.removeFromBottom (juce::jmin (markerBottomMargin, area.getHeight()));
    return area;
}

void HpfControl::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);

    if (markerIcon == nullptr)
        return;

    const auto area = getMarkerArea();

    if (! area.isEmpty())
        markerIcon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
