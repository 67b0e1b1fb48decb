#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class ApplicationSettings;
class OutputDeviceWatcher;

/** The application's own settings, over the right-hand area while the engine's
    appSettingsVisible is set. A stand-in until the page is built: it shows its name. */
class AppSettings : public PlaceholderPage
{
public:
    AppSettings (ApplicationSettings&, OutputDeviceWatcher&, sigslot::signal_st<>& /*restartSignal*/,
                 sigslot::signal_st<>& /*firmwareUpdateRequested*/, sigslot::signal_st<>& /*factoryResetRequested*/)
        : PlaceholderPage ("AppSettings")
    {
        setVisible (false);
    }
};
