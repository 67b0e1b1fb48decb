#include "app/shell/PopUpHost.h"

#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/FillComponent.h"

#include <algorithm>

PopUpHost::PopUpHost (juce::Component& coveredComponent, Property<bool>& dimmedFlag)
    : covered (coveredComponent),
      dimmed (dimmedFlag)
{
}

PopUpHost::~PopUpHost()
{
    connections.clear();

    for (auto& entry : entries)
        if (entry.area != Area::desktop)
            covered.removeChildComponent (entry.component.get());

    while (! entries.empty())
        entries.pop_back();
}

void PopUpHost::adopt (std::unique_ptr<juce::Component> component, Key key, void* typed, Area area, std::function<void()> close)
{
    jassert (find (key) == nullptr);
    auto& entry = entries.emplace_back (Entry { std::move (component), key, typed, area, std::move (close) });

    if (area == Area::desktop)
        return;

    covered.addChildComponent (*entry.component);
    place (entry);
}

void* PopUpHost::find (Key key) const
{
    const auto found = std::find_if (entries.begin(), entries.end(), [key] (const Entry& e) { return e.key == key; });
    return found != entries.end() ? found->typed : nullptr;
}

FillComponent& PopUpHost::addDimmer()
{
    auto& added = add (std::make_unique<FillComponent> (getColour (0).withAlpha ((juce::uint8) 0x99), FillComponent::rectangle, 0.0f),
                       Area::window);
    dimmer = &added;
    connections.emplace_back (dimmed.changed.connect ([&added] (bool b) { added.setVisible (b); }));
    added.setVisible (dimmed.get());
    return added;
}

FillComponent& PopUpHost::getDimmer() const
{
    jassert (dimmer != nullptr);
    return *dimmer;
}

void PopUpHost::dimWhileOpen (Property<bool>& open)
{
    connections.emplace_back (open.changed.connect ([this] (bool isOpen) { dimmed.set (isOpen); }));
}

void PopUpHost::showOnDesktop (juce::Component& window, Property<bool>& open)
{
    if (! (window.isOnDesktop() && window.isVisible()))
    {
        window.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        window.setAlwaysOnTop (true);
        window.setCentrePosition (covered.getScreenBounds().getCentre());
        window.setVisible (true);
    }

    window.toFront (true);
    open.set (true);
}

void PopUpHost::layOut (juce::Rectangle<int> wholeArea, juce::Rectangle<int> pageAreaToUse)
{
    whole = wholeArea;
    pageArea = pageAreaToUse;

    for (auto& entry : entries)
        place (entry);
}

void PopUpHost::place (Entry& entry) const
{
    if (entry.area == Area::window)
        entry.component->setBounds (whole);
    else if (entry.area == Area::pageArea)
        entry.component->setBounds (pageArea);
}

void PopUpHost::closeForNewSelection()
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->close && entry->component->isVisible())
            entry->close();
}
