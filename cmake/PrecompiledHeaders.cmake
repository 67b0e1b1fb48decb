# Precompiled headers: the JUCE modules most of our files include and the core layer, parsed
# once per target instead of once per file. A file compiles as if it included them first, so
# a missing include can go unnoticed here; the include check and review catch those.
# Off by default: measured on the loaded build machine with RelWithDebInfo (GCC 12, a 340 MB
# precompiled header), files that need few JUCE modules compiled slower with it and UI files
# no faster. Turn it on with -DVELMARO_PCH=ON to measure again on an idle machine.
option (VELMARO_PCH "Precompile the JUCE and core headers" OFF)

set (VELMARO_PCH_HEADERS
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_formats/juce_audio_formats.h>
    ${CMAKE_SOURCE_DIR}/src/core/sigslot/signal.hpp
    ${CMAKE_SOURCE_DIR}/src/core/Property_Base.h
    ${CMAKE_SOURCE_DIR}/src/core/FirmwareVersion.h
    ${CMAKE_SOURCE_DIR}/src/core/DevicePresence.h)

function (velmaro_precompile target)
    if (VELMARO_PCH)
        target_precompile_headers (${target} PRIVATE ${VELMARO_PCH_HEADERS} ${ARGN})
    endif()
endfunction()
