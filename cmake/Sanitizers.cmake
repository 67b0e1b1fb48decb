# Sanitizer builds are opt-in (-DVELMARO_SANITIZE=thread|address); CI runs the plain build.
set (VELMARO_SANITIZE "" CACHE STRING "Build with a sanitizer: thread, address (address+undefined) or empty")
# Build folders configured when this was a boolean option hold OFF: that means none.
if (NOT VELMARO_SANITIZE)
    set (VELMARO_SANITIZE "" CACHE STRING "Build with a sanitizer: thread, address (address+undefined) or empty" FORCE)
endif()
set_property (CACHE VELMARO_SANITIZE PROPERTY STRINGS "" thread address)

if (VELMARO_SANITIZE STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (VELMARO_SANITIZE STREQUAL "address")
    add_compile_options (-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options (-fsanitize=address,undefined)
elseif (NOT VELMARO_SANITIZE STREQUAL "")
    message (FATAL_ERROR "VELMARO_SANITIZE must be thread, address or empty, not '${VELMARO_SANITIZE}'")
endif()

function (velmaro_warnings target)
    # JUCE's own headers trip GCC 12's -Wdangling-pointer inside ListenerList; everything else is ours.
    target_compile_options (${target} PRIVATE -Wall -Wextra -Wno-dangling-pointer -Wno-missing-field-initializers)
endfunction()
