#include "engine/session/VideoConsoleMirror.h"

#include "videoconsole/model/QuenlorInfo.h"

VideoConsoleMirror::VideoConsoleMirror() : quenlorInfo (std::make_unique<QuenlorInfo>()) {}

VideoConsoleMirror::~VideoConsoleMirror() = default;
