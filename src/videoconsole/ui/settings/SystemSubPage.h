#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A sub-page of the system settings that its container switches through `shown`: while it
    is set the page follows the selected console (deviceChanged with each identity), and when
    it is cleared the page gets the null identity, so that it holds no connection to a
    console's model and runs no timer, and hides. Message thread. */
class SystemSubPage : public juce::Component
{
public:
    SystemSubPage (const VideoConsoleHandle&);
    ~SystemSubPage() override;

    /** Set by the container only. */
    Property<bool> shown { false };

protected:
    /** With the null identity: stop timers and drop the model's connections. */
    virtual void deviceChanged (DeviceUID uid) = 0;

    /** Stops following; a derived page calls it first in its destructor, while its own
        deviceChanged can still run. */
    void stopFollowing();

    VideoConsoleHandle console;
    Property<DeviceUID>& deviceUID;

private:
    void shownChanged (bool isShown);

    sigslot::scoped_connection shownConnection, identityConnection;

    JUCE_DECLARE_NON_COPYABLE (SystemSubPage)
};
