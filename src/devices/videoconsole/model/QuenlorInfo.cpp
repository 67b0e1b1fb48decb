#include "devices/videoconsole/model/QuenlorInfo.h"

QuenlorInfo::QuenlorInfo()
{
    for (size_t i = 0; i < videoInputs.size(); ++i)
        videoInputs[i].index.set ((int) i);

    for (size_t i = 0; i < audioSources.size(); ++i)
        audioSources[i].index.set ((int) i);
}

QuenlorInfo::~QuenlorInfo() = default;
