# Embeds every file under src/resources/ (icons, pictures, translations, notices) into the
# product library, reachable through VelmaroResources::find ("folder/name.svg").
file (GLOB_RECURSE VELMARO_RESOURCE_FILES CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/resources/*.svg ${CMAKE_SOURCE_DIR}/src/resources/*.png
      ${CMAKE_SOURCE_DIR}/src/resources/*.txt ${CMAKE_SOURCE_DIR}/src/resources/*.xml
      ${CMAKE_SOURCE_DIR}/src/resources/*.json)

set (VELMARO_RESOURCES_CPP ${CMAKE_BINARY_DIR}/generated/VelmaroResourceData.cpp)

add_custom_command (
    OUTPUT ${VELMARO_RESOURCES_CPP}
    COMMAND ${CMAKE_COMMAND}
            -DROOT=${CMAKE_SOURCE_DIR}/src/resources
            -DOUTPUT=${VELMARO_RESOURCES_CPP}
            "-DFILES=${VELMARO_RESOURCE_FILES}"
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${VELMARO_RESOURCE_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources"
    VERBATIM)

target_sources (velmaro_core PRIVATE ${VELMARO_RESOURCES_CPP})
# Data only: nothing to share with the other files' headers.
set_source_files_properties (${VELMARO_RESOURCES_CPP} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
