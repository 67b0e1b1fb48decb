#include "ui/toolkit/widgets/Announcements.h"

namespace Announcements
{
    namespace
    {
        void postToAccessibilityHandler (juce::Component& source, const juce::String& text)
        {
            if (auto* handler = source.getAccessibilityHandler())
                handler->postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
        }

        Presenter& currentPresenter()
        {
            static Presenter presenter;
            return presenter;
        }
    }

    void post (juce::Component& source, const juce::String& text)
    {
        if (auto& presenter = currentPresenter())
            presenter (source, text);
        else
            postToAccessibilityHandler (source, text);
    }

    Presenter setPresenter (Presenter presenter)
    {
        return std::exchange (currentPresenter(), std::move (presenter));
    }
}
