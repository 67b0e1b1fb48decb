# Run as a script: writes one C++ file holding every resource as a byte array. FILES are named
# by their path below ROOT; OUTSIDE is a list of "name=path" for files kept elsewhere, each
# checked again against OUTSIDE_SHA256 (in the same order) as it is read.
set (body "")
set (table "")
set (index 0)

set (entries "")
foreach (file IN LISTS FILES)
    file (RELATIVE_PATH name ${ROOT} ${file})
    list (APPEND entries "${name}=${file}")
endforeach()

set (outsideIndex 0)
foreach (entry IN LISTS OUTSIDE)
    string (REGEX REPLACE "=.*" "" name "${entry}")
    string (REGEX REPLACE "^[^=]*=" "" file "${entry}")
    list (GET OUTSIDE_SHA256 ${outsideIndex} expected)
    file (SHA256 ${file} found)
    if (NOT found STREQUAL expected)
        message (FATAL_ERROR "${file} changed since it was checked (SHA-256 ${found}, expected ${expected}): run scripts/setup")
    endif()
    list (APPEND entries "${name}=${file}")
    math (EXPR outsideIndex "${outsideIndex} + 1")
endforeach()

foreach (entry IN LISTS entries)
    string (REGEX REPLACE "=.*" "" name "${entry}")
    string (REGEX REPLACE "^[^=]*=" "" file "${entry}")
    file (READ ${file} hex HEX)
    string (LENGTH "${hex}" hexLength)
    math (EXPR size "${hexLength} / 2")
    string (REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string (APPEND body "static const unsigned char resource${index}[] = { ${bytes} 0 };\n")
    string (APPEND table "    { \"${name}\", resource${index}, ${size} },\n")
    math (EXPR index "${index} + 1")
endforeach()

file (WRITE ${OUTPUT}.tmp
"// Generated from src/resources; do not edit.
#include \"resources/VelmaroResources.h\"

namespace
{
${body}
const VelmaroResources::Resource allResources[] = {
${table}    { nullptr, nullptr, 0 }
};
}

const VelmaroResources::Resource* VelmaroResources::all() { return allResources; }
")
file (COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file (REMOVE ${OUTPUT}.tmp)
