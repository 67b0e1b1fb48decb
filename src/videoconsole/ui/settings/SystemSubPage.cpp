#include "videoconsole/ui/settings/SystemSubPage.h"

SystemSubPage::SystemSubPage (const VideoConsoleHandle& s) : console (s), current (s.info())
{
    setVisible (false);
    shownConnection = shown.changed.connect ([this] (bool v) { shownChanged (v); });
}

SystemSubPage::~SystemSubPage() = default;

void SystemSubPage::stopFollowing()
{
    shownConnection.disconnect();

    if (identityConnection.connected())
    {
        identityConnection.disconnect();
        deviceChanged (noDeviceUID);
    }

    setVisible (false);
}

void SystemSubPage::shownChanged (bool isShown)
{
    identityConnection.disconnect();
    auto uid = noDeviceUID;

    if (isShown)
    {
        // The current model has moved to another console's by the time this is heard.
        identityConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
        uid = console.key();
    }

    deviceChanged (uid);
    setVisible (isShown);
}
