# What keeps a cold build cheap enough for CI on two cores (scripts/build-cost measures it).
#
# Unity builds: most of a file's compile time is parsing JUCE's headers, so each of our
# targets compiles its files in batches, one translation unit per batch. A batch holds files of
# one subsystem only (the first folder under src/ or tests/, in name order, at most
# VELMARO_UNITY_BATCH_SIZE a batch), so a file added to one subsystem never moves the files of
# another into new company. The code is kept unity-safe: no two files of a subsystem give a
# file-local name twice, and no file-scope "using namespace". A file that cannot stand beside
# others sets SKIP_UNITY_BUILD_INCLUSION.
option (VELMARO_UNITY "Compile each target's files in batches (unity build)" ON)
set (VELMARO_UNITY_BATCH_SIZE 16 CACHE STRING "Files per translation unit in a unity build")

function (velmaro_unity target)
    if (NOT VELMARO_UNITY)
        return()
    endif()

    set_target_properties (${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # GCC warns when a class outside the main file (as every file of a batch is) uses a
    # file-local type, a guard meant for headers; a test fixture in an unnamed namespace
    # is no such case.
    target_compile_options (${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)

    get_target_property (sources ${target} SOURCES)
    list (FILTER sources INCLUDE REGEX "\\.cpp$")
    list (SORT sources)
    set (previous "")
    set (count 0)
    set (batch 0)

    foreach (source IN LISTS sources)
        file (RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        # src/<subsystem>/..., tests/<subsystem>/...; anything else (bench/, generated files)
        # is a subsystem of its own by its first folder.
        string (REGEX MATCH "^(src|tests)/[^/]+/|^[^/]+/" subsystem "${relative}")
        if (subsystem STREQUAL "" OR relative MATCHES "^\\.\\.")
            continue()
        endif()

        if (NOT subsystem STREQUAL previous)
            set (previous "${subsystem}")
            set (count 0)
            set (batch 0)
        elseif (count EQUAL VELMARO_UNITY_BATCH_SIZE)
            set (count 0)
            math (EXPR batch "${batch} + 1")
        endif()

        string (MAKE_C_IDENTIFIER "${target}_${subsystem}${batch}" group)
        set_source_files_properties (${source} PROPERTIES UNITY_GROUP ${group})
        math (EXPR count "${count} + 1")
    endforeach()
endfunction()

# Debug information is a large part of compiling and most of linking. Line tables (-g1) keep
# backtraces, sanitizer reports and profiles with files and lines; a developer who steps
# through variables asks for full with -DVELMARO_DEBUG_INFO=full.
set (VELMARO_DEBUG_INFO lines CACHE STRING "Debug information of RelWithDebInfo builds: full, lines or none")
set_property (CACHE VELMARO_DEBUG_INFO PROPERTY STRINGS full lines none)
if (VELMARO_DEBUG_INFO STREQUAL "lines")
    set (velmaro_debug_flag -g1)
elseif (VELMARO_DEBUG_INFO STREQUAL "none")
    set (velmaro_debug_flag -g0)
elseif (VELMARO_DEBUG_INFO STREQUAL "full")
    set (velmaro_debug_flag -g)
else()
    message (FATAL_ERROR "VELMARO_DEBUG_INFO must be full, lines or none, not '${VELMARO_DEBUG_INFO}'")
endif()
set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 ${velmaro_debug_flag} -DNDEBUG")
set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 ${velmaro_debug_flag} -DNDEBUG")

# lld links the test program several times faster than the default linker.
option (VELMARO_LLD "Link with lld when it is installed" ON)
find_program (VELMARO_LLD_PROGRAM ld.lld)
if (VELMARO_LLD AND VELMARO_LLD_PROGRAM)
    add_link_options (-fuse-ld=lld)
endif()

# A batch of UI files takes up to about 1.9 GB to compile; with room for the links and the rest
# of the machine, one compile runs per 3 GB of memory, however many jobs the build is given,
# so none is killed on a machine with many processors and little memory.
cmake_host_system_information (RESULT velmaro_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
math (EXPR velmaro_compile_slots "${velmaro_memory_mib} / 3072")
if (velmaro_compile_slots LESS 1)
    set (velmaro_compile_slots 1)
endif()
set_property (GLOBAL APPEND PROPERTY JOB_POOLS velmaro_compile=${velmaro_compile_slots})
set (CMAKE_JOB_POOL_COMPILE velmaro_compile)
