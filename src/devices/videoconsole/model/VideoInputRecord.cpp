#include "devices/videoconsole/model/VideoInputRecord.h"

namespace QuenlorTypes
{
    VideoInput::VideoInput()
        : keyHold (std::make_shared<HoldableOnChange>()),
          chromaHold (std::make_shared<HoldableOnChange>()),
          lumaHold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*keyHold, keyMode);
        connectToHold (*keyHold, keyColour);
        connectToHold (*chromaHold, chromaMembers (*this));
        connectToHold (*lumaHold, lumaMembers (*this));
    }

    VideoInput::VideoInput (const VideoInput& other) : VideoInput()
    {
        *this = other;
    }

    VideoInput& VideoInput::operator= (const VideoInput& o)
    {
        RecordMembers::copy (identityMembers (*this), identityMembers (o));

        const auto keyScope = keyHold->hold();
        RecordMembers::copy (keyMembers (*this), keyMembers (o));

        const auto chromaScope = chromaHold->hold();
        RecordMembers::copy (chromaMembers (*this), chromaMembers (o));

        const auto lumaScope = lumaHold->hold();
        RecordMembers::copy (lumaMembers (*this), lumaMembers (o));

        // The scopes end in reverse: luma, chroma, then key, each emitting its group once.
        return *this;
    }
}
