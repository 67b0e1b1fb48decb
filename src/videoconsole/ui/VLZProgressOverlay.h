#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The video console's progress over the whole window while the engine is busy. A stand-in
    until the overlay is built: it shows its name and message while shown. */
class VLZProgressOverlay : public PlaceholderPage
{
public:
    VLZProgressOverlay() : PlaceholderPage ("VLZProgressOverlay")
    {
        setVisible (false);
        connections.emplace_back (shown.changed.connect ([this] (bool b) { setVisible (b); }));
        connections.emplace_back (message.changed.connect ([this] (const juce::String& text) { setTitle (text); }));
    }

    Property<bool> shown { false };
    /** The second state flag of the overlay. */
    Property<bool> secondState { false };
    Property<juce::String> message;
    /** -1 is indeterminate. */
    Property<float> progress { -1.0f };

private:
    std::vector<sigslot::scoped_connection> connections;
};
