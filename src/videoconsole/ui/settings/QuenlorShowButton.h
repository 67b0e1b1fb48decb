#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class Session;

/** The show tile: the current show's logo and name; a click opens the show window.
    A stand-in until the tile is built: it shows its name, at the tile's size, and follows no
    device. */
class QuenlorShowButton : public PlaceholderPage
{
public:
    QuenlorShowButton (Session&, Property<DeviceUID>& /*deviceUID*/, Property<bool>& /*windowOpen*/,
                       Property<juce::String>& /*busyText*/, juce::Font /*nameFont*/)
        : PlaceholderPage ("QuenlorShowButton", 55)
    {
        setSize (165, 55);
    }
};
