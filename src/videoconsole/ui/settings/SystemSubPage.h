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

/** One asynchronous message box over a page (no title, no icon type, the page's own
    look-and-feel makes it); the callback gets 1 for the last of two buttons. The page can
    close the box it opened, and only that one. */
class PageMessageBox
{
public:
    PageMessageBox() = default;
    /** Closes the box, if still open, with the result 0. */
    ~PageMessageBox();

    void show (juce::Component& associated, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)> onResult);

    /** Closes the box with the result 0 ("Cancel"), if it is open. */
    void dismiss();

    bool isOpen() const { return box != nullptr; }
    juce::AlertWindow* get() const { return box.getComponent(); }

private:
    juce::Component::SafePointer<juce::AlertWindow> box;

    JUCE_DECLARE_NON_COPYABLE (PageMessageBox)
};
