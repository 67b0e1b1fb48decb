#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleTypes.h"

#include <juce_core/juce_core.h>

#include <tuple>

/** The state all three console kinds share, held once: a console model works on the record
    it is built on (its slot's, which the pages read and write, or its own when it is built
    without one), so a page and the model see the very same properties. */
struct ConsoleState
{
    ConsoleState() = default;

    /** The console is the device selected in the application. */
    Property<bool> attached { false };
    /** The console's whole tree has arrived after attaching; cleared on detaching and while
        the mirror is out of step with the console. The session's connection test reads it. */
    Property<bool> synchronised { false };
    Property<TransferModeType> transferMode { transferModeNone };
    /** The console's storage folder on this computer while it is mounted (empty otherwise):
        the folder under which the console's pad sounds are reached. */
    Property<juce::String> mountedVolumePath;
    Property<OutputMultiModeType> outputMultiMode { outputMultiOff };
    /** The console's second-USB hosting value (from the tree only). */
    Property<int> usbHostOnUsb2 { 0 };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.attached, s.synchronised, s.transferMode, s.mountedVolumePath, s.outputMultiMode, s.usbHostOnUsb2);
    }

    ConsoleState (const ConsoleState&) = delete;
    ConsoleState& operator= (const ConsoleState&) = delete;
};

static_assert (RecordMembers::listsEveryMember<ConsoleState>());
