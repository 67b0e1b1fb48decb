#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

/** A stand-in for a settings sub-page that its container switches on and off through `shown`
    instead of its visibility: it is visible exactly while `shown` is true. */
class ShownPlaceholderPage : public PlaceholderPage
{
public:
    explicit ShownPlaceholderPage (juce::String name) : PlaceholderPage (std::move (name))
    {
        setVisible (false);
        shownConnection = shown.changed.connect ([this] (bool s) { setVisible (s); });
    }

    /** Set by the container only. */
    Property<bool> shown { false };

private:
    sigslot::scoped_connection shownConnection;
};
