#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The identifiers of the console tree: every node type and property name that the
    application binds, or that the console's tree is known to hold. Each constant is named by
    its own text, so a binding reads `ConsoleIds::faderLevel`; tree names are never written as
    literals anywhere else.

    The constants are inline variables, so they are built before anything in a file that
    includes this header can use them, and they live until exit. */
namespace ConsoleIds
{
#define DECLARE_ID(name) inline const juce::Identifier name { #name };
#include "model/ConsoleIds.def"
#undef DECLARE_ID

    /** Every constant above, in the order of the list. */
    inline const auto all = std::to_array<const juce::Identifier*> ({
#define DECLARE_ID(name) &name,
#include "model/ConsoleIds.def"
#undef DECLARE_ID
    });
}
