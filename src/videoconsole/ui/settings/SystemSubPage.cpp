#include "videoconsole/ui/settings/SystemSubPage.h"

SystemSubPage::SystemSubPage (const VideoConsoleHandle& s) : console (s), current (s.info()), deviceUID (s.followed())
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
        identityConnection = deviceUID.changed.connect ([this] (DeviceUID u) { deviceChanged (u); });
        uid = deviceUID.get();
    }

    deviceChanged (uid);
    setVisible (isShown);
}
