#include "app/shell/DeviceOverlays.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

NoDevicesOverlay::NoDevicesOverlay()
    : icon (VelmaroResources::createDrawable ("shell/no-device.svg"))
{
    if (icon != nullptr)
        icon->replaceColour (getColour (0), juce::Colour (0xffeaeaea));

    setOpaque (true);
    setInterceptsMouseClicks (true, false);
}

void NoDevicesOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    g.fillAll (getColour (32));

    // Fixed positions: the picture and the text stay put whatever the window's height.
    if (icon != nullptr)
        icon->drawWithin (g, { (float) (w - 202) * 0.5f, 188.0f, 202.0f, 201.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText (juce::translate ("NO_DEVICE_CONNECTED"), 0, 431, w, 21, juce::Justification::centred, true);
}

//==============================================================================
SyncingOverlay::SyncingOverlay()
{
    button.onClick = [this] {
        if (failureText.get().isNotEmpty())
            retryRequested();
    };
    addAndMakeVisible (button);

    label.setFont (getFontWithPointHeight (20.0f, false));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);

    connections.emplace_back (shown.changed.connect ([this] (bool b) { onShownChanged (b); }));
    connections.emplace_back (failureText.changed.connect ([this] (const juce::String& t) { onFailureTextChanged (t); }));
    onFailureTextChanged ({});
}

void SyncingOverlay::onShownChanged (bool b)
{
    if (failureText.get().isNotEmpty())
        failureText.set ({});

    setVisible (b);
}

void SyncingOverlay::onFailureTextChanged (const juce::String& text)
{
    if (text.isNotEmpty())
    {
        auto retry = VelmaroResources::createDrawable ("shell/retry.svg");

        if (retry != nullptr)
            retry->replaceColour (juce::Colours::black, juce::Colours::white);

        button.setImages (retry.get());
        button.removeColour (juce::TextButton::buttonColourId);
    }
    else
    {
        // While it synchronises the picture is a sign, not a button: no plate behind it.
        auto picture = VelmaroResources::createDrawable ("shell/syncing.svg");
        button.setImages (picture.get());
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    }

    label.setText (text, juce::dontSendNotification);
    label.setVisible (text.isNotEmpty());
    repaint();
}

void SyncingOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (juce::Colour (0xcc000000));
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (40.0f, false));

    const auto y = juce::jmin (h, 200);
    const auto titleHeight = juce::jmin (h - y, 50);
    const auto title = failureText.get().isEmpty() ? "SYNCHRONIZING DEVICE" : "SYNC FAILURE. RETRY?";
    g.drawText (juce::translate (title), 0, y, w, titleHeight, juce::Justification::centred, true);
}

void SyncingOverlay::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto top = juce::jmin (h, 225);
    const auto gap1 = juce::jmin (h - top, 30);
    auto rest = h - top - gap1;

    const auto labelHeight = juce::jmin (rest, 20);
    label.setBounds (0, top + gap1, w, labelHeight);
    rest -= labelHeight;

    const auto gap2 = juce::jmin (rest, 20);
    rest -= gap2;

    // The button sits at the top of what remains, moved up by half of what is missing.
    button.setBounds ((w - 80) / 2, top + gap1 + labelHeight + gap2 + (juce::jmin (rest, 80) - 80) / 2, 80, 80);
}
