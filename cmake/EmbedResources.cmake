# Run as a script: writes one C++ file holding every resource as a byte array.
set (body "")
set (table "")
set (index 0)

foreach (file IN LISTS FILES)
    file (RELATIVE_PATH name ${ROOT} ${file})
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
