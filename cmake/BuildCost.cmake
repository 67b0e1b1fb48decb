# What keeps a cold build cheap enough for CI on two cores (scripts/build-cost measures it).
#
# Unity builds: most of a file's compile time is parsing JUCE's headers, so each of our
# targets compiles its files in batches, one translation unit per batch. The code is kept
# unity-safe: no two files of a folder give a file-local name twice, and no file-scope
# "using namespace". A file that cannot stand beside others sets SKIP_UNITY_BUILD_INCLUSION.
option (VELMARO_UNITY "Compile each target's files in batches (unity build)" ON)
set (VELMARO_UNITY_BATCH_SIZE 16 CACHE STRING "Files per translation unit in a unity build")

function (velmaro_unity target)
    if (VELMARO_UNITY)
        set_target_properties (${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                               UNITY_BUILD_BATCH_SIZE ${VELMARO_UNITY_BATCH_SIZE})
        # GCC warns when a class outside the main file (as every file of a batch is) uses a
        # file-local type, a guard meant for headers; a test fixture in an unnamed namespace
        # is no such case.
        target_compile_options (${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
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
