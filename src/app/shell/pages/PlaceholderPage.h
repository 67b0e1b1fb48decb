#pragma once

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
