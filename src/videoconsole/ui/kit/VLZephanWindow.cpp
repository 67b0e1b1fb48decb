#include "videoconsole/ui/kit/VLZephanWindow.h"

#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"

#include <cmath>

/** Holds the window's content at its default size and scales it down as a whole when the
    window is given less room: the content lays itself out at the size its layout is made for,
    on any screen. */
class VLZephanWindow::FittedContent : public juce::Component
{
public:
    FittedContent (int w, int h) : defaultWidth (w), defaultHeight (h) { setSize (w, h); }

    void hold (juce::Component& c)
    {
        content = &c;
        addAndMakeVisible (c);
        resized();
    }

    float getScale() const noexcept { return scale; }

    void resized() override
    {
        scale = juce::jlimit (0.01f, 1.0f, juce::jmin ((float) getWidth() / (float) defaultWidth, (float) getHeight() / (float) defaultHeight));

        if (content == nullptr)
            return;

        content->setTransform (scale < 1.0f ? juce::AffineTransform::scale (scale) : juce::AffineTransform());
        content->setBounds (0, 0, defaultWidth, defaultHeight);
    }

private:
    const int defaultWidth, defaultHeight;
    juce::Component::SafePointer<juce::Component> content;
    float scale = 1.0f;
};

VLZephanWindow::VLZephanWindow (const VideoConsoleHandle& s, int width, int height)
    : juce::DocumentWindow ("VELMARO ZEPHAN", juce::Colours::black, juce::DocumentWindow::allButtons, true),
      console (s.following (deviceUID)),
      defaultWidth (width),
      defaultHeight (height),
      lookAndFeel (std::make_unique<VLZephanLookAndFeelWithTitlebar> (&console)),
      fitted (std::make_unique<FittedContent> (width, height))
{
    setLookAndFeel (lookAndFeel.get());
    setUsingNativeTitleBar (false);
    setTitleBarHeight (40);
    resized();
    repaint (getTitleBarArea());
}

VLZephanWindow::~VLZephanWindow()
{
    // The title-bar buttons made by the look-and-feel follow deviceUID: they go first.
    setLookAndFeel (nullptr);
}

void VLZephanWindow::setFittedContent (juce::Component& content)
{
    fitted->hold (content);
    setContentNonOwned (fitted.get(), true);
}

void VLZephanWindow::fitInside (juce::Rectangle<int> area)
{
    if (getContentComponent() != fitted.get() || area.isEmpty())
        return;

    // The title bar and the borders keep their size; only the content gives way.
    const auto frame = getContentComponentBorder();
    const auto room = juce::jmin ((float) (area.getWidth() - frame.getLeftAndRight()) / (float) defaultWidth,
                                  (float) (area.getHeight() - frame.getTopAndBottom()) / (float) defaultHeight);
    const auto scale = juce::jlimit (0.1f, 1.0f, room);
    setContentComponentSize (juce::jmax (1, (int) std::floor ((float) defaultWidth * scale)), juce::jmax (1, (int) std::floor ((float) defaultHeight * scale)));
}

float VLZephanWindow::getContentScale() const noexcept
{
    return fitted->getScale();
}

void VLZephanWindow::closeWindow()
{
    // Hidden before it leaves the desktop: a GL context drawing inside lets go of its own X window
    // while the window's peer still exists. Removed first, that X window would stay tied to the
    // freed peer, and the events announcing its end would be dispatched to freed memory.
    setVisible (false);
    removeFromDesktop();

    if (deviceUID.get() != noDeviceUID)
        deviceUID.set (noDeviceUID);
}

void VLZephanWindow::closeButtonPressed()
{
    closeWindow();
}

void VLZephanWindow::maximiseButtonPressed() {}

void centreWindowOver (juce::Component& window, juce::Component& anchor)
{
    if (window.isOnDesktop() && window.isVisible())
    {
        window.toFront (true);
        return;
    }

    if (auto* topLevel = dynamic_cast<juce::TopLevelWindow*> (&window))
        topLevel->addToDesktop();
    else if (! window.isOnDesktop() && window.getParentComponent() == nullptr)
        window.addToDesktop (juce::ComponentPeer::windowHasDropShadow);

    const auto scale = window.getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
    auto centre = anchor.localPointToGlobal (juce::Point<int> (anchor.getWidth() / 2, anchor.getHeight() / 2)).toFloat() / scale;
    juce::Rectangle<int> area;

    if (auto* parent = window.getParentComponent())
    {
        area = parent->getLocalBounds();
        centre = parent->getLocalPoint (nullptr, centre);
    }
    else
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto* display = displays.getDisplayForRect (anchor.getScreenBounds());

        if (display == nullptr)
            display = displays.getPrimaryDisplay();

        if (display != nullptr)
            area = (display->userArea.toFloat() / scale).getSmallestIntegerContainer();
    }

    // A window of the video pages fits the screen it opens on, scaled down where it must be.
    if (auto* videoWindow = dynamic_cast<VLZephanWindow*> (&window))
        videoWindow->fitInside (area);

    const auto halfWidth = (float) window.getWidth() / 2.0f, halfHeight = (float) window.getHeight() / 2.0f;

    // A window larger than the area keeps its top left (its title bar and close button) on
    // the screen: the right and bottom edges give way first.
    if (! area.isEmpty())
    {
        if (centre.x + halfWidth > (float) area.getRight())
            centre.x = (float) area.getRight() - halfWidth;
        if (centre.x - halfWidth < (float) area.getX())
            centre.x = (float) area.getX() + halfWidth;
        if (centre.y + halfHeight > (float) area.getBottom())
            centre.y = (float) area.getBottom() - halfHeight;
        if (centre.y - halfHeight < (float) area.getY())
            centre.y = (float) area.getY() + halfHeight;
    }

    // From the top-left corner: halving an odd size would put the window a pixel outside.
    window.setTopLeftPosition (juce::roundToInt (centre.x - halfWidth), juce::roundToInt (centre.y - halfHeight));
    window.setVisible (true);
    window.toFront (true);
}
