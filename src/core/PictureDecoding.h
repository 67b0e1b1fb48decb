#pragma once

#include "core/ImageHeaders.h"

#include <juce_graphics/juce_graphics.h>

/** A picture from outside (a console's logo or thumbnail, a user's media file) decoded safely:
    sized from its header first, nothing decoded past the size asked for, and a damaged file
    giving no picture. JUCE's own PNG and JPEG loaders return from the libraries' fatal error
    handlers, which the system libraries do not survive (a damaged PNG crashes the process), so
    PNG and JPEG are decoded here through libpng's and libjpeg's own error handling. Any thread. */
namespace PictureDecoding
{
    /** The picture, or a null image for anything that is no PNG or JPEG, that does not decode,
        or whose header claims more than maxWidth x maxHeight pixels. */
    juce::Image decode (const juce::File& file, int maxWidth, int maxHeight);
    juce::Image decode (const void* data, size_t size, int maxWidth, int maxHeight);
}
