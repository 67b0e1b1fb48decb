#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <vector>

class Session;

/** The USB microphones' audio setup, over the whole window while shown.
    A stand-in until the overlay is built: it shows its name while its shown value is true. */
class AudioSetupOverlay : public PlaceholderPage
{
public:
    AudioSetupOverlay (Session&, Property<DeviceUID>& /*settingsDevice*/)
        : PlaceholderPage ("AudioSetupOverlay")
    {
        setVisible (false);
        connection = shown.changed.connect ([this] (bool b) { setVisible (b); });
    }

    Property<bool> shown { false };

private:
    sigslot::scoped_connection connection;
};
