#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class ApplicationSettings;
class Session;

/** The video console's settings page (kind 32), filling the settings container.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorSettings : public PlaceholderPage
{
public:
    explicit QuenlorSettings (Session&, Property<int>& /*videoUiMode*/, Property<juce::String>& /*busyText*/, ApplicationSettings&,
                              Property<unsigned char>& /*noticesRequested*/)
        : PlaceholderPage ("QuenlorSettings", 0)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
