#include "console/pads/MixerFadePage.h"

#include "console/pads/ShownPad.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <cmath>

MixerFadePage::MixerFadePage (VlSyncTypes::SoundPads& padArray, Property<int>& selectedPadIndex)
    : pads (padArray),
      description ("While active, all channels will be faded out, when deactivated they will fade in to the\n"
                   "level indicated by the associated fader."),
      // The labels go no further than the pad is given, so they never show a time it does not hold.
      fadeOutValue (0.0f, maximumSeconds, 0.1f, 1),
      fadeInValue (0.0f, maximumSeconds, 0.1f, 1),
      excludeToggle (std::make_unique<DeviceConfigButton>())
{
    DraggableValueLabel::setUpText (fadeOutTitle, juce::translate ("Fade Out"), 20.0f);
    DraggableValueLabel::setUpText (fadeInTitle, juce::translate ("Fade In"), 20.0f);
    DraggableValueLabel::setUpText (fadeOutUnit, juce::translate ("Seconds"), 20.0f);
    DraggableValueLabel::setUpText (fadeInUnit, juce::translate ("Seconds"), 20.0f);
    DraggableValueLabel::setUpText (excludeLabel, {}, 20.0f);

    for (auto* value : { &fadeOutValue, &fadeInValue })
    {
        DraggableValueLabel::setUpText (*value, value->getText(), 40.0f);
        value->setEditable (false, true, false);
        value->addListener (this);
    }

    for (auto* label : { &fadeOutTitle, &fadeInTitle, (juce::Label*) &fadeOutValue, (juce::Label*) &fadeInValue, &fadeOutUnit, &fadeInUnit,
                         &excludeLabel })
        addAndMakeVisible (*label);

    excludeToggle->setActiveColour (getColour (1));
    excludeToggle->setInactiveColour (getColour (0));
    excludeToggle->addListener (this);
    addAndMakeVisible (*excludeToggle);

    icons = { VelmaroResources::createDrawable ("pads/mixer/fade-out.svg"), VelmaroResources::createDrawable ("pads/mixer/fade-in.svg") };
    setDescription (description);

    fadeOutConnection = fadeOutValue.value.changed.connect ([this] (float v) {
        if (currentPad != nullptr)
            secondsChosen (currentPad->padMixerFadeOutSeconds, v);
    });
    fadeInConnection = fadeInValue.value.changed.connect ([this] (float v) {
        if (currentPad != nullptr)
            secondsChosen (currentPad->padMixerFadeInSeconds, v);
    });
    padConnection = selectedPadIndex.changed.connect ([this] (int index) { showPad (index); });
    showPad (selectedPadIndex.get());
}

MixerFadePage::~MixerFadePage()
{
    fadeOutConnection.disconnect();
    fadeInConnection.disconnect();
    padConnection.disconnect();
    releasePad();
}

void MixerFadePage::releasePad()
{
    if (currentPad != nullptr)
    {
        currentPad->padMixerFadeInSeconds.removeListener (this);
        currentPad->padMixerFadeOutSeconds.removeListener (this);
        currentPad->padMixerFadeExcludeHost.removeListener (this);
    }

    currentPad.reset();
}

void MixerFadePage::showPad (int padIndex)
{
    if (! moveToPad (pads, padIndex, currentPad, [this] { releasePad(); }))
        return;

    currentPad->padMixerFadeInSeconds.addListener (this);
    currentPad->padMixerFadeOutSeconds.addListener (this);
    currentPad->padMixerFadeExcludeHost.addListener (this);
    syncPropertyChanged (&currentPad->padMixerFadeInSeconds);
    syncPropertyChanged (&currentPad->padMixerFadeOutSeconds);
    syncPropertyChanged (&currentPad->padMixerFadeExcludeHost);
}

void MixerFadePage::secondsChosen (SyncProperty<float>& seconds, float value)
{
    const auto limited = juce::jlimit (0.0f, maximumSeconds, value);

    if (limited != seconds.getValue())
        seconds.setValue (limited);
}

void MixerFadePage::syncPropertyChanged (SyncPropertyBase<float>* property)
{
    if (currentPad == nullptr)
        return;

    if (property == &currentPad->padMixerFadeOutSeconds)
        fadeOutValue.setValue (property->getValue());
    else if (property == &currentPad->padMixerFadeInSeconds)
        fadeInValue.setValue (property->getValue());
}

void MixerFadePage::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (currentPad == nullptr || property != &currentPad->padMixerFadeExcludeHost)
        return;

    const auto on = property->getValue();
    excludeToggle->setActive (on);
    excludeToggle->repaint();
    // The same words on every console, the streamer's "Exclude Microphone" included.
    excludeToggle->setDescription (on ? juce::translate ("Exclude Host on. Click to turn off.")
                                      : juce::translate ("Exclude Host off. Click to turn on."));

    if (isShowing())
        Announcements::post (*excludeToggle, excludeToggle->getDescription());
}

