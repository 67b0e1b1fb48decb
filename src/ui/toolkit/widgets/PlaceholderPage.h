#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for a page or window that is not built yet: it fills its area and shows the
    name of the class it stands for, so that the shell around it can be laid out, driven and
    looked at. A page replaces its stand-in by taking over the stand-in's header with the same
    class name, constructor and members. Message thread. */
class PlaceholderPage : public juce::Component
{
public:
    explicit PlaceholderPage (juce::String pageName, int initialHeight = 0);

    const juce::String& getPageName() const noexcept { return pageName; }

    void paint (juce::Graphics&) override;

private:
    juce::String pageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderPage)
};

/** Stands in for a desktop window that is not built yet: its name and a "Close" button. The
    owner shows it on the desktop and sets its open flag; closing clears the flag, and a cleared
    flag takes the window off the desktop. */
class PlaceholderWindow : public PlaceholderPage
{
public:
    explicit PlaceholderWindow (juce::String windowName);
    ~PlaceholderWindow() override;

    juce::TextButton& getCloseButton() noexcept { return closeButton; }

protected:
    /** Ties the window to its open flag; called once the flag exists, from the subclass. */
    void followOpenFlag (Property<bool>& openFlag);

public:
    void resized() override;

private:
    juce::TextButton closeButton;
    sigslot::scoped_connection openConnection;
};

/** Stands in for a pop-up window of a page that is not built yet: a child of the main
    component, shown and hidden through its show signal. */
class PlaceholderPopup : public PlaceholderPage
{
public:
    explicit PlaceholderPopup (juce::String popupName);

    /** true shows the window, false hides it. */
    sigslot::signal_st<bool> showSignal;

private:
    sigslot::scoped_connection showConnection;
};
