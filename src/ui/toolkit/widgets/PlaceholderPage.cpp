#include "ui/toolkit/widgets/PlaceholderPage.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

PlaceholderPage::PlaceholderPage (juce::String name, int initialHeight)
    : pageName (std::move (name))
{
    setComponentID (pageName);
    setTitle (pageName);
    setSize (0, initialHeight);
}

void PlaceholderPage::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().reduced (8).toFloat();

    g.setColour (getColour (14));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (getColour (64));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
    g.setFont (getFontWithPointHeight (16.0f, true));
    g.drawText (pageName, getLocalBounds(), juce::Justification::centred, true);
}

PlaceholderWindow::PlaceholderWindow (juce::String windowName)
    : PlaceholderPage (std::move (windowName), 240),
      closeButton (juce::translate ("Close"))
{
    setSize (445, 240);
    setVisible (false);
    addAndMakeVisible (closeButton);
}

void PlaceholderWindow::followOpenFlag (Property<bool>& openFlag)
{
    closeButton.onClick = [&openFlag] { openFlag.set (false); };
    openConnection = openFlag.changed.connect ([this] (bool open) {
        if (! open)
        {
            setVisible (false);

            if (isOnDesktop())
                removeFromDesktop();
        }
    });
}

PlaceholderWindow::~PlaceholderWindow()
{
    openConnection.disconnect();
}

void PlaceholderWindow::resized()
{
    closeButton.setBounds (getWidth() / 2 - 50, getHeight() - 48, 100, 28);
}

PlaceholderPopup::PlaceholderPopup (juce::String popupName)
    : PlaceholderPage (std::move (popupName))
{
    setVisible (false);
    showConnection = showSignal.connect ([this] (bool show) {
        setVisible (show);

        if (show)
            toFront (false);
    });
}
