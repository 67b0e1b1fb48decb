# JUCE, compiled once into one static library that everything links.
find_package (JUCE CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)

pkg_check_modules (JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg zlib)

add_library (juce STATIC)

# Only the modules the code includes (juce_gui_extra because juce_audio_processors needs it).
set (VELMARO_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
    juce_osc juce_cryptography)

foreach (module IN LISTS VELMARO_JUCE_MODULES)
    target_link_libraries (juce PRIVATE juce::${module})
endforeach()

target_link_libraries (juce PRIVATE juce::juce_recommended_config_flags)

# The OpenGL module draws the video console's live preview. Its headers sit in the one modules
# folder already exported below, and its availability macro switches only macOS code, so its
# definitions are not re-exported: adding it leaves every other file's flags as they were.
target_link_libraries (juce PRIVATE juce::juce_opengl)

set (VELMARO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_XSHM=1
    JUCE_JACK=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_compile_definitions (juce PUBLIC ${VELMARO_JUCE_DEFINITIONS})

# Re-export what the module targets give (include folders, definitions), without
# compiling their sources a second time in every target that links us. The headers are
# system headers to our targets: their warnings are not ours to fix.
foreach (module IN LISTS VELMARO_JUCE_MODULES)
    target_include_directories (juce SYSTEM PUBLIC $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions (juce PUBLIC $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_link_libraries (juce PUBLIC
    PkgConfig::JUCE_SYSTEM_CODECS
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# Debian's JUCE config names its own Linux dependencies only through pkg-config targets
# created inside juce_add_*; link the rest plainly.
pkg_check_modules (JUCE_LINUX_DEPS REQUIRED IMPORTED_TARGET alsa freetype2 gl x11 xext xinerama xrandr xcursor xrender)
target_link_libraries (juce PUBLIC PkgConfig::JUCE_LINUX_DEPS ${CMAKE_DL_LIBS} pthread rt)

# JUCE's own code warns under GCC 12; those warnings are not ours to fix.
target_compile_options (juce PRIVATE -w)
set_target_properties (juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# JUCE 7.0.5's GIF reader, which decodes the built-in dragging-hand cursor, indexes its
# buffer at -2 on its first block; the read stays inside the reader's own object, but
# UBSan stops the process. The graphics module goes unchecked for array bounds alone.
if (VELMARO_SANITIZE STREQUAL "address" OR VELMARO_SANITIZE STREQUAL "undefined")
    set_source_files_properties (${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp
                                 PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()
