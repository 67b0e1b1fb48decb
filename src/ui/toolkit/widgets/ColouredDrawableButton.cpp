#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <cmath>

ColouredDrawableButton::ColouredDrawableButton (int buttonShape)
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted),
      shape (buttonShape)
{
    setOpaque (true);
    edgeIndentFactor.changed.connect ([this] (float) { resized(); });
}

ColouredDrawableButton::~ColouredDrawableButton()
{
    stopRepeating();
}

void ColouredDrawableButton::setColours (juce::Colour off, juce::Colour on, juce::Colour frame, juce::Colour background)
{
    offColour = off;
    onColour = on;
    frameColour = frame;
    backgroundColour = background;
    repaint();
}

//==============================================================================
void ColouredDrawableButton::resized()
{
    juce::DrawableButton::resized();

    const auto f = edgeIndentFactor.get();
    const auto edge = (int) std::round (juce::jmax ((float) getWidth() * f, (float) getHeight() * f));

    // Setting the indent lays the image out again through this function, which then finds
    // the indent unchanged.
    if (edge != getEdgeIndent())
        setEdgeIndent (edge);
}

void ColouredDrawableButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (backgroundColour);
    g.fillAll();

    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    const auto bounds = getLocalBounds().toFloat();
    const auto corner = (float) getHeight() * 0.08f;

    if (! frameColour.isTransparent())
    {
        g.setColour (frameColour.withAlpha (alpha));
        g.fillRoundedRectangle (bounds, corner);
    }

    if (offColour.isTransparent())
        return;

    auto body = (getToggleState() ? onColour : offColour).withAlpha (alpha);

    if (shouldDrawButtonAsDown)
    {
        auto scaled = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.71428573f); };
        body = juce::Colour (scaled (body.getRed()), scaled (body.getGreen()), scaled (body.getBlue()), body.getAlpha());
    }

    g.setColour (body);

    switch (shape)
    {
        case roundedRectangle:
            g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                                    juce::jmax (0.0f, bounds.getHeight() - 2.0f), corner);
            break;

        case rectangle:
            g.fillRect (bounds);
            break;

        case ellipse:
            g.fillEllipse (bounds);
            break;

        default:
            break;
    }
}

//==============================================================================
void ColouredDrawableButton::stopRepeating()
{
    stopTimer (holdDelayTimer);
    stopTimer (repeatTimer);
}

void ColouredDrawableButton::mouseDown (const juce::MouseEvent& e)
{
    if (autoRepeat.get())
    {
        stopRepeating();
        startTimer (holdDelayTimer, holdDelayMs);
        repeatCount = 0;
    }

    juce::DrawableButton::mouseDown (e);
}

void ColouredDrawableButton::mouseUp (const juce::MouseEvent& e)
{
    // Stopped whatever autoRepeat says now: it may have been switched off during the press.
    stopRepeating();
    juce::DrawableButton::mouseUp (e);
}

void ColouredDrawableButton::timerCallback (int timerId)
{
    if (timerId == holdDelayTimer)
    {
        stopTimer (holdDelayTimer);
        startTimer (repeatTimer, slowRepeatMs);
        return;
    }

    if (timerId == repeatTimer)
    {
        ++repeatCount;

        if (repeatCount > slowRepeats && getTimerInterval (repeatTimer) == slowRepeatMs)
            startTimer (repeatTimer, fastRepeatMs);

        triggerClick();
    }
}

//==============================================================================
void setButtonImagesWithColours (juce::DrawableButton& button,
                                 std::unique_ptr<juce::Drawable> offImage,
                                 std::unique_ptr<juce::Drawable> onImage,
                                 juce::Colour offIconColour,
                                 juce::Colour onIconColour,
                                 juce::Colour downIconColour)
{
    jassert (offImage != nullptr && onImage != nullptr);

    if (offImage == nullptr || onImage == nullptr)
        return;

    const juce::Colour black (0xff000000u);
    auto hasAlpha = [] (juce::Colour c) { return c.getAlpha() != 0; };

    auto down = offImage->createCopy();
    auto disabled = offImage->createCopy();

    if (hasAlpha (downIconColour))
        down->replaceColour (black, downIconColour);

    if (hasAlpha (offIconColour))
    {
        offImage->replaceColour (black, offIconColour);
        disabled->replaceColour (black, offIconColour.withAlpha ((juce::uint8) 0x80));
    }

    auto downOn = onImage->createCopy();
    auto disabledOn = onImage->createCopy();

    if (hasAlpha (onIconColour))
    {
        onImage->replaceColour (black, onIconColour);
        disabledOn->replaceColour (black, onIconColour.withAlpha ((juce::uint8) 0x80));
    }

    if (hasAlpha (downIconColour))
        downOn->replaceColour (black, downIconColour);

    button.setImages (offImage.get(), offImage.get(), down.get(), disabled.get(),
                      onImage.get(), onImage.get(), downOn.get(), disabledOn.get());
}