void MixerFadePage::buttonClicked (juce::Button* button)
{
    if (button == excludeToggle.get() && currentPad != nullptr)
        currentPad->padMixerFadeExcludeHost.toggle();
}

void MixerFadePage::labelTextChanged (juce::Label* label)
{
    if (currentPad == nullptr)
        return;

    auto& seconds = label == &fadeOutValue ? currentPad->padMixerFadeOutSeconds : currentPad->padMixerFadeInSeconds;
    auto& value = label == &fadeOutValue ? fadeOutValue : fadeInValue;

    if (const auto typed = value.acceptTypedText (seconds.getValue()))
        seconds.setValue (*typed);
}

void MixerFadePage::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto rest = juce::Rectangle<int> (0, 0, w, h);
    textArea = rest.removeFromTop (76);

    const auto band = rest.removeFromTop (112);
    const auto bandHeight = band.getHeight();
    const auto x0 = (w - 481) / 2;
    const auto aw = w - 2 * x0;
    const auto cl = std::min (aw, 169);
    const auto cr = std::min (aw - cl, 169);
    const auto xr = x0 + aw - cr;
    const auto gap = aw - cl - cr;

    const auto unitHeight = std::max (0, bandHeight - 89);
    fadeOutUnit.setBounds (x0, 76 + 89, cl, unitHeight);
    fadeInUnit.setBounds (xr, 76 + 89, cr, unitHeight);

    const auto boxHeight = bandHeight - unitHeight;
    fadeOutOutline.clear();
    fadeOutOutline.addRoundedRectangle ((float) (x0 + 4), 80.0f, (float) std::max (0, cl - 8), (float) std::max (0, boxHeight - 8), 8.0f);
    fadeInOutline.clear();
    fadeInOutline.addRoundedRectangle ((float) (xr + 4), 80.0f, (float) std::max (0, cr - 8), (float) std::max (0, boxHeight - 8), 8.0f);

    const auto titleHeight = std::min (boxHeight, boxHeight / 3 + 10);
    fadeOutTitle.setBounds (x0, 76, cl, titleHeight);
    fadeInTitle.setBounds (xr, 76, cr, titleHeight);

    const auto valueHeight = std::min (40, boxHeight - titleHeight);
    const auto textWidth = (int) std::ceil (fadeOutValue.getFont().getStringWidthFloat ("000"));
    const auto v = (cl - textWidth) / 2;
    fadeOutValue.setBounds (x0 + v, 76 + titleHeight, std::max (0, cl - 2 * v), valueHeight);
    fadeInValue.setBounds (xr + v, 76 + titleHeight, std::max (0, cr - 2 * v), valueHeight);

    const auto iconY = 76 + std::min (89, bandHeight) / 2 - 14;
    iconBounds[0] = { x0 + cl + gap / 2 - gap / 4 - 26, iconY, 52, 28 };
    iconBounds[1] = { x0 + cl + gap / 2 + gap / 4 - 26, iconY, 52, 28 };

    rest.removeFromTop (30);
    const auto toggleRow = rest.removeFromTop (66);
    const auto tx = (w - 66) / 2;
    excludeToggle->setBounds (tx, toggleRow.getY(), w - 2 * tx, toggleRow.getHeight());

    rest.removeFromTop (10);
    excludeLabel.setBounds (rest.removeFromTop (32));
}

void MixerFadePage::paint (juce::Graphics& g)
{
    g.setColour (getColour (70));
    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.strokePath (fadeOutOutline, stroke);
    g.strokePath (fadeInOutline, stroke);

    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i] != nullptr)
            icons[i]->drawWithin (g, iconBounds[i].toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setFont (getFontWithPointHeight (14.0f, false));
    g.setColour (getColour (64));
    g.drawFittedText (description, textArea, juce::Justification::centred, 2, 0.0f);
}

//==============================================================================
MixerFadePageVLT2Brisa::MixerFadePageVLT2Brisa (VlSyncTypes::SoundPads& p, Property<int>& selected) : MixerFadePage (p, selected)
{
    excludeLabel.setText (juce::translate ("Exclude Host"), juce::dontSendNotification);
}

MixerFadePagePlektra::MixerFadePagePlektra (VlSyncTypes::SoundPads& p, Property<int>& selected) : MixerFadePage (p, selected)
{
    excludeLabel.setText (juce::translate ("Exclude Microphone"), juce::dontSendNotification);
}
