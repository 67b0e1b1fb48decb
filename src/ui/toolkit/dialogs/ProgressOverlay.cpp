#include "ui/toolkit/dialogs/ProgressOverlay.h"

bool ProgressLookAndFeel::operator== (const ProgressLookAndFeel& other) const
{
    if (onButton || onClick || other.onButton || other.onClick)
        return false;

    return title == other.title && titleFont == other.titleFont && titleColour == other.titleColour
        && message == other.message && messageFont == other.messageFont && messageColour == other.messageColour
        && barBackground == other.barBackground && barForeground == other.barForeground
        && background == other.background && cornerRadius == other.cornerRadius
        && showButton == other.showButton && buttonText == other.buttonText
        && buttonTextColour == other.buttonTextColour && buttonColour == other.buttonColour;
}

//==============================================================================
ProgressComponent::ProgressComponent (Property<ProgressLookAndFeel>* l, Property<bool>* bar, Property<double>* source)
    : look (l),
      showBar (bar),
      progressSource (source)
{
    titleLabel.setBorderSize ({});
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setInterceptsMouseClicks (false, false);

    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setInterceptsMouseClicks (false, false);

    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xffffffffu));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff65c979u));
    progressBar.setInterceptsMouseClicks (false, false);

    button.addListener (this);

    addChildComponent (titleLabel);
    addChildComponent (messageLabel);
    addChildComponent (progressBar);
    addChildComponent (button);

    lookConnection = look->changed.connect ([this] (const ProgressLookAndFeel& newLook) { applyLook (newLook); });
    showBarConnection = showBar->changed.connect ([this] (bool shown) { showBarChanged (shown); });
    progressConnection = progressSource->changed.connect ([this] (double value) { progressChanged (value); });

    applyLook (look->value);
    setSize (400, 126);
}

ProgressComponent::~ProgressComponent()
{
    button.removeListener (this);
}

void ProgressComponent::applyLook (ProgressLookAndFeel newLook)
{
    titleLabel.setText (newLook.title, juce::dontSendNotification);
    titleLabel.setFont (newLook.titleFont);
    titleLabel.setColour (juce::Label::textColourId, newLook.titleColour);
    titleLabel.setVisible (newLook.title.isNotEmpty());

    messageLabel.setText (newLook.message, juce::dontSendNotification);
    messageLabel.setFont (newLook.messageFont);
    messageLabel.setColour (juce::Label::textColourId, newLook.messageColour);
    messageLabel.setVisible (newLook.message.isNotEmpty());

    progressBar.setColour (juce::ProgressBar::backgroundColourId, newLook.barBackground);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, newLook.barForeground);

    button.setButtonText (newLook.buttonText);
    button.setColour (juce::TextButton::buttonColourId, newLook.buttonColour);
    button.setColour (juce::TextButton::buttonOnColourId, newLook.buttonColour);
    button.setColour (juce::TextButton::textColourOffId, newLook.buttonTextColour);
    button.setColour (juce::TextButton::textColourOnId, newLook.buttonTextColour);
    button.setVisible (newLook.showButton);

    resized();
    repaint();
}

void ProgressComponent::showBarChanged (bool shown)
{
    progressBar.setVisible (shown);
    progress = progressSource->value;
}

void ProgressComponent::progressChanged (double value)
{
    progress = value;
}

void ProgressComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked != &button)
        return;

    // A copy: the callback may set a new look, which replaces the stored one.
    if (auto callback = look->value.onButton)
        callback();
}

void ProgressComponent::mouseUp (const juce::MouseEvent&)
{
    if (auto callback = look->value.onClick)
        callback();
}

void ProgressComponent::resized()
{
    // The proportions of the nominal 400 x 126 panel, in whole pixels.
    const auto w = getWidth();
    const auto h = getHeight();

    if (titleLabel.isVisible())
        titleLabel.setBounds (0, h * 16 / 126, w, juce::roundToInt (titleLabel.getFont().getHeight()));

    auto y = juce::jmin (h, h * 36 / 126);
    auto rest = h - y;

    if (messageLabel.isVisible())
    {
        const auto gap = juce::jmin (rest, rest * 12 / 126);
        rest -= gap;
        const auto height = juce::jmin (rest, h * 20 / 126);
        messageLabel.setBounds (0, y + gap, w, height);
        rest -= height;
        y += gap + height;
    }

    const auto gap = juce::jmin (rest, rest * 12 / 126);
    rest -= gap;
    const auto inset = rest * 16 / 126;
    const auto left = juce::jmin (w, inset);
    const auto right = juce::jmin (w - left, inset);
    progressBar.setBounds (left, y + gap, w - left - right, juce::jmin (rest, h * 28 / 126));

    const auto band = juce::jmin (h, h - h * 76 / 126);
    const auto bw = w * 139 / 400;
    const auto bh = h * 26 / 126;
    button.setBounds ((w - bw) / 2, (h - band) + (band - bh) / 2, bw, bh);
}

void ProgressComponent::paint (juce::Graphics& g)
{
    const auto& current = look->value;
    g.setColour (current.background);

    if (current.cornerRadius != 0.0f)
        g.fillRoundedRectangle (getLocalBounds().toFloat(), current.cornerRadius);
    else
        g.fillAll();
}

//==============================================================================
ProgressOverlay::ProgressOverlay()
{
    panel = std::make_unique<ProgressComponent> (&look, &showBar, &progress);
    addAndMakeVisible (*panel);
    panelBounds.changed.connect ([this] (juce::Rectangle<int>) { resized(); });
}

ProgressOverlay::~ProgressOverlay() = default;

void ProgressOverlay::resized()
{
    panel->setBounds (panelBounds.value);
}

void ProgressOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000u).withAlpha ((juce::uint8) 0xcc));
}
