#include "console/setup/TransmitterIndicators.h"

int transmitterSignalElements (float level) noexcept
{
    if (level == 0.0f)
        return 0;

    return level < 0.25f ? 1 : level < 0.5f ? 2
                         : level < 0.75f    ? 3
                                            : 4;
}

juce::Path transmitterBatteryOutline (float x, float y, float w, float h)
{
    juce::Path p;
    p.startNewSubPath (x, y + h);
    p.lineTo (x, y);
    p.lineTo (x + w - 2.0f, y);
    p.lineTo (x + w - 2.0f, y + 0.25f * h);
    p.lineTo (x + w, y + 0.25f * h);
    p.lineTo (x + w, y + 0.75f * h);
    p.lineTo (x + w - 2.0f, y + 0.75f * h);
    p.lineTo (x + w - 2.0f, y + h);
    p.closeSubPath();
    return p;
}

TransmitterPulse::TransmitterPulse (juce::Component& ownerToRepaint) : owner (ownerToRepaint) {}

TransmitterPulse::~TransmitterPulse() { stopTimer(); }

void TransmitterPulse::show (bool pairing, bool connected, juce::Drawable* iconToShow)
{
    if (pairing)
    {
        icon = iconToShow;
        alpha = 0.0f;
        startTimer (intervalMs);
        step();
        return;
    }

    stopTimer();
    icon = connected ? nullptr : iconToShow;

    if (! connected)
        alpha = 0.5f;

    owner.repaint();
}

void TransmitterPulse::step()
{
    alpha += 0.25f;

    if (alpha >= 1.0f)
        alpha = 0.0f;

    owner.repaint();
}

void TransmitterPulse::timerCallback() { step(); }
