#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

/** Spoken announcements for assistive technology.

    Every page posts its announcements here rather than to JUCE directly: the presenter in
    place decides where they go. The default hands them to the component's accessibility
    handler (JUCE's postAnnouncement, which some platforms ignore); tests put in one that
    records them. Message thread only. */
namespace Announcements
{
    using Presenter = std::function<void (juce::Component& source, const juce::String& text)>;

    /** Announces the text on behalf of the component, at medium priority. The text is
        posted as given: callers translate it first. */
    void post (juce::Component& source, const juce::String& text);

    /** Installs a presenter (an empty one restores the default); returns the previous one. */
    Presenter setPresenter (Presenter presenter);
}
