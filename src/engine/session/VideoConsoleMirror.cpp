#include "engine/session/VideoConsoleMirror.h"

#include "devices/videoconsole/model/QuenlorInfo.h"

VideoConsoleMirror::VideoConsoleMirror() = default;

VideoConsoleMirror::~VideoConsoleMirror() = default;

QuenlorInfo& VideoConsoleMirror::getQuenlorInfo()
{
    if (quenlorInfo == nullptr)
        quenlorInfo = std::make_unique<QuenlorInfo>();

    return *quenlorInfo;
}
