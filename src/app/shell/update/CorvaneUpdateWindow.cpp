#include "app/shell/update/CorvaneUpdateWindow.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/manifests/AppUpdater.h"

CorvaneUpdateComponent::UpdateButton::UpdateButton() : juce::Button ({})
{
    setOpaque (false);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setText (juce::translate ("Cancel"), juce::dontSendNotification);
    addAndMakeVisible (label);
}

void CorvaneUpdateComponent::UpdateButton::resized()
{
    label.setBounds (getLocalBounds());
}

void CorvaneUpdateComponent::UpdateButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? juce::Colour (0x1a000000) : juce::Colours::transparentBlack);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

//==============================================================================
CorvaneUpdateComponent::CorvaneUpdateComponent (ZorvAppUpdater& u, sigslot::signal_st<bool>& request)
    : updater (u),
      visibilityRequest (request),
      cancelButton (std::make_unique<UpdateButton>())
{
    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setOpaque (false);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setText (juce::translate ("Downloading..."), juce::dontSendNotification);
    // The outcome names a path: it wraps rather than shrinks.
    label.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (label);

    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff0066ff));
    addAndMakeVisible (progressBar);

    cancelButton->onClick = [this] { onButtonClicked(); };
    addAndMakeVisible (*cancelButton);

    connections.emplace_back (updater.progress.changed.connect ([this] (double value) { progress = value; }));
    connections.emplace_back (updater.updateStarted.connect ([this] { visibilityRequest (true); }));
    connections.emplace_back (updater.updateFinished.connect ([this] { onUpdateFinished(); }));
}

CorvaneUpdateComponent::~CorvaneUpdateComponent()
{
    connections.clear();
}

void CorvaneUpdateComponent::reset()
{
    progress = 0.0;
    cancelled = false;
    showingOutcome = false;
    label.setText (juce::translate ("Downloading..."), juce::dontSendNotification);
    cancelButton->setText (juce::translate ("Cancel"));
}

void CorvaneUpdateComponent::onButtonClicked()
{
    if (showingOutcome)
    {
        visibilityRequest (false);
        return;
    }

    // The worker sees the request at its next slice; the window closes when the run ends.
    cancelled = true;
    juce::MessageManager::callAsync ([weak = juce::WeakReference<CorvaneUpdateComponent> (this)] {
        if (weak != nullptr)
            weak->updater.cleanupRequested();
    });
}

void CorvaneUpdateComponent::onUpdateFinished()
{
    if (cancelled)
    {
        visibilityRequest (false);
        return;
    }

    // The package is not run on this system: the user is told where it is.
    showingOutcome = true;
    const auto text = updater.didLastUpdateSucceed()
                        ? "Velmaro App " + updater.getAvailableVersionText() + " was saved to " + updater.getDownloadFileName().getFullPathName()
                        : juce::String ("The update could not be downloaded.");
    label.setText (juce::translate (text), juce::dontSendNotification);
    cancelButton->setText (juce::translate ("Close"));
}

void CorvaneUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (46));
}

void CorvaneUpdateComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto third = h / 3;
    label.setBounds (0, 0, w, third);
    progressBar.setBounds ((w - 403) / 2, third + (third - 24) / 2, 403, 24);
    const auto rest = h - 2 * third;
    cancelButton->setBounds ((w - 280) / 2, 2 * third + (rest - 49) / 2, 280, 49);
}

//==============================================================================
CorvaneUpdateWindow::CorvaneUpdateWindow (ZorvAppUpdater& updater)
    : juce::DialogWindow ({}, juce::Colours::transparentBlack, false, false, 1.0f)
{
    content = std::make_unique<CorvaneUpdateComponent> (updater, visibilityRequest);
    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setContentNonOwned (content.get(), false);
    content->setSize (CorvaneUpdateComponent::defaultWidth, CorvaneUpdateComponent::defaultHeight);

    visibilityConnection = visibilityRequest.connect ([this] (bool visible) {
        // Every run starts with an empty bar.
        content->reset();
        setVisible (visible);

        if (visible)
            toFront (false);
    });
}

CorvaneUpdateWindow::~CorvaneUpdateWindow()
{
    visibilityConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void CorvaneUpdateWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80000000));
}

void CorvaneUpdateWindow::resized()
{
    if (content != nullptr)
        content->setBounds ((getWidth() - CorvaneUpdateComponent::defaultWidth) / 2, (getHeight() - CorvaneUpdateComponent::defaultHeight) / 2,
                            CorvaneUpdateComponent::defaultWidth, CorvaneUpdateComponent::defaultHeight);
}
