#pragma once

#include "core/Property_Base.h"

#include <deque>

namespace SIPUtils
{
    /** The pages of the calling window. The numbers live only inside the application; they
        are never stored or sent. */
    enum class SIPConfigNav : int
    {
        Home = 0,
        MakeACall = 3,
        EnterCode = 4,
        BookEntry = 5,
        DeleteEntryWarning = 6,
        CallAddress = 7,
        IncomingCall = 8,
        IncomingSlotAssign = 9,
        FaderAssign = 10,
        ReplaceSlot = 11,
        Hosting = 13
    };

    /** The calling window's page stack, shared by the shell, the window and every page; the
        top is the last element. It is changed only by copying, editing and setting the copy,
        so every listener sees one change. */
    using SIPConfigNavigation = Property<std::deque<SIPConfigNav>>;

    /** The stack becomes [Home]; nothing is emitted when it already is. */
    void resetSipConfigNavigation (SIPConfigNavigation& navigation);

    /** Home resets the stack; any other page is appended, even when it is already on top. */
    void pushSipConfigPage (SIPConfigNavigation& navigation, SIPConfigNav page);

    /** Removes the top page (which may leave the stack empty); an empty stack becomes [Home]. */
    void popSipConfigPage (SIPConfigNavigation& navigation);
}
