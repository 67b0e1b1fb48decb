#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class QuenlorInfo;

/** A sub-page of the system settings that its container switches through `shown`: while it
    is set the page hears each move of the window's current-console model (`current`) to
    another console (deviceChanged with the key it names now), and when it is cleared the page
    gets the null identity, so that it runs no timer, and hides. What the page shows of the
    console it reads from `current`, bound once. Message thread. */
class SystemSubPage : public juce::Component
{
public:
    SystemSubPage (const VideoConsoleHandle&);
    ~SystemSubPage() override;

    /** Set by the container only. */
    Property<bool> shown { false };

protected:
    /** With the null identity: stop timers and drop what follows the identity. */
    virtual void deviceChanged (DeviceUID uid) = 0;

    /** Stops following; a derived page calls it first in its destructor, while its own
        deviceChanged can still run. */
    void stopFollowing();

    VideoConsoleHandle console;
    /** The window's current-console model: a page binds to it once. */
    QuenlorInfo& current;

private:
    void shownChanged (bool isShown);

    sigslot::scoped_connection shownConnection, identityConnection;

    JUCE_DECLARE_NON_COPYABLE (SystemSubPage)
};
