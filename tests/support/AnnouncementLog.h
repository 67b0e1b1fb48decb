#pragma once

#include "ui/toolkit/widgets/Announcements.h"

namespace testsupport
{
    /** Records announcements instead of handing them to the platform, for as long as it lives. */
    struct AnnouncementLog
    {
        AnnouncementLog()
        {
            previous = Announcements::setPresenter ([this] (juce::Component&, const juce::String& text) { texts.add (text); });
        }
        ~AnnouncementLog() { Announcements::setPresenter (previous); }

        juce::StringArray texts;
        Announcements::Presenter previous;
    };
}
