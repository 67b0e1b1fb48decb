#pragma once

#include "support/TempFolder.h"

#include <openssl/evp.h>

#include <cstring>

namespace testsupport
{
    /** A driver that refuses one shader, on a context that is new enough: Mesa takes the
        source of a shader from the folder named by MESA_SHADER_READ_PATH when a file there is
        named after the SHA-1 of the shader's text, and this folder holds, for the given
        fragment shader, one that does not compile. Mesa looks at the variable only until it
        first compiles a shader without it, so set it before the process's first GL context
        (or give it to a process of its own). */
    struct RefusedFragmentShader
    {
        static constexpr const char* variable = "MESA_SHADER_READ_PATH";

        explicit RefusedFragmentShader (const char* source)
        {
            unsigned char digest[EVP_MAX_MD_SIZE] {};
            unsigned int length = 0;
            EVP_Digest (source, std::strlen (source), digest, &length, EVP_sha1(), nullptr);
            shaders.file ("FS_" + juce::String::toHexString (digest, (int) length, 0) + ".glsl")
                .replaceWithText ("#version 150 core\nnot a shader\n");
        }

        juce::String folder() const { return shaders.folder.getFullPathName(); }

        ScopedTempFolder shaders { "refused-shaders" };
    };
}
