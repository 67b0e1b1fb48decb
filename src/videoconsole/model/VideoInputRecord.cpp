#include "videoconsole/model/VideoInputRecord.h"

namespace QuenlorTypes
{
    VideoInput::VideoInput()
        : keyHold (std::make_shared<HoldableOnChange>()),
          chromaHold (std::make_shared<HoldableOnChange>()),
          lumaHold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*keyHold, keyMode);
        connectToHold (*keyHold, keyColour);

        auto& c = *chromaHold;
        connectToHold (c, chromaHue);
        connectToHold (c, chromaA);
        connectToHold (c, chromaB);
        connectToHold (c, chromaKeyLift);
        connectToHold (c, chromaKeyGain);
        connectToHold (c, chromaLumaSup);
        connectToHold (c, chromaLumaComp);
        connectToHold (c, chromaYcbcrGainX);
        connectToHold (c, chromaYcbcrGainY);
        connectToHold (c, chromaYcbcrGainZ);
        connectToHold (c, chromaLift);
        connectToHold (c, chromaBoxInvert);
        connectToHold (c, chromaBoxGain);
        connectToHold (c, chromaBoxSoftness);
        connectToHold (c, chromaBoxEdgeX);
        connectToHold (c, chromaBoxEdgeY);
        connectToHold (c, chromaBoxEdgeWidth);
        connectToHold (c, chromaBoxEdgeHeight);
        connectToHold (c, chromaBoxEdgeCornerRadius);

        auto& l = *lumaHold;
        connectToHold (l, lumaKeyLift);
        connectToHold (l, lumaKeyGain);
        connectToHold (l, lumaBoxGain);
        connectToHold (l, lumaYcbcrGainX);
        connectToHold (l, lumaYcbcrGainY);
        connectToHold (l, lumaYcbcrGainZ);
        connectToHold (l, lumaLift);
        connectToHold (l, lumaBoxSoftness);
        connectToHold (l, lumaBoxEdgeX);
        connectToHold (l, lumaBoxEdgeY);
        connectToHold (l, lumaBoxEdgeWidth);
        connectToHold (l, lumaBoxEdgeHeight);
        connectToHold (l, lumaBoxEdgeCornerRadius);
        connectToHold (l, lumaKeyInvert);
        connectToHold (l, lumaMatteMode);
    }

    VideoInput::VideoInput (const VideoInput& other) : VideoInput()
    {
        *this = other;
    }

    VideoInput& VideoInput::operator= (const VideoInput& o)
    {
        index = o.index;
        name = o.name;
        type = o.type;
        standard = o.standard;

        const auto keyScope = keyHold->hold();
        keyMode = o.keyMode;
        keyColour = o.keyColour;
        keyAdvanced = o.keyAdvanced;
        keyLayer = o.keyLayer;
        keyBypass = o.keyBypass;

        const auto chromaScope = chromaHold->hold();
        chromaHue = o.chromaHue;
        chromaA = o.chromaA;
        chromaB = o.chromaB;
        chromaKeyLift = o.chromaKeyLift;
        chromaKeyGain = o.chromaKeyGain;
        chromaLumaSup = o.chromaLumaSup;
        chromaLumaComp = o.chromaLumaComp;
        chromaYcbcrGainX = o.chromaYcbcrGainX;
        chromaYcbcrGainY = o.chromaYcbcrGainY;
        chromaYcbcrGainZ = o.chromaYcbcrGainZ;
        chromaLift = o.chromaLift;
        chromaBoxInvert = o.chromaBoxInvert;
        chromaBoxGain = o.chromaBoxGain;
        chromaBoxSoftness = o.chromaBoxSoftness;
        chromaBoxEdgeX = o.chromaBoxEdgeX;
        chromaBoxEdgeY = o.chromaBoxEdgeY;
        chromaBoxEdgeWidth = o.chromaBoxEdgeWidth;
        chromaBoxEdgeHeight = o.chromaBoxEdgeHeight;
        chromaBoxEdgeCornerRadius = o.chromaBoxEdgeCornerRadius;

        const auto lumaScope = lumaHold->hold();
        lumaKeyLift = o.lumaKeyLift;
        lumaKeyGain = o.lumaKeyGain;
        lumaBoxGain = o.lumaBoxGain;
        lumaYcbcrGainX = o.lumaYcbcrGainX;
        lumaYcbcrGainY = o.lumaYcbcrGainY;
        lumaYcbcrGainZ = o.lumaYcbcrGainZ;
        lumaLift = o.lumaLift;
        lumaBoxSoftness = o.lumaBoxSoftness;
        lumaBoxEdgeX = o.lumaBoxEdgeX;
        lumaBoxEdgeY = o.lumaBoxEdgeY;
        lumaBoxEdgeWidth = o.lumaBoxEdgeWidth;
        lumaBoxEdgeHeight = o.lumaBoxEdgeHeight;
        lumaBoxEdgeCornerRadius = o.lumaBoxEdgeCornerRadius;
        lumaKeyInvert = o.lumaKeyInvert;
        lumaMatteMode = o.lumaMatteMode;

        // The scopes end in reverse: luma, chroma, then key, each emitting its group once.
        return *this;
    }

    void VideoInput::resetToDefaults()
    {
        *this = VideoInput();
    }
}
