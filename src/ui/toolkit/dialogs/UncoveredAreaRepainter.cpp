#include "ui/toolkit/dialogs/UncoveredAreaRepainter.h"

#include <algorithm>

namespace
{
    // The windows on the screen now, with where they are.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> shownWindows()
    {
        std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> shown;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = desktop.getComponent (i); w != nullptr && w->isVisible() && w->isOnDesktop())
                shown.emplace_back (w, w->getScreenBounds());

        return shown;
    }
}

UncoveredAreaRepainter::UncoveredAreaRepainter()
{
    check();
    startTimer (intervalMs);
}

UncoveredAreaRepainter::~UncoveredAreaRepainter()
{
    stopTimer();
}

void UncoveredAreaRepainter::check()
{
    const auto now = shownWindows();
    juce::RectangleList<int> uncovered;

    for (const auto& before : seen)
    {
        const auto still = std::find_if (now.begin(), now.end(), [&before] (const auto& w) { return w.first == before.window.getComponent(); });

        // Gone, hidden or moved: the area it left, less what it covers now.
        if (still == now.end())
            uncovered.add (before.bounds);
        else if (still->second != before.bounds)
        {
            juce::RectangleList<int> left (before.bounds);
            left.subtract (still->second);
            uncovered.add (left);
        }
    }

    if (! uncovered.isEmpty())
        for (const auto& [window, bounds] : now)
            for (const auto& area : uncovered)
                if (const auto part = area.getIntersection (bounds); ! part.isEmpty())
                    window->repaint (window->getLocalArea (nullptr, part));

    seen.clear();

    for (const auto& [window, bounds] : now)
        seen.push_back ({ window, bounds });
}
