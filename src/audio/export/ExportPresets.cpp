#include "audio/export/ExportPresets.h"

namespace ExportPresets
{
    const std::vector<Preset>& all()
    {
        static const std::vector<Preset> presets {
            { "Spotify", ".wav", 48000.0, 0, 24, -14 },
            { "iTunes", ".mp3", 44100.0, 256, 0, -16 },
            { "Himalaya", ".mp3", 48000.0, 256, 0, -14 },
            { "SoundCloud", ".wav", 48000.0, 0, 24, -14 },
            { "Buzzsprout", ".mp3", 44100.0, 192, 0, -16 },
            { "Blubrry", ".mp3", 44100.0, 192, 0, -16 },
            { "Libsyn", ".mp3", 44100.0, 192, 0, -16 },
        };

        return presets;
    }
}
