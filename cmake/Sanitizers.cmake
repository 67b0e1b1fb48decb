# Sanitizer builds are opt-in (-DVELMARO_SANITIZE=thread|address); CI runs the plain build.
set (VELMARO_SANITIZE "" CACHE STRING "thread, address or empty")

if (VELMARO_SANITIZE STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (VELMARO_SANITIZE STREQUAL "address")
    add_compile_options (-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options (-fsanitize=address,undefined)
endif()

function (velmaro_warnings target)
    # JUCE's own headers trip GCC 12's -Wdangling-pointer inside ListenerList; everything else is ours.
    target_compile_options (${target} PRIVATE -Wall -Wextra -Wno-dangling-pointer -Wno-missing-field-initializers)
endfunction()
