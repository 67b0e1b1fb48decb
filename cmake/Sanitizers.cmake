# Sanitizer builds are opt-in (-DVELMARO_SANITIZE=thread|address); CI runs the plain build.
set (VELMARO_SANITIZE "" CACHE STRING "Build with a sanitizer: thread, address (address+undefined), undefined or empty")
# Build folders configured when this was a boolean option hold OFF: that means none.
if (NOT VELMARO_SANITIZE)
    set (VELMARO_SANITIZE "" CACHE STRING "Build with a sanitizer: thread, address (address+undefined), undefined or empty" FORCE)
endif()
set_property (CACHE VELMARO_SANITIZE PROPERTY STRINGS "" thread address undefined)

if (VELMARO_SANITIZE STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (VELMARO_SANITIZE STREQUAL "address" OR VELMARO_SANITIZE STREQUAL "undefined")
    # An undefined-behaviour report ends the process, so the test that caused it fails. A
    # float converted to an integer type it does not fit is undefined too, but GCC's
    # "undefined" leaves that check out (clang's has it): it is named, so that both compilers
    # check the same. The undefined build checks these alone, without the address
    # sanitizer's cost; the tests know it by its definition (tests/support/Sanitizers.h).
    set (velmaro_undefined undefined,float-cast-overflow)
    if (VELMARO_SANITIZE STREQUAL "address")
        set (velmaro_checks address,${velmaro_undefined})
    else()
        set (velmaro_checks ${velmaro_undefined})
        add_compile_definitions (VELMARO_UNDEFINED_SANITIZER=1)
    endif()
    add_compile_options (-fsanitize=${velmaro_checks} -fno-sanitize-recover=${velmaro_undefined} -fno-omit-frame-pointer)
    add_link_options (-fsanitize=${velmaro_checks} -fno-sanitize-recover=${velmaro_undefined})

    # RapidJSON 1.1's reader, a header library instantiated in the files that read JSON,
    # adds to its parse stack's null pointer before the stack's first allocation, in every
    # document; clang reports that as pointer overflow. It is the library's and harmless, so
    # those files go unchecked for that kind alone.
    set_source_files_properties (${CMAKE_SOURCE_DIR}/src/audio/recordings/RecordingLibraryFile.cpp
                                 ${CMAKE_SOURCE_DIR}/src/audio/formats/Mp3SeekTable.cpp
                                 ${CMAKE_SOURCE_DIR}/src/console/streamer/CustomMixStore.cpp
                                 PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)

    # Clang names the header itself, so the check is off for its code wherever it is compiled
    # (a fuzz target that includes it too, whose copy the linker may keep).
    if (CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options (-fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/cmake/ubsan-ignorelist.txt)
    endif()
elseif (NOT VELMARO_SANITIZE STREQUAL "")
    message (FATAL_ERROR "VELMARO_SANITIZE must be thread, address, undefined or empty, not '${VELMARO_SANITIZE}'")
endif()

# Sanitizer instrumentation makes GCC warn where plain builds do not (-Wtsan on fences,
# flow warnings through the added checks), so there warnings stay warnings by default.
if (VELMARO_SANITIZE STREQUAL "")
    option (VELMARO_WERROR "Treat warnings in our own code as errors" ON)
else()
    option (VELMARO_WERROR "Treat warnings in our own code as errors" OFF)
endif()

# Our own targets: every warning on, and each one a defect. JUCE's headers come in as system
# headers (cmake/Juce.cmake); GCC 12 still reports false -Wdangling-pointer warnings from
# inside JUCE's ListenerList at our call sites, so that one is off.
function (velmaro_warnings target)
    target_compile_options (${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers
                            $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>
                            $<$<BOOL:${VELMARO_WERROR}>:-Werror>)
endfunction()
