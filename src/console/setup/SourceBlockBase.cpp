#include "console/setup/SourceBlockBase.h"

#include "ui/toolkit/widgets/InputGainSetup.h"

SourceBlockBase::SourceBlockBase()
    : gainSetup (std::make_unique<InputGainSetup>())
{
}

SourceBlockBase::~SourceBlockBase() = default;

void SourceBlockBase::connectGainButtons()
{
    gainConnections.emplace_back (gainSetup->decreaseRequested.connect ([this] { stepGain (-1); }));
    gainConnections.emplace_back (gainSetup->increaseRequested.connect ([this] { stepGain (1); }));
}

void SourceBlockBase::setGainDisplay (int level, int minimum, int maximum)
{
    gainSetup->gain.set (juce::jlimit (minimum, maximum, level));

    // A display that shows 0 is always redrawn, even when 0 did not change.
    if (gainSetup->gain.get() == 0)
        gainSetup->gain.forceSet (0);
}

void SourceBlockBase::stepClamped (Property<int>& value, int delta, int min, int max)
{
    const auto shown = juce::jlimit (min, max, value.get());
    const auto next = juce::jlimit (min, max, shown + delta);

    if (next != shown)
        value.set (next);
}

void SourceBlockBase::resized()
{
    auto area = getLocalBounds();
    area.removeFromBottom (juce::jmin (area.getHeight(), 6));
    buttonRow = area.removeFromBottom (juce::jmin (area.getHeight(), 39));
    area.removeFromBottom (juce::jmin (area.getHeight(), 11));
    gainArea = area.removeFromBottom (juce::jmin (area.getHeight(), 100));
    topArea = area;
}
