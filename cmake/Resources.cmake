# Embeds every file under src/resources/ (icons, pictures, translations, notices) into the
# product library, reachable through VelmaroResources::find ("folder/name.svg").
file (GLOB_RECURSE VELMARO_RESOURCE_FILES CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/resources/*.svg ${CMAKE_SOURCE_DIR}/src/resources/*.png
      ${CMAKE_SOURCE_DIR}/src/resources/*.txt ${CMAKE_SOURCE_DIR}/src/resources/*.xml
      ${CMAKE_SOURCE_DIR}/src/resources/*.json)

# The video console's typeface (Bai Jamjuree Medium, SIL Open Font License 1.1, its text
# beside it) is kept in the repository, so that no set-up step needs a registry for it; it is
# checked against its known SHA-256 before it is embedded as "video/<file name>".
set (VELMARO_VIDEO_FONT ${CMAKE_SOURCE_DIR}/src/resources/video/BaiJamjuree_500Medium.ttf)
set (velmaro_video_font_sha256 662431a95e53fae89d075a2a1b62406571d60683f84c20465bbc708697c5c902)

if (NOT EXISTS ${VELMARO_VIDEO_FONT})
    message (FATAL_ERROR "The video typeface ${VELMARO_VIDEO_FONT} is missing: check it out again from the repository.")
endif()
file (SHA256 ${VELMARO_VIDEO_FONT} velmaro_video_font_found)
if (NOT velmaro_video_font_found STREQUAL velmaro_video_font_sha256)
    message (FATAL_ERROR "The video typeface ${VELMARO_VIDEO_FONT} is not the expected file "
                         "(SHA-256 ${velmaro_video_font_found}, expected ${velmaro_video_font_sha256}): "
                         "check it out again from the repository.")
endif()

set (VELMARO_RESOURCES_CPP ${CMAKE_BINARY_DIR}/generated/VelmaroResourceData.cpp)

add_custom_command (
    OUTPUT ${VELMARO_RESOURCES_CPP}
    COMMAND ${CMAKE_COMMAND}
            -DROOT=${CMAKE_SOURCE_DIR}/src/resources
            -DOUTPUT=${VELMARO_RESOURCES_CPP}
            "-DFILES=${VELMARO_RESOURCE_FILES}"
            "-DOUTSIDE=video/BaiJamjuree_500Medium.ttf=${VELMARO_VIDEO_FONT}"
            -DOUTSIDE_SHA256=${velmaro_video_font_sha256}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${VELMARO_RESOURCE_FILES} ${VELMARO_VIDEO_FONT} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources"
    VERBATIM)

target_sources (velmaro_core PRIVATE ${VELMARO_RESOURCES_CPP})
# Data only: nothing to share with the other files' headers.
set_source_files_properties (${VELMARO_RESOURCES_CPP} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
