#include "console/pads/VoiceEffectFace.h"

#include "ui/toolkit/fonts/FontFactory.h"

#include <cmath>

void VoiceEffectFace::bind (std::shared_ptr<VlSyncEffects::EffectsParameters<0>> set)
{
    releaseControls();
    parameters = std::move (set);

    if (parameters != nullptr)
        bindTo (*parameters);
}

void VoiceEffectFace::switchOff (SyncProperty<bool>& first, SyncProperty<bool>& second)
{
    for (auto* p : { &first, &second })
        if (p->getValue())
            p->setValueNow (false);
}

void VoiceEffectFace::setUpLabel (juce::Label& label, const juce::String& text, float pointHeight, bool bold, juce::Colour colour,
                                  juce::Justification justification)
{
    label.setOpaque (false);
    label.setEditable (false, false, false);
    label.setAccessible (false);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (getFontWithPointHeight (pointHeight, bold));
    // The boxes are sized to the text itself: the default border would leave no room for it.
    label.setBorderSize ({});
    label.setJustificationType (justification);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
}

juce::Rectangle<int> VoiceEffectFace::textSize (const juce::Label& label, int extraWidth, int extraHeight)
{
    const auto font = label.getFont();
    return { (int) std::ceil (font.getStringWidthFloat (label.getText())) + extraWidth, (int) font.getHeight() + extraHeight };
}
