# libFuzzer targets: one per tests/fuzz/*.cpp, named fuzz_<file> (MountInfoFuzz.cpp gives
# fuzz_mount_info). Needs clang; scripts/fuzz configures a build of its own with
# AddressSanitizer and UBSan (VELMARO_SANITIZE=address) and -fsanitize=fuzzer-no-link for
# everything, so that the product code is instrumented.
if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message (FATAL_ERROR "VELMARO_FUZZ needs clang (use scripts/fuzz)")
endif()

file (GLOB VELMARO_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)

foreach (source IN LISTS VELMARO_FUZZ_SOURCES)
    get_filename_component (name ${source} NAME_WE)
    string (REGEX REPLACE "Fuzz$" "" name ${name})
    string (REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" name ${name})
    string (TOLOWER "fuzz_${name}" target)

    add_executable (${target} ${source})
    target_link_libraries (${target} PRIVATE velmaro_core)
    # The tests' header-only documents and helpers (support/), for targets that build inputs.
    target_include_directories (${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options (${target} PRIVATE -fsanitize=fuzzer)
    target_link_options (${target} PRIVATE -fsanitize=fuzzer)
    velmaro_warnings (${target})
    list (APPEND VELMARO_FUZZ_TARGETS ${target})
endforeach()

# Seed inputs made by the tests' own writers and the simulated devices (the peers library),
# written into the corpus folders by scripts/fuzz.
if (NOT TARGET velmaro_peers)
    message (FATAL_ERROR "VELMARO_FUZZ needs GoogleTest: the seed maker runs the simulated devices (scripts/setup installs it)")
endif()

add_executable (make_fuzz_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/MakeFuzzSeeds.cpp)
target_link_libraries (make_fuzz_seeds PRIVATE velmaro_peers)
velmaro_warnings (make_fuzz_seeds)

add_custom_target (fuzz_targets DEPENDS ${VELMARO_FUZZ_TARGETS} make_fuzz_seeds)
