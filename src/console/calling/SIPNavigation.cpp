#include "console/calling/SIPNavigation.h"

namespace SIPUtils
{
    void resetSipConfigNavigation (SIPConfigNavigation& navigation)
    {
        navigation.set ({ SIPConfigNav::Home });
    }

    void pushSipConfigPage (SIPConfigNavigation& navigation, SIPConfigNav page)
    {
        if (page == SIPConfigNav::Home)
        {
            resetSipConfigNavigation (navigation);
            return;
        }

        auto pages = navigation.get();
        pages.push_back (page);
        navigation.set (pages);
    }

    void popSipConfigPage (SIPConfigNavigation& navigation)
    {
        auto pages = navigation.get();

        if (pages.empty())
        {
            resetSipConfigNavigation (navigation);
            return;
        }

        pages.pop_back();
        navigation.set (pages);
    }
}
