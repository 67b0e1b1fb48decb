#include "videoconsole/ui/kit/QuenlorShowWindow.h"

#include "ui/toolkit/widgets/TitleBarButtons.h"
#include "videoconsole/ui/kit/QuenlorShowComponent.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"

QuenlorShowWindow::LookAndFeel::LookAndFeel() = default;
QuenlorShowWindow::LookAndFeel::~LookAndFeel() = default;

juce::Button* QuenlorShowWindow::LookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // The window owns the button it asks for.
    auto* close = new CloseButton();
    close->setName ({});
    close->setButtonText ({});
    return close;
}

void QuenlorShowWindow::LookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int, int titleBarH,
                                                                    juce::Button*, juce::Button*, juce::Button* closeButton, bool)
{
    if (closeButton != nullptr)
        closeButton->setBounds (titleBarX + 5, titleBarY + (titleBarH - 18) / 2, 18, 18);
}

void QuenlorShowWindow::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                                 const juce::Image*, bool)
{
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, w, h);
}

//==============================================================================
QuenlorShowWindow::QuenlorShowWindow (const VideoConsoleHandle& console, DeviceSelection& selection, Property<bool>& enabledState,
                                      Property<juce::String>& busyText)
    : juce::DocumentWindow ({}, juce::Colours::black, juce::DocumentWindow::closeButton, false),
      component (std::make_unique<QuenlorShowComponent> (console, selection, enabledState, busyText)),
      look (std::make_unique<LookAndFeel>())
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (28);
    setLookAndFeel (look.get());
    setContentNonOwned (component.get(), true);

    connections.emplace_back (closeRequested.connect ([this] { onCloseRequested(); }));
    // Connected after the component's own: it forgets its pending work first.
    connections.emplace_back (console.moved().connect ([this] { closeRequested(); }));
    connections.emplace_back (component->getProgressOverlay().shown.changed.connect ([this] (bool s) { overlayShownChanged (s); }));
    overlayShownChanged (component->getProgressOverlay().shown.get());
}

QuenlorShowWindow::~QuenlorShowWindow()
{
    connections.clear();
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void QuenlorShowWindow::closeButtonPressed()
{
    closeRequested();
}

void QuenlorShowWindow::onCloseRequested()
{
    // A running operation, or its result, keeps the window open.
    if (component->getProgressOverlay().shown.get())
        return;

    removeFromDesktop();
    shown.set (false);
}

void QuenlorShowWindow::overlayShownChanged (bool overlayShown)
{
    if (auto* close = getCloseButton())
    {
        close->setEnabled (! overlayShown);
        close->setAlpha (overlayShown ? 0.5f : 1.0f);
    }
}
