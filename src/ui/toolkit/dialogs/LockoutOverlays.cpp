#include "ui/toolkit/dialogs/LockoutOverlays.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"

LockoutOverlayComponent::LockoutOverlayComponent (int type)
    : caption (std::make_unique<MultilineLabel>())
{
    setOpaque (false);

    caption->setFontPointHeight (36.0f);
    caption->setMaximumLines (2);
    caption->setAccessible (false);
    addAndMakeVisible (*caption);

    if (type == LockoutOverlays::recording)
        icon = VelmaroResources::createDrawable ("toolkit/lockout-recording.svg");
    else if (type >= LockoutOverlays::showImport && type <= LockoutOverlays::showCreation)
        icon = VelmaroResources::createDrawable ("toolkit/lockout-show.svg");

    caption->setText (juce::translate (getCaptionFor (type)));
}

LockoutOverlayComponent::~LockoutOverlayComponent() = default;

juce::String LockoutOverlayComponent::getCaptionFor (int type)
{
    switch (type)
    {
        case LockoutOverlays::recording: return "RECORDING IN PROGRESS";
        case LockoutOverlays::showImport: return "SHOW IMPORT IN PROGRESS";
        case LockoutOverlays::showExport: return "SHOW EXPORT IN PROGRESS";
        case LockoutOverlays::showCreation: return "SHOW CREATION IN PROGRESS";
        default: return {};
    }
}

void LockoutOverlayComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto top = juce::jmin (h, 221);
    const auto iconInset = (w - 80) / 2;
    const auto iconHeight = juce::jmax (0, juce::jmin (80, h - top));
    iconArea = { iconInset, top, w - 2 * iconInset, iconHeight };

    auto y = top + iconHeight;
    y += juce::jmax (0, juce::jmin (29, h - y));

    const auto captionInset = (w - 288) / 2;
    caption->setBounds (captionInset, y, w - 2 * captionInset, juce::jmax (0, juce::jmin (150, h - y)));
}

void LockoutOverlayComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (129).withAlpha ((juce::uint8) 0xcc));

    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
LockoutOverlays::LockoutOverlays (int type)
    // Not put on the desktop: the owner makes it a child at once.
    : juce::DialogWindow ("lockout", getColour (2), false, false, 1.0f),
      panel (std::make_unique<LockoutOverlayComponent> (type))
{
    // Inside its owner it is no desktop window: where the window system can't blend
    // windows, JUCE would have made the background opaque black. Nor does it need a title
    // bar under its veil.
    setColour (juce::ResizableWindow::backgroundColourId, getColour (2));
    setOpaque (false);
    setTitleBarHeight (0);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (panel.get(), false);
    setDescription (panel->getCaption().getText());
    visibilityRequest.connect ([this] (bool shown) { setVisible (shown); });
}

LockoutOverlays::~LockoutOverlays()
{
    clearContentComponent();
    panel.reset();
}

void LockoutOverlays::resized()
{
    panel->setBounds (getLocalBounds());
}

void LockoutOverlays::closeButtonPressed()
{
}
